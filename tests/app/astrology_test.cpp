// The main window driven as a user drives it: its controls, their places and names, clicks and
// typing that reach the window's behaviour, the drawing on the screen, the keyboard and screen
// readers; on a temporary program folder with a fixed clock, a recording browser and message
// box. What the behaviour does with the events is tested without a window in tests/session.
#include <gtest/gtest.h>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSessionManager>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "codepage/cp932.h"
#include "drawing/drawing.h"
#include "drawing/spoken.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/record_files.h"
#include "support/window_controls.h"

namespace revo::app {
namespace {

using Phase = drawing::StartScreen::Phase;
using reading::Field;
using reading::kDay;
using reading::kHour;
using reading::kLabel;
using reading::kMinute;
using reading::kMonth;
using reading::kYear;
using session::Partner;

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
            Services{clock, random, browser, fileManager, box, files, codec, folder()});
        return *window;
    }
    // Shows the window and waits for its activation (record file and start screen) and for it
    // to be the active window, where a control that takes the focus takes it at once (and the
    // one that had it loses it).
    Astrology& showActivated() {
        if (!window) make();
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return phase() != Phase::Idle; }));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    const session::Session& state() const { return window->session(); }
    Phase phase() const { return state().startScreen().phase(); }

    // The controls by their role.
    QLineEdit* labelBox(int record) const {
        auto* box = testing::labelBox(*window, record);
        EXPECT_NE(box, nullptr) << "label box " << record;
        return box;
    }
    QLineEdit* numberBox(int record, Field field) const {
        auto* box = testing::numberBox(*window, record, field);
        EXPECT_NE(box, nullptr) << "number box " << record << " " << field;
        return box;
    }
    QComboBox* selector(Partner partner) const {
        return testing::partnerSelector(*window, partner);
    }
    static void click(QPushButton* button) {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void clickRecord(int record) { click(testing::recordButton(*window, record)); }
    void clickCompatibility() { click(testing::compatibilityButton(*window)); }
    void clickReport() { click(testing::reportButton(*window)); }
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
    testing::RecordingFileManager fileManager;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem files;
    codepage::Cp932Codec codec;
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
        QWidget* control;
        const char* caption;  // nullptr: not checked here
        int left, top, width, height;
    };
    const std::vector<Place> places = {
        {window->findChild<QLabel*>(kGridHeaderName),
         "番号\u3000\u3000分類\u3000\u3000\u3000\u3000\u3000\u3000年\u3000\u3000\u3000月\u3000"
         "\u3000"
         "日\u3000\u3000時\u3000分",
         0, 0, 3615, 255},
        {testing::recordButton(*window, 0), "0", 0, 240, 495, 255},
        {testing::recordButton(*window, 1), "1", 0, 480, 495, 255},
        {testing::recordButton(*window, 5), "5", 0, 1440, 495, 255},
        {testing::recordButton(*window, 6), "6", 0, 1680, 495, 255},
        {labelBox(0), nullptr, 480, 240, 1095, 270},
        {labelBox(6), "labelBox6", 480, 1680, 1095, 270},
        {numberBox(0, kYear), nullptr, 1560, 240, 615, 270},
        {numberBox(3, kMonth), "monthBox3", 2160, 960, 375, 270},
        {numberBox(5, kDay), "dayBox5", 2520, 1440, 375, 270},
        {numberBox(4, kHour), "hourBox4", 2880, 1200, 375, 270},
        {numberBox(6, kMinute), "minuteBox6", 3240, 1680, 375, 270},
        {testing::compatibilityButton(*window), "相性診断", 0, 2040, 975, 255},
        {selector(Partner::First), "1", 1080, 2040, 615, 300},
        {selector(Partner::Second), "0", 1800, 2040, 615, 300},
        {testing::reportButton(*window), "htm文書出力", 0, 2400, 1575, 375},
    };
    for (const auto& p : places) {
        ASSERT_NE(p.control, nullptr);
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_EQ(p.control->geometry(),
                  QRect(p.left / 15, p.top / 15, p.width / 15, p.height / 15));
        if (!p.caption) continue;
        const QString caption = QString::fromUtf8(p.caption);
        QString shown;
        if (auto* label = qobject_cast<QLabel*>(p.control)) shown = label->text();
        if (auto* button = qobject_cast<QPushButton*>(p.control)) shown = button->text();
        if (auto* edit = qobject_cast<QLineEdit*>(p.control)) shown = edit->text();
        if (auto* c = qobject_cast<QComboBox*>(p.control)) shown = c->currentText();
        EXPECT_EQ(shown, caption);
    }
    // Seven records of a label and five numbers each, every box under a name of its own.
    for (int r = 0; r <= 6; ++r)
        for (int f = kYear; f <= kMinute; ++f) EXPECT_NE(numberBox(r, Field(f)), nullptr);
    EXPECT_EQ(window->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly).size(), 7 * 6);
    // Nine buttons: the seven record buttons, the compatibility button and the report button.
    EXPECT_EQ(window->findChildren<QPushButton*>().size(), 9);
}

