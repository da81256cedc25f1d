// The window's behaviour without a window: start-up, the activation, the boxes, the selection,
// whole readings and their refusals, the start screen's five seconds, a new size and the close,
// driven as a window drives it, on an in-memory program folder with a fixed clock.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/spoken.h"
#include "session/messages.h"
#include "session/session.h"
#include "sky/precise.h"
#include "store/store_fakes.h"
#include "support/fake_files.h"
#include "support/fake_view.h"
#include "support/fakes.h"

namespace revo::session {
namespace {

using reading::Field;
using reading::kDay;
using reading::kHour;
using reading::kLabel;
using reading::kMinute;
using reading::kMonth;
using reading::kYear;
using testing::FakeView;
using testing::RecordingSurface;
using Event = FakeView::Event;
using Phase = drawing::StartScreen::Phase;
using Op = RecordingSurface::Op;

constexpr const char* kFolder = "/records";

// Record 1 花子, records 2 and 5 labelled A and B, record 3 C, record 4 with empty fields,
// record 6 G. The test's code page keeps UTF-8 as it is.
const std::string kRecordFile =
    "1985,5,3,14,30,\"花子\"\r\n"
    "1970,12,24,6,15,\"A\"\r\n"
    "1980,5,3,14,5,\"C\"\r\n"
    ",,,,,\"\"\r\n"
    "2000,2,29,23,59,\"B\"\r\n"
    "1960,7,7,7,7,\"G\"\r\n";

const char* const kMissingFile = "astrodata.datがありません";

// A browser that also notes, among the view's events, when it was asked.
class NotingBrowser : public testing::RecordingBrowser {
  public:
    explicit NotingBrowser(FakeView& view) : view_(view) {}
    bool open(const std::string& path) override {
        view_.note(Event::Kind::Browser, path);
        return RecordingBrowser::open(path);
    }

