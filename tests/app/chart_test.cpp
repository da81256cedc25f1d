// Keeping the chart: the window's save, print and copy actions after real readings, with the
// dialogs answered by the test, on a temporary program folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/astrology.h"
#include "app/chart.h"
#include "app/settings_dialog.h"
#include "codepage/cp932.h"
#include "drawing/drawing.h"
#include "platform/services.h"
#include "session/messages.h"
#include "sky/tables.h"
#include "support/fakes.h"
#include "support/record_files.h"
#include "support/when_shown.h"

namespace revo::app {
namespace {

using testing::WhenShown;

// Records 2 and 5 labelled A and B, record 1 花子.
const std::string& kRecordFile = testing::kWindowRecordFile;

// The captions of the compatibility reading of records 2 and 5 (English weekdays, the default).
const char* const kCaptionA = "A 惑星黄経配置　 1970 年 12 月 24 日(Thu)  6 :15  (GMT+ 9 :00)";
const char* const kCaptionB = "B 惑星黄経配置　 2000 年 2 月 29 日(Tue)  23 :59  (GMT+ 9 :00)";

const QRgb kPinkDrawn = qRgb(255, 56, 156);
const QRgb kGreenDrawn = qRgb(156, 255, 56);

// Answers the chart's questions as the test tells it, and remembers what was asked.
class ScriptedDialogs : public ChartDialogs {
  public:
    std::optional<ChartFile> askSaveFile(QWidget*, const ChartFile& proposed) override {
        proposals.push_back(proposed);
        return saveAnswer;
    }
    bool askReplace(QWidget*, const std::string& path) override {
        replaceQuestions.push_back(path);
        return replaceAnswer;
    }
    bool askPrinter(QWidget*, QPrinter& printer) override {
        ++printerQuestions;
        orientation = printer.pageLayout().orientation();
        proposedPrintFile = printer.outputFileName().toStdString();
        if (printToProposedFile) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            return true;
        }
        if (!printToPdf) return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(*printToPdf));
        return true;
    }

    std::optional<ChartFile> saveAnswer;
    bool replaceAnswer = false;
    std::vector<std::string> replaceQuestions;  // the paths asked about
    std::optional<std::string> printToPdf;      // the PDF file to print to; nothing: cancel
    bool printToProposedFile = false;           // accept the PDF file proposed
    std::vector<ChartFile> proposals;
    int printerQuestions = 0;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    std::string proposedPrintFile;  // the file a print to a file would write
};

class ChartTest : public ::testing::Test {
  public:
    // The chart's module of this build, which the program finds beside itself.
    ChartTest() { UseChartOutputModule(REVO_CHART_OUTPUT_MODULE); }
    ~ChartTest() override { UseChartOutputModule(REVO_CHART_OUTPUT_MODULE); }

    // The program folder: the temporary folder, or the one a test sets.
    std::string folder() const {
        return programFolder.empty() ? dir.path().toStdString() : programFolder;
    }
    std::string path(const std::string& name) const { return folder() + "/" + name; }

    void writeFile(const std::string& name, const std::string& bytes) {
        std::ofstream f(path(name), std::ios::binary);
        f << bytes;
        ASSERT_TRUE(f.good()) << name;
    }

    // The window, shown, activated and active (so that its shortcuts work).
    Astrology& show(bool withRecords = true) {
        if (withRecords) writeFile("astrodata.dat", kRecordFile);
        window.reset();  // one window at a time in the program folder
        window = std::make_unique<Astrology>(
            Services{clock, random, browser, fileManager, box, files, codec, folder()});
        window->setChartDialogs(dialogs);
        window->show();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->session().activated(); }));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }
    void click(const char* name) {
        auto* button = window->findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    void compatibilityReadingOfAAndB() {
        window->findChild<QComboBox*>("firstPartner")->setCurrentIndex(2);
        window->findChild<QComboBox*>("secondPartner")->setCurrentIndex(5);
        click("compatibilityButton");
        click("reportButton");
    }
    QAction* action(const char* name) const {
        auto* a = window->findChild<QAction*>(name);
        EXPECT_NE(a, nullptr) << name;
        return a;
    }
    void press(Qt::Key key) { QTest::keyClick(window.get(), key, Qt::ControlModifier); }

    QTemporaryDir dir;
    std::string programFolder;
    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    testing::SequenceRandom random{{0.1, 0.7, 0.35, 0.9, 0.55, 0.02}};
    testing::RecordingBrowser browser;
    testing::RecordingFileManager fileManager;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem files;
    codepage::Cp932Codec codec;
    ScriptedDialogs dialogs;
    std::unique_ptr<Astrology> window;
};

std::optional<QByteArray> ReadAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return std::nullopt;
    return QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(f), {}));
}

// ---------------------------------------------------------------------------------------------
// The actions

