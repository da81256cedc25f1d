// The main window driven as a user drives it: clicks, typing, the activation and whole readings,
// on a temporary program folder with a fixed clock, a recording browser and message box.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "drawing/drawing.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/record_files.h"

namespace revo::app {
namespace {

using Phase = drawing::StartScreen::Phase;

// Records 2 and 5 labelled A and B, record 1 花子.
const std::string& kRecordFile = testing::kWindowRecordFile;

class AstrologyTest : public ::testing::Test {
  public:
    std::string folder() const { return dir.path().toStdString(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    void writeFile(const QString& name, const std::string& bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    std::optional<std::string> readFile(const QString& name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
        return f.readAll().toStdString();
    }
    QStringList filesInFolder() const { return QDir(dir.path()).entryList(QDir::Files); }
    // The lines of the record file as the program wrote them, decoded.
    std::vector<std::string> recordLines() {
        std::vector<std::string> lines;
        const auto bytes = readFile("astrodata.dat");
        if (!bytes) return lines;
        const std::string text = codec.decode(*bytes);
        std::size_t start = 0;
        for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos;
             start = end + 2)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    Astrology& make() {
        window = std::make_unique<Astrology>(
            Services{clock, random, browser, box, files, codec, folder()});
        return *window;
    }
    // Shows the window and waits for its activation (record file and start screen).
    Astrology& showActivated() {
        if (!window) make();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->startScreen().phase() != Phase::Idle; }));
        return *window;
    }

    QLineEdit* text(int n) const {
        auto* box = window->findChild<QLineEdit*>(QString("Text%1").arg(n));
        EXPECT_NE(box, nullptr) << "Text" << n;
        return box;
    }
    QString textOf(int n) const { return text(n)->text(); }
    QComboBox* combo(const char* name) const { return window->findChild<QComboBox*>(name); }
    void click(const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Types as a user does, one key at a time; characters beyond Latin-1 arrive as an input
    // method delivers them, as key events that carry only their text.
    static void type(QWidget* w, const QString& s) {
        for (const QChar c : s) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(w, c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(w, &press);
                QApplication::sendEvent(w, &release);
            }
        }
    }
    static void clearByKeys(QWidget* w) {
        QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(w, Qt::Key_Backspace);
    }

    QTemporaryDir dir;
    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    testing::SequenceRandom random{{0.1, 0.7, 0.35, 0.9, 0.55, 0.02}};
    testing::RecordingBrowser browser;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem files;
    platform::Cp932Codec codec;
    std::unique_ptr<Astrology> window;
};

// ---------------------------------------------------------------------------------------------
// The window and its controls

TEST_F(AstrologyTest, ControlsHaveTheirNamesCaptionsAndPlacesInTwips) {
    ASSERT_TRUE(dir.isValid());
    make();
    EXPECT_EQ(window->objectName(), "astrology");
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Revororer♪"));

    struct Place {
        const char* name;
        const char* caption;  // nullptr: not checked here
        int left, top, width, height;
    };
    const std::vector<Place> places = {
        {"Label1",
         "番号\u3000\u3000分類\u3000\u3000\u3000\u3000\u3000\u3000年\u3000\u3000\u3000月\u3000"
         "\u3000"
         "日\u3000\u3000時\u3000分",
         0, 0, 3615, 255},
        {"Command10", "0", 0, 240, 495, 255},
        {"Command2", "1", 0, 480, 495, 255},
        {"Command1", "5", 0, 1440, 495, 255},
        {"Command6", "6", 0, 1680, 495, 255},
        {"Text1", nullptr, 480, 240, 1095, 270},
        {"Text42", "Text42", 480, 1680, 1095, 270},
        {"Text4", nullptr, 1560, 240, 615, 270},
        {"Text22", "Text22", 2160, 960, 375, 270},
        {"Text33", "Text33", 2520, 1440, 375, 270},
        {"Text29", "Text29", 2880, 1200, 375, 270},
        {"Text40", "Text40", 3240, 1680, 375, 270},
        {"Command8", "相性診断", 0, 2040, 975, 255},
        {"Combo1", "1", 1080, 2040, 615, 300},
        {"Combo2", "0", 1800, 2040, 615, 300},
        {"Command7", "htm文書出力", 0, 2400, 1575, 375},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        auto* w = window->findChild<QWidget*>(p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
        if (!p.caption) continue;
        const QString caption = QString::fromUtf8(p.caption);
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(w)) shown = label->text();
        if (auto* button = qobject_cast<QPushButton*>(w)) shown = button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(w)) shown = edit->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) shown = c->currentText();
        EXPECT_EQ(shown, caption);
    }
    for (int n = 1; n <= 42; ++n) EXPECT_NE(text(n), nullptr);
    // The header names every column, 時 and 分 included: its whole text fits its width.
    auto* header = window->findChild<QLabel*>("Label1");
    ASSERT_NE(header, nullptr);
    EXPECT_LE(QFontMetrics(header->font()).horizontalAdvance(header->text()), header->width());
    // It is the largest such size, down from the standard one: a pixel more would overrun.
    const int standard = QFontInfo(QApplication::font()).pixelSize();
    const int chosen = QFontInfo(header->font()).pixelSize();
    EXPECT_LE(chosen, standard);
    if (chosen < standard) {
        QFont larger = header->font();
        larger.setPixelSize(chosen + 1);
        EXPECT_GT(QFontMetrics(larger).horizontalAdvance(header->text()), header->width());
    }
    // Nine buttons: the seven record buttons, the compatibility button and the report button.
    EXPECT_EQ(window->findChildren<QPushButton*>().size(), 9);
    EXPECT_EQ(window->findChild<QWidget*>("Command9"), nullptr);

