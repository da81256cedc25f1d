#include "app/chart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <QSvgGenerator>

#include <algorithm>

#include "app/astrology.h"
#include "drawing/drawing.h"
#include "platform/painter_surface.h"
#include "platform/surface_style.h"
#include "report/chart_file.h"
#include "session/messages.h"

namespace revo::app {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// A print to a file is a PDF file.
constexpr const char* kPdfExtension = ".pdf";

// The margins of a printed page until the user sets others.
constexpr double kPageMarginMillimetres = 10;

// The folder of a proposed file as the file dialog is shown it. The dialog names folders as
// text, and a folder name that is not UTF-8 has no text of its own: its bad bytes read as
// U+FFFD, the dialog finds no such folder and goes elsewhere. Such a folder is shown under the
// name the system gives it while it is open, /proc/self/fd/N, and a file chosen there is
// written with the folder's real bytes.
class ShownFolder {
  public:
    explicit ShownFolder(const std::string& folder)
        : real_(folder), shown_(Q(folder).toStdString()) {
        if (shown_ == real_) return;
        fd_ = ::open(real_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        const std::string open = "/proc/self/fd/" + std::to_string(fd_);
        struct stat byFd {};
        struct stat byName {};
        if (::fstat(fd_, &byFd) == 0 && ::stat(open.c_str(), &byName) == 0 &&
            byFd.st_dev == byName.st_dev && byFd.st_ino == byName.st_ino)
            shown_ = open;
    }
    ~ShownFolder() {
        if (fd_ >= 0) ::close(fd_);
    }
    ShownFolder(const ShownFolder&) = delete;
    ShownFolder& operator=(const ShownFolder&) = delete;

    const std::string& shown() const { return shown_; }
    // A path the dialog gave, with the real folder's bytes where it lies in the shown folder.
    std::string real(const std::string& chosen) const {
        if (shown_ == real_ || chosen.size() <= shown_.size() ||
            chosen.compare(0, shown_.size(), shown_) != 0 || chosen[shown_.size()] != '/')
            return chosen;
        return real_ + chosen.substr(shown_.size());
    }

  private:
    std::string real_;
    std::string shown_;
    int fd_ = -1;
};

std::string PngBytes(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) return {};
    return bytes.toStdString();
}

}  // namespace

std::optional<ChartFile> StandardChartDialogs::askSaveFile(QWidget* parent,
                                                           const ChartFile& proposed) {
    const QString png = QString::fromUtf8(session::kPngFileType),
                  svg = QString::fromUtf8(session::kSvgFileType);
    QString selected = proposed.format == ChartFormat::Svg ? svg : png;
    const std::size_t slash = proposed.path.rfind('/');
    const ShownFolder folder(slash == std::string::npos ? "." : proposed.path.substr(0, slash));
    // The save asks itself, once the extension is added to the name.
    const QString path = QFileDialog::getSaveFileName(
        parent, QString::fromUtf8(session::kSaveChartTitle),
        Q(folder.shown() + "/" + NameInPath(proposed.path)), png + ";;" + svg, &selected,
        QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) return std::nullopt;
    return ChartFile{folder.real(path.toStdString()),
                     selected == svg ? ChartFormat::Svg : ChartFormat::Png};
}

bool StandardChartDialogs::askReplace(QWidget* parent, const std::string& path) {
    const auto answer = QMessageBox::question(parent, QString::fromUtf8(kCaption),
                                              Q(session::ReplaceQuestion(path)),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

bool StandardChartDialogs::askPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QString::fromUtf8(session::kPrintChartTitle));
    return dialog.exec() == QDialog::Accepted;
}

void DrawChart(Surface& s, const reading::ReadingPlan& plan, const reading::Settings& settings) {
    // The reading's pen: the start screen leaves it at one pixel.
    s.setPenWidth(1);
    drawing::DrawWheel(s, 1, plan, settings);
    drawing::DrawWheel(s, 2, plan, settings);
}