TEST_F(ChartTest, ActionsAreOfferedOnTheDrawingAndWaitForTheFirstReading) {
    show(false);  // no record file, so no record is chosen yet
    EXPECT_EQ(window->contextMenuPolicy(), Qt::ActionsContextMenu);
    struct Expected {
        const char* name;
        const char* text;
        QKeySequence keys;
    };
    const std::vector<Expected> expected = {
        {"saveChart", "図を保存…", QKeySequence("Ctrl+S")},
        {"printChart", "印刷…", QKeySequence("Ctrl+P")},
        {"copyChart", "図をコピー", QKeySequence("Ctrl+C")},
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.name);
        QAction* a = action(e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(a->shortcut(), e.keys);
        EXPECT_TRUE(window->actions().contains(a));  // in the drawing area's context menu
        EXPECT_FALSE(a->isEnabled());
    }

    // Before any reading the keys do nothing; a refused reading changes nothing either.
    QGuiApplication::clipboard()->setText("before");
    click("reportButton");               // nothing chosen: refused
    ASSERT_EQ(box.messages.size(), 2u);  // the missing record file, the refusal
    for (Qt::Key key : {Qt::Key_S, Qt::Key_P, Qt::Key_C}) press(key);
    EXPECT_TRUE(dialogs.proposals.empty());
    EXPECT_EQ(dialogs.printerQuestions, 0);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before");
    for (const auto& e : expected) EXPECT_FALSE(action(e.name)->isEnabled()) << e.name;

    click("recordButton0");
    click("reportButton");
    for (const auto& e : expected) EXPECT_TRUE(action(e.name)->isEnabled()) << e.name;
    press(Qt::Key_S);
    EXPECT_EQ(dialogs.proposals.size(), 1u);
    press(Qt::Key_P);
    EXPECT_EQ(dialogs.printerQuestions, 1);
    // The page is landscape until the user chooses otherwise.
    EXPECT_EQ(dialogs.orientation, QPageLayout::Landscape);
    // Both dialogs were cancelled: nothing written, nothing said.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"astrodata.dat", "今日の星回り.htm"}));
    EXPECT_EQ(box.messages.size(), 2u);
}

TEST_F(ChartTest, RightClickOnTheDrawingOffersTheActions) {
    show();
    const auto menuOnce = [&] {
        QStringList shown;
        const WhenShown<QMenu> answer([&](QMenu* menu) {
            for (QAction* a : menu->actions())
                shown << a->text() + (a->isEnabled() ? "" : " (disabled)");
            menu->close();
        });
        const QPoint below(window->width() / 2, window->height() - 20);
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, below, window->mapToGlobal(below));
        QApplication::sendEvent(window.get(), &rightClick);
        return shown;
    };
    // The program folder can be opened, and 設定… chosen, before any reading; a line sets them
    // apart.
    EXPECT_EQ(menuOnce(),
              (QStringList{QString::fromUtf8("図を保存… (disabled)"),
                           QString::fromUtf8("印刷… (disabled)"),
                           QString::fromUtf8("図をコピー (disabled)"), "",
                           QString::fromUtf8("フォルダーを開く"), QString::fromUtf8("設定…")}));
    click("recordButton1");
    click("reportButton");
    EXPECT_EQ(menuOnce(),
              (QStringList{QString::fromUtf8("図を保存…"), QString::fromUtf8("印刷…"),
                           QString::fromUtf8("図をコピー"), "",
                           QString::fromUtf8("フォルダーを開く"), QString::fromUtf8("設定…")}));
}

// フォルダーを開く shows the program folder in the file manager; without one, a message says
// where the files are.
TEST_F(ChartTest, OpenFolderShowsTheProgramFolderInTheFileManager) {
    programFolder = dir.filePath("records").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(programFolder)));
    show(false);
    box.messages.clear();  // the missing record file
    action("openFolder")->trigger();
    EXPECT_EQ(fileManager.folders, std::vector<std::string>{programFolder});
    EXPECT_TRUE(box.messages.empty());
    EXPECT_TRUE(browser.paths.empty());

    fileManager.works = false;
    action("openFolder")->trigger();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("「" + programFolder + "」"), std::string::npos)
        << box.messages[0].first;
    EXPECT_EQ(box.messages[0].second, kCaption);
}

// A print to a file is proposed under the reading's name in the program folder, whatever folder
// the program was started from.
TEST_F(ChartTest, PrintToAFileIsProposedInTheProgramFolderUnderTheReadingsName) {
    const QString started = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    show();
    click("recordButton1");
    click("reportButton");
    press(Qt::Key_P);
    EXPECT_EQ(dialogs.proposedPrintFile, path("花子の運勢.pdf"));
    compatibilityReadingOfAAndB();
    press(Qt::Key_P);
    EXPECT_EQ(dialogs.proposedPrintFile, path("AとBとの相性.pdf"));
    QDir::setCurrent(started);
}