    for (const char* name : {"Combo1", "Combo2"}) {
        SCOPED_TRACE(name);
        QComboBox* c = combo(name);
        EXPECT_TRUE(c->isEditable());
        ASSERT_EQ(c->count(), 7);
        for (int i = 0; i <= 6; ++i) EXPECT_EQ(c->itemText(i), QString::number(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(AstrologyTest, StartUpCoversTheScreenAndPutsThePresentMinuteIntoRecordZero) {
    make();
    // The client area is the whole screen (what stays without a window manager), and the
    // window is maximised for a window manager to fit its frame onto the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->geometry(), screen);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window->ae(), screen.width() * 15.0);
    EXPECT_EQ(window->BB(), screen.height() * 15.0);
    EXPECT_EQ(window->image().size(), screen.size() * window->devicePixelRatioF());

    EXPECT_EQ(textOf(4), "2009");
    EXPECT_EQ(textOf(5), "1");
    EXPECT_EQ(textOf(6), "20");
    EXPECT_EQ(textOf(7), "9");
    EXPECT_EQ(textOf(8), "5");
    EXPECT_EQ(window->today(), (reading::Today{"2009", "1", "20", "9", "5"}));
    EXPECT_EQ(window->strMinu(), "05");

    // The settings' defaults in the label boxes of records 0, 1 and 2; only record 2's box
    // stores its text as a label.
    EXPECT_EQ(textOf(1), "90");
    EXPECT_EQ(textOf(2), "0");
    EXPECT_EQ(textOf(3), "20");
    EXPECT_EQ(window->records().labels[1], "");
    EXPECT_EQ(window->records().labels[2], "20");

    const reading::Selection& sel = window->selection();
    EXPECT_EQ(sel.chosenRecord, -1);
    EXPECT_EQ(sel.compatibilityRequested, false);
    EXPECT_EQ(sel.firstPartner, Value::number(1));
    EXPECT_EQ(sel.secondPartner, 0.f);
    EXPECT_EQ(combo("Combo1")->currentText(), "1");
    EXPECT_EQ(combo("Combo2")->currentText(), "0");

    // Nothing of the activation before the window is shown.
    EXPECT_FALSE(window->activated());
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(window->startScreen().phase(), Phase::Idle);
}

TEST_F(AstrologyTest, StartUpShowsTheSettingsOfTheProgramFolder) {
    writeFile("rovovira.dat", "0\r\n0.5\r\n33\r\n0\r\n-5\r\n30\r\n");
    make();
    EXPECT_EQ(window->settings().language, 0);
    EXPECT_EQ(window->settings().zoneHours, -5);
    EXPECT_EQ(textOf(1), "0");
    EXPECT_EQ(textOf(3), "33");
    EXPECT_EQ(window->records().labels[2], "33");
}

// ---------------------------------------------------------------------------------------------
// The boxes' change operations

TEST_F(AstrologyTest, NumberBoxesStoreTheLeadingNumberOfWhatIsTyped) {
    make();
    struct Box {
        int text, record, field;
    };
    for (const Box b : {Box{11, 1, 1}, Box{17, 2, 2}, Box{25, 3, 5}, Box{29, 4, 4}, Box{33, 5, 3},
                        Box{36, 6, 1}}) {
        SCOPED_TRACE(b.text);
        QLineEdit* e = text(b.text);
        EXPECT_FALSE(window->records().birthNumbers[b.record][b.field].has_value());
        clearByKeys(e);
        type(e, QString::fromUtf8("1990年"));
        EXPECT_EQ(e->text(), QString::fromUtf8("1990年"));
        EXPECT_EQ(window->records().birthNumbers[b.record][b.field], 1990.0);
        clearByKeys(e);
        EXPECT_EQ(window->records().birthNumbers[b.record][b.field], 0.0);
        type(e, "abc");
        EXPECT_EQ(window->records().birthNumbers[b.record][b.field], 0.0);
    }
}

// What a Japanese input method types: full-width digits, signs and points, and the ideographic
// space, count as their ASCII forms; the box keeps the text as typed.
TEST_F(AstrologyTest, NumbersTypedThroughAnInputMethodAreStoredAsTheirNumbers) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    struct Case {
        int text, field;
        const char* typed;
        double stored;
    };
    for (const Case c :
         {Case{11, 1, "１９９０", 1990}, Case{12, 2, "\u3000１２月", 12},
          Case{13, 3, "３．５", 3.5}, Case{14, 4, "－５", -5}, Case{15, 5, "＋３０", 30}}) {
        SCOPED_TRACE(c.typed);
        clearByKeys(text(c.text));
        type(text(c.text), QString::fromUtf8(c.typed));
        EXPECT_EQ(textOf(c.text), QString::fromUtf8(c.typed));
        EXPECT_EQ(window->records().birthNumbers[1][c.field], c.stored);
    }
    // Record 0 and the selectors read them too; the reading of record 1 saves the numbers.
    text(4)->setText(QString::fromUtf8("２００９"));
    combo("Combo1")->setEditText(QString::fromUtf8("１"));
    combo("Combo2")->setEditText(QString::fromUtf8("\u3000０"));
    click("Command8");
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(window->selection().secondPartner, 0.f);
    click("Command7");
    EXPECT_TRUE(box.messages.empty()) << box.messages.front().first;
    EXPECT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(recordLines().at(0), "1990,12,3.5,-5,30,\"花子\"");
}

TEST_F(AstrologyTest, MinuteBoxOfRecordZeroGivesStrMinu) {
    make();
    struct Case {
        const char* typed;
        const char* strMinu;
    };
    for (const Case c : {Case{"5", "05"}, Case{"45", "45"}, Case{" 7 ", "07"}, Case{"", "0"},
                         Case{"07", "007"}, Case{"59", "59"}}) {
        SCOPED_TRACE(c.typed);
        text(8)->setText(c.typed);
        EXPECT_EQ(window->today()[4], c.typed);
        EXPECT_EQ(window->strMinu(), c.strMinu);
    }
}

TEST_F(AstrologyTest, LabelBoxesStoreTheirTextAsTheRecordsLabel) {
    make();
    const std::vector<std::pair<int, int>> boxes = {{3, 2}, {9, 3}, {10, 4}, {41, 5}, {42, 6}};
    for (const auto& [n, record] : boxes) {
        SCOPED_TRACE(n);
        clearByKeys(text(n));
        type(text(n), QString::fromUtf8("山田"));
        EXPECT_EQ(window->records().labels[record], "山田");
        text(n)->setText("x");  // the program's own changes count as well
        EXPECT_EQ(window->records().labels[record], "x");
    }
    // Record 1's box takes what the user types, not what the program puts there.
    text(2)->setText("set");
    EXPECT_EQ(window->records().labels[1], "");
    clearByKeys(text(2));
    type(text(2), QString::fromUtf8("花子"));
    EXPECT_EQ(window->records().labels[1], "花子");
    // Record 0's box only displays.
    const reading::RecordStore before = window->records();
    clearByKeys(text(1));
    type(text(1), "x");
    EXPECT_EQ(window->records(), before);
}

// ---------------------------------------------------------------------------------------------
// The selection state

TEST_F(AstrologyTest, RecordButtonsOnlyChooseTheRecord) {
    showActivated();
    const QImage before = window->image();
    struct Button {
        const char* name;
        double record;
    };
    for (const Button b : {Button{"Command10", 0}, Button{"Command2", 1}, Button{"Command3", 2},
                           Button{"Command4", 3}, Button{"Command5", 4}, Button{"Command1", 5},
                           Button{"Command6", 6}}) {
        SCOPED_TRACE(b.name);
        click(b.name);
        EXPECT_EQ(window->selection().chosenRecord, b.record);
        EXPECT_EQ(window->selection().compatibilityRequested, false);
    }
    click("Command3");
    click("Command10");
    EXPECT_EQ(window->selection().chosenRecord, 0);
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_EQ(filesInFolder(), QStringList{});
    EXPECT_TRUE(window->startScreen().twinkling());
}

TEST_F(AstrologyTest, CompatibilityButtonTakesBothSelectorsAndOutlivesRecordButtons) {
    make();
    combo("Combo1")->setCurrentIndex(2);
    combo("Combo2")->setCurrentIndex(5);
    click("Command8");
    EXPECT_EQ(window->selection().compatibilityRequested, true);
    EXPECT_EQ(window->selection().firstPartner, Value::text("2"));
    EXPECT_EQ(window->selection().secondPartner, 5.f);
    click("Command4");
    EXPECT_EQ(window->selection().compatibilityRequested, true);
    EXPECT_EQ(window->selection().chosenRecord, 3);

    // Typed texts: the first partner is taken as typed, the second as its number.
    combo("Combo1")->setEditText(" 3 ");
    combo("Combo2")->setEditText(" 1.5 ");
    click("Command8");
    EXPECT_EQ(window->selection().firstPartner, Value::text(" 3 "));
    EXPECT_EQ(window->selection().secondPartner, 1.5f);
    EXPECT_TRUE(box.messages.empty());
}

// A partner that is not a number is refused when 相性診断 is pressed: nothing is requested, so
// the report button never finds a request it cannot read.
TEST_F(AstrologyTest, PartnerThatIsNoNumberIsRefusedWithAMessage) {
    make();
    struct Case {
        const char* selector;
        const char* typed;
        const char* message;
    };
    const char* const first =
        "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
    const char* const second =
        "相性診断の2人目の番号に数値を入力してから、もう一度「相性診断」を押してください。";
    for (const Case c :
         {Case{"Combo1", "x", first}, Case{"Combo1", "", first}, Case{"Combo1", "2人目", first},
          Case{"Combo2", "abc", second}, Case{"Combo2", "", second}, Case{"Combo2", "5年", second},
          Case{"Combo2", "1e300", second}}) {
        SCOPED_TRACE(std::string(c.selector) + " " + c.typed);
        box.messages.clear();
        combo("Combo1")->setEditText("1");
        combo("Combo2")->setEditText("0");
        combo(c.selector)->setEditText(c.typed);
        click("Command8");
        ASSERT_EQ(box.messages.size(), 1u);
        EXPECT_EQ(box.messages[0].first, c.message);
        EXPECT_EQ(box.messages[0].second, "Revororer♪");
        EXPECT_EQ(window->selection().compatibilityRequested, false);
        EXPECT_EQ(window->selection().firstPartner, Value::number(1));
        EXPECT_EQ(window->selection().secondPartner, 0.f);
    }
}

TEST_F(AstrologyTest, RefusedFirstPartnerLeavesNoRequestBehind) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    combo("Combo1")->setEditText("x");
    click("Command8");
    ASSERT_EQ(box.messages.size(), 1u);
    // A record button and the report button read that record.
    click("Command4");
    click("Command7");
    EXPECT_EQ(browser.paths, std::vector<std::string>{(dir.path() + "/Cの運勢.htm").toStdString()});
    // Mended, and requested again: the compatibility reading.
    combo("Combo1")->setEditText("2");
    combo("Combo2")->setEditText("5");
    click("Command8");
    click("Command7");
    ASSERT_EQ(browser.paths.size(), 2u);
    EXPECT_EQ(browser.paths[1], (dir.path() + "/AとBとの相性.htm").toStdString());
    EXPECT_EQ(box.messages.size(), 1u);
}

// Return in an editable selector chooses the typed text for this time; the list keeps its
// seven entries.
TEST_F(AstrologyTest, SelectorsKeepTheirSevenEntries) {
    make();
    for (const char* name : {"Combo1", "Combo2"}) {
        SCOPED_TRACE(name);
        QComboBox* c = combo(name);
        for (const char* typed : {"9", "3", "x"}) {
            c->lineEdit()->selectAll();
            type(c->lineEdit(), typed);
            QTest::keyClick(c->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(c->currentText(), typed);
        }
        ASSERT_EQ(c->count(), 7);
        for (int i = 0; i <= 6; ++i) EXPECT_EQ(c->itemText(i), QString::number(i));
    }
}

// ---------------------------------------------------------------------------------------------
// The activation

TEST_F(AstrologyTest, ActivationWithoutRecordFileSaysSoAndLeavesTheGrid) {
    showActivated();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first, "astrodata.datがありません");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
    EXPECT_EQ(window->selection().chosenRecord, -1);
    EXPECT_EQ(textOf(1), "90");
    EXPECT_EQ(textOf(2), "0");
    EXPECT_EQ(textOf(11), "Text11");
    EXPECT_EQ(textOf(42), "Text42");
    EXPECT_FALSE(window->records().birthNumbers[1][1].has_value());
    EXPECT_TRUE(window->startScreen().twinkling());
}

TEST_F(AstrologyTest, ActivationFillsTheGridFromTheRecordFile) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(window->selection().chosenRecord, 0);
    EXPECT_EQ(textOf(1), QString::fromUtf8("今日の星回り"));
    // A label wider than its box shows its beginning.
    EXPECT_EQ(text(1)->cursorPosition(), 0);

    EXPECT_EQ(textOf(2), QString::fromUtf8("花子"));
    EXPECT_EQ(window->records().labels[1], "花子");
    const std::vector<QString> record1 = {" 1985", " 5", " 3", " 14", " 30"};
    for (int f = 0; f < 5; ++f) EXPECT_EQ(textOf(11 + f), record1[f]) << f;
    EXPECT_EQ(window->records().birthNumbers[1][1], 1985.0);
    EXPECT_EQ(window->records().birthNumbers[1][5], 30.0);

    EXPECT_EQ(textOf(3), "A");
    EXPECT_EQ(window->records().labels[2], "A");
    EXPECT_EQ(textOf(41), "B");
    EXPECT_EQ(textOf(35), " 59");
    // Empty fields come back as zeros, the empty label as an empty box.
    EXPECT_EQ(textOf(10), "");
    for (int n = 26; n <= 30; ++n) EXPECT_EQ(textOf(n), " 0") << n;
    for (int f = 1; f <= 5; ++f) EXPECT_EQ(window->records().birthNumbers[4][f], 0.0) << f;
    EXPECT_TRUE(window->startScreen().twinkling());
}

TEST_F(AstrologyTest, ActivationHappensOnce) {
    showActivated();
    ASSERT_EQ(box.messages.size(), 1u);
    writeFile("astrodata.dat", kRecordFile);  // would fill the grid if it were read now
    window->hide();
    window->show();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    QTest::qWait(50);
    EXPECT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(textOf(11), "Text11");
    EXPECT_EQ(window->selection().chosenRecord, -1);
}

TEST_F(AstrologyTest, RecordFileThatCannotBeReadIsNotOverwrittenByAReading) {
    writeFile("astrodata.dat", kRecordFile);
    // The disk, except that the record file cannot be read (as a file the user may not read).
    testing::FakeFiles unreadable(&files);
    unreadable.unreadable.insert(InFolder(folder(), "astrodata.dat"));
    window = std::make_unique<Astrology>(
        Services{clock, random, browser, box, unreadable, codec, folder()});
    showActivated();
    ASSERT_EQ(box.messages.size(), 1u);  // it could not be read
    click("Command10");
    click("Command7");
    // The reading is made, but the file keeps the records it holds, and the user is told.
    EXPECT_TRUE(readFile("今日の星回り.htm").has_value());
    EXPECT_EQ(readFile("astrodata.dat"), kRecordFile);
    ASSERT_EQ(box.messages.size(), 2u);
    EXPECT_NE(box.messages[1].first.find("astrodata.dat"), std::string::npos);
    window.reset();
}

TEST_F(AstrologyTest, FolderThatCannotBeWrittenStillSavesTheRecordFileThere) {
    writeFile("astrodata.dat", kRecordFile);
    // Nothing new can be made in the folder; the record file in it can be rewritten.
    testing::FakeFiles readOnlyFolder(&files);
    readOnlyFolder.folderNotWritable = true;
    window = std::make_unique<Astrology>(
        Services{clock, random, browser, box, readOnlyFolder, codec, folder()});
    showActivated();
    text(11)->setText("1999");
    click("Command2");
    click("Command7");
    EXPECT_EQ(recordLines().at(0).substr(0, 5), "1999,");
    EXPECT_FALSE(readFile("花子の運勢.htm").has_value());  // a new file: refused, and told
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("書き込めません"), std::string::npos);
    window.reset();
}

