// Makes the README's pictures of a kept chart with the program's own code: the window makes the
// compatibility reading of the screenshot (花子 and today's sky), then saves its chart as SVG and
// prints it to a PDF, whose page pdftoppm (poppler-utils) turns into a PNG.
//
//   cmake --build build && build/tests/app/chart_pictures docs
//
// writes docs/chart.svg and docs/chart-page.png.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <optional>
#include <string>

#include "app/astrology.h"
#include "codepage/cp932.h"
#include "platform/services.h"
#include "support/fakes.h"

namespace {

using revo::app::ChartFile;

class Answers : public revo::app::ChartDialogs {
  public:
    std::optional<ChartFile> askSaveFile(QWidget*, const ChartFile&) override { return svg; }
    // The pictures of the last run are made anew.
    bool askReplace(QWidget*, const std::string&) override { return true; }
    bool askPrinter(QWidget*, QPrinter& printer) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    }
    ChartFile svg;
    QString pdf;
};

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The chart's module of this build (the program finds it beside itself).
    revo::app::UseChartOutputModule(REVO_CHART_OUTPUT_MODULE);
    if (argc != 2) {
        std::fprintf(stderr, "usage: chart_pictures FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir folder;
    {
        QFile records(folder.filePath("astrodata.dat"));
        if (!records.open(QIODevice::WriteOnly)) return 1;
        records.write(
            "1985,5,3,14,30,\"\x89\xd4\x8e\x71\"\r\n"   // 花子
            "1990,11,23,8,15,\"\x8e\x52\x93\x63\"\r\n"  // 山田
            "0,0,0,0,0,\"\"\r\n0,0,0,0,0,\"\"\r\n0,0,0,0,0,\"\"\r\n0,0,0,0,0,\"\"\r\n");
    }

    revo::testing::FixedClock clock({2026, 12, 22, 3, 30});
    revo::testing::SequenceRandom random;
    revo::testing::RecordingBrowser browser;
    revo::testing::RecordingFileManager fileManager;
    revo::testing::RecordingMessageBox box;
    revo::platform::DiskFileSystem files;
    revo::codepage::Cp932Codec codec;
    revo::app::Astrology window(
        {clock, random, browser, fileManager, box, files, codec, folder.path().toStdString()});
    Answers answers;
    answers.svg = {out.filePath("chart.svg").toStdString(), revo::app::ChartFormat::Svg};
    answers.pdf = folder.filePath("chart.pdf");
    window.setChartDialogs(answers);

    window.show();
    window.resize(1280, 800);  // the size of the screenshot
    if (!QTest::qWaitFor([&] { return window.session().activated(); })) return 1;
    window.findChild<QComboBox*>("firstPartner")->setCurrentIndex(1);
    window.findChild<QComboBox*>("secondPartner")->setCurrentIndex(0);
    QTest::mouseClick(window.findChild<QPushButton*>("compatibilityButton"), Qt::LeftButton);
    QTest::mouseClick(window.findChild<QPushButton*>("reportButton"), Qt::LeftButton);

    window.findChild<QAction*>("saveChart")->trigger();
    window.findChild<QAction*>("printChart")->trigger();
    for (const auto& [text, caption] : box.messages) std::fprintf(stderr, "%s\n", text.c_str());
    if (!box.messages.empty()) return 1;

    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdftoppm.isEmpty()) {
        std::fprintf(stderr, "pdftoppm (poppler-utils) is not installed\n");
        return 1;
    }
    QProcess::execute(
        pdftoppm, {"-png", "-r", "110", "-singlefile", answers.pdf, out.filePath("chart-page")});
    return QFile::exists(out.filePath("chart-page.png")) ? 0 : 1;
}
