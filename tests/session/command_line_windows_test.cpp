// The command line of the Windows program: folders in UTF-8 (a Japanese folder name included),
// the data folder %APPDATA%\Revororer made on first start, the help naming revororer.exe in the
// user's display language, and a missing APPDATA said as such.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "session/command_line.h"

namespace revo::session {
namespace {

namespace fs = std::filesystem;
using Kind = StartChoice::Kind;

// u8string gives UTF-8 on every platform, where string() would use the system's own narrow
// encoding on Windows. Its characters are char8_t, a type of its own in C++20, so they are copied
// one by one into a plain string.
std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

// The way back: char8_t input tells the path that the bytes are UTF-8. A plain string would be
// read in the system's narrow encoding and could spoil the Japanese names.
fs::path PathOf(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// Prepares two folders side by side, "here" as the current one and one with a Japanese name, and
// an environment set to the Windows rules. The Roaming folder is named in it but not created.
class WindowsCommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            ("revo-cmdline-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        // The seed is the same for the whole run, so the tests share one folder name. Clearing it
        // first removes what a broken-off run may have left there.
        fs::remove_all(root_);
        fs::create_directories(root_ / "here");
        fs::create_directories(root_ / PathOf("占い"));
        env_.system = StartSystem::Windows;
        env_.appData = Utf8(root_ / "Roaming");
    }
    void TearDown() override { fs::remove_all(root_); }

    StartChoice Choose(const std::vector<std::string>& args) const {
        return ChooseStart(args, env_, Utf8(root_ / "here"));
    }

    fs::path root_;
    StartEnvironment env_;
};

TEST_F(WindowsCommandLineTest, FoldersAreUtf8AndEndWithoutASeparator) {
    struct Case {
        std::vector<std::string> args;
        fs::path folder;
    };
    // Covers both separators at the end of a name, a relative name and the "--" marker. For
    // example, "..\占い" leaves "here" and enters its neighbour, and the result has no ".." in it.
    const std::vector<Case> cases = {
        {{}, root_ / "here"},
        {{"..\\占い"}, root_ / PathOf("占い")},
        {{Utf8(root_ / PathOf("占い")) + "\\"}, root_ / PathOf("占い")},
        {{Utf8(root_ / "here") + "/"}, root_ / "here"},
        {{"--", "."}, root_ / "here"},
    };
    for (const Case& c : cases) {
        // A fatal failure ends the loop, so the trace names the argument that was being tried.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.back());
        const StartChoice choice = Choose(c.args);
        ASSERT_EQ(choice.kind, Kind::kRun) << choice.text;
        // The expected path is tidied too, so that both sides use the same separators before they
        // are compared as strings.
        EXPECT_EQ(choice.folder, Utf8(c.folder.lexically_normal()));
    }
    // A drive's root keeps its separator: "C:" alone is the drive's current folder.
    const StartChoice root = ChooseStart({"C:\\"}, env_, Utf8(root_ / "here"));
    ASSERT_EQ(root.kind, Kind::kRun) << root.text;
    EXPECT_EQ(root.folder, "C:\\");

    const StartChoice missing = Choose({"..\\無い"});
    EXPECT_EQ(missing.kind, Kind::kFail);
    EXPECT_EQ(missing.exitCode, kUsageError);
}

TEST_F(WindowsCommandLineTest, TheDataFolderIsMadeUnderAppData) {
    // Roaming does not exist yet, so two levels have to be made.
    const StartChoice choice = Choose({kDataFolderOption});
    ASSERT_EQ(choice.kind, Kind::kRun) << choice.text;
    EXPECT_EQ(choice.folder, Utf8(root_ / "Roaming" / "Revororer"));
    EXPECT_TRUE(fs::is_directory(root_ / "Roaming" / "Revororer"));
    // Once more: it is there now.
    EXPECT_EQ(Choose({kDataFolderOption}).folder, choice.folder);

    // Without APPDATA there is no folder to fall back on, and the message names the variable.
    env_.appData.clear();
    const StartChoice none = Choose({kDataFolderOption});
    ASSERT_EQ(none.kind, Kind::kFail);
    EXPECT_EQ(none.exitCode, kFolderError);
    EXPECT_NE(none.text.find("APPDATA"), std::string::npos) << none.text;
}

TEST_F(WindowsCommandLineTest, HelpNamesTheWindowsProgramInTheDisplayLanguage) {
    // japaneseUi has not been touched, so this is the default language.
    const StartChoice english = Choose({"--help"});
    ASSERT_EQ(english.kind, Kind::kPrint);
    EXPECT_NE(english.text.find("Usage: revororer.exe"), std::string::npos);
    EXPECT_NE(english.text.find("%APPDATA%\\Revororer"), std::string::npos);
    env_.japaneseUi = true;
    env_.lang = "C";  // the environment's locale does not decide on Windows
    const StartChoice japanese = Choose({"-h"});
    EXPECT_NE(japanese.text.find("使い方: revororer.exe"), std::string::npos);
    // The display language applies to error messages as well as to the help.
    EXPECT_NE(Choose({"--bogus"}).text.find("不明なオプション"), std::string::npos);
}

// A start without a console shows the texts in a message box, whose typeface is proportional and
// which wraps long lines: the help in paragraphs without the columns of the console's layout,
// with every option the console's help names; the other texts without the program's name.
TEST_F(WindowsCommandLineTest, BoxTextsArePlainParagraphs) {
    for (const bool japanese : {false, true}) {
        SCOPED_TRACE(japanese);
        env_.japaneseUi = japanese;
        const StartChoice help = Choose({"--help"});
        ASSERT_EQ(help.kind, Kind::kPrint);
        const std::string& box = help.boxText;
        ASSERT_FALSE(box.empty());
        EXPECT_EQ(box.find("  "), std::string::npos) << box;   // no columns
        EXPECT_EQ(box.find("\n "), std::string::npos) << box;  // no indented lines
        EXPECT_NE(box.back(), '\n');
        for (const char* word : {"revororer.exe", "--data-folder", "%APPDATA%\\Revororer", "--help",
                                 "--version", "astrodata.dat", "rovovira.dat"}) {
            EXPECT_NE(box.find(word), std::string::npos) << word;
            EXPECT_NE(help.text.find(word), std::string::npos) << word;
        }
        // Each paragraph is one line, which the box wraps.
        std::size_t start = 0;
        for (std::size_t end; (end = box.find("\n\n", start)) != std::string::npos; start = end + 2)
            EXPECT_EQ(box.substr(start, end - start).find('\n'), std::string::npos) << box;
        EXPECT_EQ(box.substr(start).find('\n'), std::string::npos) << box;

        const StartChoice error = Choose({"--bogus"});
        ASSERT_EQ(error.kind, Kind::kFail);
        EXPECT_EQ("revororer: " + error.boxText + "\n", error.text);
        const StartChoice version = Choose({"--version"});
        EXPECT_EQ(version.boxText + "\n", version.text);
    }
}

}  // namespace
}  // namespace revo::session