TEST_F(AstrologyTest, HeaderFitsItsColumnsAndSelectorsListTheRecords) {
    make();
    // The header names every column, 時 and 分 included: its whole text fits its width.
    auto* header = window->findChild<QLabel*>(kGridHeaderName);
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

    for (const Partner partner : {Partner::First, Partner::Second}) {
        SCOPED_TRACE(app::PartnerName(partner).toStdString());
        QComboBox* c = selector(partner);
        EXPECT_TRUE(c->isEditable());
        ASSERT_EQ(c->count(), 7);
        for (int i = 0; i <= 6; ++i) EXPECT_EQ(c->itemText(i), QString::number(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Start-up

TEST_F(AstrologyTest, StartUpCoversTheScreenAndShowsThePresentMinuteInRecordZero) {
    make();
    // The client area is the whole screen (what stays without a window manager), and the
    // window is maximised for a window manager to fit its frame onto the screen.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(window->geometry(), screen);
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(state().clientWidthTwips(), screen.width() * 15.0);
    EXPECT_EQ(state().clientHeightTwips(), screen.height() * 15.0);
    EXPECT_EQ(window->picture().size(), screen.size() * window->devicePixelRatioF());

    const std::vector<QString> now = {"2009", "1", "20", "9", "5"};
    for (int f = kYear; f <= kMinute; ++f) EXPECT_EQ(numberBox(0, Field(f))->text(), now[f - 1]);
    EXPECT_EQ(state().today(), (reading::Today{"2009", "1", "20", "9", "5"}));
    EXPECT_EQ(state().minuteText(), "05");

    // The settings' defaults in the label boxes of records 0, 1 and 2, shown from their start.
    EXPECT_EQ(labelBox(0)->text(), "90");
    EXPECT_EQ(labelBox(1)->text(), "0");
    EXPECT_EQ(labelBox(2)->text(), "20");
    EXPECT_EQ(labelBox(2)->cursorPosition(), 0);
    EXPECT_EQ(state().records().labels[2], "20");
    // The other boxes show their names until the record file fills them.
    EXPECT_EQ(numberBox(1, kYear)->text(), "yearBox1");
    EXPECT_EQ(labelBox(6)->text(), "labelBox6");
    EXPECT_FALSE(state().records().birthNumbers[1][kYear].has_value());

    EXPECT_EQ(selector(Partner::First)->currentText(), "1");
    EXPECT_EQ(selector(Partner::Second)->currentText(), "0");
    EXPECT_EQ(state().selection().firstPartner, Value::number(1));
    EXPECT_EQ(state().selection().secondPartner, 0.f);

    // Nothing of the activation before the window is shown.
    EXPECT_FALSE(state().activated());
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(phase(), Phase::Idle);
}

// ---------------------------------------------------------------------------------------------
// What the user types reaches the window's behaviour

TEST_F(AstrologyTest, NumberBoxesStoreTheLeadingNumberOfWhatIsTyped) {
    make();
    struct Case {
        int record;
        Field field;
    };
    for (const Case c : {Case{1, kYear}, Case{2, kMonth}, Case{3, kMinute}, Case{4, kHour},
                         Case{5, kDay}, Case{6, kYear}}) {
        SCOPED_TRACE(BoxName({c.record, c.field}).toStdString());
        QLineEdit* e = numberBox(c.record, c.field);
        EXPECT_FALSE(state().records().birthNumbers[c.record][c.field].has_value());
        clearByKeys(e);
        type(e, QString::fromUtf8("1990年"));
        EXPECT_EQ(e->text(), QString::fromUtf8("1990年"));
        EXPECT_EQ(state().records().birthNumbers[c.record][c.field], 1990.0);
        clearByKeys(e);
        EXPECT_EQ(state().records().birthNumbers[c.record][c.field], 0.0);
        type(e, "abc");
        EXPECT_EQ(state().records().birthNumbers[c.record][c.field], 0.0);
    }
}

// What a Japanese input method types: full-width digits, signs and points, and the ideographic
// space, count as their ASCII forms; the box keeps the text as typed.
TEST_F(AstrologyTest, NumbersTypedThroughAnInputMethodAreStoredAsTheirNumbers) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    struct Case {
        Field field;
        const char* typed;
        double stored;
    };
    for (const Case c :
         {Case{kYear, "１９９０", 1990}, Case{kMonth, "\u3000１２月", 12},
          Case{kDay, "３．５", 3.5}, Case{kHour, "－５", -5}, Case{kMinute, "＋３０", 30}}) {
        SCOPED_TRACE(c.typed);
        clearByKeys(numberBox(1, c.field));
        type(numberBox(1, c.field), QString::fromUtf8(c.typed));
        EXPECT_EQ(numberBox(1, c.field)->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(state().records().birthNumbers[1][c.field], c.stored);
    }
    // Record 0 and the selectors read them too; the reading of record 1 saves the numbers.
    numberBox(0, kYear)->setText(QString::fromUtf8("２００９"));
    selector(Partner::First)->setEditText(QString::fromUtf8("１"));
    selector(Partner::Second)->setEditText(QString::fromUtf8("\u3000０"));
    clickCompatibility();
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(state().selection().secondPartner, 0.f);
    clickReport();
    EXPECT_TRUE(box.messages.empty()) << box.messages.front().first;
    EXPECT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(recordLines().at(0), "1990,12,3.5,-5,30,\"花子\"");
}

// Once the user is done with a number box (Return, or the focus leaves it), full-width digits
// show as ASCII ones; a label box keeps them.
TEST_F(AstrologyTest, CommittedNumberBoxShowsFullWidthDigitsInAscii) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    QLineEdit* year = numberBox(1, kYear);
    clearByKeys(year);
    type(year, QString::fromUtf8("１９９０"));
    EXPECT_EQ(year->text(), QString::fromUtf8("１９９０"));  // as typed until it is committed
    QTest::keyClick(year, Qt::Key_Return);
    EXPECT_EQ(year->text(), "1990");
    EXPECT_EQ(state().records().birthNumbers[1][kYear], 1990.0);

    // The focus leaving a box commits it too.
    QLineEdit* month = numberBox(1, kMonth);
    month->setFocus();
    clearByKeys(month);
    type(month, QString::fromUtf8("１２"));
    labelBox(1)->setFocus();
    QTest::qWait(0);
    EXPECT_EQ(month->text(), "12");

    QLineEdit* label = labelBox(1);
    clearByKeys(label);
    type(label, QString::fromUtf8("１９９０"));
    QTest::keyClick(label, Qt::Key_Return);
    EXPECT_EQ(label->text(), QString::fromUtf8("１９９０"));
    EXPECT_EQ(state().records().labels[1], "１９９０");
}

TEST_F(AstrologyTest, RecordZerosBoxesKeepTheirTextForTheReading) {
    make();
    numberBox(0, kMinute)->setText(" 7 ");
    EXPECT_EQ(state().today()[4], " 7 ");
    EXPECT_EQ(state().minuteText(), "07");
    clearByKeys(numberBox(0, kYear));
    type(numberBox(0, kYear), QString::fromUtf8("今年"));
    EXPECT_EQ(state().today()[0], "今年");
}

TEST_F(AstrologyTest, LabelBoxesStoreTheirTextAsTheRecordsLabel) {
    make();
    for (int record = 2; record <= 6; ++record) {
        SCOPED_TRACE(record);
        clearByKeys(labelBox(record));
        type(labelBox(record), QString::fromUtf8("山田"));
        EXPECT_EQ(state().records().labels[record], "山田");
        labelBox(record)->setText("x");  // the program's own changes count as well
        EXPECT_EQ(state().records().labels[record], "x");
    }
    // Record 1's box takes what the user types, not what the program puts there.
    labelBox(1)->setText("set");
    EXPECT_EQ(state().records().labels[1], "");
    clearByKeys(labelBox(1));
    type(labelBox(1), QString::fromUtf8("花子"));
    EXPECT_EQ(state().records().labels[1], "花子");
    // Record 0's box only displays.
    const reading::RecordStore before = state().records();
    clearByKeys(labelBox(0));
    type(labelBox(0), "x");
    EXPECT_EQ(state().records(), before);
}

// ---------------------------------------------------------------------------------------------
// The buttons and the selectors

TEST_F(AstrologyTest, RecordButtonsOnlyChooseTheRecord) {
    showActivated();
    for (int record = 0; record <= 6; ++record) {
        SCOPED_TRACE(record);
        clickRecord(record);
        EXPECT_EQ(state().selection().chosenRecord, record);
        EXPECT_FALSE(state().selection().compatibilityRequested);
    }
    clickRecord(2);
    clickRecord(0);
    EXPECT_EQ(state().selection().chosenRecord, 0);
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_EQ(filesInFolder(), QStringList{});
    EXPECT_TRUE(state().startScreen().twinkling());
}

TEST_F(AstrologyTest, CompatibilityButtonTakesBothSelectors) {
    make();
    selector(Partner::First)->setCurrentIndex(2);
    selector(Partner::Second)->setCurrentIndex(5);
    clickCompatibility();
    EXPECT_TRUE(state().selection().compatibilityRequested);
    EXPECT_EQ(state().selection().firstPartner, Value::text("2"));
    EXPECT_EQ(state().selection().secondPartner, 5.f);
    clickRecord(3);
    EXPECT_TRUE(state().selection().compatibilityRequested);
    EXPECT_EQ(state().selection().chosenRecord, 3);

    // Typed texts: the first partner is taken as typed, the second as its number.
    selector(Partner::First)->setEditText(" 3 ");
    selector(Partner::Second)->setEditText(" 1.5 ");
    clickCompatibility();
    EXPECT_EQ(state().selection().firstPartner, Value::text(" 3 "));
    EXPECT_EQ(state().selection().secondPartner, 1.5f);
    EXPECT_TRUE(box.messages.empty());

    // A partner that is not a number: refused with its message, in the program's caption.
    selector(Partner::First)->setEditText("x");
    clickCompatibility();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first,
              "相性診断の1人目の番号に数値を入力してから、もう一度「相性診断」を押してください。");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
}

// Return in an editable selector chooses the typed text for this time; the list keeps its
// seven entries.
TEST_F(AstrologyTest, SelectorsKeepTheirSevenEntries) {
    make();
    for (const Partner partner : {Partner::First, Partner::Second}) {
        SCOPED_TRACE(app::PartnerName(partner).toStdString());
        QComboBox* c = selector(partner);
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

TEST_F(AstrologyTest, ActivationWithoutRecordFileSaysSoInAMessage) {
    showActivated();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first, "astrodata.datがありません");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
    EXPECT_EQ(labelBox(0)->text(), "90");
    EXPECT_EQ(numberBox(1, kYear)->text(), "yearBox1");
    EXPECT_EQ(labelBox(6)->text(), "labelBox6");
    EXPECT_TRUE(state().startScreen().twinkling());
}

// The record file in CP932 on the disk, its labels and numbers in the boxes.
TEST_F(AstrologyTest, ActivationFillsTheGridFromTheRecordFile) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    EXPECT_TRUE(box.messages.empty());
    EXPECT_EQ(state().selection().chosenRecord, 0);
    EXPECT_EQ(labelBox(0)->text(), QString::fromUtf8("今日の星回り"));
    // A label wider than its box shows its beginning.
    EXPECT_EQ(labelBox(0)->cursorPosition(), 0);

    EXPECT_EQ(labelBox(1)->text(), QString::fromUtf8("花子"));
    EXPECT_EQ(state().records().labels[1], "花子");
    const std::vector<QString> record1 = {" 1985", " 5", " 3", " 14", " 30"};
    for (int f = kYear; f <= kMinute; ++f)
        EXPECT_EQ(numberBox(1, Field(f))->text(), record1[f - 1]) << f;
    EXPECT_EQ(state().records().birthNumbers[1][kYear], 1985.0);

    EXPECT_EQ(labelBox(2)->text(), "A");
    EXPECT_EQ(labelBox(5)->text(), "B");
    EXPECT_EQ(numberBox(5, kMinute)->text(), " 59");
    // Empty fields come back as zeros, the empty label as an empty box.
    EXPECT_EQ(labelBox(4)->text(), "");
    for (int f = kYear; f <= kMinute; ++f) EXPECT_EQ(numberBox(4, Field(f))->text(), " 0") << f;
    EXPECT_TRUE(state().startScreen().twinkling());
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
    EXPECT_EQ(numberBox(1, kYear)->text(), "yearBox1");
    EXPECT_EQ(state().selection().chosenRecord, reading::kNoRecord);
}

TEST_F(AstrologyTest, Utf8RecordFileShowsItsLabelsAndIsKeptByTheFirstReading) {
    const std::string utf8 = "1985,5,3,14,30,\"花子\"\r\n";  // as a modern editor saves it
    writeFile("astrodata.dat", utf8);
    showActivated();
    EXPECT_EQ(labelBox(1)->text(), "花子");
    EXPECT_TRUE(box.messages.empty());
    clickRecord(1);
    clickReport();
    EXPECT_EQ(readFile("astrodata.dat.bak"), utf8);
    EXPECT_EQ(recordLines().at(0), "1985,5,3,14,30,\"花子\"");  // now in CP932
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("astrodata.dat.bak"), std::string::npos);
    EXPECT_TRUE(readFile("花子の運勢.htm").has_value());
}

// ---------------------------------------------------------------------------------------------
// Whole readings through the window, on the disk

TEST_F(AstrologyTest, CompatibilityReadingThenTheSecondPartnerAlone) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    selector(Partner::First)->setCurrentIndex(2);
    selector(Partner::Second)->setCurrentIndex(5);
    clickCompatibility();
    clickReport();
    EXPECT_EQ(browser.paths,
              std::vector<std::string>{(dir.path() + "/AとBとの相性.htm").toStdString()});
    const auto document = readFile("AとBとの相性.htm");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(document->front(), '"');
    EXPECT_EQ(state().selection().chosenRecord, 5);
    EXPECT_FALSE(state().selection().compatibilityRequested);
    EXPECT_EQ(recordLines().at(0), "1985,5,3,14,30,\"花子\"");
    EXPECT_EQ(recordLines().at(3), "0,0,0,0,0,\"\"");

    ASSERT_TRUE(QFile::remove(path("astrodata.dat")));
    clickReport();
    ASSERT_EQ(browser.paths.size(), 2u);
    EXPECT_EQ(browser.paths[1], (dir.path() + "/Bの運勢.htm").toStdString());
    EXPECT_EQ(recordLines().size(), 6u);
    EXPECT_TRUE(box.messages.empty());
}