  private:
    FakeView& view_;
};

bool SameCalls(const std::vector<RecordingSurface::Call>& a,
               const std::vector<RecordingSurface::Call>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto &x = a[i], &y = b[i];
        if (x.op != y.op || x.x1 != y.x1 || x.y1 != y.y1 || x.x2 != y.x2 || x.y2 != y.y2 ||
            !(x.colour == y.colour) || x.fontSize != y.fontSize || x.penWidth != y.penWidth ||
            x.text != y.text || x.lineEnd != y.lineEnd)
            return false;
    }
    return true;
}

class SessionTest : public ::testing::Test {
  public:
    static std::string path(const std::string& name) { return InFolder(kFolder, name); }
    void writeFile(const std::string& name, const std::string& bytes) {
        files.files[path(name)] = bytes;
    }
    std::optional<std::string> file(const std::string& name) const {
        const auto it = files.files.find(path(name));
        if (it == files.files.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& [p, bytes] : files.files) names.push_back(NameInPath(p));
        return names;
    }
    std::vector<std::string> recordLines() const {
        std::vector<std::string> lines;
        const auto text = file("astrodata.dat");
        if (!text) return lines;
        std::size_t start = 0;
        for (std::size_t end; (end = text->find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(text->substr(start, end - start));
        return lines;
    }

    Session& make(FileSystem* fileSystem = nullptr) {
        session = std::make_unique<Session>(
            Ports{clock, random, browser, fileManager, fileSystem ? *fileSystem : files, codec,
                  kFolder, surface, ownDataFolder, japaneseUser},
            view, surface.widthTwips(), surface.heightTwips());
        return *session;
    }
    Session& activated(FileSystem* fileSystem = nullptr) {
        make(fileSystem);
        session->activate();
        return *session;
    }

    // A box's text changed by the user: a change and an edit.
    void type(int record, Field field, const std::string& text) {
        view.boxes[{record, field}] = text;
        session->boxChanged({record, field}, text);
        session->boxEdited({record, field}, text);
    }
    // A box's text changed by the program: a change only.
    void set(int record, Field field, const std::string& text) {
        view.boxes[{record, field}] = text;
        session->boxChanged({record, field}, text);
    }
    void compatibility(const std::string& first, const std::string& second) {
        session->compatibilityPressed(first, second);
    }
    // Frames until the start screen ends, the clock moving on between two; the frames run.
    int framesUntilEnded(double secondsBetween, int limit = 100) {
        int frames = 0;
        while (view.timerRunning && frames < limit) {
            session->frame();
            ++frames;
            clock.advance(secondsBetween);
        }
        return frames;
    }

    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    testing::SequenceRandom random{{0.1, 0.7, 0.35, 0.9, 0.55, 0.02}};
    RecordingSurface surface{12000, 8600};
    FakeView view{surface};
    NotingBrowser browser{view};
    testing::RecordingFileManager fileManager;
    testing::FakeFiles files;
    testing::Utf8Codec codec;
    bool ownDataFolder = false;  // the folder is the data folder the program made for itself
    bool japaneseUser = false;   // the user's language is Japanese
    std::unique_ptr<Session> session;
};

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(SessionTest, StartUpShowsTheSettingsThePartnersAndThePresentMinute) {
    make();
    const std::vector<std::string> today = {"2009", "1", "20", "9", "5"};
    for (int f = kYear; f <= kMinute; ++f) EXPECT_EQ(view.box(0, f), today[f - 1]) << f;
    EXPECT_EQ(session->today(), (reading::Today{"2009", "1", "20", "9", "5"}));
    EXPECT_EQ(session->minuteText(), "05");

    // The settings' defaults in the label boxes of records 0, 1 and 2; only record 2's box
    // stores its text as a label.
    EXPECT_EQ(view.box(0, kLabel), "90");
    EXPECT_EQ(view.box(1, kLabel), "0");
    EXPECT_EQ(view.box(2, kLabel), "20");
    EXPECT_EQ(session->records().labels[1], "");
    EXPECT_EQ(session->records().labels[2], "20");

    const reading::Selection& sel = session->selection();
    EXPECT_EQ(sel.chosenRecord, reading::kNoRecord);
    EXPECT_FALSE(sel.compatibilityRequested);
    EXPECT_EQ(sel.firstPartner, Value::number(1));
    EXPECT_EQ(sel.secondPartner, 0.f);
    EXPECT_EQ(view.partners[0], "1");
    EXPECT_EQ(view.partners[1], "0");

    // Nothing of the activation before the window is shown.
    EXPECT_FALSE(session->activated());
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(session->startScreen().phase(), Phase::Idle);
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_FALSE(view.timerRunning);
    EXPECT_FALSE(view.hasBox(1, kYear));
    EXPECT_TRUE(files.written.empty());
}

TEST_F(SessionTest, StartUpShowsTheSettingsOfTheProgramFolder) {
    writeFile("rovovira.dat", "0\r\n0.5\r\n33\r\n0\r\n-5\r\n30\r\n");
    make();
    EXPECT_EQ(session->settings().language, 0);
    EXPECT_EQ(session->settings().zoneHours, -5);
    EXPECT_EQ(session->settings().zoneMinutes, 30);
    EXPECT_EQ(view.box(0, kLabel), "0");
    EXPECT_EQ(view.box(2, kLabel), "33");
    EXPECT_EQ(session->records().labels[2], "33");
}

// A program without the precise sky (the Windows one) uses the classic sky for a settings file
// that asks for the precise one, and says so once.
TEST(FollowPreciseSky, ThePreciseSkyGivesWayOnlyWhereItIsNotBuiltIn) {
    struct Case {
        bool asked, builtIn, used, told;
    };
    for (const Case& c : {Case{true, true, true, false}, Case{true, false, false, true},
                          Case{false, true, false, false}, Case{false, false, false, false}}) {
        SCOPED_TRACE(::testing::Message() << "asked " << c.asked << ", built in " << c.builtIn);
        reading::Settings settings;
        settings.preciseSky = c.asked;
        const std::optional<std::string> notice = FollowPreciseSky(settings, c.builtIn);
        EXPECT_EQ(settings.preciseSky, c.used);
        EXPECT_EQ(notice.has_value(), c.told);
        EXPECT_EQ(notice.value_or(""), c.told ? kPreciseSkyNotBuiltIn : "");
    }
}

TEST_F(SessionTest, APreciseSkyThatIsNotBuiltInIsToldAtTheFirstShowAndTheClassicOneIsUsed) {
    writeFile("rovovira.dat", "1.5707963267949,0,20,1,9,0,1\r\n");
    make();
    EXPECT_EQ(session->settings().preciseSky, sky::PreciseSkyBuiltIn());
    EXPECT_TRUE(view.notices.empty());  // nothing before the window is shown
    session->activate();
    std::vector<std::string> expected = {kMissingFile};
    if (!sky::PreciseSkyBuiltIn()) expected.insert(expected.begin(), kPreciseSkyNotBuiltIn);
    EXPECT_EQ(view.notices, expected);
    session->activate();
    EXPECT_EQ(view.notices, expected);
}

// ---------------------------------------------------------------------------------------------
// The boxes' change operations

TEST_F(SessionTest, NumberBoxesStoreTheLeadingNumberOfTheirText) {
    make();
    struct Case {
        int record;
        Field field;
        const char* text;
        double stored;
    };
    for (const Case c : {Case{1, kYear, "1990年", 1990}, Case{2, kMonth, "", 0},
                         Case{3, kMinute, "abc", 0}, Case{4, kHour, "１９９０", 1990},
                         Case{5, kDay, "－５", -5}, Case{6, kYear, "\u3000１２．５", 12.5}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FALSE(session->records().birthNumbers[c.record][c.field].has_value());
        type(c.record, c.field, c.text);
        EXPECT_EQ(session->records().birthNumbers[c.record][c.field], c.stored);
        set(c.record, c.field, "7");  // the program's own changes count as well
        EXPECT_EQ(session->records().birthNumbers[c.record][c.field], 7.0);
    }
}

// The end of an edit shows what an input method typed in full width in ASCII, in the number
// boxes of records 1..6; the box's change operation runs for the new text.
TEST_F(SessionTest, CommittedNumberBoxShowsFullWidthDigitsInAscii) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    struct Case {
        int record;
        Field field;
        const char* typed;
        const char* shown;  // after the commit
        double stored;
    };
    const Case cases[] = {
        {1, kYear, "１９９０", "1990", 1990},              // digits
        {2, kMonth, "１２月", "12月", 12},                 // a kanji after them stays
        {3, kDay, "３．５", "3.5", 3.5},                   // a point
        {4, kHour, "－５", "-5", -5},                      // a minus
        {5, kMinute, "＋３０", "+30", 30},                 // a plus
        {6, kYear, "\u3000２０２４", "\u30002024", 2024},  // the ideographic space stays
        {6, kMonth, " 7", " 7", 7},                        // already ASCII: shown as it is
        {1, kHour, "ａｂｃ", "ａｂｃ", 0},                 // letters stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(c.record, c.field, c.typed);
        const std::size_t changes = view.textsSet;
        session->boxCommitted({c.record, c.field}, c.typed);
        EXPECT_EQ(view.box(c.record, c.field), c.shown);
        EXPECT_EQ(session->records().birthNumbers[c.record][c.field], c.stored);
        // A text that is already as it is shown is not set again.
        if (std::string(c.typed) == c.shown) {
            EXPECT_EQ(view.textsSet, changes);
        }
    }
    // The reading saves the numbers in ASCII, as always.
    session->recordButtonPressed(1);
    session->reportPressed();
    EXPECT_EQ(recordLines().at(0).substr(0, 5), "1990,");

    // Labels and record 0's boxes keep what was typed: the document and the wheel show them.
    for (const Box box : {Box{1, kLabel}, Box{3, kLabel}, Box{0, kYear}, Box{0, kMinute}}) {
        SCOPED_TRACE(box.record * 10 + box.field);
        type(box.record, box.field, "２０２４");
        session->boxCommitted(box, "２０２４");
        EXPECT_EQ(view.box(box.record, box.field), "２０２４");
    }
    EXPECT_EQ(session->records().labels[3], "２０２４");
    EXPECT_EQ(session->today()[0], "２０２４");
}

TEST_F(SessionTest, MinuteBoxOfRecordZeroGivesTheMinuteText) {
    make();
    struct Case {
        const char* typed;
        const char* minuteText;
    };
    for (const Case c : {Case{"5", "05"}, Case{"45", "45"}, Case{" 7 ", "07"}, Case{"", "0"},
                         Case{"07", "007"}, Case{"59", "59"}}) {
        SCOPED_TRACE(c.typed);
        type(0, kMinute, c.typed);
        EXPECT_EQ(session->today()[4], c.typed);
        EXPECT_EQ(session->minuteText(), c.minuteText);
    }
    // Record 0's other boxes keep their text as typed, for the reading to convert.
    type(0, kYear, "今年");
    EXPECT_EQ(session->today()[0], "今年");
}

TEST_F(SessionTest, LabelBoxesStoreTheirTextAsTheRecordsLabel) {
    make();
    for (int r = 2; r <= 6; ++r) {
        SCOPED_TRACE(r);
        type(r, kLabel, "山田");
        EXPECT_EQ(session->records().labels[r], "山田");
        set(r, kLabel, "x");  // the program's own changes count as well
        EXPECT_EQ(session->records().labels[r], "x");
    }
    // Record 1's box takes what the user types, not what the program puts there.
    set(1, kLabel, "set");
    EXPECT_EQ(session->records().labels[1], "");
    type(1, kLabel, "花子");
    EXPECT_EQ(session->records().labels[1], "花子");
    // Record 0's box only displays.
    const reading::RecordStore before = session->records();
    type(0, kLabel, "x");
    EXPECT_EQ(session->records(), before);
    EXPECT_EQ(session->today(), (reading::Today{"2009", "1", "20", "9", "5"}));
}

// ---------------------------------------------------------------------------------------------
// The selection

TEST_F(SessionTest, RecordButtonsOnlyChooseTheRecord) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->frame();
    const std::size_t drawn = surface.calls.size();
    for (int r = 0; r <= 6; ++r) {
        session->recordButtonPressed(r);
        EXPECT_EQ(session->selection().chosenRecord, r);
        EXPECT_FALSE(session->selection().compatibilityRequested);
    }
    session->recordButtonPressed(2);
    session->recordButtonPressed(0);
    EXPECT_EQ(session->selection().chosenRecord, 0);
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_EQ(fileNames(), std::vector<std::string>{"astrodata.dat"});
    EXPECT_EQ(surface.calls.size(), drawn);
    EXPECT_TRUE(session->startScreen().twinkling());
    EXPECT_TRUE(view.timerRunning);
}

TEST_F(SessionTest, CompatibilityRequestTakesBothPartnersAndOutlivesRecordButtons) {
    make();
    compatibility("2", "5");
    EXPECT_TRUE(session->selection().compatibilityRequested);
    EXPECT_EQ(session->selection().firstPartner, Value::text("2"));
    EXPECT_EQ(session->selection().secondPartner, 5.f);
    session->recordButtonPressed(3);
    EXPECT_TRUE(session->selection().compatibilityRequested);
    EXPECT_EQ(session->selection().chosenRecord, 3);

    // Typed texts: the first partner is taken as typed, the second as its number.
    compatibility(" 3 ", " 1.5 ");
    EXPECT_EQ(session->selection().firstPartner, Value::text(" 3 "));
    EXPECT_EQ(session->selection().secondPartner, 1.5f);
    EXPECT_TRUE(view.notices.empty());
}

// A partner that is not a number is refused when 相性診断 is pressed: nothing is requested, so
// the report button never finds a request it cannot read.
TEST_F(SessionTest, PartnerThatIsNoNumberIsRefusedWithAMessage) {
    make();
    struct Case {
        const char* first;
        const char* second;
        const char* message;
    };
    for (const Case c :
         {Case{"x", "0", kFirstPartnerNotANumber}, Case{"", "0", kFirstPartnerNotANumber},
          Case{"2人目", "0", kFirstPartnerNotANumber}, Case{"1", "abc", kSecondPartnerNotANumber},
          Case{"1", "", kSecondPartnerNotANumber}, Case{"1", "5年", kSecondPartnerNotANumber},
          Case{"1", "1e300", kSecondPartnerNotANumber}}) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        view.notices.clear();
        compatibility(c.first, c.second);
        ASSERT_EQ(view.notices.size(), 1u);
        EXPECT_EQ(view.notices[0], c.message);
        EXPECT_FALSE(session->selection().compatibilityRequested);
        EXPECT_EQ(session->selection().firstPartner, Value::number(1));
        EXPECT_EQ(session->selection().secondPartner, 0.f);
    }
    EXPECT_EQ(std::string(kFirstPartnerNotANumber),
              "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。");
    EXPECT_EQ(std::string(kSecondPartnerNotANumber),
              "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。");
}

TEST_F(SessionTest, RefusedFirstPartnerLeavesNoRequestBehind) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    compatibility("x", "0");
    ASSERT_EQ(view.notices.size(), 1u);
    // A record button and the report button read that record.
    session->recordButtonPressed(3);
    session->reportPressed();
    EXPECT_EQ(browser.paths, std::vector<std::string>{path("Cの運勢.htm")});
    // Mended, and requested again: the compatibility reading.
    compatibility("2", "5");
    session->reportPressed();
    ASSERT_EQ(browser.paths.size(), 2u);
    EXPECT_EQ(browser.paths[1], path("AとBとの相性.htm"));
    EXPECT_EQ(view.notices.size(), 1u);
}