TEST_F(ChartTest, FileDialogProposesTheNameInTheFolderAndOffersPngAndSvg) {
    show();
    QStringList filters, files;
    QString filter, folderShown;
    bool confirms = true;
    const WhenShown<QFileDialog> answer([&](QFileDialog* d) {
        filters = d->nameFilters();
        filter = d->selectedNameFilter();
        files = d->selectedFiles();
        folderShown = d->directory().absolutePath();
        confirms = !d->testOption(QFileDialog::DontConfirmOverwrite);
        d->selectNameFilter(filters.value(1));
        d->findChild<QLineEdit*>("fileNameEdit")->setText("kept");  // typed over the proposal
        QMetaObject::invokeMethod(d, "accept");  // as the dialog's save button does
    });
    StandardChartDialogs standard;
    const auto chosen =
        standard.askSaveFile(window.get(), {path("花子の運勢.png"), ChartFormat::Png});
    EXPECT_EQ(filters, (QStringList{QString::fromUtf8("PNG 画像 (*.png)"),
                                    QString::fromUtf8("SVG 画像 (*.svg)")}));
    EXPECT_EQ(filter, filters.value(0));
    EXPECT_EQ(files, QStringList{QString::fromStdString(path("花子の運勢.png"))});
    EXPECT_EQ(folderShown, dir.path());
    // The save asks about a file that is there, under the name it writes.
    EXPECT_FALSE(confirms);
    // The chosen type comes back with the name; the window adds its extension.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, (ChartFile{path("kept"), ChartFormat::Svg}));
}

TEST_F(ChartTest, FileDialogShowsAFolderWhoseNameIsNotUtf8AndGivesItsBytesBack) {
    programFolder = dir.path().toStdString() + "/r\xff\xfe";
    ASSERT_EQ(::mkdir(programFolder.c_str(), 0755), 0);
    writeFile("there.png", "x");
    show();
    for (const char* typed : {"", "kept", "kept.svg"}) {
        SCOPED_TRACE(typed);
        QStringList listed;
        const WhenShown<QFileDialog> answer([&](QFileDialog* d) {
            // The folder's own files, once the dialog has read the folder.
            auto* view = d->findChild<QAbstractItemView*>("listView");
            ASSERT_NE(view, nullptr);
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }));
            for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
                listed << view->model()->index(r, 0, view->rootIndex()).data().toString();
            if (*typed) d->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
            QMetaObject::invokeMethod(d, "accept");
        });
        StandardChartDialogs standard;
        const auto chosen =
            standard.askSaveFile(window.get(), {path("花子の運勢.png"), ChartFormat::Png});
        EXPECT_EQ(listed, QStringList{"there.png"});
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->path, path(*typed ? typed : "花子の運勢.png"));
    }
}

TEST_F(ChartTest, ReplaceQuestionSaysNoUnlessTheUserSaysYes) {
    show();
    for (const bool yes : {false, true}) {
        QString text;
        const WhenShown<QMessageBox> answer([&](QMessageBox* m) {
            text = m->text();
            EXPECT_EQ(m->defaultButton(), m->button(QMessageBox::No));
            if (yes)
                m->button(QMessageBox::Yes)->click();
            else
                QTest::keyClick(m, Qt::Key_Return);
        });
        StandardChartDialogs standard;
        EXPECT_EQ(standard.askReplace(window.get(), path("holiday.png")), yes);
        EXPECT_EQ(text, QString::fromUtf8("「holiday.png」はすでにあります。置き換えますか？"));
    }
}

TEST_F(ChartTest, PrintDialogOffersAPdfFileAndCancelPrintsNothing) {
    show();
    QString title;
    QStringList printers;
    const WhenShown<QPrintDialog> answer([&](QPrintDialog* d) {
        title = d->windowTitle();
        for (auto* c : d->findChildren<QComboBox*>())
            for (int i = 0; i < c->count(); ++i) printers << c->itemText(i);
        d->reject();
    });
    StandardChartDialogs standard;
    QPrinter printer;
    EXPECT_FALSE(standard.askPrinter(window.get(), printer));
    EXPECT_EQ(title, QString::fromUtf8("印刷"));
    // Printing to a PDF file is one of the printers offered.
    EXPECT_FALSE(printers.filter("PDF").isEmpty()) << printers.join(", ").toStdString();
}