// A refused reading's message reaches the user in the program's caption.
TEST_F(AstrologyTest, RefusedReadingShowsItsMessage) {
    showActivated();
    box.messages.clear();
    clickReport();  // nothing chosen
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_EQ(box.messages[0].first,
              "番号ボタンで記録を選んでから「htm文書出力」を押してください。");
    EXPECT_EQ(box.messages[0].second, "Revororer♪");
    EXPECT_TRUE(browser.paths.empty());
    EXPECT_TRUE(state().startScreen().twinkling());
}

// ---------------------------------------------------------------------------------------------
// The start screen and the window's drawing

TEST_F(AstrologyTest, ReadingDuringTheTwinklingEndsItAndTheWheelStays) {
    showActivated();
    ASSERT_TRUE(state().startScreen().twinkling());
    const QImage starField = window->picture().copy();
    clickRecord(0);
    EXPECT_TRUE(state().startScreen().twinkling());  // a record button changes nothing
    clickReport();
    const QImage wheel = window->picture().copy();
    EXPECT_NE(wheel, starField);
    EXPECT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::Ended; }));
    QTest::qWait(30);
    EXPECT_EQ(window->picture(), wheel);
}

TEST_F(AstrologyTest, TwinklingEndsAfterFiveSeconds) {
    showActivated();
    QTest::qWait(30);
    EXPECT_TRUE(state().startScreen().twinkling());
    clock.advance(5.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::Ended; }));
    const QImage finished = window->picture().copy();
    QTest::qWait(30);
    EXPECT_EQ(window->picture(), finished);
    EXPECT_TRUE(filesInFolder().isEmpty());
}