// A refused 相性診断 withdraws the request made before it: the next reading is the chosen
// record's, not the earlier pair's.
TEST_F(SessionTest, RefusedRequestWithdrawsAnEarlierOne) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    struct Case {
        const char* first;
        const char* second;
    };
    for (const Case c : {Case{"x", "4"}, Case{"3", "abc"}}) {
        SCOPED_TRACE(std::string(c.first) + " " + c.second);
        browser.paths.clear();
        view.notices.clear();
        compatibility("3", "4");
        ASSERT_TRUE(session->selection().compatibilityRequested);
        compatibility(c.first, c.second);
        ASSERT_EQ(view.notices.size(), 1u);
        EXPECT_FALSE(session->selection().compatibilityRequested);
        session->recordButtonPressed(1);
        session->reportPressed();
        EXPECT_EQ(browser.paths, std::vector<std::string>{path("花子の運勢.htm")});
        EXPECT_FALSE(file("Cととの相性.htm").has_value());
    }
}

// ---------------------------------------------------------------------------------------------
// The activation

TEST_F(SessionTest, ActivationWithoutRecordFileSaysSoAndLeavesTheGrid) {
    activated();
    EXPECT_EQ(view.notices, std::vector<std::string>{kMissingFile});
    EXPECT_TRUE(files.files.empty());  // a folder that is not the program's own gets no file
    EXPECT_EQ(session->selection().chosenRecord, reading::kNoRecord);
    EXPECT_EQ(view.box(0, kLabel), "90");
    EXPECT_EQ(view.box(1, kLabel), "0");
    for (int r = 1; r <= 6; ++r) EXPECT_FALSE(view.hasBox(r, kYear)) << r;
    EXPECT_FALSE(session->records().birthNumbers[1][1].has_value());
    EXPECT_TRUE(session->activated());
    EXPECT_TRUE(session->startScreen().twinkling());
    EXPECT_TRUE(view.timerRunning);
}

// The data folder that the program made for itself (the menu entry's start) starts with six
// empty records: written before they are read, so the first start shows them and no message.
TEST_F(SessionTest, OwnDataFolderWithoutRecordFileStartsWithSixEmptyRecords) {
    ownDataFolder = true;
    make();
    EXPECT_FALSE(file("astrodata.dat").has_value());  // not before the activation
    session->activate();
    EXPECT_EQ(file("astrodata.dat"), store::EmptyRecordFile(codec));
    EXPECT_EQ(files.written, std::vector<std::string>{path("astrodata.dat")});
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(session->selection().chosenRecord, 0);
    EXPECT_EQ(view.box(0, kLabel), "今日の星回り");
    for (int r = 1; r <= 6; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(view.box(r, kLabel), "");
        EXPECT_TRUE(view.hasBox(r, kLabel));
        for (int f = kYear; f <= kMinute; ++f) EXPECT_EQ(view.box(r, f), " 0") << f;
    }
    EXPECT_EQ(session->records().labels[2], "");  // not the setting shown at start-up
    EXPECT_TRUE(session->startScreen().twinkling());

    // A reading of today's sky then saves the six records as the grid holds them.
    session->recordButtonPressed(0);
    session->reportPressed();
    EXPECT_TRUE(view.notices.empty()) << view.notices.front();
    EXPECT_EQ(recordLines(), std::vector<std::string>(6, "0,0,0,0,0,\"\""));
}

TEST_F(SessionTest, OwnDataFolderKeepsTheRecordFileItHas) {
    ownDataFolder = true;
    writeFile("astrodata.dat", kRecordFile);
    activated();
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    EXPECT_TRUE(files.written.empty());
    EXPECT_EQ(view.box(1, kLabel), "花子");
}

TEST_F(SessionTest, OwnDataFolderWhoseRecordFileCannotBeWrittenStartsAsWithoutOne) {
    ownDataFolder = true;
    files.diskFull = true;
    activated();
    // The failed save as any failed save is told, then the missing file as at any start.
    ASSERT_EQ(view.notices.size(), 2u);
    EXPECT_EQ(view.notices[0].find("記録をastrodata.datに保存できませんでした。"), 0u)
        << view.notices[0];
    EXPECT_NE(view.notices[0].find("ディスクがいっぱいです"), std::string::npos);
    EXPECT_EQ(view.notices[1], kMissingFile);
    EXPECT_FALSE(file("astrodata.dat").has_value());
    EXPECT_EQ(session->selection().chosenRecord, reading::kNoRecord);
    EXPECT_FALSE(view.hasBox(1, kYear));
    EXPECT_TRUE(session->startScreen().twinkling());

    // Closed while that message was up: nothing more is read or shown.
    session.reset();
    view.forget();
    view.whileNoticeIsUp = [this](const std::string&) { session->close(); };
    make();
    const std::size_t drawn = surface.calls.size();
    session->activate();
    EXPECT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(surface.calls.size(), drawn);
    EXPECT_FALSE(view.timerRunning);
}

// What the settings dialog writes for 日本語 and the default zone.
const char* const kJapaneseSettings = "1.570796326795,0,20,0,9,0\r\n";

