// The report file: its name, its bytes on disk, the browser, and what a write returns: the
// failure's code and the file it names, or what the user is to be told of a written document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "report/report.h"
#include "sky/tables.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/outcomes.h"
#include "support/system_ports.h"

namespace revo::report {
namespace {

namespace fs = std::filesystem;
using testing::FailureOf;
using testing::StepFailed;
using testing::SystemCallFailed;
using Written = Outcome<ReportWritten, ReportFailure>;

ReportFailure Failed(ReportCode code, std::string name = {}, WriteFailure cause = {}) {
    ReportFailure failure;
    failure.code = code;
    failure.name = std::move(name);
    failure.cause = std::move(cause);
    return failure;
}

// What the user is told of a written document, besides where it is.
struct Told {
    std::string foundAs;
    bool linkReplaced = false;
    bool browserAsked = true;
};

// Written at `path`, with these things to tell (by default none: nothing kept, no link
// replaced, a browser asked).
::testing::AssertionResult WrittenAt(const Written& written, const std::string& path,
                                     const Told& told = {}) {
    if (!written)
        return ::testing::AssertionFailure()
               << "not written: " << ::testing::PrintToString(written.failure());
    if (written->path != path || written->foundAs != told.foundAs ||
        written->linkReplaced != told.linkReplaced || written->browserAsked != told.browserAsked)
        return ::testing::AssertionFailure()
               << "written at \"" << written->path << "\", found as \"" << written->foundAs
               << "\", link replaced " << written->linkReplaced << ", browser asked "
               << written->browserAsked;
    return ::testing::AssertionSuccess();
}

reading::ReadingPlan Plan(bool compatibility, double chosenRecordAfter, std::string a,
                          std::string b = {}) {
    reading::ReadingPlan plan;
    plan.compatibility = compatibility;
    plan.chosenRecordAfter = chosenRecordAfter;
    plan.firstLabel = std::move(a);
    plan.secondLabel = std::move(b);
    return plan;
}

TEST(ReportFileName, ThreeRulesInOrder) {
    struct Case {
        const char* what;
        reading::ReadingPlan plan;
        std::string_view name;
    };
    const std::vector<Case> cases = {
        {"today's sky", Plan(false, 0, "今日の星回り"), "今日の星回り.htm"},
        {"record 3", Plan(false, 3, "山田"), "山田の運勢.htm"},
        {"record 1", Plan(false, 1, "A"), "Aの運勢.htm"},
        {"record 6", Plan(false, 6, "A"), "Aの運勢.htm"},
        {"an empty label", Plan(false, 1, ""), "の運勢.htm"},
        {"records 2 and 5", Plan(true, 5, "A", "B"), "AとBとの相性.htm"},
        {"records 5 and 2", Plan(true, 2, "B", "A"), "BとAとの相性.htm"},
        {"record 0 first", Plan(true, 5, "今日の星回り", "B"), "今日の星回りとBとの相性.htm"},
        {"record 0 second", Plan(true, 0, "A", "今日の星回り"), "Aと今日の星回りとの相性.htm"},
        {"one record with itself", Plan(true, 1, "A", "A"), "AとAとの相性.htm"},
        {"partner out of range", Plan(true, 7, "A", ""), "Aととの相性.htm"},
        {"nothing chosen", Plan(false, -1, ""), ""},
        {"beyond record 6", Plan(false, 7, "A"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReportFileName(c.plan), c.name);
    }
}

TEST(ReportFileName, LabelsCannotSteerThePath) {
    struct Case {
        std::string label;
        std::string_view name;
    };
    const std::vector<Case> cases = {
        {"../x", "..／xの運勢.htm"},
        {"../../x", "..／..／xの運勢.htm"},
        {"a/b:c", "a／b：cの運勢.htm"},
        {"\\*?\"<>|", "＼＊？＂＜＞｜の運勢.htm"},
        {"..", "..の運勢.htm"},
        {"a\tb\nc", "a␉b␊cの運勢.htm"},
        {std::string("a\0b", 3), "a␀bの運勢.htm"},
        {"\x1f\x7f", "␟␡の運勢.htm"},
        {"𠮷田　花子 (2)", "𠮷田　花子 (2)の運勢.htm"},  // nothing else changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ReportFileName(Plan(false, 2, c.label)), c.name);
    }
    EXPECT_EQ(ReportFileName(Plan(true, 2, "a/b", "c\\d")), "a／bとc＼dとの相性.htm");
}

// The names that Windows reads as devices, with what becomes of them there.
struct DeviceCase {
    std::string name;
    std::string_view windowsName;  // the name on Windows; the same name where it is no device
};
const std::vector<DeviceCase> kDeviceCases = {
    {"AUX.の運勢.htm", "ＡＵＸ.の運勢.htm"},
    {"aux", "ａｕｘ"},
    {"Con", "Ｃｏｎ"},
    {"PRN.", "ＰＲＮ."},
    {"nUl...", "ｎＵｌ..."},
    {"NUL .txt", "ＮＵＬ .txt"},
    {"AUX  ", "ＡＵＸ  "},
    {"com1.htm", "ｃｏｍ１.htm"},
    {"COM9", "ＣＯＭ９"},
    {"LPT1.a.b", "ＬＰＴ１.a.b"},
    {"lpt9 . .htm", "ｌｐｔ９ . .htm"},
    {"COM¹.htm", "ＣＯＭ¹.htm"},
    {"lpt³", "ｌｐｔ³"},
    // No device: another digit, more letters, the device inside a longer name, a blank before.
    {"COM0.htm", "COM0.htm"},
    {"COM10.htm", "COM10.htm"},
    {"LPT", "LPT"},
    {"COM⁴.htm", "COM⁴.htm"},
    {"AUXの運勢.htm", "AUXの運勢.htm"},
    {"AUXX.htm", "AUXX.htm"},
    {"CONSOLE.htm", "CONSOLE.htm"},
    {" AUX.htm", " AUX.htm"},
    {"AとAUX.との相性.htm", "AとAUX.との相性.htm"},
    {"ＡＵＸ.の運勢.htm", "ＡＵＸ.の運勢.htm"},
    {"", ""},
};

TEST(WithoutDeviceName, ChangesOnlyTheDeviceNamesOfWindows) {
    for (const auto& c : kDeviceCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WithoutDeviceName(c.name), c.windowsName);
    }
}

// A document's name is changed only where the system reserves device names: the Linux program
// keeps every name as it was, the Windows one a name that is no device.
TEST(ReportFileName, DeviceNamesChangeOnWindowsOnly) {
    struct Case {
        reading::ReadingPlan plan;
        std::string_view linuxName;
        std::string_view windowsName;
    };
    const std::vector<Case> cases = {
        {Plan(false, 2, "AUX."), "AUX.の運勢.htm", "ＡＵＸ.の運勢.htm"},
        {Plan(false, 2, "con ."), "con .の運勢.htm", "ｃｏｎ .の運勢.htm"},
        {Plan(false, 2, "Com3.x"), "Com3.xの運勢.htm", "Ｃｏｍ３.xの運勢.htm"},
        {Plan(false, 2, "LPT²."), "LPT².の運勢.htm", "ＬＰＴ².の運勢.htm"},
        {Plan(true, 2, "NUL.", "B"), "NUL.とBとの相性.htm", "ＮＵＬ.とBとの相性.htm"},
        {Plan(true, 2, "A", "AUX."), "AとAUX.との相性.htm", "AとAUX.との相性.htm"},
        {Plan(false, 2, "AUX"), "AUXの運勢.htm", "AUXの運勢.htm"},
        {Plan(false, 2, "nul:"), "nul：の運勢.htm", "nul：の運勢.htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.linuxName);
        EXPECT_EQ(ReportFileName(c.plan), kDeviceNamesReserved ? c.windowsName : c.linuxName);
    }
#ifdef _WIN32
    EXPECT_TRUE(kDeviceNamesReserved);
#else
    EXPECT_FALSE(kDeviceNamesReserved);
#endif
}

// A temporary program folder.
class ReportFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("revo_report_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        folder_ = root_ / "program";
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string folder() const { return testing::Utf8Of(folder_); }

    static std::string Read(const std::string& utf8) { return Read(testing::PathOf(utf8)); }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static std::vector<std::string> Listing(const fs::path& p) {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(p))
            names.push_back(testing::Utf8Of(e.path().filename()));
        return names;
    }

    Written Write(const std::string& name, const std::string& document) {
        return WriteReport(ProgramFolder(folder(), disk, codec), name, document, browser);
    }

    fs::path root_, folder_;
    testing::SystemFiles disk;
    testing::SystemCodec codec;
    testing::RecordingBrowser browser;
};

TEST_F(ReportFileTest, FileIsTheQuotedDocumentInCp932) {
    const std::string doc = "<html>今日\r\n<a href=x>田</a>";
    const std::string path = InFolder(folder(), "今日の星回り.htm");
    ASSERT_TRUE(WrittenAt(Write("今日の星回り.htm", doc), path));

    const std::string bytes = Read(path);
    EXPECT_EQ(bytes, "\"<html>\x8d\xa1\x93\xfa\r\n<a href=x>\x93\x63</a>\"\r\n");
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.front(), '"');
    EXPECT_EQ(bytes.substr(bytes.size() - 3), "\"\r\n");
    EXPECT_FALSE(bytes.starts_with("\xef\xbb\xbf"));