TEST_F(AstrologyTest, ClosingDuringTheStartScreenEndsAtOnceAndWritesNothing) {
    showActivated();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(state().closed());
    const QImage atClose = window->picture().copy();
    QTest::qWait(30);
    EXPECT_EQ(window->picture(), atClose);  // no more frames
    EXPECT_TRUE(filesInFolder().isEmpty());
    EXPECT_TRUE(browser.paths.empty());
}

// Answers the next question of the window (a QMessageBox), as soon as it is up, for as long as
// the returned timer lives; notes its text and the buttons' roles.
struct Answer {
    QString text;
    bool yesAndNo = false;
    bool noIsTheDefault = false;
    int asked = 0;
};
std::unique_ptr<QTimer> AnswerQuestion(Answer& seen, QMessageBox::StandardButton button) {
    auto poll = std::make_unique<QTimer>();
    QObject::connect(poll.get(), &QTimer::timeout, [&seen, button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) return;
        ++seen.asked;
        seen.text = box->text();
        seen.yesAndNo = box->standardButtons() == (QMessageBox::Yes | QMessageBox::No);
        seen.noIsTheDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(button)->click();
    });
    poll->start(10);
    return poll;
}

// The close box (a close event) saves the records edited since the file was read, as a
// reading saves them; without an edit the file keeps its bytes.
TEST_F(AstrologyTest, ClosingAfterAnEditSavesTheRecordsAndWithoutOneWritesNothing) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    EXPECT_TRUE(window->close());
    EXPECT_EQ(readFile("astrodata.dat"), kRecordFile);
    EXPECT_EQ(filesInFolder(), QStringList{"astrodata.dat"});

    window.reset();
    showActivated();
    clearByKeys(numberBox(5, kYear));
    type(numberBox(5, kYear), "1970");
    clearByKeys(labelBox(5));
    type(labelBox(5), QString::fromUtf8("田中"));
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(state().closed());
    const std::vector<std::string> lines = recordLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "1970,2,29,23,59,\"田中\"");
    EXPECT_EQ(lines[3], "0,0,0,0,0,\"\"");
    EXPECT_TRUE(box.messages.empty());
}

