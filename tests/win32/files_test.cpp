// The Windows disk on real folders under Wine (which keeps them on a Linux file system and
// gives them Windows's disregard of letter case itself). The test program is also the program
// that is killed in the middle of its saves: started with --save-loop FOLDER EVENT it saves
// astrodata.dat again and again, after it has signalled the event.
#include "win32/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

#include "win32/codec.h"
#include "win32/system.h"
#include "win32_folders.h"

namespace revo::win32 {
namespace {

using testing::Exists;
using testing::FileBytes;
using testing::PutFile;
using testing::TempFolder;

std::string Why(const WriteOutcome& out) {
    if (out) return "written";
    return "step " + std::to_string(static_cast<int>(out.failure().code)) + ": " +
           out.failure().detail;
}

// How many names the file has (0 when it cannot be opened).
DWORD NamesOf(const std::string& path) {
    const HANDLE h = CreateFileW(WideOf(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return 0;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileInformationByHandle(h, &info) != 0;
    CloseHandle(h);
    return known ? info.nNumberOfLinks : 0;
}

class Win32DiskFiles : public ::testing::Test {
  protected:
    std::string in(const std::string& name) const { return folder.in(name); }
    void put(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(PutFile(in(name), bytes)) << name;
    }
    // The folder's entries as it stores them, sorted.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW data;
        const HANDLE find = FindFirstFileW(WideOf(folder.path() + "\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            const std::string name = Utf8Of(data.cFileName);
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    DiskFileSystem fs;
    Cp932Codec codec;
    ProgramFolder programFolder{folder.path(), fs, codec};
};

TEST_F(Win32DiskFiles, SafeSaveCreatesAndReplacesAndLeavesNoTemporaryFile) {
    const std::string path = in("astrodata.dat");
    const WriteOutcome first = fs.writeBytesAtomic(path, "a longer first content\r\n");
    ASSERT_TRUE(first.ok()) << Why(first);
    const WriteOutcome second = fs.writeBytesAtomic(path, "short");
    ASSERT_TRUE(second.ok()) << Why(second);
    EXPECT_EQ(FileBytes(path), "short");
    EXPECT_EQ(entries(), std::vector<std::string>{"astrodata.dat"});

    // A Japanese name, bytes of every kind, and a path written with '/' as the program's
    // folder joins its names.
    const std::string japanese = folder.path() + "/山田の運勢.htm";
    ASSERT_TRUE(fs.writeBytesAtomic(japanese, std::string_view("\"\0\x90\xAF\"\r\n", 6)).ok());
    EXPECT_EQ(FileBytes(japanese), std::string("\"\0\x90\xAF\"\r\n", 6));
}

// What an interrupted save left goes with the program folder's next save. A file written into
// another folder (a chart) leaves that folder's alone: no lock guards it, and another program's
// save may be under way there.
TEST_F(Win32DiskFiles, LeftoversGoOnlyWithTheProgramFoldersNextSave) {
    put(".revororer-Ab3dE6gH.tmp", "half");
    put(".revororer-keepthis.txt", "mine");
    ASSERT_TRUE(fs.writeBytesAtomic(in("chart.png"), "png").ok());
    EXPECT_EQ(entries(), (std::vector<std::string>{".revororer-Ab3dE6gH.tmp",
                                                   ".revororer-keepthis.txt", "chart.png"}));
    ASSERT_TRUE(programFolder.writeBytes("astrodata.dat", "new").ok());
    EXPECT_EQ(entries(),
              (std::vector<std::string>{".revororer-keepthis.txt", "astrodata.dat", "chart.png"}));
}

TEST_F(Win32DiskFiles, FailedWritesGiveTheStepAndHarmNothing) {
    put("astrodata.dat", "old");
    put("plain", "x");
    ASSERT_TRUE(CreateDirectoryW(WideOf(in("a.htm")).c_str(), nullptr));
    struct Case {
        const char* what;
        std::string path;
        WriteCode code;
    };
    const std::vector<Case> cases = {
        {"parent is a file", in("plain\\astrodata.dat"), WriteCode::NoFolder},
        {"parent missing", in("nowhere\\astrodata.dat"), WriteCode::NoFolder},
        // 257 UTF-16 units: more than a name may have.
        {"name too long", in(std::string(250, 'a') + "の運勢.htm"), WriteCode::NameTooLong},
        {"target is a folder", in("a.htm"), WriteCode::FolderOfTheName},
        {"no name", folder.path() + "\\", WriteCode::NoName},
        {"no name after '/'", folder.path() + "/", WriteCode::NoName},
    };
    for (const auto& c : cases) {
        const WriteOutcome out = fs.writeBytesAtomic(c.path, "new");
        ASSERT_FALSE(out.ok()) << c.what;
        EXPECT_EQ(out.failure().code, c.code) << c.what << ": " << Why(out);
    }
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "old");
    EXPECT_EQ(entries().size(), 3u);  // nothing was left behind
}

TEST_F(Win32DiskFiles, AReadOnlyFileIsWriteProtected) {
    put("astrodata.dat", "old");
    ASSERT_TRUE(SetFileAttributesW(WideOf(in("astrodata.dat")).c_str(), FILE_ATTRIBUTE_READONLY));
    const WriteOutcome out = fs.writeBytesAtomic(in("astrodata.dat"), "new");
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure().code, WriteCode::WriteProtected) << Why(out);
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"astrodata.dat"});
}

// Another program has the file open and lets nobody delete or replace it (an editor, a virus
// scanner): the move fails with the system's reason, and the file keeps its bytes.
TEST_F(Win32DiskFiles, AFileOpenInAnotherProgramIsNotReplaced) {
    put("astrodata.dat", "old");
    const HANDLE held = CreateFileW(WideOf(in("astrodata.dat")).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const WriteOutcome out = fs.writeBytesAtomic(in("astrodata.dat"), "new");
    CloseHandle(held);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure().code, WriteCode::CannotReplace) << Why(out);
    EXPECT_NE(out.failure().error, 0);
    EXPECT_FALSE(out.failure().detail.empty());
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "old");
    EXPECT_EQ(entries(), std::vector<std::string>{"astrodata.dat"});
}

// Under Wine as on Windows, a name reaches an entry stored in another letter case; the lookup
// tells it apart by the stored name, and a save leaves the name as written.
TEST_F(Win32DiskFiles, ANameInAnotherLetterCaseIsFoundUnderItsStoredName) {
    put("ASTRODATA.DAT", "upper");
    const FolderEntry exact = fs.lookup(folder.path(), "ASTRODATA.DAT");
    EXPECT_EQ(exact.kind, EntryKind::File);
    EXPECT_TRUE(exact.listed);
    EXPECT_EQ(exact.storedName, "ASTRODATA.DAT");
    const FolderEntry other = fs.lookup(folder.path(), "astrodata.dat");
    EXPECT_EQ(other.kind, EntryKind::File);
    EXPECT_FALSE(other.listed);
    EXPECT_TRUE(other.underOtherCase());
    EXPECT_EQ(other.storedName, "ASTRODATA.DAT");
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "upper");  // the system ignores the case