// A Japanese user's new data folder starts with the names in Japanese, from its first reading on:
// the settings file is written beside the six empty records.
TEST_F(SessionTest, NewDataFolderOfAJapaneseUserStartsWithJapaneseNames) {
    ownDataFolder = true;
    japaneseUser = true;
    activated();
    EXPECT_EQ(file("rovovira.dat"), kJapaneseSettings);
    EXPECT_EQ(files.written,
              (std::vector<std::string>{path("astrodata.dat"), path("rovovira.dat")}));
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(session->settings().language, 0);
    EXPECT_EQ(view.box(0, kLabel), "今日の星回り");

    // 2009-01-20, a Tuesday, in Japanese.
    session->recordButtonPressed(0);
    session->reportPressed();
    const auto document = file("今日の星回り.htm");
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("(火)"), std::string::npos);
    EXPECT_EQ(document->find("(Tue)"), std::string::npos);
}

// Only a folder that the program makes for a Japanese user gets the file; a folder that has no
// settings file otherwise keeps the defaults (English and Latin names), and a file there stays.
TEST_F(SessionTest, SettingsFileWrittenOnlyForAJapaneseUsersNewDataFolder) {
    const std::string english = "1.570796326795,0,20,1,9,0\r\n";
    struct Case {
        const char* what;
        bool ownDataFolder, japaneseUser, recordFileThere;
        const char* settingsThere;  // nullptr: none
        std::optional<std::string> settingsAfter;
        int language;
    };
    const Case cases[] = {
        {"a Japanese user's new data folder", true, true, false, nullptr, kJapaneseSettings, 0},
        {"another user's new data folder", true, false, false, nullptr, std::nullopt, 1},
        {"a data folder that has its records", true, true, true, nullptr, std::nullopt, 1},
        {"a new data folder that has settings", true, true, false, english.c_str(), english, 1},
        {"a folder of the user's choice", false, true, false, nullptr, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        files.files.clear();
        files.written.clear();
        view.forget();
        ownDataFolder = c.ownDataFolder;
        japaneseUser = c.japaneseUser;
        if (c.recordFileThere) writeFile("astrodata.dat", kRecordFile);
        if (c.settingsThere) writeFile("rovovira.dat", c.settingsThere);
        activated();
        EXPECT_EQ(file("rovovira.dat"), c.settingsAfter);
        EXPECT_EQ(session->settings().language, c.language);
    }
}

// A settings file that cannot be written is told; the records are there and the names stay
// English and Latin.
TEST_F(SessionTest, NewDataFolderWhoseSettingsCannotBeWrittenTellsIt) {
    ownDataFolder = true;
    japaneseUser = true;
    files.unwritable.insert(path("rovovira.dat"));
    activated();
    EXPECT_EQ(file("astrodata.dat"), store::EmptyRecordFile(codec));
    EXPECT_FALSE(file("rovovira.dat").has_value());
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_NE(view.notices[0].find("rovovira.dat"), std::string::npos) << view.notices[0];
    EXPECT_EQ(session->settings().language, 1);
    EXPECT_TRUE(session->startScreen().twinkling());
}

TEST_F(SessionTest, ActivationFillsTheGridFromTheRecordFile) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    EXPECT_TRUE(view.notices.empty());
    EXPECT_EQ(session->selection().chosenRecord, 0);
    EXPECT_EQ(view.box(0, kLabel), "今日の星回り");

    EXPECT_EQ(view.box(1, kLabel), "花子");
    EXPECT_EQ(session->records().labels[1], "花子");
    const std::vector<std::string> record1 = {" 1985", " 5", " 3", " 14", " 30"};
    for (int f = kYear; f <= kMinute; ++f) EXPECT_EQ(view.box(1, f), record1[f - 1]) << f;
    EXPECT_EQ(session->records().birthNumbers[1][kYear], 1985.0);
    EXPECT_EQ(session->records().birthNumbers[1][kMinute], 30.0);

    EXPECT_EQ(view.box(2, kLabel), "A");
    EXPECT_EQ(session->records().labels[2], "A");
    EXPECT_EQ(view.box(5, kLabel), "B");
    EXPECT_EQ(view.box(5, kMinute), " 59");
    // Empty fields come back as zeros, the empty label as an empty box.
    EXPECT_EQ(view.box(4, kLabel), "");
    EXPECT_TRUE(view.hasBox(4, kLabel));
    for (int f = kYear; f <= kMinute; ++f) {
        EXPECT_EQ(view.box(4, f), " 0") << f;
        EXPECT_EQ(session->records().birthNumbers[4][f], 0.0) << f;
    }
    EXPECT_TRUE(session->startScreen().twinkling());
    EXPECT_TRUE(view.timerRunning);
}

TEST_F(SessionTest, ActivationHappensOnce) {
    activated();
    ASSERT_EQ(view.notices.size(), 1u);
    writeFile("astrodata.dat", kRecordFile);  // would fill the grid if it were read now
    const std::size_t drawn = surface.calls.size();
    session->activate();
    EXPECT_EQ(view.notices.size(), 1u);
    EXPECT_FALSE(view.hasBox(1, kYear));
    EXPECT_EQ(session->selection().chosenRecord, reading::kNoRecord);
    EXPECT_EQ(surface.calls.size(), drawn);  // no new start screen
}

TEST_F(SessionTest, ClosingBeforeOrDuringTheActivationEndsIt) {
    // Closed before the activation ran: it never runs.
    make();
    session->close();
    session->activate();
    EXPECT_FALSE(session->activated());
    EXPECT_TRUE(view.notices.empty());
    EXPECT_TRUE(surface.calls.empty());

    // Closed while the missing-file message was up: no start screen after it.
    view.whileNoticeIsUp = [this](const std::string&) { session->close(); };
    activated();
    EXPECT_EQ(view.notices, std::vector<std::string>{kMissingFile});
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_FALSE(view.timerRunning);
}

TEST_F(SessionTest, RecordFileThatCannotBeReadIsNotOverwrittenByAReading) {
    writeFile("astrodata.dat", kRecordFile);
    files.unreadable.insert(path("astrodata.dat"));
    activated();
    ASSERT_EQ(view.notices.size(), 1u);  // it could not be read
    session->recordButtonPressed(0);
    session->reportPressed();
    // The reading is made, but the file keeps the records it holds, and the user is told.
    EXPECT_TRUE(file("今日の星回り.htm").has_value());
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    ASSERT_EQ(view.notices.size(), 2u);
    EXPECT_NE(view.notices[1].find("astrodata.dat"), std::string::npos);
}

TEST_F(SessionTest, FolderThatCannotBeWrittenStillSavesTheRecordFileThere) {
    writeFile("astrodata.dat", kRecordFile);
    // Nothing new can be made in the folder; the record file in it can be rewritten.
    files.folderNotWritable = true;
    activated();
    set(1, kYear, "1999");
    session->recordButtonPressed(1);
    session->reportPressed();
    EXPECT_EQ(recordLines().at(0).substr(0, 5), "1999,");
    EXPECT_FALSE(file("花子の運勢.htm").has_value());  // a new file: refused, and told
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_NE(view.notices[0].find("書き込めません"), std::string::npos);
}