// A save that fails at the close asks: いいえ keeps the window, はい closes it.
TEST_F(AstrologyTest, ClosingWhoseSaveFailsAsksAndNoKeepsTheWindow) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    clearByKeys(numberBox(5, kYear));
    type(numberBox(5, kYear), "1970");
    // A folder where the record file was: no save replaces it.
    ASSERT_TRUE(QFile::remove(path("astrodata.dat")));
    ASSERT_TRUE(QDir(dir.path()).mkdir("astrodata.dat"));

    Answer no;
    {
        const auto poll = AnswerQuestion(no, QMessageBox::No);
        EXPECT_FALSE(window->close());
    }
    EXPECT_EQ(no.asked, 1);
    EXPECT_TRUE(no.yesAndNo);
    EXPECT_TRUE(no.noIsTheDefault);
    EXPECT_TRUE(no.text.contains(QString::fromUtf8("astrodata.dat"))) << no.text.toStdString();
    EXPECT_TRUE(no.text.endsWith(QString::fromUtf8("保存せずに終了しますか？")))
        << no.text.toStdString();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(state().closed());

    Answer yes;
    {
        const auto poll = AnswerQuestion(yes, QMessageBox::Yes);
        EXPECT_TRUE(window->close());
    }
    EXPECT_EQ(yes.asked, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(state().closed());
    EXPECT_TRUE(QFileInfo(path("astrodata.dat")).isDir());
}

// The desktop's log-off (the session manager's request to save) saves the edited records and
// leaves the window open: the log-off may yet be cancelled.
TEST_F(AstrologyTest, EndOfTheDesktopSessionSavesTheEditedRecords) {
    auto* manager = qApp->findChild<QSessionManager*>();
    if (!manager) GTEST_SKIP() << "this Qt has no session manager";
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    emit qApp->commitDataRequest(*manager);
    EXPECT_EQ(readFile("astrodata.dat"), kRecordFile);

    clearByKeys(numberBox(5, kYear));
    type(numberBox(5, kYear), "1970");
    emit qApp->commitDataRequest(*manager);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(state().closed());
    const std::vector<std::string> lines = recordLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[4], "1970,2,29,23,59,\"B\"");
    EXPECT_FALSE(state().recordsEdited());
}