    EXPECT_EQ(browser.paths, std::vector<std::string>{path});
}

TEST_F(ReportFileTest, CharactersOutsideCp932BecomeCharacterReferences) {
    ASSERT_TRUE(Write("x.htm", "𠮷田😀"));
    EXPECT_EQ(Read(folder_ / "x.htm"), "\"&#134071;\x93\x63&#128512;\"\r\n");
}

TEST_F(ReportFileTest, WholeReadingWithQuotesInTheLabel) {
    // A composed document with a typed double quote: the quote is escaped in the document, so
    // the file holds exactly the two enclosing quotes; the name holds the full-width stand-in.
    reading::ReadingPlan plan = Plan(false, 3, "\"山田\"");
    for (auto& pass : plan.passes) {
        pass.values = {Value::number(2000), Value::number(1), Value::number(1), Value::number(12),
                       Value::number(0)};
        pass.chart.weekday = 6;
        for (int b = sky::Mercury; b <= sky::Moon; ++b) pass.chart.longitudes[b] = 30.0 * b + 1;
    }
    const std::string name = ReportFileName(plan);
    EXPECT_EQ(name, "＂山田＂の運勢.htm");
    ASSERT_TRUE(Write(name, ComposeDocument(plan, 0)));

    const std::string bytes = Read(folder_ / testing::PathOf(name));
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '"'), 2);
    EXPECT_EQ(bytes.front(), '"');
    EXPECT_TRUE(bytes.ends_with("</a>\"\r\n"));
    // The whole document between its quotes (appended piece by piece: GCC 12 at -O3 warns
    // falsely of an overlap in "..." + std::string&&).
    std::string expected = "\"";
    expected += ComposeDocument(plan, 0);
    expected += "\"\r\n";
    EXPECT_EQ(codec.decode(bytes), expected);
}

