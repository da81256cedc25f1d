// Keeping the chart: the last reading's wheel saved as a PNG or SVG file, printed (or made a
// PDF through the print dialog) and copied to the clipboard.
#pragma once

#include <QImage>
#include <QSize>
#include <functional>
#include <optional>
#include <string>

#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"
#include "report/chart_file.h"
#include "session/messages.h"

class QPrinter;
class QWidget;

namespace revo::app {

// The file's name and type, shared with the Windows program.
using report::ChartFile;
using report::ChartFileName;
using report::ChartFileOf;
using report::ChartFormat;

// The questions the chart actions ask the user. The window asks through this, so that another
// answer (a test's) can stand in for the dialogs.
class ChartDialogs {
  public:
    virtual ~ChartDialogs() = default;
    // Where to save the chart, proposing `proposed`; `format` is the file type chosen in the
    // dialog. Nothing when the user cancels. It does not ask about a file that is there: the
    // name it gives may still get an extension.
    virtual std::optional<ChartFile> askSaveFile(QWidget* parent, const ChartFile& proposed) = 0;
    // Whether to replace what is there under `path` (the name the chart is written under);
    // false unless the user says yes.
    virtual bool askReplace(QWidget* parent, const std::string& path) = 0;
    // Lets the user choose and set up the printer, or a PDF file; false when cancelled.
    virtual bool askPrinter(QWidget* parent, QPrinter& printer) = 0;
};

// The file dialog and the print dialog.
class StandardChartDialogs : public ChartDialogs {
  public:
    std::optional<ChartFile> askSaveFile(QWidget* parent, const ChartFile& proposed) override;
    bool askReplace(QWidget* parent, const std::string& path) override;
    bool askPrinter(QWidget* parent, QPrinter& printer) override;
};

// The last reading's wheel as the chart actions use it.
struct KeptChart {
    const reading::ReadingPlan& plan;
    const reading::Settings& settings;
    std::function<QImage()> picture;  // the window's whole picture, drawn when asked, in device
                                      // pixels
    QSize logical;                    // the drawing area in logical pixels
};

// The chart as an SVG document of the drawing area's size: texts are text, dots are circles.
std::string ChartSvg(const KeptChart& chart);

// Prints the chart on a printer that is set up: fitted to the printable area of one page (inside
// the margins), its proportions kept. False when the printer failed.
bool PrintChartOn(QPrinter& printer, const KeptChart& chart);

// The actions, as the session keeps a chart (session/chart_keeping.h), with these dialogs and
// the window's picture. A print to a file is rendered into memory and written by the safe save.
void SaveChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
               ChartDialogs& dialogs, MessageBox& box);
void PrintChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
                ChartDialogs& dialogs, MessageBox& box);
void CopyChart(const KeptChart& chart, const ProgramFolder& folder, MessageBox& box);

}  // namespace revo::app