    ASSERT_TRUE(fs.writeBytesAtomic(in("astrodata.dat"), "new").ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"astrodata.dat"});
    EXPECT_TRUE(fs.lookup(folder.path(), "astrodata.dat").listed);
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "new");
}

TEST_F(Win32DiskFiles, EntriesAreToldApart) {
    put("astrodata.dat", "x");
    put("今日の星回り.htm", "x");
    ASSERT_TRUE(CreateDirectoryW(WideOf(in("folder")).c_str(), nullptr));
    struct Case {
        const char* name;
        EntryKind kind;
    };
    for (const Case& c :
         {Case{"astrodata.dat", EntryKind::File}, Case{"今日の星回り.htm", EntryKind::File},
          Case{"folder", EntryKind::Folder}}) {
        SCOPED_TRACE(c.name);
        const FolderEntry entry = fs.lookup(folder.path(), c.name);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_TRUE(entry.listed);
        EXPECT_FALSE(entry.link);
        EXPECT_EQ(entry.storedName, c.name);
    }
    // Names that are no single entry, patterns among them (FindFirstFileW would match them).
    for (const char* notAName : {"", ".", "..", "missing", "folder\\..\\astrodata.dat", "folder/x",
                                 "*", "astro?ata.dat", "astrodata.dat:stream"})
        EXPECT_EQ(fs.lookup(folder.path(), notAName).kind, EntryKind::None) << notAName;
    EXPECT_EQ(fs.lookup(folder.in("nowhere"), "astrodata.dat").kind, EntryKind::None);
    EXPECT_EQ(fs.readStart(in("folder"), 10), std::nullopt);
    EXPECT_EQ(fs.readStart(in("missing"), 10), std::nullopt);
}

TEST_F(Win32DiskFiles, ReadsOnlyTheStartOfALargeFile) {
    put("big.dat", std::string(100000, 'x'));
    const auto start = fs.readStart(in("big.dat"), 10);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->bytes, std::string(10, 'x'));
    EXPECT_EQ(start->size, 100000u);
    EXPECT_FALSE(start->whole());
    const auto whole = fs.readStart(in("big.dat"), 100000);
    ASSERT_TRUE(whole);
    EXPECT_TRUE(whole->whole());
}