TEST_F(ReportFileTest, RepeatingAReadingReplacesItsFile) {
    ASSERT_TRUE(Write("山田の運勢.htm", "first, longer text"));
    ASSERT_TRUE(Write("山田の運勢.htm", "second"));
    ASSERT_TRUE(Write("BとAとの相性.htm", "other"));
    EXPECT_EQ(Read(folder_ / testing::PathOf("山田の運勢.htm")), "\"second\"\r\n");
    auto names = Listing(folder_);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"BとAとの相性.htm", "山田の運勢.htm"}));
}

TEST_F(ReportFileTest, LabelsWithSeparatorsStayInsideTheFolder) {
    for (const char* label : {"../x", "a/b:c", "../../x"}) {
        SCOPED_TRACE(label);
        const std::string name = ReportFileName(Plan(false, 2, label));
        ASSERT_TRUE(WrittenAt(Write(name, "doc"), InFolder(folder(), name)));
        EXPECT_TRUE(fs::is_regular_file(folder_ / testing::PathOf(name)));
        EXPECT_EQ(browser.paths.back(), InFolder(folder(), name));
    }
    EXPECT_EQ(Listing(folder_).size(), 3u);
    EXPECT_EQ(Listing(root_), std::vector<std::string>{"program"});  // nothing beside the folder
    EXPECT_FALSE(fs::exists(root_ / testing::PathOf("xの運勢.htm")));
}

