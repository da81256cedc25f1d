// Keeping the chart on Windows: the last reading's wheel saved as a PNG file, printed on one
// page and copied to the clipboard. The window offers them on its drawing's right-click menu and
// on Ctrl+S, Ctrl+P and Ctrl+C (session::kSaveChartText, kPrintChartText, kCopyChartText) once a
// reading has drawn a wheel.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <functional>
#include <string>

#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"

namespace revo::app_win32 {

// The chart as the window holds it after a reading.
struct ChartOfWindow {
    HWND owner;  // the window, owner of every dialog
    // The client area in pixels at its resolution, and the window's whole picture drawn onto a
    // surface of that size (session::Session::drawPicture): drawn in pixels only when an action
    // needs them.
    int widthPixels, heightPixels, dpi;
    std::function<void(Surface&)> drawPicture;
    const reading::ReadingPlan& plan;  // the reading that drew it (the file's name)
    const reading::Settings& settings;
    const ProgramFolder& folder;     // where the file is proposed, and the safe write
    MessageBox& messages;            // where a failure is told
    const std::wstring& fontFamily;  // the window's typeface, which the SVG's texts name
};

// Each action asks what it needs, does it and tells the user what failed, in Japanese; nothing
// else changes on a failure. The save proposes the reading document's name with .png in the
// program folder and asks before it replaces anything under the name it writes.
void SaveChart(const ChartOfWindow& chart);
void PrintChart(const ChartOfWindow& chart);
void CopyChart(const ChartOfWindow& chart);

}  // namespace revo::app_win32