TEST_F(SessionTest, RecordFileChangedWhileTheProgramRunsIsKeptByTheNextReading) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->recordButtonPressed(0);
    session->reportPressed();
    ASSERT_TRUE(view.notices.empty());
    const std::string edited = "1999,1,1,0,0,\"elsewhere\"\r\n";
    writeFile("astrodata.dat", edited);  // another program writes the file
    session->reportPressed();
    EXPECT_EQ(file("astrodata.dat.bak"), edited);
    EXPECT_EQ(recordLines().at(1), "1970,12,24,6,15,\"A\"");  // the grid's records
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_NE(view.notices[0].find("astrodata.dat.bak"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// Whole readings

TEST_F(SessionTest, ReadingOfTodaysSky) {
    activated();
    session->recordButtonPressed(0);
    EXPECT_FALSE(view.chartActionsEnabled);
    session->reportPressed();
    EXPECT_EQ(browser.paths, std::vector<std::string>{path("今日の星回り.htm")});
    const auto document = file("今日の星回り.htm");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->substr(0, 7), "\"<html>");
    // Without a record file the first reading creates it, all six records.
    EXPECT_EQ(recordLines().size(), 6u);
    EXPECT_EQ(recordLines()[1], ",,,,,\"20\"");
    EXPECT_EQ(session->selection().chosenRecord, 0);
    EXPECT_FALSE(session->selection().compatibilityRequested);
    EXPECT_EQ(session->minuteText(), "05");
    EXPECT_EQ(view.notices.size(), 1u);  // only the missing-file message
    ASSERT_TRUE(session->lastReading().has_value());
    EXPECT_EQ(session->lastReading()->passes[0].record, 0);
    EXPECT_TRUE(view.chartActionsEnabled);
}

// A screen reader finds the start screen's words from the start, the last reading's wheel after
// each reading, and no change after a refused one or a new size.
TEST_F(SessionTest, DrawingIsDescribedAsItIsShown) {
    writeFile("astrodata.dat", kRecordFile);
    make();
    const drawing::SpokenDrawing start = drawing::SpokenStartScreen();
    EXPECT_EQ(view.drawingName, start.name);
    EXPECT_EQ(view.drawingDescription, start.description);
    session->activate();
    EXPECT_EQ(view.drawingDescription, start.description);

    session->recordButtonPressed(1);
    session->reportPressed();
    ASSERT_TRUE(session->lastReading().has_value());
    const drawing::SpokenDrawing single =
        drawing::SpokenWheel(*session->lastReading(), session->settings());
    EXPECT_EQ(view.drawingName, "ホロスコープ");
    EXPECT_EQ(view.drawingDescription, single.description);
    EXPECT_EQ(view.drawingDescription.rfind("花子 惑星黄経配置", 0), 0u) << view.drawingDescription;

    session->compatibilityPressed("2", "5");
    session->reportPressed();
    const std::string pair = view.drawingDescription;
    EXPECT_NE(pair, single.description);
    EXPECT_EQ(pair.rfind("A 惑星黄経配置", 0), 0u) << pair;
    EXPECT_NE(pair.find("\nB 惑星黄経配置"), std::string::npos) << pair;

    session->recordButtonPressed(-5);  // no record: refused
    session->reportPressed();
    session->resized(6000, 4300);
    EXPECT_EQ(view.drawingDescription, pair);
}

// The first chart is on the screen before the document, the browser and the save: the user
// sees the wheel within a frame of the click.
TEST_F(SessionTest, FirstChartIsShownBeforeTheDocument) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->recordButtonPressed(1);
    surface.calls.clear();
    view.events.clear();
    session->reportPressed();

    RecordingSurface firstChart(surface.widthTwips(), surface.heightTwips());
    drawing::DrawWheel(firstChart, 1, *session->lastReading(), session->settings());
    ASSERT_GE(view.events.size(), 2u);
    EXPECT_EQ(view.events[0].kind, Event::Kind::Repaint);
    EXPECT_EQ(view.events[0].drawn, firstChart.calls.size());
    EXPECT_EQ(view.repaints.at(0), (TwipsRect{0, 0, 12000, 8600}));
    EXPECT_EQ(view.events[1].kind, Event::Kind::Browser);
    EXPECT_EQ(view.events[1].text, path("花子の運勢.htm"));
}

// What a reading has to say (a kept copy of the record file, a file that could not be
// written) comes once its second chart is on the screen, not in front of a chart still to come.
TEST_F(SessionTest, NoticesOfAReadingComeAfterItsSecondChartIsOnTheScreen) {
    struct Case {
        const char* name;
        bool folderNotWritable;
        std::vector<const char*> hints;  // a word of each notice, in order
    };
    const std::vector<Case> cases = {
        {"the record file kept as changed elsewhere", false, {"astrodata.dat.bak"}},
        {"neither the document nor the kept copy can be written",
         true,
         {"htm文書「", "astrodata.dat.bak"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files.files.clear();
        files.folderNotWritable = false;
        view.forget();
        writeFile("astrodata.dat", kRecordFile);
        activated();
        session->recordButtonPressed(1);
        session->reportPressed();
        ASSERT_TRUE(view.notices.empty());

        writeFile("astrodata.dat", "1999,1,1,0,0,\"elsewhere\"\r\n");  // another program's
        files.folderNotWritable = c.folderNotWritable;
        session->recordButtonPressed(2);  // a document not written before
        surface.calls.clear();
        view.events.clear();
        session->reportPressed();

        // Both charts were drawn, and the last thing before the notices put them on the screen.
        RecordingSurface wheel(surface.widthTwips(), surface.heightTwips());
        drawing::DrawWheel(wheel, 1, *session->lastReading(), session->settings());
        drawing::DrawWheel(wheel, 2, *session->lastReading(), session->settings());
        EXPECT_TRUE(SameCalls(surface.calls, wheel.calls));
        const std::size_t drawn = surface.calls.size();
        ASSERT_EQ(view.notices.size(), c.hints.size());
        for (std::size_t i = 0; i < c.hints.size(); ++i)
            EXPECT_NE(view.notices[i].find(c.hints[i]), std::string::npos) << view.notices[i];
        std::size_t first = 0;
        while (first < view.events.size() && view.events[first].kind != Event::Kind::Notice)
            ++first;
        ASSERT_EQ(view.events.size() - first, c.hints.size());
        ASSERT_GT(first, 0u);
        EXPECT_EQ(view.events[first - 1].kind, Event::Kind::Repaint);
        EXPECT_EQ(view.events[first - 1].drawn, drawn);
        EXPECT_EQ(view.repaints.back(), (TwipsRect{0, 0, 12000, 8600}));
        for (std::size_t i = first; i < view.events.size(); ++i)
            EXPECT_EQ(view.events[i].drawn, drawn);
        // The reading is over when they come.
        EXPECT_TRUE(view.chartActionsEnabled);
        EXPECT_FALSE(session->selection().compatibilityRequested);
    }
}

// A browser that was asked but did not start after all (the desktop's finds out from its event
// loop) is told with the same message as one that could not be asked.
TEST_F(SessionTest, BrowserThatDoesNotStartAfterAllIsTold) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->recordButtonPressed(1);
    browser.works = false;
    session->reportPressed();
    ASSERT_EQ(view.notices.size(), 1u);
    const std::string noBrowser = view.notices[0];
    EXPECT_NE(noBrowser.find(path("花子の運勢.htm")), std::string::npos);
    EXPECT_NE(noBrowser.find("ブラウザーで開けませんでした"), std::string::npos);

    browser.works = true;
    view.notices.clear();
    session->reportPressed();
    EXPECT_TRUE(view.notices.empty());
    browser.failLater(path("花子の運勢.htm"));
    EXPECT_EQ(view.notices, std::vector<std::string>{noBrowser});

    // A window's behaviour that has ended hears of no browser any more.
    session.reset();
    EXPECT_FALSE(browser.lateFailure);
}

// フォルダーを開く shows the program folder, before any reading too; without a file manager the
// message says where the files are, and nothing else changes.
TEST_F(SessionTest, OpenFolderShowsTheProgramFolderOrSaysWhereItIs) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    const auto drawn = surface.calls.size();
    session->openFolderPressed();
    EXPECT_EQ(fileManager.folders, std::vector<std::string>{kFolder});
    EXPECT_TRUE(view.notices.empty());

    fileManager.works = false;
    session->openFolderPressed();
    EXPECT_EQ(fileManager.folders.size(), 2u);
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_NE(view.notices[0].find("「" + std::string(kFolder) + "」"), std::string::npos);
    EXPECT_NE(view.notices[0].find("ファイルマネージャーを開けませんでした"), std::string::npos);
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_EQ(surface.calls.size(), drawn);
}

