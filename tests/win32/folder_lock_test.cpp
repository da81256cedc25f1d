// The lock of the program folder on real folders under Wine: a second process holds it, is
// killed with it, and things of every kind stand under the lock's name. The test program is
// also the other process: started with --hold-lock FOLDER EVENT it takes the folder's lock,
// signals the event and waits to be killed.
#include "win32/folder_lock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win32/system.h"
#include "win32_folders.h"

namespace revo::win32 {
namespace {

using Result = FolderLock::Result;
using testing::Exists;
using testing::PutFile;
using testing::TempFolder;

// Another running program that holds the folder, until it is killed as in a crash.
class OtherProgram {
  public:
    explicit OtherProgram(const std::string& folder) {
        const std::wstring eventName =
            L"revo-folder-lock-test-" + std::to_wstring(GetCurrentProcessId());
        const HANDLE held = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        wchar_t self[MAX_PATH];
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring command =
            L"\"" + std::wstring(self) + L"\" --hold-lock \"" + WideOf(folder) + L"\" " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                           &startup, &process)) {
            process_ = process.hProcess;
            CloseHandle(process.hThread);
            // Held once the event is set; a process that ends first could not take the lock.
            const HANDLE either[] = {held, process_};
            held_ = WaitForMultipleObjects(2, either, FALSE, 60000) == WAIT_OBJECT_0;
        }
        CloseHandle(held);
    }
    ~OtherProgram() { kill(); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool held() const { return held_; }
    void kill() {
        if (process_ == nullptr) return;
        TerminateProcess(process_, 9);
        WaitForSingleObject(process_, 60000);
        CloseHandle(process_);
        process_ = nullptr;
    }

  private:
    HANDLE process_ = nullptr;
    bool held_ = false;
};

int HoldLock(const std::string& folder, const std::string& eventName) {
    FolderLock lock(folder);
    if (lock.take() != Result::Held) return 1;
    const HANDLE held = OpenEventW(EVENT_MODIFY_STATE, FALSE, WideOf(eventName).c_str());
    if (held == nullptr) return 2;
    SetEvent(held);
    Sleep(INFINITE);
    return 0;
}

class Win32FolderLock : public ::testing::Test {
  protected:
    std::string lockFile() const { return folder.in(kLockFileName); }
    TempFolder folder;
};

TEST_F(Win32FolderLock, AnotherProgramHoldsTheFolderUntilItIsKilled) {
    // The folder's name has blanks and Japanese, as the other program's command line carries it.
    const std::string named = folder.in("星 回り");
    ASSERT_TRUE(CreateDirectoryW(WideOf(named).c_str(), nullptr));
    OtherProgram other(named);
    ASSERT_TRUE(other.held());
    EXPECT_TRUE(Exists(named + "\\" + kLockFileName));
    FolderLock refused(named);
    EXPECT_EQ(refused.take(), Result::TakenByAnother);
    other.kill();
    // The system closed the killed program's handle, and with it removed the lock file.
    EXPECT_FALSE(Exists(named + "\\" + kLockFileName));
    FolderLock next(named);
    EXPECT_EQ(next.take(), Result::Held);
}

TEST_F(Win32FolderLock, ASecondHolderIsRefusedUntilTheFirstLetsGo) {
    {
        FolderLock first(folder.path());
        ASSERT_EQ(first.take(), Result::Held);
        EXPECT_TRUE(Exists(lockFile()));
        FolderLock second(folder.path());
        EXPECT_EQ(second.take(), Result::TakenByAnother);
    }
    EXPECT_FALSE(Exists(lockFile()));
    FolderLock again(folder.path());
    EXPECT_EQ(again.take(), Result::Held);
}

// A lock file left behind (by a copy of the folder, say) holds nothing: it is taken over.
TEST_F(Win32FolderLock, ALeftLockFileIsTakenOver) {
    ASSERT_TRUE(PutFile(lockFile(), "left"));
    FolderLock lock(folder.path());
    EXPECT_EQ(lock.take(), Result::Held);
}

// A left lock file marked read-only still keeps a second start out while it is held. (It may
// not be deleted, so it is held without that and stays.)
TEST_F(Win32FolderLock, AReadOnlyLockFileIsHeldAllTheSame) {
    ASSERT_TRUE(PutFile(lockFile(), "left"));
    ASSERT_TRUE(SetFileAttributesW(WideOf(lockFile()).c_str(), FILE_ATTRIBUTE_READONLY));
    {
        FolderLock first(folder.path());
        ASSERT_EQ(first.take(), Result::Held);
        FolderLock second(folder.path());
        EXPECT_EQ(second.take(), Result::TakenByAnother);
    }
    FolderLock again(folder.path());
    EXPECT_EQ(again.take(), Result::Held);
}

TEST_F(Win32FolderLock, WhatCannotBeALockIsNamed) {
    FolderLock missing(folder.in("nowhere"));
    EXPECT_EQ(missing.take(), Result::Failed);
    EXPECT_EQ(missing.failure().path, folder.in("nowhere"));
    EXPECT_NE(missing.failure().error, 0);
    EXPECT_FALSE(missing.failure().detail.empty());

    ASSERT_TRUE(CreateDirectoryW(WideOf(lockFile()).c_str(), nullptr));
    FolderLock blocked(folder.path());
    EXPECT_EQ(blocked.take(), Result::Failed);
    EXPECT_EQ(blocked.failure().path, InFolder(folder.path(), kLockFileName));
    EXPECT_EQ(blocked.failure().error, 0);  // no file: it has to be removed
}

}  // namespace
}  // namespace revo::win32

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = revo::win32::ArgumentsOfProcess();
    if (arguments.size() == 3 && arguments[0] == "--hold-lock")
        return revo::win32::HoldLock(arguments[1], arguments[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