TEST_F(AstrologyTest, Utf8RecordFileShowsItsLabelsAndIsKeptByTheFirstReading) {
    const std::string utf8 = "1985,5,3,14,30,\"花子\"\r\n";  // as a modern editor saves it
    writeFile("astrodata.dat", utf8);
    showActivated();
    EXPECT_EQ(textOf(2), "花子");
    EXPECT_TRUE(box.messages.empty());
    click("Command2");
    click("Command7");
    EXPECT_EQ(readFile("astrodata.dat.bak"), utf8);
    EXPECT_EQ(recordLines().at(0), "1985,5,3,14,30,\"花子\"");  // now in CP932
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("astrodata.dat.bak"), std::string::npos);
    EXPECT_TRUE(readFile("花子の運勢.htm").has_value());
}

TEST_F(AstrologyTest, RecordFileChangedWhileTheProgramRunsIsKeptByTheNextReading) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    click("Command10");
    click("Command7");
    ASSERT_TRUE(box.messages.empty());
    const std::string edited = "1999,1,1,0,0,\"elsewhere\"\r\n";
    writeFile("astrodata.dat", edited);  // another program writes the file
    click("Command7");
    EXPECT_EQ(readFile("astrodata.dat.bak"), edited);
    EXPECT_EQ(recordLines().at(1), "1970,12,24,6,15,\"A\"");  // the grid's records
    ASSERT_EQ(box.messages.size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Whole readings

TEST_F(AstrologyTest, ReadingOfTodaysSky) {
    showActivated();
    click("Command10");
    click("Command7");
    const std::string document = (dir.path() + "/今日の星回り.htm").toStdString();
    EXPECT_EQ(browser.paths, std::vector<std::string>{document});
    const auto bytes = readFile("今日の星回り.htm");
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->front(), '"');
    // Without a record file the first reading creates it, all six records.
    EXPECT_EQ(recordLines().size(), 6u);
    EXPECT_EQ(recordLines()[1], ",,,,,\"20\"");
    EXPECT_EQ(window->selection().chosenRecord, 0);
    EXPECT_EQ(window->selection().compatibilityRequested, false);
    EXPECT_EQ(window->strMinu(), "05");
    EXPECT_EQ(box.messages.size(), 1u);  // only the missing-file message
}

