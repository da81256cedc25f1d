// The window's drawing as a picture on Windows: a 32-bit DIB section of the client area's size,
// selected into a memory DC, made for a moment (the chart saved, printed or copied) and drawn
// from the session. Boxes and points are written straight into its pixels; texts go through GDI
// in the window's font.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <cstdint>
#include <string>
#include <string_view>

#include "win32/gdi_drawing_state.h"

namespace revo::win32 {

// Positions are twips of the client area (see GdiDrawingState).
class DibSurface final : public GdiDrawingState {
  public:
    // `fontFamily` is the window's typeface. The picture starts in the background colour (white
    // until setBackColor). A size of 0 pixels is allowed and draws nothing.
    DibSurface(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily);
    ~DibSurface() override;
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    // A new size or resolution: what was drawn stays at the same pixels, new area takes the
    // background colour. False (and the old picture kept) when the system has no memory for it.
    bool resize(int widthPixels, int heightPixels, int dpi);

    HDC dc() const { return fontDc(); }  // the memory DC that holds the bitmap, to copy from
    // Top-down rows of 32-bit pixels, blue, green, red and an unused byte; a row is
    // widthPixels() * 4 bytes. Every drawing operation so far is in them.
    const void* bits() const;

    void clear() override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void point(double x, double y, Rgb c) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

  private:
    bool allocate(int widthPixels, int heightPixels, HBITMAP& bitmap, std::uint32_t*& pixels);
    // Fills the pixels [x0, x1) x [y0, y1), cut to the picture.
    void fillPixels(long x0, long y0, long x1, long y1, std::uint32_t colour);

    HBITMAP bitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    mutable bool gdiPending_ = false;  // GDI may not have written its texts into the pixels yet
};

}  // namespace revo::win32