TEST_F(SessionTest, EditedLabelIsUsedAndSavedByTheNextReading) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    type(3, kLabel, "山田");
    session->recordButtonPressed(3);
    session->reportPressed();
    EXPECT_EQ(browser.paths, std::vector<std::string>{path("山田の運勢.htm")});
    EXPECT_TRUE(file("山田の運勢.htm").has_value());
    const auto lines = recordLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "1985,5,3,14,30,\"花子\"");
    EXPECT_EQ(lines[2], "1980,5,3,14,5,\"山田\"");
    EXPECT_EQ(lines[3], "0,0,0,0,0,\"\"");  // the empty fields, now zeros
    EXPECT_EQ(session->selection().chosenRecord, 3);
    EXPECT_FALSE(session->selection().compatibilityRequested);
    EXPECT_TRUE(view.notices.empty());
}

TEST_F(SessionTest, CompatibilityReadingThenTheSecondPartnerAlone) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    compatibility("2", "5");
    session->reportPressed();
    EXPECT_EQ(browser.paths, std::vector<std::string>{path("AとBとの相性.htm")});
    EXPECT_TRUE(file("AとBとの相性.htm").has_value());
    EXPECT_EQ(session->selection().chosenRecord, 5);
    EXPECT_FALSE(session->selection().compatibilityRequested);
    EXPECT_EQ(recordLines().at(3), "0,0,0,0,0,\"\"");

    // The record file is rewritten by every reading. (Had another program changed it instead,
    // it would have been kept as astrodata.dat.bak first, with a message.)
    files.files.erase(path("astrodata.dat"));
    session->reportPressed();
    ASSERT_EQ(browser.paths.size(), 2u);
    EXPECT_EQ(browser.paths[1], path("Bの運勢.htm"));
    EXPECT_EQ(recordLines().size(), 6u);
    EXPECT_EQ(session->selection().chosenRecord, 5);
    EXPECT_TRUE(view.notices.empty());
}

// A refused reading shows its message and leaves everything as it was; once the user has
// mended what the message names, the next press reads.
TEST_F(SessionTest, RefusedReadingsWriteNothing) {
    struct Case {
        const char* name;
        bool recordFile;
        std::function<void(SessionTest&)> setUp;
        const char* hint;  // a word of the message that names what to fix
        std::function<void(SessionTest&)> mend;
    };
    const std::vector<Case> cases = {
        {"year of record 0 empty", false,
         [](SessionTest& t) {
             t.session->recordButtonPressed(0);
             t.type(0, kYear, "");
         },
         "年", [](SessionTest& t) { t.type(0, kYear, "2009"); }},
        {"year of record 0 free text", true, [](SessionTest& t) { t.type(0, kYear, "今年"); }, "年",
         [](SessionTest& t) { t.type(0, kYear, "2009"); }},
        {"a number of another record too large for the record file", true,
         [](SessionTest& t) {
             t.session->recordButtonPressed(1);
             t.type(3, kYear, "1e400");
         },
         "番号3の年", [](SessionTest& t) { t.type(3, kYear, "1980"); }},
        {"a record's own hour too large", true,
         [](SessionTest& t) {
             t.type(3, kHour, "1e400");
             t.session->recordButtonPressed(3);
         },
         "番号3の時", [](SessionTest& t) { t.type(3, kHour, "14"); }},
        {"month 13 in a record", true,
         [](SessionTest& t) {
             t.type(3, kMonth, "13");
             t.session->recordButtonPressed(3);
         },
         "月", [](SessionTest& t) { t.type(3, kMonth, "5"); }},
        {"nothing chosen", false, [](SessionTest&) {}, "番号",
         [](SessionTest& t) { t.session->recordButtonPressed(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.reset();
        files.files.clear();
        view.forget();
        browser.paths.clear();
        if (c.recordFile) writeFile("astrodata.dat", kRecordFile);
        activated();
        c.setUp(*this);
        const reading::Selection before = session->selection();
        const reading::RecordStore records = session->records();
        const std::size_t shown = view.notices.size();
        const std::size_t drawn = surface.calls.size();

        session->reportPressed();
        ASSERT_EQ(view.notices.size(), shown + 1);
        EXPECT_NE(view.notices.back().find(c.hint), std::string::npos) << view.notices.back();
        EXPECT_TRUE(browser.paths.empty());
        EXPECT_EQ(fileNames(), c.recordFile ? std::vector<std::string>{"astrodata.dat"}
                                            : std::vector<std::string>{});
        if (c.recordFile) {
            EXPECT_EQ(file("astrodata.dat"), kRecordFile);
        }
        EXPECT_EQ(session->selection().chosenRecord, before.chosenRecord);
        EXPECT_EQ(session->selection().compatibilityRequested, before.compatibilityRequested);
        EXPECT_EQ(session->records(), records);
        EXPECT_EQ(surface.calls.size(), drawn);
        EXPECT_FALSE(view.chartActionsEnabled);
        // Nothing was read, so the start screen goes on.
        EXPECT_TRUE(session->startScreen().twinkling());
        EXPECT_TRUE(view.timerRunning);

        c.mend(*this);
        session->reportPressed();
        EXPECT_EQ(view.notices.size(), shown + 1) << view.notices.back();
        EXPECT_EQ(browser.paths.size(), 1u);
        EXPECT_EQ(recordLines().size(), 6u);
    }
}

// ---------------------------------------------------------------------------------------------
// 設定…

// The choice is written and holds from the next reading on; the wheel on the window, drawn
// again at a new size, keeps the settings of its own reading.
TEST_F(SessionTest, SettingsChosenHoldFromTheNextReading) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->recordButtonPressed(1);
    session->reportPressed();
    const auto captionOf = [&] {
        for (const auto& call : surface.texts())
            if (call.text.find("惑星黄経配置") != std::string::npos) return call.text;
        return std::string();
    };
    EXPECT_NE(captionOf().find("(Fri)  14 :30  (GMT+ 9 :00)"), std::string::npos) << captionOf();
    const double yearsAtNine = session->lastReading()->passes[0].chart.time.yearsFromEpoch;

    ASSERT_TRUE(session->applySettings({0, -3, 30, false}));
    EXPECT_EQ(file("rovovira.dat"), "1.570796326795,0,20,0,-3,30\r\n");
    EXPECT_EQ(reading::ChoiceOf(session->settings()), (reading::SettingsChoice{0, -3, 30, false}));
    EXPECT_EQ(session->lastReadingSettings().language, 1);
    EXPECT_TRUE(view.notices.empty());

    surface.calls.clear();
    session->resized(12000, 8600);
    EXPECT_NE(captionOf().find("(GMT+ 9 :00)"), std::string::npos) << captionOf();

    surface.calls.clear();
    session->reportPressed();
    EXPECT_NE(captionOf().find("(金)  14 :30  (GMT- 3 : 30)"), std::string::npos) << captionOf();
    const auto document = file("花子の運勢.htm");
    ASSERT_TRUE(document);
    EXPECT_NE(document->find("(金)"), std::string::npos);
    // The same local time 12.5 hours later in Universal Time.
    EXPECT_NEAR(session->lastReading()->passes[0].chart.time.yearsFromEpoch - yearsAtNine,
                12.5 / 24 / 365.24219029, 1e-12);
    EXPECT_EQ(session->lastReadingSettings().zoneHours, -3);
}

TEST_F(SessionTest, SettingsThatCannotBeWrittenAreToldAndChangeNothing) {
    writeFile("rovovira.dat", "0,0,35,1,9,0\r\n");
    activated();
    view.forget();
    files.diskFull = true;
    EXPECT_FALSE(session->applySettings({0, 5, 0, true}));
    ASSERT_EQ(view.notices.size(), 1u);
    EXPECT_EQ(view.notices[0].rfind("設定をrovovira.datに保存できませんでした。", 0), 0u);
    EXPECT_EQ(file("rovovira.dat"), "0,0,35,1,9,0\r\n");
    EXPECT_EQ(reading::ChoiceOf(session->settings()), (reading::SettingsChoice{1, 9, 0, false}));
}

TEST_F(SessionTest, SettingsFileThatIsNotWhollyTheFormatIsKeptAndSaid) {
    writeFile("rovovira.dat", "0,0,35,1,9,0 # my zone\r\n");
    activated();
    view.forget();
    ASSERT_TRUE(session->applySettings({0, 9, 0, false}));
    EXPECT_EQ(file("rovovira.dat.bak"), "0,0,35,1,9,0 # my zone\r\n");
    EXPECT_EQ(file("rovovira.dat"), "0,0,35,0,9,0\r\n");
    EXPECT_EQ(view.notices, std::vector<std::string>{*SettingsFileNotice({true, ""})});
}

// ---------------------------------------------------------------------------------------------
// The start screen

TEST_F(SessionTest, TwinklingEndsAfterFiveSecondsAndThenNothingChanges) {
    activated();
    EXPECT_EQ(session->startScreen().phase(), Phase::Painted);
    // Frames at 0 .. 5 seconds twinkle (exactly 5 is not more than 5); the next one ends it.
    EXPECT_EQ(framesUntilEnded(1), 7);
    EXPECT_EQ(session->startScreen().phase(), Phase::Ended);
    EXPECT_FALSE(view.timerRunning);
    const std::size_t finished = surface.calls.size();
    session->frame();  // a tick the timer had already given
    EXPECT_EQ(surface.calls.size(), finished);
    EXPECT_EQ(fileNames(), std::vector<std::string>{});
}

TEST_F(SessionTest, ReadingDuringTheTwinklingEndsItAndTheWheelStays) {
    activated();
    session->frame();
    session->recordButtonPressed(0);
    session->frame();
    EXPECT_TRUE(session->startScreen().twinkling());  // a record button changes nothing
    session->reportPressed();
    const std::size_t wheel = surface.calls.size();
    EXPECT_TRUE(view.timerRunning);
    // The next frame ends the start screen with nothing more drawn.
    EXPECT_EQ(framesUntilEnded(0.01), 1);
    EXPECT_EQ(session->startScreen().phase(), Phase::Ended);
    EXPECT_EQ(surface.calls.size(), wheel);
}

TEST_F(SessionTest, ClosingDuringTheStartScreenEndsAtOnceAndWritesNothing) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    session->frame();
    session->close();
    EXPECT_TRUE(session->closed());
    EXPECT_FALSE(view.timerRunning);
    const std::size_t atClose = surface.calls.size();
    session->frame();  // a tick the timer had already given
    EXPECT_EQ(surface.calls.size(), atClose);
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"astrodata.dat"});
    EXPECT_TRUE(browser.paths.empty());
}

