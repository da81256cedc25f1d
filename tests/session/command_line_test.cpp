// The command line: the program folder of a start from a terminal, from the menu
// (--data-folder) and with a FOLDER; --help, --version and the errors with their exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/command_line.h"

namespace revo::session {
namespace {

namespace fs = std::filesystem;
using Kind = StartChoice::Kind;

// Gives each test its own temporary tree with an existing folder "here", which stands for the
// current folder. ChooseStart gets the environment and the current folder as arguments, so a test
// sets up a case by changing env_ and never has to touch the process's own variables or working
// folder.
class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the final name over the six X characters in place, so the pattern has to
        // be a modifiable string, and root_ may be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "revo-cmdline-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directory(root_ / "here");
        // The home folder is named here but not made. Several tests rely on that: if it exists
        // afterwards, the start under test created it.
        env_.home = (root_ / "home").string();
        env_.lang = "C.UTF-8";
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string Path(const std::string& name) const { return (root_ / name).string(); }
    StartChoice Choose(const std::vector<std::string>& args) const {
        return ChooseStart(args, env_, Path("here"));
    }
    // Folders are compared as strings, not as places on the disk, so the spelling counts too:
    // "records/" has to come back without its slash.
    void ExpectFolder(const std::vector<std::string>& args, const std::string& folder) const {
        const StartChoice choice = Choose(args);
        EXPECT_EQ(choice.kind, Kind::kRun) << choice.text;
        EXPECT_EQ(choice.folder, folder);
        // Only the menu entry's start uses the data folder that the program makes for itself.
        const bool dataFolder =
            std::find(args.begin(), args.end(), kDataFolderOption) != args.end();
        EXPECT_EQ(choice.dataFolder, dataFolder);
    }
    // An error: one line on standard error, naming what was wrong, and its exit status.
    void ExpectError(const std::vector<std::string>& args, int exitCode,
                     const std::string& names) const {
        const StartChoice choice = Choose(args);
        // A fatal assertion leaves only this helper; the calling test goes on with its next case.
        ASSERT_EQ(choice.kind, Kind::kFail);
        EXPECT_EQ(choice.exitCode, exitCode);
        EXPECT_TRUE(choice.text.starts_with("revororer: ")) << choice.text;
        // Exactly one newline, together with the check that the text ends with one, means that
        // nothing in the message can split it into two lines.
        EXPECT_EQ(std::count(choice.text.begin(), choice.text.end(), '\n'), 1) << choice.text;
        EXPECT_TRUE(choice.text.ends_with("\n")) << choice.text;
        EXPECT_NE(choice.text.find(names), std::string::npos) << choice.text;
    }

    fs::path root_;
    StartEnvironment env_;
};

// LC_ALL outranks LC_MESSAGES, which outranks LANG. With LC_ALL at C.UTF-8 the answer is false
// although both of the others say ja_JP.UTF-8; a lower variable cannot overrule a higher one that
// is set.
TEST(CommandLineLocaleTest, JapaneseWhenTheDecidingVariableBeginsWithJa) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        bool japanese;
    };
    const Case cases[] = {
        {"", "", "", false},
        {"", "", "ja_JP.UTF-8", true},
        {"", "", "ja", true},
        {"", "", "en_US.UTF-8", false},
        {"", "", "C.UTF-8", false},
        {"", "ja_JP.UTF-8", "en_US.UTF-8", true},
        {"", "C", "ja_JP.UTF-8", false},
        {"ja_JP.eucJP", "C", "C", true},
        {"C.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
        {"", "", "jav_ID", true},  // only the first two letters count
    };
    for (const Case& c : cases) {
        StartEnvironment env;
        env.lcAll = c.lcAll;
        env.lcMessages = c.lcMessages;
        env.lang = c.lang;
        // The rows share this one expectation, so the output has to name all three variables to
        // show which row failed.
        EXPECT_EQ(JapaneseMessages(env), c.japanese)
            << "LC_ALL=" << c.lcAll << " LC_MESSAGES=" << c.lcMessages << " LANG=" << c.lang;
    }
}