TEST_F(ChartTest, ProposedNameIsTheReadingsOwnWithPng) {
    struct Case {
        const char* what;
        std::function<void(ChartTest&)> read;
        const char* name;
    };
    const std::vector<Case> cases = {
        {"today's sky",
         [](ChartTest& t) {
             t.click("recordButton0");
             t.click("reportButton");
         },
         "今日の星回り.png"},
        {"a person",
         [](ChartTest& t) {
             t.click("recordButton1");
             t.click("reportButton");
         },
         "花子の運勢.png"},
        {"a compatibility reading", [](ChartTest& t) { t.compatibilityReadingOfAAndB(); },
         "AとBとの相性.png"},
        {"a label that names a folder",
         [](ChartTest& t) {
             t.window->findChild<QLineEdit*>("labelBox3")->setText("../x:y");
             t.click("recordButton3");
             t.click("reportButton");
         },
         "..／x：yの運勢.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.proposals.clear();
        show();
        c.read(*this);
        action("saveChart")->trigger();
        ASSERT_EQ(dialogs.proposals.size(), 1u);
        EXPECT_EQ(dialogs.proposals[0].path, path(c.name));
        EXPECT_EQ(dialogs.proposals[0].format, ChartFormat::Png);
    }
}

// ---------------------------------------------------------------------------------------------
// What is written

// The drawing of an SVG file as the tests read it.
struct SvgPicture {
    struct Text {
        double x, y;
        QString fill;
        QString text;
    };
    struct Circle {
        double cx, cy, r;
        QString fill;
    };
    std::vector<Text> texts;  // each run of text as written
    std::vector<Circle> circles;
    std::vector<QString> rectFills;
    int images = 0;
    QString title;
    QString error;

    // Qt writes one element for each run of a text in one font: a caption in Latin and
    // Japanese letters is several, one after the other. All the texts of a colour, joined.
    QString joined(const QString& fill) const {
        QString out;
        for (const Text& t : texts)
            if (t.fill == fill) out += t.text;
        return out;
    }
    // The texts of a colour that are this whole text (one run: Latin letters only).
    int count(const QString& text, const QString& fill) const {
        int n = 0;
        for (const Text& t : texts) n += t.text == text && t.fill == fill;
        return n;
    }
};

SvgPicture ReadSvg(const QByteArray& bytes) {
    SvgPicture svg;
    QXmlStreamReader xml(bytes);
    std::vector<QString> fills;  // of the enclosing groups
    const auto fillOf = [&](const QXmlStreamAttributes& a) {
        if (a.hasAttribute("fill")) return a.value("fill").toString();
        return fills.empty() ? QString() : fills.back();
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"g") fills.pop_back();
        if (!xml.isStartElement()) continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"g") {
            fills.push_back(fillOf(a));
        } else if (xml.name() == u"text") {
            const QString fill = fillOf(a);
            svg.texts.push_back(
                {a.value("x").toDouble(), a.value("y").toDouble(), fill, xml.readElementText()});
        } else if (xml.name() == u"circle") {
            svg.circles.push_back({a.value("cx").toDouble(), a.value("cy").toDouble(),
                                   a.value("r").toDouble(), fillOf(a)});
        } else if (xml.name() == u"rect") {
            svg.rectFills.push_back(fillOf(a));
        } else if (xml.name() == u"title") {
            svg.title = xml.readElementText();
        } else if (xml.name() == u"image") {
            ++svg.images;
        }
    }
    if (xml.hasError()) svg.error = xml.errorString();
    return svg;
}