// On Windows a label that makes a device name (AUX.) gets a document all the same, under the
// name that is no device; on Linux the document has the name as it was.
TEST_F(ReportFileTest, LabelsOfDeviceNamesGetADocument) {
    for (const char* label : {"AUX.", "con .", "Nul.x", "COM1.", "lpt9..", "COM¹."}) {
        SCOPED_TRACE(label);
        const std::string name = ReportFileName(Plan(false, 2, label));
        EXPECT_EQ(name, kDeviceNamesReserved ? WithoutDeviceName(std::string(label) + "の運勢.htm")
                                             : std::string(label) + "の運勢.htm");
        ASSERT_TRUE(WrittenAt(Write(name, "doc"), InFolder(folder(), name)));
        EXPECT_EQ(Read(folder_ / testing::PathOf(name)), "\"doc\"\r\n");
    }
    auto names = Listing(folder_);
    EXPECT_EQ(names.size(), 6u);
}

TEST_F(ReportFileTest, NameThatIsNoPlainNameIsRefused) {
    EXPECT_EQ(FailureOf(Write("", "doc")), Failed(ReportCode::NoName));
    for (const char* name : {"../x.htm", "a/b.htm", ".", ".."}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FailureOf(Write(name, "doc")), Failed(ReportCode::NameNotUsable, name));
    }
    EXPECT_TRUE(Listing(folder_).empty());
    EXPECT_TRUE(Listing(root_) == std::vector<std::string>{"program"});
    EXPECT_TRUE(browser.paths.empty());
}

TEST_F(ReportFileTest, FolderThatCannotBeWrittenGivesTheReason) {
    // The program folder is a regular file: no one, root included, can write into it.
    const fs::path notAFolder = root_ / "plain-file";
    std::ofstream(notAFolder) << "x";

    EXPECT_EQ(FailureOf(WriteReport(ProgramFolder(notAFolder.string(), disk, codec),
                                    "山田の運勢.htm", "doc", browser)),
              Failed(ReportCode::NotWritten, "山田の運勢.htm", StepFailed(WriteCode::NoFolder)));
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_EQ(Read(notAFolder), "x");
}

TEST_F(ReportFileTest, NameTooLongGivesTheReason) {
    const std::string label(100, 'x');
    const std::string name = ReportFileName(Plan(false, 2, label + label + label));
    EXPECT_EQ(FailureOf(Write(name, "doc")),
              Failed(ReportCode::NotWritten, name, StepFailed(WriteCode::NameTooLong)));
    EXPECT_TRUE(Listing(folder_).empty());
    EXPECT_TRUE(browser.paths.empty());
}

TEST_F(ReportFileTest, NoBrowserSaysWhereTheDocumentIs) {
    browser.works = false;
    const std::string path = InFolder(folder(), "山田の運勢.htm");
    // The file is there, and the user is told where.
    EXPECT_TRUE(WrittenAt(Write("山田の運勢.htm", "doc"), path,
                          {.foundAs = "", .linkReplaced = false, .browserAsked = false}));
    EXPECT_EQ(Read(path), "\"doc\"\r\n");
}

// Checks, at the moment the browser is asked, that the whole file is already on disk.
class CheckingBrowser : public Browser {
  public:
    bool open(const std::string& path) override {
        std::ifstream in(path, std::ios::binary);
        seen = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return true;
    }
    std::string seen;
};

TEST_F(ReportFileTest, FileIsCompleteBeforeTheBrowserIsAsked) {
    CheckingBrowser checking;
    ASSERT_TRUE(WriteReport(ProgramFolder(folder(), disk, codec), "a.htm", "doc", checking));
    EXPECT_EQ(checking.seen, "\"doc\"\r\n");
}