// An absolute XDG_DATA_HOME wins, and the program's own folder name is added to it. Otherwise
// .local/share under the home folder is used: "relative/data" with /home/u gives
// /home/u/.local/share/revororer. A trailing slash in either variable must not leave a doubled one
// in the result.
TEST(CommandLineDataFolderTest, XdgDataHomeOrTheHomeFolder) {
    struct Case {
        const char* xdgDataHome;
        const char* home;
        const char* folder;
    };
    const Case cases[] = {
        {"/x/data", "/home/u", "/x/data/revororer"},
        {"/x/data/", "/home/u", "/x/data/revororer"},
        {"", "/home/u", "/home/u/.local/share/revororer"},
        {"relative/data", "/home/u", "/home/u/.local/share/revororer"},  // not absolute: unused
        {"", "/home/u/", "/home/u/.local/share/revororer"},
        {"/x/data", "", "/x/data/revororer"},
        {"", "", ""},
        {"", "relative", ""},
    };
    for (const Case& c : cases) {
        StartEnvironment env;
        env.xdgDataHome = c.xdgDataHome;
        env.home = c.home;
        EXPECT_EQ(DataFolder(env), c.folder)
            << "XDG_DATA_HOME=" << c.xdgDataHome << " HOME=" << c.home;
    }
}

TEST_F(CommandLineTest, WithoutArgumentsTheCurrentFolder) {
    ExpectFolder({}, Path("here"));
    EXPECT_FALSE(fs::exists(root_ / "home")) << "a start from a terminal made the data folder";
}

TEST_F(CommandLineTest, AFolderArgumentBecomesTheProgramFolder) {
    fs::create_directories(root_ / "here" / "records");
    // This folder lies beside "here", not in it, so that "../-dash" below has to climb out of the
    // current folder first.
    fs::create_directories(root_ / "-dash");
    ExpectFolder({Path("here/records")}, Path("here/records"));
    // A relative name is resolved against the folder handed to ChooseStart, not against the
    // working folder of the test process.
    ExpectFolder({"records"}, Path("here/records"));
    ExpectFolder({"records/"}, Path("here/records"));
    // Dots are resolved away, so one folder gets one spelling however it was typed.
    ExpectFolder({"./records/../records"}, Path("here/records"));
    ExpectFolder({"."}, Path("here"));
    ExpectFolder({".."}, root_.string());
    // The "--" is neither a folder nor an unknown option; the argument after it is the program
    // folder.
    ExpectFolder({"--", Path("-dash")}, Path("-dash"));
    ExpectFolder({"--", "../-dash"}, Path("-dash"));
}

TEST_F(CommandLineTest, FolderNamesAreBytesThatNeedNotBeUtf8) {
    // The bytes ff and fe never occur in UTF-8, and 81 is a continuation byte with nothing to
    // continue. The x after it also ends the hex escape; a hex digit there would be read as part
    // of the number.
    const std::string odd = "r\xff\xfe\x81x";
    // The inner folder "in" lets the path below go down and back up through the odd name, and
    // serves as the relative argument at the end.
    fs::create_directories(root_ / "here" / odd / "in");
    ExpectFolder({odd}, Path("here/" + odd));
    ExpectFolder({Path("here/" + odd + "/in/..")}, Path("here/" + odd));
    // A start inside such a folder keeps its name as it is.
    const StartChoice inside = ChooseStart({}, env_, Path("here/" + odd));
    EXPECT_EQ(inside.folder, Path("here/" + odd));
    const StartChoice below = ChooseStart({"in"}, env_, Path("here/" + odd));
    EXPECT_EQ(below.folder, Path("here/" + odd + "/in"));
}

