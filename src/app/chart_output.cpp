// The module revororer-chart-output: the chart drawn for a printer, through the print dialog,
// and as an SVG document. Loaded by the program on first use (chart_output.h).
#include "app/chart_output.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QString>
#include <QSvgGenerator>
#include <QTemporaryDir>
#include <QtGlobal>

#include <algorithm>
#include <memory>

#include "app/shown_folder.h"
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

// The margins of a printed page until the user sets others.
constexpr double kPageMarginMillimetres = 10;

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

// Prints the chart on a printer that is set up: fitted to the printable area of one page (inside
// the margins), its proportions kept. False when the printer failed.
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

class Print final : public ChartPrint {
  public:
    explicit Print(const KeptChart& chart) : chart_(chart) {}

    session::PrintTarget ask(QWidget* parent, ChartDialogs& dialogs,
                             const std::string& proposedPdf) override {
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
        if (!dialogs.askPrinter(parent, *printer_)) return {};
        const std::string file = printer_->outputFileName().toStdString();
        if (file.empty()) return {session::PrintTarget::Kind::Printer, {}};
        return {session::PrintTarget::Kind::File, shown_->real(file)};
    }

    bool print() override { return printer_ && PrintChartOn(*printer_, chart_); }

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

  private:
    const KeptChart& chart_;
    std::unique_ptr<ShownFolder> shown_;
    std::unique_ptr<QPrinter> printer_;
};

class Output final : public ChartOutput {
  public:
    std::string svg(const KeptChart& chart) override { return ChartSvg(chart); }

    bool askPrinter(QWidget* parent, QPrinter& printer) override {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QString::fromUtf8(session::kPrintChartTitle));
        return dialog.exec() == QDialog::Accepted;
    }

    std::unique_ptr<ChartPrint> print(const KeptChart& chart) override {
        return std::make_unique<Print>(chart);
    }
};

}  // namespace

}  // namespace revo::app

extern "C" Q_DECL_EXPORT revo::app::ChartOutput* revo_chart_output() {
    static revo::app::Output output;
    return &output;
}
