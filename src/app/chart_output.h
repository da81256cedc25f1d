// The chart drawn for a printer and as an SVG document: what needs Qt Print Support and Qt Svg.
// It lives in a module of its own, revororer-chart-output, which the program loads the first
// time a print or an SVG is asked for (LoadChartOutput, chart.h), so that a start loads neither
// library. The program and the module meet only through these interfaces.
#pragma once

#include <memory>
#include <string>

#include "app/chart.h"
#include "session/chart_keeping.h"

class QPrinter;
class QWidget;

namespace revo::app {

// One print of a chart: the printer set up in the print dialog, then the page on it or in a PDF
// file's bytes.
class ChartPrint {
  public:
    virtual ~ChartPrint() = default;
    // Sets up the printer (landscape, 10 mm margins, the chart's name; a print to a file is
    // proposed as `proposedPdf`) and asks `dialogs` for the printer.
    virtual session::PrintTarget ask(QWidget* parent, ChartDialogs& dialogs,
                                     const std::string& proposedPdf) = 0;
    // The page on the printer chosen; false when the printer failed.
    virtual bool print() = 0;
    // The page printed into a file of a folder of the program's own, then its bytes: the file
    // the user named is written by the safe save, never by the printer. Empty on a failure.
    virtual std::string pdf() = 0;
};

class ChartOutput {
  public:
    virtual ~ChartOutput() = default;
    // The chart as an SVG document of the drawing area's size: texts are text, dots are
    // circles. Empty when none could be made.
    virtual std::string svg(const KeptChart& chart) = 0;
    // The standard print dialog on `printer`; false when cancelled.
    virtual bool askPrinter(QWidget* parent, QPrinter& printer) = 0;
    // A print of `chart`, which must outlive it.
    virtual std::unique_ptr<ChartPrint> print(const KeptChart& chart) = 0;
};

// The module's one entry: its ChartOutput, which lives as long as the module is loaded.
using ChartOutputEntry = ChartOutput* (*)();
inline constexpr const char* kChartOutputEntryName = "revo_chart_output";

}  // namespace revo::app