TEST_F(AstrologyTest, EditedLabelIsUsedAndSavedByTheNextReading) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    clearByKeys(text(9));
    type(text(9), QString::fromUtf8("山田"));
    click("Command4");
    click("Command7");
    EXPECT_EQ(browser.paths,
              std::vector<std::string>{(dir.path() + "/山田の運勢.htm").toStdString()});
    EXPECT_TRUE(readFile("山田の運勢.htm").has_value());
    const auto lines = recordLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "1985,5,3,14,30,\"花子\"");
    EXPECT_EQ(lines[2], "1980,5,3,14,5,\"山田\"");
    EXPECT_EQ(lines[3], "0,0,0,0,0,\"\"");  // the empty fields, now zeros
    EXPECT_EQ(window->selection().chosenRecord, 3);
    EXPECT_EQ(window->selection().compatibilityRequested, false);
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(AstrologyTest, CompatibilityReadingThenTheSecondPartnerAlone) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    combo("Combo1")->setCurrentIndex(2);
    combo("Combo2")->setCurrentIndex(5);
    click("Command8");
    click("Command7");
    EXPECT_EQ(browser.paths,
              std::vector<std::string>{(dir.path() + "/AとBとの相性.htm").toStdString()});
    EXPECT_TRUE(readFile("AとBとの相性.htm").has_value());
    EXPECT_EQ(window->selection().chosenRecord, 5);
    EXPECT_EQ(window->selection().compatibilityRequested, false);
    EXPECT_EQ(recordLines().at(3), "0,0,0,0,0,\"\"");

    // The record file is rewritten by every reading. (Had another program changed it instead,
    // it would have been kept as astrodata.dat.bak first, with a message.)
    ASSERT_TRUE(QFile::remove(path("astrodata.dat")));
    click("Command7");
    ASSERT_EQ(browser.paths.size(), 2u);
    EXPECT_EQ(browser.paths[1], (dir.path() + "/Bの運勢.htm").toStdString());
    EXPECT_EQ(recordLines().size(), 6u);
    EXPECT_EQ(window->selection().chosenRecord, 5);
    EXPECT_TRUE(box.messages.empty());
}

