// The typeface of the Windows program's controls and drawing: the Japanese UI font the system
// has, and the window's resolution.
#pragma once

#include <windows.h>

#include <string>

namespace revo::app_win32 {

// The first installed of Yu Gothic UI, Meiryo UI, MS UI Gothic (Windows) and Noto Sans CJK JP
// (Wine on a Linux desktop); else the system's message font.
std::wstring JapaneseUiFontFamily();

// The window's dots per inch (GetDpiForWindow where the system has it, else the screen's).
int DpiOfWindow(HWND window);

// The controls' font: the family at 9 points at this resolution. The caller deletes it.
HFONT ControlFont(const std::wstring& family, int dpi);

}  // namespace revo::app_win32