// The kept copy holds the old bytes as a file of its own, whatever then happens to the file.
TEST_F(Win32DiskFiles, KeptCopyKeepsTheBytesWhenTheFileIsReplaced) {
    // Zeros in the middle, which the copy passes over, read back as zeros.
    const std::string old = "old" + std::string(200000, '\0') + "end";
    put("astrodata.dat", old);
    put("astrodata.dat.bak", "older");
    const WriteOutcome kept = fs.keepCopy(in("astrodata.dat"), in("astrodata.dat.bak"));
    ASSERT_TRUE(kept.ok()) << Why(kept);
    EXPECT_EQ(NamesOf(in("astrodata.dat")), 1u);  // a copy, not a second name
    ASSERT_TRUE(fs.writeBytesAtomic(in("astrodata.dat"), "new").ok());
    EXPECT_EQ(FileBytes(in("astrodata.dat.bak")), old);
    EXPECT_EQ(FileBytes(in("astrodata.dat")), "new");
    EXPECT_EQ(entries(), (std::vector<std::string>{"astrodata.dat", "astrodata.dat.bak"}));

    const WriteOutcome missing = fs.keepCopy(in("missing"), in("missing.bak"));
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.failure().code, WriteCode::CannotOpenOriginal);
    EXPECT_EQ(missing.failure().error, ENOENT);
    ASSERT_TRUE(CreateDirectoryW(WideOf(in("folder")).c_str(), nullptr));
    EXPECT_FALSE(fs.keepCopy(in("folder"), in("folder.bak")).ok());
}

TEST(Win32TemporaryNames, AreTheLinuxProgramsOwn) {
    EXPECT_TRUE(IsTemporaryName(".revororer-Ab3dE6gH.tmp"));
    for (const char* name : {"astrodata.dat.backup", ".revororer-Ab3dE6g.tmp",
                             ".revororer-Ab3dE6g!.tmp", ".revororer.lock"})
        EXPECT_FALSE(IsTemporaryName(name)) << name;
}

// Two contents of different sizes, as two saves of the records.
const std::string kShortRecords = "1985,5,3,14,30,\"A\"\r\n";
const std::string kLongRecords(200000, 'b');

int SaveLoop(const std::string& folder, const std::string& eventName) {
    DiskFileSystem fs;
    const std::string path = folder + "\\astrodata.dat";
    const HANDLE started = OpenEventW(EVENT_MODIFY_STATE, FALSE, WideOf(eventName).c_str());
    if (started == nullptr) return 2;
    SetEvent(started);
    for (bool longer = true;; longer = !longer) {
        if (!fs.writeBytesAtomic(path, longer ? kLongRecords : kShortRecords).ok()) return 1;
    }
}

// Killed at any moment of its saves (TerminateProcess, as in a crash or a power cut of the
// program alone), a program leaves the old file or the new one under the name, never a mix or
// a part; what an interrupted save left goes with the next save.
TEST_F(Win32DiskFiles, AKillInTheMiddleOfSavesLeavesTheOldFileOrTheNew) {
    ASSERT_TRUE(fs.writeBytesAtomic(in("astrodata.dat"), kShortRecords).ok());
    const std::wstring eventName = L"revo-files-test-" + std::to_wstring(GetCurrentProcessId());
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::mt19937 draw(20090120);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        const HANDLE started = CreateEventW(nullptr, TRUE, FALSE, eventName.c_str());
        std::wstring command = L"\"" + std::wstring(self) + L"\" --save-loop \"" +
                               WideOf(folder.path()) + L"\" " + eventName;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        ASSERT_TRUE(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   nullptr, &startup, &process));
        const HANDLE either[] = {started, process.hProcess};
        EXPECT_EQ(WaitForMultipleObjects(2, either, FALSE, 60000), WAIT_OBJECT_0);
        Sleep(std::uniform_int_distribution<DWORD>(0, 40)(draw));
        TerminateProcess(process.hProcess, 9);
        WaitForSingleObject(process.hProcess, 60000);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
        CloseHandle(started);
        const std::string now = FileBytes(in("astrodata.dat"));
        EXPECT_TRUE(now == kShortRecords || now == kLongRecords) << now.size() << " bytes";
    }
    ASSERT_TRUE(programFolder.writeBytes("astrodata.dat", kShortRecords).ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"astrodata.dat"});
}

}  // namespace
}  // namespace revo::win32

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = revo::win32::ArgumentsOfProcess();
    if (arguments.size() == 3 && arguments[0] == "--save-loop")
        return revo::win32::SaveLoop(arguments[1], arguments[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