// ---------------------------------------------------------------------------------------------
// What a close keeps

// A close saves the records edited since the record file was last read or saved, as a reading
// would save them, and touches the file in no other case.
TEST_F(SessionTest, CloseSavesWhatWasEditedSinceTheLastSaveAndNothingElse) {
    const auto editRecord5 = [](SessionTest& t) {
        t.type(5, kLabel, "田中");
        t.type(5, kYear, "1970");
    };
    struct Case {
        const char* what;
        bool fileThere;
        std::function<void(SessionTest&)> before;  // after the activation
        bool saves;
    };
    const Case cases[] = {
        {"nothing edited", true, [](SessionTest&) {}, false},
        {"a box typed to the number it held", true,
         [](SessionTest& t) {
             t.type(5, kYear, "2000");
             t.type(5, kLabel, "B");
         },
         false},
        {"a box edited and edited back", true,
         [](SessionTest& t) {
             t.type(5, kYear, "1999");
             t.type(5, kYear, " 2000");
         },
         false},
        {"a change that the window reported as no edit", true,
         [](SessionTest& t) { t.set(5, kYear, "1970"); }, true},
        {"record 5 edited", true, editRecord5, true},
        {"record 1's label edited", true, [](SessionTest& t) { t.type(1, kLabel, "花江"); }, true},
        {"edited, then a reading that was refused", true,
         [&](SessionTest& t) {
             editRecord5(t);
             t.type(0, kYear, "");
             t.session->reportPressed();
         },
         true},
        {"edited, then a reading", true,
         [&](SessionTest& t) {
             editRecord5(t);
             t.session->reportPressed();
             t.files.written.clear();
         },
         false},
        {"no record file, nothing edited", false, [](SessionTest&) {}, false},
        {"no record file, record 5 edited", false, editRecord5, true},
        {"record 0 edited", true, [](SessionTest& t) { t.type(0, kYear, "1999"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        session.reset();
        view.forget();
        files.files.clear();
        if (c.fileThere) writeFile("astrodata.dat", kRecordFile);
        activated();
        c.before(*this);
        const auto before = file("astrodata.dat");
        files.written.clear();
        view.notices.clear();
        const reading::RecordStore records = session->records();

        EXPECT_TRUE(session->closeRequested());
        EXPECT_TRUE(session->closed());
        EXPECT_FALSE(view.timerRunning);
        EXPECT_TRUE(view.questions.empty());
        EXPECT_TRUE(view.notices.empty());
        if (!c.saves) {
            EXPECT_TRUE(files.written.empty());
            EXPECT_EQ(file("astrodata.dat"), before);
            continue;
        }
        EXPECT_EQ(files.written, std::vector<std::string>{path("astrodata.dat")});
        const auto atClose = file("astrodata.dat");
        ASSERT_TRUE(atClose.has_value());
        EXPECT_FALSE(session->recordsEdited());

        // The bytes a reading saves of the same records.
        session.reset();
        files.files.clear();
        if (c.fileThere) writeFile("astrodata.dat", kRecordFile);
        activated();
        c.before(*this);
        ASSERT_EQ(session->records(), records);
        type(0, kYear, "2009");
        session->recordButtonPressed(0);
        session->reportPressed();
        EXPECT_EQ(file("astrodata.dat"), atClose);
    }
}

TEST_F(SessionTest, CloseBeforeTheRecordFileIsReadOrOfAFileThatCouldNotBeReadSavesNothing) {
    // The grid's placeholders before the activation; the user's typing there is no record of
    // the file's.
    writeFile("astrodata.dat", kRecordFile);
    make();
    type(5, kYear, "1970");
    EXPECT_TRUE(session->closeRequested());
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    EXPECT_TRUE(files.written.empty());

    // A folder under the name: the file refuses every save, so a close neither tries nor
    // asks.
    session.reset();
    view.forget();
    files.files.clear();
    files.others[path("astrodata.dat")] = EntryKind::Folder;
    activated();
    ASSERT_EQ(view.notices.size(), 1u);
    type(5, kYear, "1970");
    EXPECT_TRUE(session->closeRequested());
    EXPECT_TRUE(session->closed());
    EXPECT_TRUE(view.questions.empty());
    EXPECT_EQ(view.notices.size(), 1u);
    EXPECT_TRUE(files.written.empty());
    EXPECT_EQ(files.refused, 0);
}

// A save that fails at the close says why and asks: いいえ keeps the window and the records,
// and the next close tries again; はい closes without them.
TEST_F(SessionTest, CloseWhoseSaveFailsAsksWhetherToCloseWithoutSaving) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    type(5, kYear, "1970");
    files.diskFull = true;
    // A second close request while the question is up is no answer to it.
    bool secondRequest = true;
    view.whileQuestionIsUp = [&](const std::string&) { secondRequest = session->closeRequested(); };
    view.answers = {false};
    EXPECT_FALSE(session->closeRequested());
    EXPECT_FALSE(secondRequest);
    EXPECT_FALSE(session->closed());
    ASSERT_EQ(view.questions.size(), 1u);
    const std::string& question = view.questions[0];
    EXPECT_EQ(question.find("記録をastrodata.datに保存できませんでした。"), 0u) << question;
    EXPECT_NE(question.find("ディスクがいっぱいです"), std::string::npos) << question;
    EXPECT_NE(question.find("保存せずに終了しますか？"), std::string::npos) << question;
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    EXPECT_TRUE(session->recordsEdited());
    view.whileQuestionIsUp = nullptr;

    // The disk has room again: the next close saves.
    files.diskFull = false;
    EXPECT_TRUE(session->closeRequested());
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(files.written, std::vector<std::string>{path("astrodata.dat")});
    EXPECT_NE(file("astrodata.dat"), kRecordFile);

    // はい: closed, the file as it was.
    session.reset();
    view.forget();
    files.files.clear();
    files.written.clear();
    writeFile("astrodata.dat", kRecordFile);
    activated();
    type(5, kYear, "1970");
    files.diskFull = true;
    view.answers = {true};
    EXPECT_TRUE(session->closeRequested());
    EXPECT_TRUE(session->closed());
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_EQ(file("astrodata.dat"), kRecordFile);
    EXPECT_TRUE(session->closeRequested());  // the window's close that follows asks nothing
    EXPECT_EQ(view.questions.size(), 1u);
}

// The desktop's log-off saves as a close does, and the window stays until the desktop closes
// it (the log-off may yet be cancelled).
TEST_F(SessionTest, EndOfTheDesktopSessionSavesTheEditedRecordsAndKeepsTheWindow) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    EXPECT_TRUE(session->keepRecordsBeforeLeaving());
    EXPECT_TRUE(files.written.empty());
    type(5, kYear, "1970");
    EXPECT_TRUE(session->keepRecordsBeforeLeaving());
    EXPECT_FALSE(session->closed());
    EXPECT_TRUE(view.timerRunning);
    EXPECT_EQ(files.written.size(), 1u);
    EXPECT_TRUE(session->closeRequested());
    EXPECT_EQ(files.written.size(), 1u);

    // A save that fails asks, and いいえ cancels the log-off.
    session.reset();
    view.forget();
    activated();
    type(5, kYear, "1980");
    files.diskFull = true;
    view.answers = {false};
    EXPECT_FALSE(session->keepRecordsBeforeLeaving());
    EXPECT_EQ(view.questions.size(), 1u);
    EXPECT_FALSE(session->closed());
}

// ---------------------------------------------------------------------------------------------
// A new size of the window

// The last reading's wheel drawn afresh for the new size, both charts, and nothing written.
TEST_F(SessionTest, NewSizeDrawsTheLastWheelAfresh) {
    writeFile("astrodata.dat", kRecordFile);
    activated();
    compatibility("2", "5");
    session->reportPressed();
    ASSERT_TRUE(session->lastReading().has_value());
    const auto saved = file("astrodata.dat");
    const auto names = fileNames();
    const std::string minute = session->minuteText();

    for (const auto& [w, h] : {std::pair{10500.0, 7500.0}, std::pair{15000.0, 11400.0}}) {
        SCOPED_TRACE(w);
        surface.calls.clear();
        surface.setSize(w, h);
        session->resized(w, h);
        EXPECT_EQ(session->clientWidthTwips(), w);
        EXPECT_EQ(session->clientHeightTwips(), h);
        RecordingSurface fresh(w, h);
        drawing::DrawWheel(fresh, 1, *session->lastReading(), session->settings());
        drawing::DrawWheel(fresh, 2, *session->lastReading(), session->settings());
        EXPECT_TRUE(SameCalls(surface.calls, fresh.calls));
    }
    EXPECT_EQ(file("astrodata.dat"), saved);
    EXPECT_EQ(fileNames(), names);
    EXPECT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(session->minuteText(), minute);
    EXPECT_TRUE(view.notices.empty());
}

// Before any reading a new size shows the start screen's still picture at that size, and it
// goes on twinkling; before the activation only the size is kept, for the painting.
TEST_F(SessionTest, NewSizeRedrawsTheStartScreenAtThatSize) {
    writeFile("astrodata.dat", kRecordFile);
    make();
    surface.setSize(9000, 6000);
    session->resized(9000, 6000);
    EXPECT_TRUE(surface.calls.empty());
    session->activate();
    EXPECT_EQ(surface.only(Op::FillBox).back().x2, 9000);
    const std::size_t starPoints = surface.only(Op::Point).size();

    session->frame();
    surface.calls.clear();
    surface.setSize(6000, 4300);
    session->resized(6000, 4300);
    ASSERT_FALSE(surface.calls.empty());
    EXPECT_EQ(surface.calls[0].op, Op::Clear);
    EXPECT_EQ(surface.only(Op::FillBox).back().x2, 6000);
    EXPECT_EQ(surface.only(Op::Point).size(), starPoints);  // every star lit
    EXPECT_TRUE(session->startScreen().twinkling());
    clock.advance(5.5);
    EXPECT_EQ(framesUntilEnded(0), 1);
    EXPECT_EQ(session->startScreen().phase(), Phase::Ended);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"astrodata.dat"});
}

