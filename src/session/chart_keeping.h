// Keeping the chart: the last reading's wheel saved as a PNG or SVG file, printed (on a printer
// or into a PDF file) and copied to the clipboard. One flow each, for every window: the window
// answers the questions with its own dialogs and makes the bytes from its own picture.
#pragma once

#include <optional>
#include <string>

#include "platform/ports.h"
#include "reading/reading.h"
#include "report/chart_file.h"

namespace revo::session {

// Where the user wants the chart printed.
struct PrintTarget {
    enum class Kind {
        Cancelled,  // the user closed the print dialog
        NoPrinter,  // no printer could be offered
        Printer,    // the printer chosen and set up
        File        // a PDF file, `file`
    };
    Kind kind = Kind::Cancelled;
    std::string file;  // the PDF file's path, as the system names it
};

// What keeping the chart asks the user, answered by the window's dialogs.
class ChartQuestions {
  public:
    virtual ~ChartQuestions() = default;
    // Where to save the chart, proposing `proposed` (a PNG in the program folder), as a PNG or
    // an SVG; nothing when the user cancels. It does not ask about a file that is there: the
    // name it gives may still get an extension.
    virtual std::optional<report::ChartFile> fileToSave(const report::ChartFile& proposed) = 0;
    // Whether to replace what is there under `path`, the name the chart is written under; false
    // unless the user says yes.
    virtual bool replace(const std::string& path) = 0;
    // The printer to print on, or the PDF file to print into, proposing `proposedPdf` (in the
    // program folder). A file the dialog names is not asked about either.
    virtual PrintTarget printTarget(const std::string& proposedPdf) = 0;
};

// The chart as the window makes it.
class ChartMaker {
  public:
    virtual ~ChartMaker() = default;
    // The window's picture as a PNG file's bytes; empty when none can be made.
    virtual std::string png() = 0;
    // The chart drawn again as an SVG document; empty when none can be made.
    virtual std::string svg() = 0;
    // The chart fitted to one page of the printer chosen; false when the printer failed.
    virtual bool print() = 0;
    // The same page as a PDF file's bytes; empty when none can be made.
    virtual std::string pdf() = 0;
    // The picture on the clipboard; false, with the system's reason where it gave one, when it
    // could not be put there.
    virtual bool copy(std::string& reason) = 0;
};

// The chart of the last reading and where its actions go.
struct KeptChart {
    const reading::ReadingPlan& plan;  // the reading that drew it (the file's name, the title)
    const ProgramFolder& folder;       // where the files are proposed, and the safe write
    MessageBox& messages;              // where a failure is told
};

// Each asks what it needs, does it and tells the user what failed; nothing else changes on a
// failure. A file, saved or printed, is proposed in the program folder under the reading's name
// (ChartFileName; ChartTitle with .pdf), written through the folder's safe write, and asked
// about first when anything is there under the name it is written under, a link that leads
// nowhere included.
void SaveChart(const KeptChart& chart, ChartQuestions& questions, ChartMaker& maker);
void PrintChart(const KeptChart& chart, ChartQuestions& questions, ChartMaker& maker);
void CopyChart(const KeptChart& chart, ChartMaker& maker);

// The extension of a printed file.
inline constexpr const char* kPdfExtension = ".pdf";

}  // namespace revo::session