QString Q(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

TEST_F(ChartTest, SavedSvgHoldsTheWholeWheelAsTextAndCircles) {
    show();
    compatibilityReadingOfAAndB();
    dialogs.saveAnswer = ChartFile{path("chart.svg"), ChartFormat::Png};
    press(Qt::Key_S);
    const auto bytes = ReadAll(path("chart.svg"));
    ASSERT_TRUE(bytes.has_value());
    const SvgPicture svg = ReadSvg(*bytes);
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_EQ(svg.images, 0);  // no bitmap anywhere
    EXPECT_TRUE(box.messages.empty());

    const QString pink = "#ff389c", green = "#9cff38", grey = "#c4c4c4";
    EXPECT_EQ(svg.joined(pink).count(QString::fromUtf8(kCaptionA)), 1);
    EXPECT_EQ(svg.joined(green).count(QString::fromUtf8(kCaptionB)), 1);

    // The ten names of each chart around its circle, and each chart's list.
    int listed = 0;
    for (int b = 1; b <= 10; ++b) {
        const QString name = Q(sky::BodyName(sky::Language::English, b));
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(svg.count(name, pink), 1);
        EXPECT_EQ(svg.count(name, green), 1);
        for (const auto& t : svg.texts)
            listed += t.text.startsWith(name + " ") && (t.fill == pink || t.fill == green);
    }
    EXPECT_EQ(listed, 20);

    // The sign names and the closing note, drawn by both passes in grey.
    for (int k = 1; k <= 12; ++k)
        EXPECT_EQ(svg.count(Q(sky::SignName(sky::Language::English, k)), grey), 2) << k;
    EXPECT_EQ(svg.joined(grey).count(QString::fromUtf8(drawing::kClosingNote)), 2);

    // The sign boundaries are 12 rays of 20 dots, 240 places. Both passes draw them, as the
    // reading drew them on the window, so there are 480 circles on those 240 places.
    QSet<QString> places;
    for (const auto& c : svg.circles) {
        EXPECT_EQ(c.fill, grey);
        EXPECT_GT(c.r, 0.5);
        places.insert(QString("%1,%2").arg(c.cx, 0, 'f', 2).arg(c.cy, 0, 'f', 2));
    }
    EXPECT_EQ(svg.circles.size(), 480u);
    EXPECT_EQ(places.size(), 240);

    // The gradient beneath: the bands that lie inside the picture (band 100 lies below it),
    // from dark to light blue.
    ASSERT_EQ(svg.rectFills.size(), 100u);
    EXPECT_EQ(svg.rectFills.front(), QColor(0, 0, drawing::BandBlue(0)).name());
    EXPECT_EQ(svg.rectFills.back(), QColor(0, 0, drawing::BandBlue(99)).name());
}

// Settings chosen after a reading hold from the next one: the chart kept of this reading is
// drawn as it was, with its own zone and names; the next reading's chart has the new ones.
TEST_F(ChartTest, ChartKeepsTheSettingsOfItsReading) {
    show();
    compatibilityReadingOfAAndB();
    const WhenShown<SettingsDialog> answer([](SettingsDialog* d) {
        d->findChild<QRadioButton*>("japaneseNames")->setChecked(true);
        d->findChild<QComboBox*>("zoneSign")->setCurrentIndex(1);  // GMT-3:30
        d->findChild<QSpinBox*>("zoneHours")->setValue(3);
        d->findChild<QSpinBox*>("zoneMinutes")->setValue(30);
        d->accept();
    });
    press(Qt::Key_Comma);
    ASSERT_EQ(window->session().settings().language, 0);
    const auto savedAs = [&](const std::string& name) {
        // The window is active again once the settings dialog has gone.
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        dialogs.saveAnswer = ChartFile{path(name), ChartFormat::Svg};
        press(Qt::Key_S);
        const auto bytes = ReadAll(path(name));
        return bytes ? ReadSvg(*bytes) : SvgPicture{};
    };
    const QString pink = "#ff389c";
    const QString sunInJapanese = Q(sky::BodyName(sky::Language::Japanese, sky::Sun));
    const SvgPicture before = savedAs("before.svg");
    EXPECT_EQ(before.joined(pink).count(QString::fromUtf8(kCaptionA)), 1);
    EXPECT_EQ(before.count(sunInJapanese, pink), 0);

    compatibilityReadingOfAAndB();
    const SvgPicture after = savedAs("after.svg");
    EXPECT_EQ(after.joined(pink).count(QString::fromUtf8(
                  "A 惑星黄経配置　 1970 年 12 月 24 日(木)  6 :15  (GMT- 3 : 30)")),
              1);
    EXPECT_GT(after.count(sunInJapanese, pink), 0);
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(ChartTest, SvgOfLabelsWithMarkupCharactersStillParses) {
    show();
    window->findChild<QLineEdit*>("labelBox2")->setText("<b>&amp;\"A\"");
    window->findChild<QLineEdit*>("labelBox5")->setText("]]></svg>&");
    compatibilityReadingOfAAndB();
    dialogs.saveAnswer = ChartFile{path("chart.svg"), ChartFormat::Svg};
    action("saveChart")->trigger();
    const auto bytes = ReadAll(path("chart.svg"));
    ASSERT_TRUE(bytes.has_value());
    const SvgPicture svg = ReadSvg(*bytes);
    ASSERT_TRUE(svg.error.isEmpty()) << svg.error.toStdString();
    EXPECT_TRUE(svg.joined("#ff389c").startsWith(QString::fromUtf8("<b>&amp;\"A\" 惑星黄経配置")));
    EXPECT_TRUE(svg.joined("#9cff38").startsWith(QString::fromUtf8("]]></svg>& 惑星黄経配置")));
    // The title is the chart's name, as the labels make it.
    EXPECT_EQ(svg.title, QString::fromUtf8("＜b＞&amp;＂A＂と]]＞＜／svg＞&との相性"));
}

// Counts the pixels of a colour.
int CountOf(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += (image.pixel(x, y) | 0xFF000000u) == colour;
    return n;
}

TEST_F(ChartTest, SavedPngIsTheWindowsDrawing) {
    show();
    compatibilityReadingOfAAndB();
    // A name without extension gets the type chosen in the dialog.
    dialogs.saveAnswer = ChartFile{path("chart"), ChartFormat::Png};
    action("saveChart")->trigger();
    QImage saved;
    ASSERT_TRUE(saved.load(QString::fromStdString(path("chart.png")), "PNG"));
    EXPECT_EQ(saved.size(), window->size() * window->devicePixelRatioF());
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), window->picture());
    // The reading's pink (passed as 256, 56, 156) and green (156, 256, 56).
    EXPECT_GT(CountOf(saved, kPinkDrawn), 50);
    EXPECT_GT(CountOf(saved, kGreenDrawn), 50);

    // Saving again replaces the file, once the user says so.
    EXPECT_TRUE(dialogs.replaceQuestions.empty());
    dialogs.replaceAnswer = true;
    ASSERT_TRUE(QFile::resize(QString::fromStdString(path("chart.png")), 10));
    dialogs.saveAnswer = ChartFile{path("chart.png"), ChartFormat::Svg};
    action("saveChart")->trigger();
    EXPECT_EQ(dialogs.replaceQuestions, std::vector<std::string>{path("chart.png")});
    QImage again;
    ASSERT_TRUE(again.load(QString::fromStdString(path("chart.png")), "PNG"));
    EXPECT_EQ(again, saved);
    EXPECT_TRUE(box.messages.empty());
}

