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

class ChartOutput;

// The module that draws the chart for a printer and as an SVG document (chart_output.h), loaded
// the first time a print or an SVG is asked for, from the program's own library folder: the
// folder the package installs it in (lib/<multiarch>/revororer beside the program's bin), or
// the program's own folder (a build). A module that could not be loaded is tried again on the
// next action.
struct ChartOutputLoad {
    ChartOutput* output = nullptr;  // nothing when the module could not be loaded
    std::string file;               // where it was loaded, or looked for
    std::string reason;             // why it could not be loaded, in the system's words
};
const ChartOutputLoad& LoadChartOutput();
// The module's file, instead of looking for it beside the program (tests: one of the build, or
// one that is not there). Empty: beside the program again.
void UseChartOutputModule(const std::string& file);

// The actions, as the session keeps a chart (session/chart_keeping.h), with these dialogs and
// the window's picture. A print to a file is rendered into memory and written by the safe save.
void SaveChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
               ChartDialogs& dialogs, MessageBox& box);
void PrintChart(QWidget* parent, const KeptChart& chart, const ProgramFolder& folder,
                ChartDialogs& dialogs, MessageBox& box);
void CopyChart(const KeptChart& chart, const ProgramFolder& folder, MessageBox& box);

}  // namespace revo::app