std::string ChartSvg(const KeptChart& chart) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    // One SVG unit is one logical pixel of the window, at the window's resolution.
    svg.setResolution(static_cast<int>(platform::kLogicalDpi));
    svg.setSize(chart.logical);
    svg.setViewBox(QRect(QPoint(0, 0), chart.logical));
    // Qt writes the title as it is given: the name, which the labels make, is put in as text
    // afterwards, so that no label can break the file.
    const QString titleMark = QStringLiteral("revororer-chart-title");
    svg.setTitle(titleMark);
    svg.setDescription(QString::fromUtf8(kCaption));
    {
        QPainter painter(&svg);
        platform::PainterSurface surface(painter, chart.logical);
        DrawChart(surface, chart.plan, chart.settings);
    }
    // Each text names its typeface; a viewer that lacks it should still take a sans-serif one.
    QString text = QString::fromUtf8(bytes);
    static const QRegularExpression family(QStringLiteral("font-family=\"([^\",]*)\""));
    text.replace(family, QStringLiteral("font-family=\"\\1, sans-serif\""));
    text.replace("<title>" + titleMark + "</title>",
                 "<title>" + Q(report::ChartTitle(chart.plan)).toHtmlEscaped() + "</title>");
    return text.toStdString();
}

bool PrintChartOn(QPrinter& printer, const KeptChart& chart) {
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // The painter starts at the printable area's top-left corner, inside the margins.
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    const double w = std::max(chart.logical.width(), 1), h = std::max(chart.logical.height(), 1);
    const double scale = std::min(area.width() / w, area.height() / h);
    painter.translate((area.width() - w * scale) / 2, (area.height() - h * scale) / 2);
    painter.scale(scale, scale);
    {
        platform::PainterSurface surface(painter, chart.logical);
        DrawChart(surface, chart.plan, chart.settings);
    }
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error;
}

void SaveChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
               ChartDialogs& dialogs, MessageBox& box) {
    // Proposed in the program folder; the user may save it anywhere.
    const ChartFile proposed{folder.pathOf(ChartFileName(chart.plan)), ChartFormat::Png};
    const std::optional<ChartFile> chosen = dialogs.askSaveFile(parent, proposed);
    if (!chosen) return;
    const ChartFile file = ChartFileOf(*chosen);
    // Anything under the final name, a link that points nowhere included.
    struct stat there {};
    if (::lstat(file.path.c_str(), &there) == 0 && !dialogs.askReplace(parent, file.path)) return;

    // The PNG is the window's own drawing; the SVG is drawn again as vectors.
    const std::string bytes =
        file.format == ChartFormat::Svg ? ChartSvg(chart) : PngBytes(chart.image);
    if (bytes.empty()) {
        box.show(session::ChartNotSavedMessage(file.path, std::nullopt), kCaption);
        return;
    }
    WriteOutcome written = folder.files().writeBytesAtomic(file.path, bytes);
    if (!written) box.show(session::ChartNotSavedMessage(file.path, written.failure()), kCaption);
}

void PrintChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
                ChartDialogs& dialogs, MessageBox& box) {
    QPrinter printer(QPrinter::HighResolution);
    // A print to a file goes where the documents are, under the chart's name, and not to the
    // folder the program was started from. The folder stays open until the file is written.
    const ShownFolder shown(folder.path());
    const std::string title = report::ChartTitle(chart.plan);
    printer.setOutputFileName(Q(shown.shown() + "/" + title + kPdfExtension));
    // A name ending in .pdf makes the printer a PDF file; where the system has a printer, it
    // stays the one the dialog offers first, and the name waits for the user to choose a file.
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(Q(title));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres,
                                     kPageMarginMillimetres, kPageMarginMillimetres),
                           QPageLayout::Millimeter);
    if (!dialogs.askPrinter(parent, printer)) return;
    if (PrintChartOn(printer, chart)) return;

    const std::string file = printer.outputFileName().toStdString();
    box.show(session::ChartNotPrintedMessage(file.empty() ? file : shown.real(file)), kCaption);
}

void CopyChart(const KeptChart& chart) {
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setImage(chart.image);
}

}  // namespace revo::app
