// Links planted in the program folder under the names the program writes, say by an archive
// unpacked from someone else, point at the user's own files elsewhere: after an activation, a
// reading (its document, the records and their kept copy) and a settings save, every file outside
// the folder keeps its bytes and is still there, and no new one appears, whether the folder can be
// written or not. On both builds: the Windows one under Wine, which shows a Unix link to a file as
// the file itself. The folder's lock and a printed chart have tests of their own.
//
// A folder's permission bits do not stop root: the read-only cases bite only as another user,
// which the CTest case store_links_as_another_user gives them (as_another_user.sh).
#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>

#include "win32/wide_text.h"
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "report/report.h"
#include "store/record_file.h"
#include "store/settings_file.h"
#include "support/fakes.h"
#include "support/outcomes.h"
#include "support/system_ports.h"

namespace revo::store {
namespace {

namespace fs = std::filesystem;
using testing::FailureOf;
using testing::PathOf;

// ---- Planting links ---------------------------------------------------------------------

#ifdef _WIN32
// Under Wine, the Unix path of a Windows path; empty on Windows.
std::string UnixPathOf(const std::string& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "wine_get_unix_file_name")));
    if (unixName == nullptr) return {};
    char* name = unixName(win32::WideOf(path).c_str());
    if (name == nullptr) return {};
    std::string text(name);
    HeapFree(GetProcessHeap(), 0, name);
    return text;
}