// A refused reading shows its message and leaves everything as it was.
TEST_F(AstrologyTest, RefusedReadingsWriteNothing) {
    struct Case {
        const char* name;
        bool recordFile;
        std::function<void(AstrologyTest&)> setUp;
        const char* hint;  // a word of the message that names what to fix
    };
    // What the user mends after reading the message: the box it names, or a record button.
    const std::map<std::string, std::function<void(AstrologyTest&)>> mend = {
        {"年", [](AstrologyTest& t) { t.text(4)->setText("2009"); }},
        {"番号3の年", [](AstrologyTest& t) { t.text(21)->setText("1980"); }},
        {"番号3の時", [](AstrologyTest& t) { t.text(24)->setText("14"); }},
        {"月", [](AstrologyTest& t) { t.text(22)->setText("5"); }},
        {"番号", [](AstrologyTest& t) { t.click("Command10"); }},
    };
    const std::vector<Case> cases = {
        {"year of record 0 empty", false,
         [](AstrologyTest& t) {
             t.click("Command10");
             t.text(4)->setText("");
         },
         "年"},
        {"year of record 0 free text", true,
         [](AstrologyTest& t) {
             clearByKeys(t.text(4));
             type(t.text(4), QString::fromUtf8("今年"));
         },
         "年"},
        {"a number of another record too large for the record file", true,
         [](AstrologyTest& t) {
             t.click("Command2");
             clearByKeys(t.text(21));
             type(t.text(21), "1e400");
         },
         "番号3の年"},
        {"a record's own hour too large", true,
         [](AstrologyTest& t) {
             clearByKeys(t.text(24));
             type(t.text(24), "1e400");
             t.click("Command4");
         },
         "番号3の時"},
        {"month 13 in a record", true,
         [](AstrologyTest& t) {
             clearByKeys(t.text(22));
             type(t.text(22), "13");
             t.click("Command4");
         },
         "月"},
        {"nothing chosen", false, [](AstrologyTest&) {}, "番号"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        window.reset();
        box.messages.clear();
        browser.paths.clear();
        for (const QString& f : filesInFolder()) QFile::remove(path(f));
        if (c.recordFile) writeFile("astrodata.dat", kRecordFile);
        showActivated();
        c.setUp(*this);
        const reading::Selection before = window->selection();
        const reading::RecordStore records = window->records();
        const std::size_t shown = box.messages.size();

        click("Command7");
        ASSERT_EQ(box.messages.size(), shown + 1);
        EXPECT_NE(box.messages.back().first.find(c.hint), std::string::npos)
            << box.messages.back().first;
        EXPECT_EQ(box.messages.back().second, "Revororer♪");
        EXPECT_TRUE(browser.paths.empty());
        EXPECT_EQ(filesInFolder(), c.recordFile ? QStringList{"astrodata.dat"} : QStringList{});
        if (c.recordFile) {
            EXPECT_EQ(readFile("astrodata.dat"), kRecordFile);
        }
        EXPECT_EQ(window->selection().chosenRecord, before.chosenRecord);
        EXPECT_EQ(window->selection().compatibilityRequested, before.compatibilityRequested);
        EXPECT_EQ(window->records(), records);
        // Nothing was read, so the start screen goes on.
        EXPECT_TRUE(window->startScreen().twinkling());

        // Once the user has mended what the message names, the next press reads.
        mend.at(c.hint)(*this);
        click("Command7");
        EXPECT_EQ(box.messages.size(), shown + 1) << box.messages.back().first;
        EXPECT_EQ(browser.paths.size(), 1u);
        EXPECT_EQ(recordLines().size(), 6u);
    }
}

// ---------------------------------------------------------------------------------------------
// The start screen and the window's drawing

TEST_F(AstrologyTest, ReadingDuringTheTwinklingEndsItAndTheWheelStays) {
    showActivated();
    ASSERT_TRUE(window->startScreen().twinkling());
    const QImage starField = window->image().copy();
    click("Command10");
    EXPECT_TRUE(window->startScreen().twinkling());  // a record button changes nothing
    click("Command7");
    const QImage wheel = window->image().copy();
    EXPECT_NE(wheel, starField);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->startScreen().phase() == Phase::Ended; }));
    QTest::qWait(30);
    EXPECT_EQ(window->image(), wheel);
}