TEST_F(CommandLineTest, ACurrentFolderThatIsGoneIsRefusedWhereItIsNeeded) {
    // No name for the current folder (it was removed): a start from it, or with a folder
    // relative to it, has no program folder; an absolute folder still works.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, std::vector<std::string>{"records"}}) {
        const StartChoice choice = ChooseStart(args, env_, "");
        EXPECT_EQ(choice.kind, Kind::kFail);
        EXPECT_EQ(choice.exitCode, kUsageError);
        // The English words can be expected because the fixture's LANG is C.UTF-8.
        EXPECT_NE(choice.text.find("current folder"), std::string::npos) << choice.text;
    }
    const StartChoice absolute = ChooseStart({Path("here")}, env_, "");
    EXPECT_EQ(absolute.kind, Kind::kRun);
    EXPECT_EQ(absolute.folder, Path("here"));
}

TEST_F(CommandLineTest, AFolderThatIsNotThereIsRefused) {
    // A real file under this name makes the third refusal one about its kind, not about its
    // absence.
    std::ofstream(root_ / "here" / "astrodata.dat") << "1990,1,1,0,0,\"A\"\r\n";
    ExpectError({"missing"}, kUsageError, "missing");
    ExpectError({Path("missing/deeper")}, kUsageError, "missing/deeper");
    ExpectError({"astrodata.dat"}, kUsageError, "astrodata.dat");  // a file, not a folder
    ExpectError({""}, kUsageError, "");
    // A refused folder must not be created on the way.
    EXPECT_FALSE(fs::exists(root_ / "here" / "missing"));
}

// A folder of 4,080 bytes that is not there: the refusal shows its start and its end only.
TEST_F(CommandLineTest, ALongFolderIsShownShortened) {
    const std::string missing = Path("here") + "/" + std::string(4080, 'm') + "/end";
    const StartChoice choice = ChooseStart({missing}, env_, Path("here"));
    ASSERT_EQ(choice.kind, Kind::kFail);
    // size() counts bytes, so the limit holds for the whole line, the program's name and the
    // reason included.
    EXPECT_LT(choice.text.size(), 400u) << choice.text;
    EXPECT_NE(choice.text.find(Path("here")), std::string::npos) << choice.text;
    // The cut falls within the run of m, and the last part of the path stays whole.
    EXPECT_NE(choice.text.find("m…/end"), std::string::npos) << choice.text;
}