// A shell word of bytes.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a shell script under Wine, which starts a Unix program as it starts a Windows one: the
// only way a Windows program there makes a Unix link (CreateSymbolicLinkW makes none) or changes
// a folder's permission bits. The script is a file of UTF-8 bytes, so its names reach the shell
// unchanged whatever Wine's code page. Wine gives no handle to wait on for a Unix program, so the
// script says its end in a file of its own, which is waited for.
bool RunShell(const std::string& script) {
    static int runs = 0;
    const std::string base = testing::Utf8Of(fs::temp_directory_path()) + "\\revo-links-" +
                             std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    const std::string file = base + ".sh";
    const std::string done = base + ".done";
    std::ofstream(PathOf(file), std::ios::binary)
        << "( " << script << " ) >/dev/null 2>&1; echo $? >" << Quoted(UnixPathOf(done)) << "\n";
    std::wstring command = L"/bin/sh " + win32::WideOf(UnixPathOf(file));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(L"Z:\\bin\\sh", command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
        return false;
    if (process.hProcess != nullptr) CloseHandle(process.hProcess);
    if (process.hThread != nullptr) CloseHandle(process.hThread);
    std::string status;
    for (int waited = 0; waited < 60000 && status.empty(); waited += 10) {
        Sleep(10);
        std::ifstream in(PathOf(done), std::ios::binary);
        std::getline(in, status);
    }
    DeleteFileW(win32::WideOf(file).c_str());
    DeleteFileW(win32::WideOf(done).c_str());
    return status == "0";
}
#endif

// What is planted under a name of the program folder.
enum class Planted { SymbolicLink, DanglingLink, HardLink };

const char* NameOf(Planted planted) {
    switch (planted) {
        case Planted::SymbolicLink:
            return "symbolic link";
        case Planted::DanglingLink:
            return "link to nothing";
        case Planted::HardLink:
            return "hard link";
    }
    return "";
}

class LinksInTheFolder : public ::testing::Test {
  protected:
    void TearDown() override {
        // Under Wine a delete by the name of a Unix link removes its target, and a link that
        // leads nowhere is in no listing: the shell removes both folders.
#ifdef _WIN32
        if (Shell())
            RunShell("chmod 755 " + Quoted(UnixPathOf(folder)) + " && rm -rf " +
                     Quoted(UnixPathOf(folder)) + " " + Quoted(UnixPathOf(outside)) + "\n");
#else
        ::chmod(folder.c_str(), 0755);
#endif
        std::error_code ignored;
        fs::remove_all(PathOf(folder), ignored);
        fs::remove_all(PathOf(outside), ignored);
    }

    // Whether links and permission bits can be set here: on Linux always, on Windows only
    // under Wine.
    static bool Shell() {
#ifdef _WIN32
        return !UnixPathOf("C:\\").empty();
#else
        return true;
#endif
    }

    std::string in(const std::string& name) const {
        return folder + "/" + name;
    }
    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(PathOf(in(name)), std::ios::binary) << bytes;
    }
    static std::optional<std::string> BytesAt(const std::string& path) {
        std::ifstream file(PathOf(path), std::ios::binary);
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    // How many names the file has (0 when it cannot be opened).
    static unsigned NamesOf(const std::string& path) {
#ifdef _WIN32
        const HANDLE h = CreateFileW(win32::WideOf(path).c_str(), 0,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
        if (h == INVALID_HANDLE_VALUE) return 0;
        BY_HANDLE_FILE_INFORMATION info{};
        const bool known = GetFileInformationByHandle(h, &info) != 0;
        CloseHandle(h);
        return known ? info.nNumberOfLinks : 0;
#else
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? static_cast<unsigned>(st.st_nlink) : 0;
#endif
    }
    std::set<std::string> outsideNames() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(PathOf(outside)))
            names.insert(testing::Utf8Of(entry.path().filename()));
        return names;
    }

    // Plants a link of the kind under `name`, to `target` outside the folder.
    ::testing::AssertionResult plant(Planted planted, const std::string& name,
                                     const std::string& target) {
        if (planted == Planted::HardLink) {
            std::error_code error;
            fs::create_hard_link(PathOf(target), PathOf(in(name)), error);
            if (error) return ::testing::AssertionFailure() << error.message();
            return ::testing::AssertionSuccess();
        }
#ifdef _WIN32
        if (!RunShell("ln -s " + Quoted(UnixPathOf(target)) + " " +
                      Quoted(UnixPathOf(folder) + "/" + name) + "\n"))
            return ::testing::AssertionFailure() << "ln -s failed";
#else
        if (::symlink(target.c_str(), in(name).c_str()) != 0)
            return ::testing::AssertionFailure() << "symlink failed";
#endif
        return ::testing::AssertionSuccess();
    }

    // Takes the write bit off the folder (r-x for everyone).
    ::testing::AssertionResult makeReadOnly() {
#ifdef _WIN32
        if (!RunShell("chmod 555 " + Quoted(UnixPathOf(folder)) + "\n"))
            return ::testing::AssertionFailure() << "chmod failed";
#else
        if (::chmod(folder.c_str(), 0555) != 0)
            return ::testing::AssertionFailure() << "chmod failed";
#endif
        return ::testing::AssertionSuccess();
    }

    // Whether a new file can be made in the folder (root makes one wherever it likes).
    bool canCreateIn() {
        const std::string probe = in("probe");
        const bool made = static_cast<bool>(std::ofstream(PathOf(probe), std::ios::binary));
        if (made) {
            std::error_code ignored;
            fs::remove(PathOf(probe), ignored);
        }
        return made;
    }

    // A start on the data folder (six empty records when there is no record file), a reading
    // of record 0 and a settings save, through the program's own code; what each of them says
    // is not asked here, only what became of the files.
    void startReadAndSaveSettings() {
        const ProgramFolder programFolder = this->programFolder();
        RecordFile file(programFolder);
        (void)file.createEmpty();
        const auto loaded = file.load();
        testing::RecordingBrowser browser;
        (void)report::WriteReport(programFolder, kDocument, "<html>reading<br>", browser);
        reading::RecordStore records = loaded ? *loaded : reading::RecordStore{};
        records.labels[1] = "new";
        (void)file.save(records);
        reading::SettingsChoice choice;
        choice.language = 0;
        (void)SaveSettings(programFolder, choice);
    }

    static constexpr const char* kDocument = "今日の星回り.htm";

    std::string folder = testing::NewTemporaryFolder("revo-links-");
    std::string outside = testing::NewTemporaryFolder("revo-outside-");
    // The program folder of the present case.
    ProgramFolder programFolder() {
        return {folder, disk, codec};
    }

    testing::SystemFiles disk;
    testing::SystemCodec codec;
};

