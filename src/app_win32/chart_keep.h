// The chart's actions over the window's picture, with the questions they ask the user behind an
// interface, so that a test's answers can stand in for the dialogs.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <functional>
#include <optional>
#include <string>

#include "app_win32/chart_image.h"
#include "platform/ports.h"
#include "reading/reading.h"
#include "report/chart_file.h"

namespace revo::app_win32 {

// The last reading's chart as the actions use it.
struct ChartToKeep {
    HWND owner = nullptr;
    // The picture in pixels, drawn the first time an action needs it (a PNG, a print, a copy)
    // and valid for as long as the chart.
    std::function<ChartPixels()> picture;
    const reading::ReadingPlan& plan;
    const ProgramFolder& folder;
    MessageBox& messages;
    // The chart drawn again as an SVG document; empty when none can be made.
    std::function<std::string()> svg;
};

// A printer the user chose and set up.
class ChosenPrinter {
  public:
    ChosenPrinter() = default;
    explicit ChosenPrinter(HDC dc) : dc_(dc) {}
    ~ChosenPrinter();
    ChosenPrinter(ChosenPrinter&& other) noexcept : dc_(other.dc_) { other.dc_ = nullptr; }
    ChosenPrinter& operator=(ChosenPrinter&& other) noexcept;
    ChosenPrinter(const ChosenPrinter&) = delete;
    ChosenPrinter& operator=(const ChosenPrinter&) = delete;
    HDC dc() const { return dc_; }

  private:
    HDC dc_ = nullptr;
};

class ChartQuestions {
  public:
    virtual ~ChartQuestions() = default;
    // Where to save the chart, proposing `proposed` (a PNG), as a PNG or an SVG; nothing when the
    // user cancels. It does not ask about a file that is there: the name it gives may still get
    // an extension.
    virtual std::optional<report::ChartFile> askSaveFile(HWND owner,
                                                         const report::ChartFile& proposed) = 0;
    // Whether to replace what is there under the file named `name`; false unless the user says
    // yes.
    virtual bool askReplace(HWND owner, const std::string& name) = 0;
    // The printer to print on, set up for a landscape page; an empty one when the user
    // cancelled, with `failed` set when no printer could be offered.
    virtual ChosenPrinter askPrinter(HWND owner, bool& failed) = 0;
};

// The common dialogs: the file dialog, a question box with No as its default, the print dialog.
class StandardChartQuestions final : public ChartQuestions {
  public:
    std::optional<report::ChartFile> askSaveFile(HWND owner,
                                                 const report::ChartFile& proposed) override;
    bool askReplace(HWND owner, const std::string& name) override;
    ChosenPrinter askPrinter(HWND owner, bool& failed) override;
};

// Saves the chart where the user says (proposed in the program folder under ChartFileName): the
// picture as a PNG, or the drawing as an SVG; it asks before it replaces anything under the
// name it writes, and the bytes go through the program folder's safe write. A failure is told
// in a message.
void SaveChartWith(const ChartToKeep& chart, ChartQuestions& questions);
// Prints the picture on the printer the user chooses, fitted to one page.
void PrintChartWith(const ChartToKeep& chart, ChartQuestions& questions);
// Puts the picture on the clipboard.
void CopyChartOf(const ChartToKeep& chart);

}  // namespace revo::app_win32