TEST_F(CommandLineTest, OnlyOneProgramFolder) {
    fs::create_directories(root_ / "a");
    fs::create_directories(root_ / "b");
    ExpectError({Path("a"), Path("b")}, kUsageError, "revororer: ");
    ExpectError({kDataFolderOption, Path("a")}, kUsageError, "revororer: ");
    // XDG_DATA_HOME is not set in this test, so the data folder would have appeared under home.
    // Its absence shows that the clash was found before anything was made.
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(CommandLineTest, TheMenuStartMakesTheDataFolderOnce) {
    env_.xdgDataHome = Path("xdg/data");  // neither folder exists yet
    ExpectFolder({kDataFolderOption}, Path("xdg/data/revororer"));
    ASSERT_TRUE(fs::is_directory(root_ / "xdg/data/revororer"));
    // New folders are the user's own, as the desktop's base-directory rules ask.
    for (const char* made : {"xdg", "xdg/data", "xdg/data/revororer"}) {
        // The word struct is needed because stat is also the name of the function called below.
        struct stat st {};
        ASSERT_EQ(::stat(Path(made).c_str(), &st), 0);
        // The mask drops the file type bits. Folders made with default permissions under the
        // common umask 022 would have 0755 and fail here, so the mode must be asked for at each
        // level, parents included.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
    // The second start uses it as it is, files and all.
    std::ofstream(root_ / "xdg/data/revororer/astrodata.dat") << "1990,1,1,0,0,\"A\"\r\n";
    ExpectFolder({kDataFolderOption}, Path("xdg/data/revororer"));
    EXPECT_TRUE(fs::exists(root_ / "xdg/data/revororer/astrodata.dat"));
    EXPECT_FALSE(fs::exists(root_ / "home"));
}

TEST_F(CommandLineTest, TheMenuStartWithoutXdgDataHomeUsesTheHomeFolder) {
    fs::create_directories(root_ / "home");
    ExpectFolder({kDataFolderOption}, Path("home/.local/share/revororer"));
    EXPECT_TRUE(fs::is_directory(root_ / "home/.local/share/revororer"));
    // The menu's start leaves nothing in the folder it happened to be started from.
    EXPECT_TRUE(fs::is_empty(root_ / "here"));
}

TEST_F(CommandLineTest, ADataFolderThatCannotBeMadeIsReported) {
    // A file in the way stops the creation for every user, whereas missing permissions would not
    // stop a test run as root.
    std::ofstream(root_ / "xdg") << "a file where the folder should be";
    env_.xdgDataHome = Path("xdg");
    // The status is kFolderError, not kUsageError: the command line is right, and it is the folder
    // that fails.
    ExpectError({kDataFolderOption}, kFolderError, Path("xdg/revororer"));

    // With both variables cleared there is no path to put in the message, so it names the variable
    // instead.
    env_.xdgDataHome.clear();
    env_.home.clear();
    ExpectError({kDataFolderOption}, kFolderError, "HOME");
}

TEST_F(CommandLineTest, HelpInTheLanguageOfTheLocale) {
    for (const char* option : {"--help", "-h"}) {
        env_.lang = "en_US.UTF-8";
        StartChoice choice = Choose({option});
        ASSERT_EQ(choice.kind, Kind::kPrint);
        EXPECT_TRUE(choice.text.starts_with("Usage: revororer [FOLDER]\n")) << choice.text;
        EXPECT_NE(choice.text.find(kDataFolderOption), std::string::npos);
        EXPECT_NE(choice.text.find("--version"), std::string::npos);

        env_.lang = "ja_JP.UTF-8";
        choice = Choose({option});
        ASSERT_EQ(choice.kind, Kind::kPrint);
        EXPECT_TRUE(choice.text.starts_with("使い方: revororer [フォルダー]\n")) << choice.text;
        EXPECT_NE(choice.text.find(kDataFolderOption), std::string::npos);
    }
    // Help wins over a folder given before it, and makes nothing.
    env_.xdgDataHome = Path("xdg");
    EXPECT_EQ(Choose({kDataFolderOption, "--help"}).kind, Kind::kPrint);
    EXPECT_EQ(Choose({"missing", "--help"}).kind, Kind::kPrint);
    // The option came before --help, so the data folder may be made only after all the arguments
    // have been read.
    EXPECT_FALSE(fs::exists(root_ / "xdg"));
}

TEST_F(CommandLineTest, Version) {
    const StartChoice choice = Choose({"--version"});
    ASSERT_EQ(choice.kind, Kind::kPrint);
    // The macro is joined to its neighbours as adjacent string literals, so it has to be a quoted
    // literal itself.
    EXPECT_TRUE(choice.text.starts_with("revororer (Revororer♪) " REVO_VERSION "\n"))
        << choice.text;
    EXPECT_NE(choice.text.find("AGPL-3.0-or-later"), std::string::npos);
}

TEST_F(CommandLineTest, UnknownOptionsAreRefused) {
    // Near misses of the real options are in the list: an option has to match as a whole, and
    // neither --help nor --data-folder takes a value after an equals sign.
    for (const char* option : {"-x", "--folder", "--help=all", "-help", "--data-folder=x"}) {
        ExpectError({option}, kUsageError, option);
    }
    // A control character in the option cannot break the message's line.
    ExpectError({"--bad\noption"}, kUsageError, "--bad?option");
    env_.lang = "ja_JP.UTF-8";
    // The prefix "revororer: ", which ExpectError checks, stays the same in Japanese; only the
    // words after it are translated.
    ExpectError({"-x"}, kUsageError, "不明なオプション -x");
    // The first error decides; nothing after it is looked at.
    ExpectError({"-x", "--help"}, kUsageError, "-x");
}

}  // namespace
}  // namespace revo::session