TEST_F(AstrologyTest, TwinklingEndsAfterFiveSeconds) {
    showActivated();
    QTest::qWait(30);
    EXPECT_TRUE(window->startScreen().twinkling());
    clock.advance(5.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->startScreen().phase() == Phase::Ended; }));
    const QImage finished = window->image().copy();
    QTest::qWait(30);
    EXPECT_EQ(window->image(), finished);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(AstrologyTest, ClosingDuringTheStartScreenEndsAtOnceAndWritesNothing) {
    showActivated();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    const QImage atClose = window->image().copy();
    QTest::qWait(30);
    EXPECT_EQ(window->image(), atClose);  // no more frames
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(browser.paths.empty());
}

TEST_F(AstrologyTest, ClosingBeforeTheActivationRunsSkipsIt) {
    make();
    window->show();
    window->close();
    QTest::qWait(30);
    EXPECT_FALSE(window->activated());
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(AstrologyTest, WindowShowsItsDrawingUnderTheControlsAndKeepsItOnResize) {
    showActivated();
    click("Command10");
    click("Command7");  // the wheel, which stays
    const QImage drawn = window->image().copy();
    const qreal dpr = window->devicePixelRatioF();
    // A point below the controls, where only the drawing is.
    const QPoint p(window->width() / 2, window->height() - 20);
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixel(p * shown.devicePixelRatio()), drawn.pixel(p * dpr));

    const QSize full = window->size();
    window->resize(full / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->image().size() == (full / 2) * dpr; }));
    window->resize(full);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->image().size() == drawn.size(); }));
    const QPoint kept(window->width() / 4, window->height() / 4);
    EXPECT_EQ(window->image().pixel(kept * dpr), drawn.pixel(kept * dpr));
}