// The picture as the window shows it can be drawn again from the session alone, onto a surface
// of its own (a repaint, a saved or printed chart): the same calls that drew it on the window's
// surface since the picture began, read from nothing but the session.
TEST_F(SessionTest, ThePictureShownIsDrawnAgainFromTheSession) {
    writeFile("astrodata.dat", kRecordFile);
    struct Case {
        const char* name;
        std::function<void(SessionTest&)> steps;  // after start-up; the picture then begins
    };
    const std::vector<Case> cases = {
        {"before the activation", [](SessionTest&) {}},
        {"start screen", [](SessionTest& t) { t.session->activate(); }},
        {"single reading",
         [](SessionTest& t) {
             t.session->activate();
             t.surface.calls.clear();
             t.session->recordButtonPressed(1);
             t.session->reportPressed();
         }},
        {"compatibility reading",
         [](SessionTest& t) {
             t.session->activate();
             t.surface.calls.clear();
             t.compatibility("2", "5");
             t.session->reportPressed();
         }},
        {"refused reading after a wheel",
         [](SessionTest& t) {
             t.session->activate();
             t.surface.calls.clear();
             t.compatibility("2", "5");
             t.session->reportPressed();
             t.session->recordButtonPressed(-5);
             t.session->reportPressed();
         }},
        {"wheel at a new size",
         [](SessionTest& t) {
             t.session->activate();
             t.compatibility("2", "5");
             t.session->reportPressed();
             t.surface.calls.clear();
             t.surface.setSize(9000, 6000);
             t.session->resized(9000, 6000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        surface.calls.clear();
        surface.setSize(12000, 8600);
        make();
        c.steps(*this);
        RecordingSurface again(surface.widthTwips(), surface.heightTwips());
        session->drawPicture(again);
        if (surface.calls.empty()) {
            // Nothing drawn yet: a white area.
            ASSERT_EQ(again.calls.size(), 1u);
            EXPECT_EQ(again.calls[0].op, Op::Clear);
            EXPECT_EQ(again.calls[0].colour, (Rgb{255, 255, 255}));
        } else {
            EXPECT_TRUE(SameCalls(again.calls, surface.calls));
        }
        session.reset();
    }
}

}  // namespace
}  // namespace revo::session
