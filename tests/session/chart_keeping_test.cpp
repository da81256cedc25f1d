// Keeping the chart, as every window does it: the file proposed, the question before anything
// under the final name is replaced, the bytes the window makes written by the safe save, and
// each failure told. The window's dialogs and picture are scripted.
#include "session/chart_keeping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "session/layout.h"
#include "session/messages.h"
#include "store/store_fakes.h"
#include "support/fake_files.h"
#include "support/fakes.h"

namespace revo::session {
namespace {

using report::ChartFile;
using report::ChartFormat;

const char* const kFolder = "/data";

// One chosen record labelled 花子 and no compatibility reading, so the proposed names in the tests
// below come out as 花子の運勢 with the extension of the kind of file.
reading::ReadingPlan HanakosReading() {
    reading::ReadingPlan plan;
    plan.chosenRecordAfter = 1;
    plan.firstLabel = "花子";
    return plan;
}

// The window's dialogs and picture, as a test tells them; what was asked is remembered.
class ScriptedWindow final : public ChartQuestions, public ChartMaker {
  public:
    // The proposal is remembered before the answer is given, so a test can check it even when the
    // scripted answer is a cancel.
    std::optional<ChartFile> fileToSave(const ChartFile& proposed) override {
        proposals.push_back(proposed);
        return saveAnswer;
    }
    bool replace(const std::string& path) override {
        replaceQuestions.push_back(path);
        return replaceAnswer;
    }
    PrintTarget printTarget(const std::string& proposedPdf) override {
        proposedPdfs.push_back(proposedPdf);
        return printAnswer;
    }
    std::string png() override { return pngBytes; }
    std::string svg() override { return svgBytes; }
    // Counts the attempt, not the success: a printer that fails still leaves `printed` at 1, which
    // is how a test tells a failed print from one that was never started.
    bool print() override {
        ++printed;
        return printerWorks;
    }
    std::string pdf() override { return pdfBytes; }
    // The reason is handed over whether or not the copy works; it stays empty until a test sets
    // `copyReason`.
    bool copy(std::string& reason) override {
        reason = copyReason;
        return copyWorks;
    }

    // Empty means the user cancelled the dialog, which is what a fresh window answers.
    std::optional<ChartFile> saveAnswer;
    // A fresh window says no, so a test that expects an existing file to be replaced has to set
    // this to true.
    bool replaceAnswer = false;
    PrintTarget printAnswer;
    // The three contents differ, so the bytes found on the fake disk show which picture method the
    // code called. Clearing one of them plays a picture that could not be made.
    std::string pngBytes = "PNG", svgBytes = "<svg/>", pdfBytes = "%PDF";
    bool printerWorks = true, copyWorks = true;
    std::string copyReason;

    std::vector<ChartFile> proposals;
    std::vector<std::string> replaceQuestions, proposedPdfs;
    int printed = 0;
};

// Wires the scripted window, the fake disk and the recording message box to the code under test.
// `folder` is built on `files` and `codec`, and members are constructed in the order they are
// declared, so it has to stay below both.
class ChartKeepingTest : public ::testing::Test {
  protected:
    KeptChart chart() { return {plan, folder, box}; }
    std::string path(const std::string& name) const { return InFolder(kFolder, name); }