TEST_F(LinksInTheFolder, NoFileOutsideTheFolderIsWrittenThroughALink) {
    if (!Shell()) GTEST_SKIP() << "links and permission bits need Linux, or Wine";
    // What a link points to holds bytes that a save would not keep first (a record file or a
    // settings file as the program writes them), so that in a folder that cannot be written
    // the rewrite in place is what is tried on them.
    const std::string recordFile = EmptyRecordFile(codec);
    const std::string settingsFile = "1.570796326795,0,20,1,9,0\r\n";
    struct Name {
        const char* what;
        std::string name;
        const std::string& outsideBytes;
    };
    const Name names[] = {
        {"document", kDocument, recordFile},
        {"record file", kRecordFileName, recordFile},
        {"settings file", kSettingsFileName, settingsFile},
        {"kept record file", kKeptFileName, recordFile},
        {"kept settings file", kKeptSettingsFileName, settingsFile},
        {"leftover of a save", ".revororer-Ab3dE6gH.tmp", recordFile},
        // Where letter case is ignored (Windows), astrodata.dat reaches it.
        {"record file in capitals", "ASTRODATA.DAT", recordFile},
    };
    // A record file and a settings file that a save keeps first (line feeds alone, a word), so
    // that the kept copies are written.
    const std::string records =
        "1985,5,3,14,30,\"A\"\n,,,,,\"\"\n,,,,,\"\"\n,,,,,\"\"\n"
        ",,,,,\"\"\n,,,,,\"\"\n";
    const std::string settings = "90 degrees\r\n";

    int readOnlyCases = 0, refusedCreates = 0;
    for (const bool readOnly : {false, true}) {
        for (const Planted planted :
             {Planted::SymbolicLink, Planted::DanglingLink, Planted::HardLink}) {
            for (const Name& n : names) {
                SCOPED_TRACE(std::string(n.what) + ", " + NameOf(planted) + ", " +
                             (readOnly ? "read-only folder" : "writable folder"));
                TearDown();
                folder = testing::NewTemporaryFolder("revo-links-");
                outside = testing::NewTemporaryFolder("revo-outside-");

                const std::string target = outside + "/mine.txt";
                std::ofstream(PathOf(target), std::ios::binary) << n.outsideBytes;
                if (n.name != kRecordFileName && n.name != "ASTRODATA.DAT")
                    put(kRecordFileName, records);
                if (n.name != kSettingsFileName) put(kSettingsFileName, settings);
                const std::string nowhere = outside + "/nowhere.txt";
                ASSERT_TRUE(
                    plant(planted, n.name, planted == Planted::DanglingLink ? nowhere : target));
                if (readOnly) {
                    ASSERT_TRUE(makeReadOnly());
                    ++readOnlyCases;
                    if (!canCreateIn()) ++refusedCreates;
                }

                const unsigned namesBefore = NamesOf(target);

                startReadAndSaveSettings();

                EXPECT_EQ(BytesAt(target), n.outsideBytes);
                // Nor is it given a name in the folder (a kept copy is never one).
                EXPECT_LE(NamesOf(target), namesBefore);
                EXPECT_EQ(outsideNames(), std::set<std::string>{"mine.txt"});
            }
        }
    }
    // Said when run as root: its read-only folders did not stop it.
    if (refusedCreates < readOnlyCases)
        std::printf("note: %d of %d read-only folders did not stop this user (root)\n",
                    readOnlyCases - refusedCreates, readOnlyCases);
}

// A hard link in a folder that cannot be written, named as the document: the rewrite in place
// would change the file under its other name, so it is refused and says why.
TEST_F(LinksInTheFolder, HardLinkedDocumentInAReadOnlyFolderIsNotRewritten) {
    if (!Shell()) GTEST_SKIP() << "permission bits need Linux, or Wine";
    const std::string target = outside + "/notes.txt";
    const std::string notes(52000, 'n');
    std::ofstream(PathOf(target), std::ios::binary) << notes;
    ASSERT_TRUE(plant(Planted::HardLink, kDocument, target));
    ASSERT_TRUE(makeReadOnly());
    if (canCreateIn()) GTEST_SKIP() << "a folder's permission bits do not stop root";
    testing::RecordingBrowser browser;
    const auto written = report::WriteReport(programFolder(), kDocument, "<html>reading", browser);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.failure().code, report::ReportCode::NotWritten);
    EXPECT_EQ(written.failure().cause.code, WriteCode::HasOtherNames);
    EXPECT_EQ(BytesAt(target), notes);
}

// A link named astrodata.dat that leads nowhere, in the data folder at its first start: the
// start makes no record file in its place (nor where it points), and the activation says that
// astrodata.dat is no regular file; both builds alike.
TEST_F(LinksInTheFolder, RecordFileLinkToNothingIsLeftAndTold) {
    if (!Shell()) GTEST_SKIP() << "links need Linux, or Wine";
    const std::string nowhere = outside + "/nowhere.dat";
    ASSERT_TRUE(plant(Planted::DanglingLink, kRecordFileName, nowhere));
    const ProgramFolder programFolder = this->programFolder();
    const FolderEntry entry = programFolder.find(kRecordFileName);
    EXPECT_EQ(entry.kind, EntryKind::Other);
    EXPECT_TRUE(entry.link);
    EXPECT_TRUE(entry.listed);

    RecordFile file(programFolder);
    EXPECT_EQ(testing::ValueOf(file.createEmpty()), false);
    const auto unread = FailureOf(file.load());
    ASSERT_TRUE(unread);
    EXPECT_EQ(unread->code, RecordFileCode::IsOther);
    const auto unsaved = FailureOf(file.save(reading::RecordStore{}));
    ASSERT_TRUE(unsaved);
    EXPECT_EQ(unsaved->code, RecordFileCode::NotReplaced);
    EXPECT_EQ(outsideNames(), std::set<std::string>{});
    EXPECT_EQ(programFolder.find(kRecordFileName).kind, EntryKind::Other);
}

}  // namespace
}  // namespace revo::store