// The save's questions and names are the session's (tests/session/chart_keeping_test.cpp); on
// the disk, a link that points nowhere is something there too, and it is not followed.
TEST_F(ChartTest, SaveAsksAboutALinkThatPointsNowhereUnderTheNameItWrites) {
    show();
    compatibilityReadingOfAAndB();
    ASSERT_EQ(::symlink("nowhere", path("linked.png").c_str()), 0);
    dialogs.saveAnswer = ChartFile{path("linked"), ChartFormat::Png};
    action("saveChart")->trigger();
    EXPECT_EQ(dialogs.replaceQuestions, std::vector<std::string>{path("linked.png")});
    EXPECT_TRUE(QFileInfo(QString::fromStdString(path("linked.png"))).isSymLink());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("nowhere"))));
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(ChartTest, AFolderNameThatIsNotUtf8GetsTheChartUnderItsOwnBytes) {
    programFolder = dir.path().toStdString() + "/r\xff\xfe";
    ASSERT_EQ(::mkdir(programFolder.c_str(), 0755), 0);
    show();
    compatibilityReadingOfAAndB();
    action("saveChart")->trigger();
    ASSERT_EQ(dialogs.proposals.size(), 1u);
    EXPECT_EQ(dialogs.proposals[0].path, path("AとBとの相性.png"));
    writeFile("kept.png", "old");
    dialogs.saveAnswer = ChartFile{path("kept"), ChartFormat::Png};
    action("saveChart")->trigger();
    EXPECT_EQ(dialogs.replaceQuestions, std::vector<std::string>{path("kept.png")});
    EXPECT_EQ(ReadAll(path("kept.png")), QByteArray("old"));
    dialogs.saveAnswer = ChartFile{path("chart"), ChartFormat::Svg};
    action("saveChart")->trigger();
    const auto svg = ReadAll(path("chart.svg"));
    ASSERT_TRUE(svg.has_value());
    EXPECT_TRUE(svg->startsWith("<?xml"));
    // A print to the file proposed there: the dialog is shown the folder by the name the system
    // gives it while it is open, and the PDF lands in the folder itself.
    dialogs.printToProposedFile = true;
    action("printChart")->trigger();
    EXPECT_EQ(dialogs.proposedPrintFile.rfind("/proc/self/fd/", 0), 0u)
        << dialogs.proposedPrintFile;
    const auto pdf = ReadAll(path("AとBとの相性.pdf"));
    ASSERT_TRUE(pdf.has_value());
    EXPECT_TRUE(pdf->startsWith("%PDF"));
    EXPECT_TRUE(box.messages.empty());
}

TEST_F(ChartTest, CopyPutsTheDrawingOnTheClipboard) {
    show();
    compatibilityReadingOfAAndB();
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C);
    const QImage copied = QGuiApplication::clipboard()->image();
    EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), window->picture());
}

TEST_F(ChartTest, SaveThatCannotBeWrittenSaysSoAndChangesNothing) {
    show();
    compatibilityReadingOfAAndB();
    writeFile("a file", "x");
    const QImage drawn = window->picture().copy();
    struct Case {
        const char* what;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"a folder that is not there", path("gone/chart.png")},
        {"a file where the folder should be", path("a file/chart.svg")},
        {"a folder that nobody may write", "/proc/chart.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        box.messages.clear();
        dialogs.saveAnswer = ChartFile{c.file, ChartFormat::Png};
        action("saveChart")->trigger();
        ASSERT_EQ(box.messages.size(), 1u);
        const std::string& text = box.messages[0].first;
        EXPECT_NE(text.find("図を「" + c.file + "」に保存できませんでした。"), std::string::npos)
            << text;
        EXPECT_NE(text.find("理由："), std::string::npos) << text;
        EXPECT_EQ(box.messages[0].second, "Revororer♪");
        EXPECT_FALSE(QFile::exists(QString::fromStdString(c.file)));
        // The wheel and the actions stay.
        EXPECT_EQ(window->picture(), drawn);
        EXPECT_TRUE(action("saveChart")->isEnabled());
    }
}

// ---------------------------------------------------------------------------------------------
// Printing

// Runs a program of poppler-utils; nothing when it is not installed or fails.
std::optional<QString> Poppler(const QString& program, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty()) return std::nullopt;
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of a PDF page without blanks, in the ideographs' own code points: the PDF names
// each glyph of the embedded font by its first code point, and the font shares glyphs between
// ideographs and the radicals that look the same (月 and ⽉ U+2F49, 黄 and ⻩ U+2EE9).
QString Comparable(QString text) {
    text = text.normalized(QString::NormalizationForm_KC);  // the Kangxi radicals
    text.replace(QChar(0x2EE9), QString::fromUtf8("黄"));
    text.remove(QRegularExpression(QStringLiteral("[\\s\u3000]")));
    return text;
}

