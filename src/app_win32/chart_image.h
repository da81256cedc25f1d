// The window's picture of the chart as Windows keeps it: a PNG file's bytes (WIC), a device-
// independent bitmap on the clipboard, and a page of a printer, fitted to its printable area.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <cstddef>
#include <cstdint>
#include <string>

namespace revo::app_win32 {

// The window's drawing: top-down rows of 32-bit pixels, blue, green, red and an unused byte,
// each row `width` pixels long without padding.
struct ChartPixels {
    int width = 0;
    int height = 0;
    const void* bits = nullptr;
    bool empty() const { return width <= 0 || height <= 0 || bits == nullptr; }
};

// A rectangle of device pixels.
struct PixelRect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// What a printer's device context tells of its page, in device pixels.
struct PageMetrics {
    int printableWidth = 0, printableHeight = 0;  // HORZRES, VERTRES
    int paperWidth = 0, paperHeight = 0;          // PHYSICALWIDTH, PHYSICALHEIGHT (0: unknown)
    int offsetX = 0, offsetY = 0;                 // PHYSICALOFFSETX, PHYSICALOFFSETY
    int dpiX = 0, dpiY = 0;                       // LOGPIXELSX, LOGPIXELSY
};

// The margins of a printed page, as the Linux program leaves them.
inline constexpr double kPageMarginMillimetres = 10;

// Where a chart may lie on the page: inside margins of kPageMarginMillimetres on the paper and
// inside what the printer can reach, relative to the printable area's corner (where the device
// context starts). The printable area itself when the paper's size is unknown.
PixelRect PrintArea(const PageMetrics& page);

// The largest rectangle of the picture's proportions inside `area`, centred in it.
PixelRect FitInto(int pictureWidth, int pictureHeight, const PixelRect& area);

// The picture as the bytes of a PNG file (24-bit colour, 96 dots per inch), through the
// Windows Imaging Component; empty when no image could be made (the system's reason in
// `reason` then, if it gave one).
std::string PngOf(const ChartPixels& picture, std::string* reason = nullptr);

// A packed DIB of the picture as the clipboard's CF_DIB holds it: a BITMAPINFOHEADER, then
// bottom-up rows of 24-bit pixels padded to four bytes (the form every program reads).
std::string PackedDibOf(const ChartPixels& picture);

// Puts the picture on the clipboard as a DIB (Windows offers it as a bitmap too); false when
// the clipboard could not be had, the system's reason in `reason`.
bool PutOnClipboard(HWND owner, const ChartPixels& picture, std::string* reason);

// Prints the picture as one page of a document named `title` on the printer of `printer`,
// fitted to PrintArea keeping its proportions. False when the printer failed.
bool PrintOn(HDC printer, const ChartPixels& picture, const std::wstring& title);

// The system's words for an error code of GetLastError or an HRESULT, without the line end.
std::string SystemReason(std::uint32_t error);

}  // namespace revo::app_win32
