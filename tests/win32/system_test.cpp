/*
 * Checks the helpers for random numbers, the current folder, environment variables, the
 * application data folder and error codes. The folder and environment tests set the state with raw
 * Win32 calls and compare what the helper then returns in UTF-8. Both change state of the whole
 * process, so the fixture puts the old folder back and the variable is deleted.
 */
#include "win32/system.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "win32_folders.h"

namespace revo::win32 {
namespace {

using testing::TempFolder;

TEST(Win32Random, StaysBelowOneAndDrawsAsTheLinuxProgram) {
    SystemRandom random;
    random.seed(20090120);
    const double first = random.next();
    // The Mersenne twister's sequence is fixed by the standard: the start screen twinkles alike
    // on both systems for one seed.
    EXPECT_EQ(first, static_cast<double>(std::mt19937_64(20090120)() >> 11) * 0x1.0p-53);
    // The 53-bit draw scaled by 2^-53 peaks at 1 - 2^-53, so 1.0 itself must not appear.
    for (int i = 0; i < 100000; ++i) {
        const double u = random.next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    random.seed(20090120);
    EXPECT_EQ(random.next(), first);
}

class Win32CurrentFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        wchar_t saved[MAX_PATH];
        GetCurrentDirectoryW(MAX_PATH, saved);
        saved_ = saved;
    }
    void TearDown() override { SetCurrentDirectoryW(saved_.c_str()); }
    std::wstring saved_;
};

TEST_F(Win32CurrentFolder, IsAbsoluteWithoutTrailingSeparatorButAtADrivesRoot) {
    TempFolder folder;
    const std::string named = folder.in("星 回り");
    ASSERT_TRUE(CreateDirectoryW(WideOf(named).c_str(), nullptr));
    ASSERT_TRUE(SetCurrentDirectoryW(WideOf(named + "\\").c_str()));
    EXPECT_EQ(CurrentFolder(), named);
    // Leaving the named folder also lets the TempFolder destructor remove it, as Windows keeps a
    // process's current directory from being removed.
    ASSERT_TRUE(SetCurrentDirectoryW(L"C:\\"));
    EXPECT_EQ(CurrentFolder(), "C:\\");
}

TEST(Win32Environment, GivesAVariablesValueInUtf8) {
    ASSERT_TRUE(SetEnvironmentVariableW(L"REVO_TEST_VALUE", L"星 回り"));
    EXPECT_EQ(EnvironmentValue("REVO_TEST_VALUE"), "星 回り");
    // A null value deletes the variable, and a missing one must read as empty.
    ASSERT_TRUE(SetEnvironmentVariableW(L"REVO_TEST_VALUE", nullptr));
    EXPECT_EQ(EnvironmentValue("REVO_TEST_VALUE"), "");
}

TEST(Win32KnownFolder, TheUsersApplicationDataIsAFolder) {
    const std::string folder = KnownFolderAppData();
    ASSERT_FALSE(folder.empty());
    const DWORD attributes = GetFileAttributesW(WideOf(folder).c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, so it would pass the directory test below.
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(Win32Errors, TheSystemsCodesSayTheirCauseAsOnLinux) {
    struct Case {
        DWORD code;
        int error;
    };
    for (const Case& c : {Case{ERROR_DISK_FULL, ENOSPC}, Case{ERROR_HANDLE_DISK_FULL, ENOSPC},
                          Case{ERROR_ACCESS_DENIED, EACCES}, Case{ERROR_WRITE_PROTECT, EROFS},
                          Case{ERROR_FILE_NOT_FOUND, ENOENT}, Case{ERROR_SHARING_VIOLATION, EBUSY},
                          Case{ERROR_FILENAME_EXCED_RANGE, ENAMETOOLONG}, Case{ERROR_CRC, EIO}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ErrnoOf(c.code), c.error);
        const std::string text = SystemMessageOf(c.code);
        EXPECT_FALSE(text.empty());
        // Windows ends its message texts with a line break, which must be cut off.
        EXPECT_NE(text.back(), '\n');
    }
    // A code without a system text gives its decimal number, here 805306367.
    EXPECT_EQ(SystemMessageOf(0x2FFFFFFF), std::to_string(0x2FFFFFFF));
}

}  // namespace
}  // namespace revo::win32
