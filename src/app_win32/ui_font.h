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

// The family at a height of `pixels` (the character's height, without the space above it), as
// the controls' font is made. The caller deletes it.
HFONT FontOfPixels(const std::wstring& family, int pixels);

// The family at the largest pixel height, at most the controls' size at this resolution, at
// which `text` fits `widthPixels` on `dc`; at `smallestPixels` when none does. The width in the
// controls' font, `controlFont`, gives the height; other fonts are made only where the text
// would still not fit at it. The caller deletes the font.
HFONT FittingFont(HDC dc, HFONT controlFont, const std::wstring& family, const std::wstring& text,
                  int widthPixels, int dpi, int smallestPixels);

}  // namespace revo::app_win32