TEST_F(AstrologyTest, ClosingBeforeTheActivationRunsSkipsIt) {
    make();
    window->show();
    window->close();
    QTest::qWait(30);
    EXPECT_FALSE(state().activated());
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(AstrologyTest, WindowShowsItsDrawingUnderTheControlsAndKeepsItOnResize) {
    showActivated();
    clickRecord(0);
    clickReport();  // the wheel, which stays
    const QImage drawn = window->picture().copy();
    const qreal dpr = window->devicePixelRatioF();
    // A point below the controls, where only the drawing is.
    const QPoint p(window->width() / 2, window->height() - 20);
    const QImage shown = window->grab().toImage();
    EXPECT_EQ(shown.pixel(p * shown.devicePixelRatio()), drawn.pixel(p * dpr));

    const QSize full = window->size();
    window->resize(full / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->picture().size() == (full / 2) * dpr; }));
    window->resize(full);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->picture().size() == drawn.size(); }));
    const QPoint kept(window->width() / 4, window->height() / 4);
    EXPECT_EQ(window->picture().pixel(kept * dpr), drawn.pixel(kept * dpr));
}

// Shown, the whole frame lies on the screen's available area, and the drawing area is the
// client area inside it.
TEST_F(AstrologyTest, ShownMaximisedWithItsFrameOnTheScreen) {
    showActivated();
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(available.contains(window->frameGeometry())) << window->frameGeometry().x();
    EXPECT_EQ(state().clientWidthTwips(), window->width() * 15.0);
    EXPECT_EQ(state().clientHeightTwips(), window->height() * 15.0);
    EXPECT_EQ(window->picture().size(), window->size() * window->devicePixelRatioF());
}

// A restored window's frame is made to lie within the screen's available area (here a screen
// of 1366 x 768 with a panel of 24 pixels at the top): as large as it may be, moved in past an
// edge, and left alone when it fits.
TEST(FrameOnScreen, FitsTheFrameIntoTheAvailableArea) {
    const QRect available(0, 24, 1366, 744);
    struct Case {
        const char* what;
        QRect frame, fitted;
    };
    const std::vector<Case> cases = {
        {"a client area as large as the screen, with its frame", QRect(-1, -20, 1368, 793),
         available},
        {"a frame that fits stays", QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {"past the bottom right: moved in, its size kept", QRect(900, 500, 800, 600),
         QRect(566, 168, 800, 600)},
        {"above and left of the area: moved in", QRect(-50, 0, 800, 600), QRect(0, 24, 800, 600)},
        {"too tall only: as tall as the area, its left edge kept", QRect(200, 0, 800, 900),
         QRect(200, 24, 800, 744)},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameOnScreen(c.frame, available), c.fitted) << c.what;
}

// The header's size is read from its faces' advances, not measured size by size: it must come
// out as the size-by-size search finds it, for texts of one face and of several (a Latin font
// with a Japanese fallback, kerned pairs) and for widths from none fitting to all fitting.
TEST(HeaderFont, IsTheLargestSizeThatFitsAsMeasuredSizeBySize) {
    const auto measuredOneByOne = [](QFont font, const QString& text, int width) {
        const int largest = QFontInfo(font).pixelSize();
        for (int px = largest; px > 7; --px) {
            font.setPixelSize(px);
            if (QFontMetrics(font).horizontalAdvance(text) <= width) return px;
        }
        return 7;
    };
    const QString texts[] = {
        QString::fromUtf8(session::kGridHeaderText),
        QStringLiteral("AVA Toyota WAVE"),
        QString::fromUtf8("Revororer\u266a \u8a73\u7d30\u5360\u661f\u8853 Wave 12:05"),
    };
    for (const int standard : {12, 16, 23}) {
        QFont font = QApplication::font();
        font.setPixelSize(standard);
        for (const QString& text : texts) {
            const int full = QFontMetrics(font).horizontalAdvance(text);
            for (int width = 0; width <= full + 1; width += std::max(1, full / 40)) {
                SCOPED_TRACE(text.toStdString() + " at " + std::to_string(standard) + " px in " +
                             std::to_string(width));
                EXPECT_EQ(QFontInfo(HeaderFont(font, text, width)).pixelSize(),
                          measuredOneByOne(font, text, width));
            }
        }
    }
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
    selector(Partner::First)->setCurrentIndex(2);
    selector(Partner::Second)->setCurrentIndex(5);
    clickCompatibility();
    clickReport();
    ASSERT_TRUE(state().lastReading().has_value());
    const auto saved = readFile("astrodata.dat");
    const QStringList files = filesInFolder();
    const std::string minute = state().minuteText();

    for (const QSize size : {QSize(700, 500), QSize(1000, 760), window->size()}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        ASSERT_EQ(window->size(), size);
        EXPECT_EQ(state().clientWidthTwips(), size.width() * 15.0);
        EXPECT_EQ(state().clientHeightTwips(), size.height() * 15.0);
        // The same picture as both passes drawn on a fresh surface of that size.
        platform::ImageSurface fresh(size, window->devicePixelRatioF());
        drawing::DrawWheel(fresh, 1, *state().lastReading(), state().settings());
        drawing::DrawWheel(fresh, 2, *state().lastReading(), state().settings());
        EXPECT_EQ(window->picture(), fresh.image());
        // Both captions, and the corner far from the controls holds the gradient.
        EXPECT_GT(ColourCount(window->picture(), 3900, 202, 8000, 200, QColor(255, 56, 156)), 20);
        EXPECT_GT(ColourCount(window->picture(), 3900, 402, 8000, 200, QColor(156, 255, 56)), 20);
        const QColor corner = window->picture().pixelColor(window->picture().width() - 2,
                                                           window->picture().height() - 2);
        EXPECT_EQ(corner.red(), 0);
        EXPECT_GT(corner.blue(), 100);
    }
    EXPECT_EQ(readFile("astrodata.dat"), saved);
    EXPECT_EQ(filesInFolder(), files);
    EXPECT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(state().minuteText(), minute);
    EXPECT_TRUE(box.messages.empty());
}

// A reading's message (here: the record file kept as another program changed it) comes when
// both charts are on the window, not in front of the second one still to come.
TEST_F(AstrologyTest, MessageOfAReadingComesWithBothChartsOnTheWindow) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    writeFile("astrodata.dat", "1999,1,1,0,0,\"elsewhere\"\r\n");  // another program's
    int pinkShown = 0, greenShown = 0;
    box.whileShown = [&](const std::string&) {
        const QImage shown = window->grab().toImage();
        pinkShown = ColourCount(shown, 3900, 202, 8000, 200, QColor(255, 56, 156));
        greenShown = ColourCount(shown, 3900, 402, 8000, 200, QColor(156, 255, 56));
    };
    selector(Partner::First)->setCurrentIndex(2);
    selector(Partner::Second)->setCurrentIndex(5);
    clickCompatibility();
    clickReport();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("astrodata.dat.bak"), std::string::npos);
    EXPECT_GT(pinkShown, 20);
    EXPECT_GT(greenShown, 20);
}

