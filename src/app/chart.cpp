#include "app/chart.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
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
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

#include "app/astrology.h"
#include "drawing/drawing.h"
#include "platform/painter_surface.h"
#include "platform/surface_style.h"
#include "report/chart_file.h"
#include "session/chart_keeping.h"
#include "session/messages.h"

namespace revo::app {

namespace {

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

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
        drawing::DrawKeptChart(surface, chart.plan, chart.settings);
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
        drawing::DrawKeptChart(surface, chart.plan, chart.settings);
    }
    const bool ended = painter.end();
    return ended && printer.printerState() != QPrinter::Error;
}

namespace {

// The window's answers to keeping the chart: its dialogs, its picture and its printer.
class WindowChart final : public session::ChartQuestions, public session::ChartMaker {
  public:
    WindowChart(QWidget* parent, const KeptChart& chart, ChartDialogs& dialogs)
        : parent_(parent), chart_(chart), dialogs_(dialogs) {}

    std::optional<ChartFile> fileToSave(const ChartFile& proposed) override {
        return dialogs_.askSaveFile(parent_, proposed);
    }
    bool replace(const std::string& path) override { return dialogs_.askReplace(parent_, path); }

    session::PrintTarget printTarget(const std::string& proposedPdf) override {
        // A print to a file goes where the documents are, under the chart's name, and not to
        // the folder the program was started from. The folder stays open until the file is
        // written.
        const std::size_t slash = proposedPdf.rfind('/');
        shown_ = std::make_unique<ShownFolder>(
            slash == std::string::npos ? std::string(".") : proposedPdf.substr(0, slash));
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setOutputFileName(Q(shown_->shown() + "/" + NameInPath(proposedPdf)));
        // A name ending in .pdf makes the printer a PDF file; where the system has a printer,
        // it stays the one the dialog offers first, and the name waits for the user to choose
        // a file.
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setDocName(Q(report::ChartTitle(chart_.plan)));
        printer_->setPageOrientation(QPageLayout::Landscape);
        printer_->setPageMargins(QMarginsF(kPageMarginMillimetres, kPageMarginMillimetres,
                                           kPageMarginMillimetres, kPageMarginMillimetres),
                                 QPageLayout::Millimeter);
        if (!dialogs_.askPrinter(parent_, *printer_)) return {};
        const std::string file = printer_->outputFileName().toStdString();
        if (file.empty()) return {session::PrintTarget::Kind::Printer, {}};
        return {session::PrintTarget::Kind::File, shown_->real(file)};
    }

    std::string png() override { return PngBytes(chart_.picture()); }
    std::string svg() override { return ChartSvg(chart_); }
    bool print() override { return printer_ && PrintChartOn(*printer_, chart_); }

    // The page printed into a file of a folder of the program's own, then its bytes: the file
    // the user named is written by the safe save, never by the printer.
    std::string pdf() override {
        if (!printer_) return {};
        const QTemporaryDir scratch;
        if (!scratch.isValid()) return {};
        const QString file = scratch.filePath(QStringLiteral("chart.pdf"));
        printer_->setOutputFormat(QPrinter::PdfFormat);
        printer_->setOutputFileName(file);
        if (!PrintChartOn(*printer_, chart_)) return {};
        QFile written(file);
        if (!written.open(QIODevice::ReadOnly)) return {};
        return written.readAll().toStdString();
    }

    bool copy(std::string& /*reason*/) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard == nullptr) return false;
        clipboard->setImage(chart_.picture());
        return true;
    }

  private:
    QWidget* parent_;
    const KeptChart& chart_;
    ChartDialogs& dialogs_;
    std::unique_ptr<ShownFolder> shown_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace

void SaveChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
               ChartDialogs& dialogs, MessageBox& box) {
    WindowChart window(parent, chart, dialogs);
    session::SaveChart({chart.plan, folder, box}, window, window);
}

void PrintChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
                ChartDialogs& dialogs, MessageBox& box) {
    WindowChart window(parent, chart, dialogs);
    session::PrintChart({chart.plan, folder, box}, window, window);
}

void CopyChart(const KeptChart& chart, const ProgramFolder& folder, MessageBox& box) {
    StandardChartDialogs none;
    WindowChart window(nullptr, chart, none);
    session::CopyChart({chart.plan, folder, box}, window);
}

}  // namespace revo::app