TEST_F(ReportFileTest, RefusedWriteNamesTheFileAndTheReason) {
    testing::FakeFiles full;
    full.diskFull = true;
    EXPECT_EQ(FailureOf(WriteReport(ProgramFolder("/prog", full, codec), "山田の運勢.htm", "doc",
                                    browser)),
              Failed(ReportCode::NotWritten, "山田の運勢.htm",
                     SystemCallFailed(WriteCode::WriteFailed, ENOSPC)));
    EXPECT_EQ(full.refused, 1);
    EXPECT_TRUE(browser.paths.empty());
}

// A folder unpacked from someone else's archive holds a link named like a document, pointing
// out of the folder: the document replaces the link, and the file it pointed to stays as it was.
TEST_F(ReportFileTest, LinkNamedLikeTheDocumentIsReplacedAndItsTargetUntouched) {
    if (testing::kWindows) GTEST_SKIP() << "symbolic links need an administrator on Windows";
    fs::create_directories(root_ / ".ssh");
    std::ofstream(root_ / ".ssh" / "authorized_keys", std::ios::binary) << "ssh-ed25519 AAAA\n";
    fs::create_symlink("../.ssh/authorized_keys", folder_ / testing::PathOf("今日の星回り.htm"));
    const std::string path = InFolder(folder(), "今日の星回り.htm");
    EXPECT_TRUE(WrittenAt(Write("今日の星回り.htm", "doc"), path,
                          {.foundAs = "", .linkReplaced = true, .browserAsked = true}));
    EXPECT_EQ(Read(root_ / ".ssh" / "authorized_keys"), "ssh-ed25519 AAAA\n");
    EXPECT_EQ(fs::symlink_status(folder_ / testing::PathOf("今日の星回り.htm")).type(),
              fs::file_type::regular);
    EXPECT_EQ(Read(folder_ / testing::PathOf("今日の星回り.htm")), "\"doc\"\r\n");
    EXPECT_EQ(browser.paths, std::vector<std::string>{path});

    // Now a file of its own: nothing to tell.
    EXPECT_TRUE(WrittenAt(Write("今日の星回り.htm", "again"), path));
}

// On a case-insensitive disk the name Aの運勢.htm reaches aの運勢.htm, another reading's or the
// user's own file: it is kept before it is replaced, or, when it cannot be, nothing is written.
TEST_F(ReportFileTest, FileUnderAnotherLetterCaseIsKeptBeforeItIsReplaced) {
    testing::FakeFiles files;
    files.caseInsensitive = true;
    files.files["/prog/aの運勢.htm"] = "the user's";
    EXPECT_TRUE(
        WrittenAt(WriteReport(ProgramFolder("/prog", files, codec), "Aの運勢.htm", "doc", browser),
                  InFolder("/prog", "Aの運勢.htm"),
                  {.foundAs = "aの運勢.htm", .linkReplaced = false, .browserAsked = true}));
    EXPECT_EQ(files.files, (std::map<std::string, std::string>{
                               {InFolder("/prog", "Aの運勢.htm"), "\"doc\"\r\n"},
                               {InFolder("/prog", "aの運勢.htm.bak"), "the user's"}}));
    EXPECT_EQ(browser.paths, std::vector<std::string>{InFolder("/prog", "Aの運勢.htm")});

    browser.paths.clear();
    files.files = {{"/prog/aの運勢.htm", "the user's"}};
    files.folderNotWritable = true;  // the file could be rewritten in place, but not kept
    EXPECT_EQ(
        FailureOf(WriteReport(ProgramFolder("/prog", files, codec), "Aの運勢.htm", "doc", browser)),
        Failed(ReportCode::KeepFailed, "aの運勢.htm",
               SystemCallFailed(WriteCode::CannotCreate, EACCES)));
    EXPECT_EQ(files.files,
              (std::map<std::string, std::string>{{"/prog/aの運勢.htm", "the user's"}}));
    EXPECT_TRUE(browser.paths.empty());
}

}  // namespace
}  // namespace revo::report