// Before any reading, a new size shows the start screen's still picture at that size, and it
// goes on twinkling.
TEST_F(AstrologyTest, NewSizeDuringTheStartScreenRedrawsItsPicture) {
    showActivated();
    ASSERT_TRUE(state().startScreen().twinkling());
    const QSize size(800, 600);
    window->resize(size);
    const QImage& image = window->picture();
    ASSERT_EQ(image.size(), size * window->devicePixelRatioF());
    // The yellow title at grid (200, 600) of the new size.
    EXPECT_GT(ColourCount(image, 200, 600, 11000, 700, QColor(255, 255, 0)), 100);
    // The gradient reaches the far corner: nothing black or white is left there.
    const QColor corner = image.pixelColor(image.width() - 2, image.height() - 2);
    EXPECT_EQ(corner.red(), 0);
    EXPECT_GT(corner.blue(), 100);
    EXPECT_TRUE(state().startScreen().twinkling());
    clock.advance(5.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::Ended; }));
    EXPECT_TRUE(filesInFolder().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// Keyboard and screen readers

TEST_F(AstrologyTest, ReturnAndEnterPressTheFocusedButton) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    auto* recordButton = testing::recordButton(*window, 3);
    recordButton->setFocus();
    QTest::keyClick(recordButton, Qt::Key_Return);
    EXPECT_EQ(state().selection().chosenRecord, 3);

    auto* reportButton = testing::reportButton(*window);
    reportButton->setFocus();
    QTest::keyClick(reportButton, Qt::Key_Return);
    ASSERT_EQ(browser.paths.size(), 1u);
    EXPECT_EQ(browser.paths[0], (dir.path() + "/Cの運勢.htm").toStdString());
    QTest::keyClick(reportButton, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(browser.paths.size(), 2u);

    selector(Partner::First)->setEditText("2");
    selector(Partner::Second)->setEditText("5");
    auto* compatibilityButton = testing::compatibilityButton(*window);
    compatibilityButton->setFocus();
    QTest::keyClick(compatibilityButton, Qt::Key_Return);
    EXPECT_TRUE(state().selection().compatibilityRequested);
    QTest::keyClick(reportButton, Qt::Key_Space);
    ASSERT_EQ(browser.paths.size(), 3u);
    EXPECT_EQ(browser.paths[2], (dir.path() + "/AとBとの相性.htm").toStdString());
    // Return in a box makes no reading.
    QTest::keyClick(numberBox(3, kYear), Qt::Key_Return);
    EXPECT_EQ(browser.paths.size(), 3u);
}

// The control with the focus has a bright ring around it, over the dark drawing.
TEST_F(AstrologyTest, TheFocusIsShownAroundTheControl) {
    showActivated();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    auto* ring = window->findChild<QWidget*>("FocusRing");
    ASSERT_NE(ring, nullptr);
    for (QWidget* control :
         std::vector<QWidget*>{testing::reportButton(*window), numberBox(3, kYear),
                               selector(Partner::Second), testing::recordButton(*window, 0)}) {
        SCOPED_TRACE(control->objectName().toStdString());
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
    const std::vector<std::pair<QWidget*, const char*>> names = {
        {numberBox(3, kYear), "記録 3 の年"},
        {numberBox(3, kMonth), "記録 3 の月"},
        {numberBox(6, kMinute), "記録 6 の分"},
        {numberBox(0, kYear), "記録 0 の年"},
        {labelBox(3), "記録 3 の分類"},
        {labelBox(0), "記録 0 の分類"},
        {testing::recordButton(*window, 3), "記録 3 を選ぶ"},
        {testing::recordButton(*window, 0), "記録 0（今日の星回り）を選ぶ"},
        {testing::compatibilityButton(*window), "相性診断"},
        {testing::reportButton(*window), "htm文書出力"},
    };
    for (const auto& [control, expected] : names)
        EXPECT_EQ(name(control), expected) << control->objectName().toStdString();
    EXPECT_EQ(name(window.get()), "Revororer♪");
    // A selector: on Linux the screen reader's name of a combo box is its text, so the name
    // is carried by its text field (the child the reader lands on) and by its description.
    for (const auto& [partner, expected] : {std::pair{Partner::First, "相性診断の1人目"},
                                            std::pair{Partner::Second, "相性診断の2人目"}}) {
        QComboBox* c = selector(partner);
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

// The drawing is an image for a screen reader, under the controls and as large as the client
// area, whose name and description say what it shows: the start screen, then each reading.
TEST_F(AstrologyTest, DrawingIsAnImageThatSaysWhatItShows) {
    writeFile("astrodata.dat", kRecordFile);
    showActivated();
    auto* drawing = window->findChild<QWidget*>("drawing");
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->geometry(), window->rect());
    EXPECT_EQ(window->childAt(window->width() / 2, window->height() - 20), nullptr)
        << "the drawing must leave its clicks (the right-click menu) to the window";
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(drawing);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Graphic);
    const auto text = [&](QAccessible::Text t) { return a->text(t).toStdString(); };
    const drawing::SpokenDrawing start = drawing::SpokenStartScreen();
    EXPECT_EQ(text(QAccessible::Name), start.name);
    EXPECT_EQ(text(QAccessible::Description), start.description);

    clickRecord(1);
    clickReport();
    ASSERT_TRUE(state().lastReading().has_value());
    const drawing::SpokenDrawing wheel =
        drawing::SpokenWheel(*state().lastReading(), state().settings());
    EXPECT_EQ(text(QAccessible::Name), wheel.name);
    EXPECT_EQ(text(QAccessible::Description), wheel.description);
    window->resize(window->size() / 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return drawing->geometry() == window->rect(); }));
}