TEST_F(ChartTest, PrintingToAPdfFileGivesOneLandscapePageOfTheWheel) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty() ||
        QStandardPaths::findExecutable("pdfinfo").isEmpty() ||
        QStandardPaths::findExecutable("pdffonts").isEmpty())
        GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo, pdffonts) is not installed";
    show();
    compatibilityReadingOfAAndB();
    const std::string pdf = path("chart.pdf");
    dialogs.printToPdf = pdf;
    press(Qt::Key_P);
    EXPECT_TRUE(box.messages.empty());
    const QString file = QString::fromStdString(pdf);

    const auto info = Poppler("pdfinfo", {file});
    ASSERT_TRUE(info.has_value());
    EXPECT_TRUE(info->contains(QRegularExpression("Pages:\\s+1\\n"))) << info->toStdString();
    const auto size = QRegularExpression("Page size:\\s+([0-9.]+) x ([0-9.]+)").match(*info);
    ASSERT_TRUE(size.hasMatch());
    EXPECT_GT(size.captured(1).toDouble(), size.captured(2).toDouble());  // landscape

    const auto text = Poppler("pdftotext", {"-raw", file, "-"});
    ASSERT_TRUE(text.has_value());
    const QString page = Comparable(*text);
    for (const char* caption : {kCaptionA, kCaptionB})
        EXPECT_TRUE(page.contains(Comparable(QString::fromUtf8(caption)))) << caption << "\n"
                                                                           << text->toStdString();
    EXPECT_TRUE(page.contains(Comparable(QString::fromUtf8(drawing::kClosingNote))));

    // The wheel fills the page inside its margins (10 mm) as far as its proportions allow, in
    // the middle: seen at 50 dots per inch, the page's picture is a box of the window's shape.
    if (!QStandardPaths::findExecutable("pdftoppm").isEmpty()) {
        const QString png = QString::fromStdString(path("page"));
        ASSERT_TRUE(Poppler("pdftoppm", {"-r", "50", "-png", "-singlefile", file, png}));
        QImage page;
        ASSERT_TRUE(page.load(png + ".png"));
        QRect drawn;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                if ((page.pixel(x, y) | 0xFF000000u) != qRgb(255, 255, 255))
                    drawn |= QRect(x, y, 1, 1);
        const double margin = 10 / 25.4 * 50;
        const QRectF inside = QRectF(page.rect()).adjusted(margin, margin, -margin, -margin);
        EXPECT_TRUE(inside.adjusted(-1, -1, 1, 1).contains(drawn)) << drawn.x() << "," << drawn.y();
        const bool fullHeight = std::abs(drawn.height() - inside.height()) <= 2;
        const bool fullWidth = std::abs(drawn.width() - inside.width()) <= 2;
        EXPECT_TRUE(fullHeight || fullWidth);
        EXPECT_NEAR(static_cast<double>(drawn.width()) / drawn.height(),
                    static_cast<double>(window->width()) / window->height(), 0.03);
        EXPECT_NEAR(drawn.center().x(), inside.center().x(), 2);
        EXPECT_NEAR(drawn.center().y(), inside.center().y(), 2);
    }

    // Every font is embedded, the Japanese one included.
    const auto fonts = Poppler("pdffonts", {file});
    ASSERT_TRUE(fonts.has_value());
    const QStringList rows = fonts->split('\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_FALSE(rows.isEmpty());
    bool japanese = false;
    for (const QString& row : rows) {
        const QStringList cols = row.split(' ', Qt::SkipEmptyParts);
        ASSERT_GE(cols.size(), 5) << row.toStdString();
        EXPECT_EQ(cols[cols.size() - 5], "yes") << row.toStdString();  // emb
        japanese |= row.contains("CJK");
    }
    EXPECT_TRUE(japanese) << fonts->toStdString();
}

TEST_F(ChartTest, PrintingThatFailsSaysSo) {
    show();
    compatibilityReadingOfAAndB();
    const std::string pdf = path("gone/chart.pdf");
    dialogs.printToPdf = pdf;
    action("printChart")->trigger();
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_NE(box.messages[0].first.find("図を「" + pdf + "」に書き出せませんでした。"),
              std::string::npos)
        << box.messages[0].first;
    EXPECT_TRUE(action("printChart")->isEnabled());
}

// Without the chart's module (an installation that lost it), a print and an SVG say why and what
// to do, before any dialog of theirs and without writing anything; the PNG, which needs no
// module, is still saved, and the window goes on.
TEST_F(ChartTest, WithoutTheChartsModulePrintAndSvgSaySoAndThePngIsStillSaved) {
    const std::string missing = path("no-such-folder/revororer-chart-output.so");
    UseChartOutputModule(missing);
    show();
    compatibilityReadingOfAAndB();
    box.messages.clear();
    const auto toldOnce = [&](const std::string& beginning) {
        ASSERT_EQ(box.messages.size(), 1u);
        const std::string& text = box.messages[0].first;
        EXPECT_EQ(text.rfind(beginning, 0), 0u) << text;
        EXPECT_NE(text.find(missing), std::string::npos) << text;
        EXPECT_NE(text.find("入れ直してください。"), std::string::npos) << text;
        box.messages.clear();
    };

    action("printChart")->trigger();
    EXPECT_EQ(dialogs.printerQuestions, 0);
    toldOnce("図を印刷できません。");

    dialogs.saveAnswer = ChartFile{path("chart.svg"), ChartFormat::Svg};
    press(Qt::Key_S);
    toldOnce("図をSVGで保存できません。");
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(path("chart.svg"))));

    dialogs.saveAnswer = ChartFile{path("chart.png"), ChartFormat::Png};
    press(Qt::Key_S);
    EXPECT_TRUE(box.messages.empty());
    EXPECT_TRUE(ReadAll(path("chart.png")).has_value());

    // Once the module is there again, the next print finds it.
    UseChartOutputModule(REVO_CHART_OUTPUT_MODULE);
    dialogs.printToPdf = path("chart.pdf");
    action("printChart")->trigger();
    EXPECT_TRUE(box.messages.empty());
    EXPECT_TRUE(ReadAll(path("chart.pdf")).has_value());
}