// Shown, the whole frame lies on the screen's available area, and the drawing area is the
// client area inside it.
TEST_F(AstrologyTest, ShownMaximisedWithItsFrameOnTheScreen) {
    showActivated();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().x();
    EXPECT_EQ(window->ae(), window->width() * 15.0);
    EXPECT_EQ(window->BB(), window->height() * 15.0);
    EXPECT_EQ(window->image().size(), window->size() * window->devicePixelRatioF());
}

// Pixels of about a colour in a rectangle of an image given in the wheel's grid (12000 x 8600
// over the image).
int ColourCount(const QImage& image, double gx, double gy, double gw, double gh, QColor colour) {
    const int x0 = static_cast<int>(gx * image.width() / 12000),
              y0 = static_cast<int>(gy * image.height() / 8600);
    const int x1 = std::min(image.width(), static_cast<int>((gx + gw) * image.width() / 12000));
    const int y1 = std::min(image.height(), static_cast<int>((gy + gh) * image.height() / 8600));
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - colour.red()) <= 12 &&
                 std::abs(c.green() - colour.green()) <= 12 &&
                 std::abs(c.blue() - colour.blue()) <= 12;
        }
    return n;
}

// A new size shows the last reading's wheel drawn afresh for it, both charts, and writes
// nothing.
TEST_F(AstrologyTest, NewSizeDrawsTheLastWheelAfresh) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    combo("Combo1")->setCurrentIndex(2);
    combo("Combo2")->setCurrentIndex(5);
    click("Command8");
    click("Command7");
    ASSERT_TRUE(window->lastPlan().has_value());
    const auto saved = readFile("astrodata.dat");
    const QStringList files = filesInFolder();
    const std::string minute = window->strMinu();

    for (const QSize size : {QSize(700, 500), QSize(1000, 760), window->size()}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(window->ae(), size.width() * 15.0);
        EXPECT_EQ(window->BB(), size.height() * 15.0);
        // The same picture as both passes drawn on a fresh surface of that size.
        platform::ImageSurface fresh(size, window->devicePixelRatioF());
        drawing::DrawWheel(fresh, 1, *window->lastPlan(), window->settings());
        drawing::DrawWheel(fresh, 2, *window->lastPlan(), window->settings());
        EXPECT_EQ(window->image(), fresh.image());
        // Both captions, and the corner far from the controls holds the gradient.
        EXPECT_GT(ColourCount(window->image(), 3900, 202, 8000, 200, QColor(255, 56, 156)), 20);
        EXPECT_GT(ColourCount(window->image(), 3900, 402, 8000, 200, QColor(156, 255, 56)), 20);
        const QColor corner =
            window->image().pixelColor(window->image().width() - 2, window->image().height() - 2);
        EXPECT_EQ(corner.red(), 0);
        EXPECT_GT(corner.blue(), 100);
    }
    EXPECT_EQ(readFile("astrodata.dat"), saved);
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(window->strMinu(), minute);
    EXPECT_TRUE(box.messages.empty());
}

// Before any reading, a new size shows the start screen's still picture at that size, and it
// goes on twinkling.
TEST_F(AstrologyTest, NewSizeDuringTheStartScreenRedrawsItsPicture) {
    showActivated();
    ASSERT_TRUE(window->startScreen().twinkling());
    const QSize size(800, 600);
    window->resize(size);
    const QImage& image = window->image();
    ASSERT_EQ(image.size(), size * window->devicePixelRatioF());
    // The yellow title at grid (200, 600) of the new size.
    EXPECT_GT(ColourCount(image, 200, 600, 11000, 700, QColor(255, 255, 0)), 100);
    // The gradient reaches the far corner: nothing black or white is left there.
    const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
    EXPECT_EQ(corner.red(), 0);
    EXPECT_GT(corner.blue(), 100);
    EXPECT_TRUE(window->startScreen().twinkling());
    clock.advance(5.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->startScreen().phase() == Phase::Ended; }));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Keyboard and screen readers