// The window's icon is the menu entry's, from the program itself: each installed size is its
// own rendering, pixel for pixel, a size between two is the next larger one scaled down, and no
// icon theme is asked. The desktop is handed one size, which it scales.
TEST_F(AstrologyTest, WindowHasTheDesktopEntrysIcon) {
    make();
    const QIcon icon = window->windowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_TRUE(icon.name().isEmpty()) << "a theme's icon: " << icon.name().toStdString();
    EXPECT_EQ(icon.availableSizes(), QList<QSize>{QSize(kWindowIconSize, kWindowIconSize)});
    const auto file = [](int size) {
        return QImage(QString(REVO_SOURCE_DIR "/data/icons/%1x%1/revororer.png").arg(size));
    };
    const auto installed = [&](int size) {
        return file(size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    };
    for (const int size : kProgramIconSizes) {
        ASSERT_FALSE(installed(size).isNull()) << size;
        EXPECT_EQ(
            icon.pixmap(size, size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
            installed(size))
            << size;
    }
    const QImage between = icon.pixmap(40, 40).toImage();
    EXPECT_EQ(between.size(), QSize(40, 40));
    EXPECT_EQ(between.convertToFormat(QImage::Format_ARGB32_Premultiplied),
              file(48)
                  .scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    EXPECT_EQ(icon.pixmap(512, 512).size(), QSize(256, 256));
}

// The libraries that only a print, an SVG or a precise chart needs are not loaded by a start:
// the window, shown and activated, and its first reading with the model.
TEST_F(AstrologyTest, AStartLoadsNeitherPrintSupportNorSvgNorTheEphemeris) {
    make();
    clickRecord(1);
    clickReport();
    ASSERT_TRUE(state().lastReading().has_value());
    std::ifstream maps("/proc/self/maps");
    ASSERT_TRUE(maps.good());
    const std::string loaded((std::istreambuf_iterator<char>(maps)), {});
    for (const char* library : {"libQt6PrintSupport", "libQt6Svg", "libswe"})
        EXPECT_EQ(loaded.find(library), std::string::npos) << library << " is loaded";
}

}  // namespace
}  // namespace revo::app
