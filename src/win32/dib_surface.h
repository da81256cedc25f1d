// The window's drawing as a picture on Windows: a 32-bit DIB section of the client area's size,
// selected into a memory DC, made for a moment (the chart saved, printed or copied) and drawn
// from the session. Boxes and points are written straight into its pixels; texts go through GDI
// in the window's font.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::win32 {

// Positions are twips of the client area; a pixel is 1440 / dpi twips, so the drawing keeps its
// size in inches on a screen of any resolution. Fonts are sized in points at that dpi.
class DibSurface final : public Surface {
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

    HDC dc() const { return dc_; }  // the memory DC that holds the bitmap, to copy from
    int widthPixels() const { return width_; }
    int heightPixels() const { return height_; }
    int dpi() const { return dpi_; }
    double twipsPerPixel() const { return 1440.0 / dpi_; }
    // Top-down rows of 32-bit pixels, blue, green, red and an unused byte; a row is
    // widthPixels() * 4 bytes. Every drawing operation so far is in them.
    const void* bits() const;

    double widthTwips() const override;
    double heightTwips() const override;

    void clear() override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

    double positionX() const { return posX_; }
    double positionY() const { return posY_; }

  private:
    bool allocate(int widthPixels, int heightPixels, HBITMAP& bitmap, std::uint32_t*& pixels);
    // Fills the pixels [x0, x1) x [y0, y1), cut to the picture.
    void fillPixels(long x0, long y0, long x1, long y1, std::uint32_t colour);
    HFONT fontOf(int pixelHeight);
    void selectFont();
    double toPixel(double twips) const;
    long nearestPixel(double twips) const;

    int width_ = 0, height_ = 0, dpi_ = 96;
    std::wstring family_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ originalBitmap_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
    mutable bool gdiPending_ = false;  // GDI may not have written its texts into the pixels yet

    std::uint32_t back_;
    std::uint32_t fore_;
    int pen_ = 1;
    double points_;
    std::map<int, HFONT> fonts_;  // by pixel height: the start screen switches back and forth
    int lineHeight_ = 0;          // pixels from one line's top to the next one's
    double posX_ = 0, posY_ = 0;
    // The width of the text drawn last, in the current font.
    std::wstring advanceText_;
    int advance_ = 0;
    bool advanceKnown_ = false;
};

}  // namespace revo::win32