// A PDF file is written by the program's safe save: a link planted under its name, to a file
// outside the folder or to nowhere, is asked about by the program's own question and then gives
// way to the PDF; what it points to keeps its bytes, or stays away.
TEST_F(ChartTest, PrintingIntoAPdfFileReplacesALinkUnderItsNameAndNotWhatItPointsTo) {
    QTemporaryDir outside;
    const std::string target = outside.path().toStdString() + "/kept.txt";
    {
        std::ofstream f(target, std::ios::binary);
        f << "outside";
    }
    const std::string nowhere = outside.path().toStdString() + "/nowhere.txt";
    show();
    click("recordButton1");
    click("reportButton");
    const std::string pdf = path("花子の運勢.pdf");
    for (const std::string& pointsTo : {target, nowhere}) {
        SCOPED_TRACE(pointsTo);
        QFile::remove(QString::fromStdString(pdf));
        ASSERT_EQ(::symlink(pointsTo.c_str(), pdf.c_str()), 0);
        dialogs.replaceQuestions.clear();
        dialogs.printToProposedFile = true;

        // No: nothing changes.
        dialogs.replaceAnswer = false;
        press(Qt::Key_P);
        EXPECT_EQ(dialogs.replaceQuestions, std::vector<std::string>{pdf});
        EXPECT_TRUE(QFileInfo(QString::fromStdString(pdf)).isSymLink());

        // Yes: the link gives way to the PDF.
        dialogs.replaceAnswer = true;
        press(Qt::Key_P);
        EXPECT_FALSE(QFileInfo(QString::fromStdString(pdf)).isSymLink());
        const auto written = ReadAll(pdf);
        ASSERT_TRUE(written.has_value());
        EXPECT_TRUE(written->startsWith("%PDF"));
        EXPECT_TRUE(box.messages.empty());
    }
    EXPECT_EQ(ReadAll(target), QByteArray("outside"));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(nowhere)));
}

// The real print dialog, the other questions scripted.
class RealPrintDialog : public ScriptedDialogs {
  public:
    bool askPrinter(QWidget* parent, QPrinter& printer) override {
        proposedPrintFile = printer.outputFileName().toStdString();
        return StandardChartDialogs().askPrinter(parent, printer);
    }
};

// Through the print dialog itself: a PDF file proposed under a link that points nowhere leaves
// nothing where the link pointed, and one under a link to a file outside leaves that file as it
// was; Qt's question about a file there (which names the link) comes before the program's own.
TEST_F(ChartTest, ThePrintDialogsOwnCheckOfTheFileLeavesWhatALinkPointsToAlone) {
    QTemporaryDir outside;
    const std::string target = outside.path().toStdString() + "/kept.txt";
    {
        std::ofstream f(target, std::ios::binary);
        f << "outside";
    }
    const std::string nowhere = outside.path().toStdString() + "/nowhere.txt";
    RealPrintDialog real;
    real.replaceAnswer = true;
    show();
    window->setChartDialogs(real);
    click("recordButton1");
    click("reportButton");
    const std::string pdf = path("花子の運勢.pdf");
    for (const std::string& pointsTo : {nowhere, target}) {
        SCOPED_TRACE(pointsTo);
        QFile::remove(QString::fromStdString(pdf));
        ASSERT_EQ(::symlink(pointsTo.c_str(), pdf.c_str()), 0);
        bool printToFile = false;
        // Qt asks about a file that is there before it takes the file: yes.
        const WhenShown<QMessageBox> yes([](QMessageBox* question) {
            if (QAbstractButton* button = question->button(QMessageBox::Yes)) button->click();
        });
        const WhenShown<QPrintDialog> answer([&](QPrintDialog* d) {
            printToFile = !d->printer()->outputFileName().isEmpty();
            d->accept();
        });
        action("printChart")->trigger();
        ASSERT_TRUE(printToFile) << "the print dialog offers no PDF file here";
        const auto written = ReadAll(pdf);
        ASSERT_TRUE(written.has_value());
        EXPECT_TRUE(written->startsWith("%PDF"));
        EXPECT_FALSE(QFileInfo(QString::fromStdString(pdf)).isSymLink());
        EXPECT_TRUE(box.messages.empty());
    }
    EXPECT_EQ(ReadAll(target), QByteArray("outside"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(nowhere)));
    window->setChartDialogs(dialogs);
}

// The printer's fonts are sized for its resolution; the window's stay as they were. The drawing
// area's menu, with its Japanese items, looks the same after a print to a PDF file as before.
TEST_F(ChartTest, PrintLeavesTheWindowsFontsAsTheyWere) {
    show();
    click("recordButton1");
    click("reportButton");
    const auto menuPicture = [&] {
        QMenu menu;  // as a right click on the drawing brings it up
        menu.addActions(window->actions());
        menu.adjustSize();
        return menu.grab().toImage();
    };
    const QImage before = menuPicture();
    dialogs.printToPdf = path("花子の運勢.pdf");
    action("printChart")->trigger();
    ASSERT_TRUE(QFile::exists(QString::fromStdString(path("花子の運勢.pdf"))));
    EXPECT_TRUE(box.messages.empty());
    EXPECT_TRUE(menuPicture() == before) << "the menu is drawn otherwise after the print";
}

}  // namespace
}  // namespace revo::app