TEST_F(AstrologyTest, ReturnAndEnterPressTheFocusedButton) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    auto* recordButton = window->findChild<QPushButton*>("Command4");
    recordButton->setFocus();
    QTest::keyClick(recordButton, Qt::Key_Return);
    EXPECT_EQ(window->selection().chosenRecord, 3);

    auto* reportButton = window->findChild<QPushButton*>("Command7");
    reportButton->setFocus();
    QTest::keyClick(reportButton, Qt::Key_Return);
    ASSERT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(browser.paths[0], (dir.path() + "/Cの運勢.htm").toStdString());
    QTest::keyClick(reportButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(browser.paths.size(), 2u);

    combo("Combo1")->setEditText("2");
    combo("Combo2")->setEditText("5");
    auto* compatibilityButton = window->findChild<QPushButton*>("Command8");
    compatibilityButton->setFocus();
    QTest::keyClick(compatibilityButton, Qt::Key_Return);
    EXPECT_EQ(window->selection().compatibilityRequested, true);
    QTest::keyClick(reportButton, Qt::Key_Space);
    ASSERT_EQ(browser.paths.size(), 3u);
    EXPECT_EQ(browser.paths[2], (dir.path() + "/AとBとの相性.htm").toStdString());
    // Return in a box makes no reading.
    QTest::keyClick(text(21), Qt::Key_Return);
    EXPECT_EQ(browser.paths.size(), 3u);
}

// The control with the focus has a bright ring around it, over the dark drawing.
TEST_F(AstrologyTest, TheFocusIsShownAroundTheControl) {
    showActivated();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* ring = window->findChild<QWidget*>("FocusRing");
    ASSERT_NE(ring, nullptr);
    for (const char* name : {"Command7", "Text21", "Combo2", "Command10"}) {
        SCOPED_TRACE(name);
        auto* control = window->findChild<QWidget*>(name);
        control->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ring->isVisible(); }));
        EXPECT_TRUE(ring->geometry().contains(control->geometry()));
        EXPECT_NE(ring->geometry(), control->geometry());
        // Drawn on screen: a pixel just outside the control's top edge is the ring's colour.
        const QImage shown = window->grab().toImage();
        const QPoint above(control->geometry().center().x(), control->geometry().top() - 1);
        EXPECT_EQ(shown.pixelColor(above * shown.devicePixelRatio()), QColor(255, 200, 0));
    }
    // The focus in another window, such as a message box of this one: no ring here.
    QLineEdit other(window.get());
    other.setWindowFlags(Qt::Dialog);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    other.setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !ring->isVisible(); }));
}

TEST_F(AstrologyTest, ControlsHaveJapaneseNamesForScreenReaders) {
    make();
    const auto name = [&](QWidget* w) {
        QAccessibleInterface* a = w ? QAccessible::queryAccessibleInterface(w) : nullptr;
        return a ? a->text(QAccessible::Name).toStdString() : std::string();
    };
    const std::vector<std::pair<const char*, const char*>> names = {
        {"Text21", "記録 3 の年"},     {"Text22", "記録 3 の月"},
        {"Text40", "記録 6 の分"},     {"Text4", "記録 0 の年"},
        {"Text9", "記録 3 の分類"},    {"Text1", "記録 0 の分類"},
        {"Command4", "記録 3 を選ぶ"}, {"Command10", "記録 0（今日の星回り）を選ぶ"},
        {"Command8", "相性診断"},      {"Command7", "htm文書出力"},
    };
    for (const auto& [object, expected] : names)
        EXPECT_EQ(name(window->findChild<QWidget*>(object)), expected) << object;
    EXPECT_EQ(name(window.get()), "Revororer♪");
    // A selector: on Linux the screen reader's name of a combo box is its text, so the name
    // is carried by its text field (the child the reader lands on) and by its description.
    for (const auto& [object, expected] :
         {std::pair{"Combo1", "相性診断の1人目"}, std::pair{"Combo2", "相性診断の2人目"}}) {
        QComboBox* c = combo(object);
        EXPECT_EQ(c->accessibleName().toStdString(), expected);
        EXPECT_EQ(name(c->lineEdit()), expected);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
        ASSERT_NE(a, nullptr);
        EXPECT_NE(a->text(QAccessible::Description).toStdString().find(expected),
                  std::string::npos);
    }
    // Every control has a name of its own.
    std::set<std::string> seen;
    for (QWidget* w : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->objectName() == "FocusRing") continue;
        const std::string n = w->accessibleName().toStdString();
        EXPECT_FALSE(n.empty()) << w->objectName().toStdString();
        EXPECT_TRUE(seen.insert(n).second) << n;
    }
}

TEST_F(AstrologyTest, WindowHasTheDesktopEntrysIcon) {
    make();
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    const QImage image = icon.pixmap(48, 48).toImage();
    ASSERT_FALSE(image.isNull()) << "the SVG icon engine (libqt6svg6) is missing";
    // The picture is drawn, not empty.
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) opaque += qAlpha(image.pixel(x, y)) > 0;
    EXPECT_GT(opaque, 48 * 48 / 4);
}

}  // namespace
}  // namespace revo::app