    reading::ReadingPlan plan = HanakosReading();
    testing::FakeFiles files;
    testing::RecordingMessageBox box;
    testing::Utf8Codec codec;
    ProgramFolder folder{kFolder, files, codec};
    ScriptedWindow window;
};

TEST_F(ChartKeepingTest, SaveProposesThePngInTheProgramFolderAndCancelWritesNothing) {
    // The one scripted object is passed twice, as the dialogs and as the picture. Its `saveAnswer`
    // is still empty here, so the save ends after the proposal.
    SaveChart(chart(), window, window);
    ASSERT_EQ(window.proposals.size(), 1u);
    EXPECT_EQ(window.proposals[0], (ChartFile{path("花子の運勢.png"), ChartFormat::Png}));
    EXPECT_TRUE(files.written.empty());
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(ChartKeepingTest, SaveWritesTheChosenTypeUnderItsFinalNameAskingBeforeItReplaces) {
    struct Case {
        const char* what;
        // The path as the dialog returns it, before the extension is settled. The final name can
        // differ: `holiday` with Png becomes `holiday.png`, `wheel.txt` with Svg becomes
        // `wheel.txt.svg`, while `wheel.SVG` stays as typed and is saved as SVG although Png was
        // chosen.
        std::string typed;
        ChartFormat format;
        std::vector<std::string> there;  // files in the folder before
        bool caseInsensitive;
        bool yes;             // the answer to the question, if asked
        std::string written;  // the file written; empty: none
        std::string bytes;
        // Whether the replace question must come up. It depends on what lies under the final name,
        // not the typed one: `holiday` with Svg is asked about because `holiday.svg` is there.
        bool asked;
    };
    const std::vector<Case> cases = {
        {"a new PNG",
         path("holiday"),
         ChartFormat::Png,
         {},
         false,
         false,
         path("holiday.png"),
         "PNG",
         false},
        {"a new SVG, the extension in capitals kept",
         path("wheel.SVG"),
         ChartFormat::Png,
         {},
         false,
         false,
         path("wheel.SVG"),
         "<svg/>",
         false},
        {"the type chosen gives the extension",
         path("wheel.txt"),
         ChartFormat::Svg,
         {},
         false,
         false,
         path("wheel.txt.svg"),
         "<svg/>",
         false},
        {"a file there, the user says no",
         path("holiday"),
         ChartFormat::Png,
         {path("holiday.png")},
         false,
         false,
         "",
         "",
         true},
        {"a file there, the user says yes",
         path("holiday"),
         ChartFormat::Png,
         {path("holiday.png")},
         false,
         true,
         path("holiday.png"),
         "PNG",
         true},
        // The dialog saw no holiday.png; the name written is the one asked about.
        {"the name the dialog gave is free, the final one is not",
         path("holiday"),
         ChartFormat::Svg,
         {path("holiday.svg")},
         false,
         false,
         "",
         "",
         true},
        {"another letter case on a disk that ignores it",
         path("holiday.png"),
         ChartFormat::Png,
         {path("HOLIDAY.PNG")},
         true,
         false,
         "",
         "",
         true},
        {"another letter case on a disk that keeps it",
         path("holiday.png"),
         ChartFormat::Png,
         {path("HOLIDAY.PNG")},
         false,
         false,
         path("holiday.png"),
         "PNG",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assigned into the same object because `folder` was built on it; a separate FakeFiles
        // would not be the disk that the save writes to.
        files = testing::FakeFiles();
        files.caseInsensitive = c.caseInsensitive;
        // Put straight into the map, past the write path, so these files do not show up in
        // `files.written` and that list holds only what the save itself wrote.
        for (const std::string& there : c.there) files.files[there] = "old";
        // A fresh window also empties the remembered questions, so the counts below belong to this
        // case alone.
        window = ScriptedWindow();
        window.saveAnswer = ChartFile{c.typed, c.format};
        window.replaceAnswer = c.yes;
        box.messages.clear();

        SaveChart(chart(), window, window);

        EXPECT_EQ(window.replaceQuestions.size(), c.asked ? 1u : 0u);
        // A failed EXPECT does not stop the test, so the emptiness is checked again before the
        // first question is indexed.
        if (c.asked && !window.replaceQuestions.empty()) {
            // The expected path is worked out from the typed name and the chosen format. The two
            // are compared through the question text they produce, not as raw paths.
            EXPECT_EQ(ReplaceQuestion(window.replaceQuestions[0]),
                      ReplaceQuestion(report::ChartFileOf({c.typed, c.format}).path));
        }
        if (c.written.empty()) {
            EXPECT_TRUE(files.written.empty());
            // Had the file been removed, the map's `[]` would insert an empty string here, and the
            // comparison with "old" would still fail.
            for (const std::string& there : c.there) EXPECT_EQ(files.files[there], "old");
        } else {
            EXPECT_EQ(files.written, std::vector<std::string>{c.written});
            // A missing file reads as empty, which no case with a written file expects, so absence
            // fails here too.
            EXPECT_EQ(files.fileAt(c.written).value_or(""), c.bytes);
        }
        EXPECT_TRUE(box.messages.empty());
    }
}

TEST_F(ChartKeepingTest, AFolderOrADanglingLinkUnderTheNameIsAskedAboutToo) {
    // The entry is put in `others`, not among the regular files, so the question must depend on
    // the name being taken and not on a file that can be read. The scripted answer is the default
    // no, hence nothing is written.
    files.others[path("holiday.png")] = EntryKind::Other;
    window.saveAnswer = ChartFile{path("holiday.png"), ChartFormat::Png};
    SaveChart(chart(), window, window);
    EXPECT_EQ(window.replaceQuestions, std::vector<std::string>{path("holiday.png")});
    EXPECT_TRUE(files.written.empty());
}

TEST_F(ChartKeepingTest, ASaveThatFailsSaysWhyAndChangesNothing) {
    struct Case {
        const char* what;
        bool noPicture;
        bool diskFull;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"no picture", true, false, "図を画像にできませんでした"},
        {"a full disk", false, true, "ディスクがいっぱいです"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = testing::FakeFiles();
        files.diskFull = c.diskFull;
        window = ScriptedWindow();
        window.saveAnswer = ChartFile{path("holiday.png"), ChartFormat::Png};
        // Empty bytes are how the window reports that it has no picture; the save must then stop
        // with a message and not write an empty file.
        if (c.noPicture) window.pngBytes.clear();
        box.messages.clear();

        SaveChart(chart(), window, window);

        // The whole disk is checked, not just `holiday.png`, so a partial file left under some
        // other name would fail as well.
        EXPECT_TRUE(files.files.empty());
        ASSERT_EQ(box.messages.size(), 1u);
        // `rfind` with position 0 can match only at the very start, so a result of 0 means the
        // message begins with this sentence, which names the full path. The reason may follow
        // anywhere after it.
        EXPECT_EQ(box.messages[0].first.rfind(
                      "図を「" + path("holiday.png") + "」に保存できませんでした。", 0),
                  0u)
            << box.messages[0].first;
        EXPECT_NE(box.messages[0].first.find(c.reason), std::string::npos) << box.messages[0].first;
        EXPECT_EQ(box.messages[0].second, kCaption);
    }
}

TEST_F(ChartKeepingTest, PrintGoesToThePrinterOrIntoAPdfFileThroughTheSafeSave) {
    using Kind = PrintTarget::Kind;
    // Both the name the print dialog must be offered and the file that the File cases write to.
    const std::string pdf = path("花子の運勢.pdf");
    struct Case {
        const char* what;
        PrintTarget::Kind kind;
        bool printerWorks;
        bool there;    // a file under the PDF's name before
        bool yes;      // the answer to the question
        bool pdfMade;  // the window made the PDF's bytes
        bool diskFull;
        int printed;
        bool asked;
        bool written;
        // A failure on the printer, or no printer at all, gives the message for an empty path; a
        // failure to produce the PDF file gives the one that names its path.
        std::string message;  // empty: none
    };
    const std::vector<Case> cases = {
        {"cancelled", Kind::Cancelled, true, false, false, true, false, 0, false, false, ""},
        {"no printer to offer", Kind::NoPrinter, true, false, false, true, false, 0, false, false,
         ChartNotPrintedMessage("")},
        {"on the printer", Kind::Printer, true, false, false, true, false, 1, false, false, ""},
        {"the printer fails", Kind::Printer, false, false, false, true, false, 1, false, false,
         ChartNotPrintedMessage("")},
        {"into a new PDF file", Kind::File, true, false, false, true, false, 0, false, true, ""},
        {"a file there, the user says no", Kind::File, true, true, false, true, false, 0, true,
         false, ""},
        {"a file there, the user says yes", Kind::File, true, true, true, true, false, 0, true,
         true, ""},
        {"no PDF could be made", Kind::File, true, false, false, false, false, 0, false, false,
         ChartNotPrintedMessage(pdf)},
        {"the PDF cannot be written", Kind::File, true, false, false, true, true, 0, false, false,
         ChartNotPrintedMessage(pdf)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files = testing::FakeFiles();
        files.diskFull = c.diskFull;
        if (c.there) files.files[pdf] = "old";
        window = ScriptedWindow();
        // Only the File kind carries a path; for the other kinds it is left empty.
        window.printAnswer = {c.kind, c.kind == Kind::File ? pdf : std::string()};
        window.printerWorks = c.printerWorks;
        window.replaceAnswer = c.yes;
        if (!c.pdfMade) window.pdfBytes.clear();
        box.messages.clear();

        PrintChart(chart(), window, window);

        // The PDF name is proposed exactly once in every case, the cancelled one and those that
        // end at the printer included.
        EXPECT_EQ(window.proposedPdfs, std::vector<std::string>{pdf});
        EXPECT_EQ(window.printed, c.printed);
        EXPECT_EQ(window.replaceQuestions,
                  c.asked ? std::vector<std::string>{pdf} : std::vector<std::string>{});
        // Three outcomes: the new PDF if one was written, otherwise the old file untouched if
        // there was one, otherwise no file, which reads as empty. A full disk without an earlier
        // file falls in the last group.
        EXPECT_EQ(files.fileAt(pdf).value_or(""), c.written ? "%PDF" : c.there ? "old" : "");
        // Only the first message is compared, so the limit of one on the next line is needed to
        // catch a second.
        EXPECT_EQ(box.messages.empty() ? std::string() : box.messages[0].first, c.message);
        EXPECT_LE(box.messages.size(), 1u);
    }
}

TEST_F(ChartKeepingTest, CopyThatFailsSaysTheSystemsReason) {
    // A fresh window copies successfully, so this first call shows that success is silent. The box
    // is not cleared afterwards, and the single message expected below therefore comes from the
    // second call.
    CopyChart(chart(), window);
    EXPECT_TRUE(box.messages.empty());
    window.copyWorks = false;
    window.copyReason = "1418";
    CopyChart(chart(), window);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first, ChartNotCopiedMessage("1418"));
    EXPECT_NE(box.messages[0].first.find("エラー 1418"), std::string::npos);
}

TEST(ChartActions, SaveThenPrintThenCopyEachOnItsKey) {
    const auto& actions = ChartActions();
    // An ASSERT, because the loop below indexes `expected` by the size of `actions`; a fourth
    // action would read past the end of the array.
    ASSERT_EQ(actions.size(), 3u);
    const struct {
        ChartAction::Kind kind;
        std::string name, text;
        char key;
    } expected[] = {{ChartAction::Kind::Save, "saveChart", "図を保存…", 'S'},
                    {ChartAction::Kind::Print, "printChart", "印刷…", 'P'},
                    {ChartAction::Kind::Copy, "copyChart", "図をコピー", 'C'}};
    // Compared position by position, so the order of the actions is checked along with their
    // names, texts and keys.
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].kind, expected[i].kind) << i;
        EXPECT_EQ(actions[i].name, expected[i].name) << i;
        EXPECT_EQ(actions[i].text, expected[i].text) << i;
        EXPECT_EQ(actions[i].key, expected[i].key) << i;
    }
}

}  // namespace
}  // namespace revo::session
