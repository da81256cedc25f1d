// What the window's drawing keeps from one call to the next on Windows, whether it draws into a
// picture of its own (DibSurface) or as strokes onto the window (GdiSurface): the size and the
// resolution, the colours, the pen, the fonts by size in the window's typeface, the drawing
// position, and the measures of texts in the current font.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::win32 {

// A colour as a 32-bit pixel holds it: blue in the lowest byte, then green, then red; each
// component above 255 as 255.
std::uint32_t PixelOf(Rgb c);
COLORREF ColorRefOf(std::uint32_t pixel);

// Positions are twips of the client area; a pixel is 1440 / dpi twips, so the drawing keeps its
// size in inches on a screen of any resolution. Fonts are sized in points at that dpi.
class GdiDrawingState : public Surface {
  public:
    GdiDrawingState(const GdiDrawingState&) = delete;
    GdiDrawingState& operator=(const GdiDrawingState&) = delete;

    int widthPixels() const { return width_; }
    int heightPixels() const { return height_; }
    int dpi() const { return dpi_; }
    double twipsPerPixel() const { return 1440.0 / dpi_; }

    double widthTwips() const override;
    double heightTwips() const override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void setPosition(double x, double y) override;

    // The drawing position in twips (where the next text starts).
    double positionX() const { return posX_; }
    double positionY() const { return posY_; }

  protected:
    // `fontFamily` is the window's typeface; the colours start white (back) and black (fore).
    GdiDrawingState(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily);
    ~GdiDrawingState() override;

    // A memory DC with the current font selected, transparent text from its top-left corner.
    HDC fontDc() const { return dc_; }
    void setSize(int widthPixels, int heightPixels);
    // A resolution of 0 or less keeps the one there is; a new one selects the font anew (the
    // same points are other pixels now).
    void setResolution(int dpi);

    // A position in twips as pixels (fractional), within a range far outside any surface yet
    // safe to compute with; NaN lands far to the left or top.
    double toPixel(double twips) const;
    // The pixel that holds a position (the nearest one).
    long nearestPixel(double twips) const;
    // The pixel height of the font that the current size asks for, and of the font in use (the
    // last one the system could make).
    int fontHeight() const;
    int fontInUseHeight() const { return inUseHeight_ > 0 ? inUseHeight_ : fontHeight(); }
    int lineHeight() const { return lineHeight_; }
    std::uint32_t backPixel() const { return back_; }
    std::uint32_t forePixel() const { return fore_; }
    int pen() const { return pen_; }
    HFONT fontOf(int pixelHeight);

    // A text drawn at the drawing position: where its first cell's top-left corner lies, in
    // pixels, and its width in the current font.
    struct PlacedText {
        const std::wstring& text;
        int left = 0, top = 0;
        int advance = 0;
    };
    // Measures the text (once for the same text drawn again and again, as the dots of the
    // wheel's rays) and moves the drawing position past it, or to the next line with a line
    // end.
    PlacedText placeText(std::string_view utf8, bool lineEnd);

  private:
    void selectFont();

    int width_ = 0, height_ = 0, dpi_ = 96;
    std::wstring family_;
    HDC dc_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
    std::map<int, HFONT> fonts_;  // by pixel height: the start screen switches back and forth
    int inUseHeight_ = 0;
    std::uint32_t back_;
    std::uint32_t fore_;
    int pen_ = 1;
    double points_;
    int lineHeight_ = 0;  // pixels from one line's top to the next one's
    double posX_ = 0, posY_ = 0;
    // The text measured last, in the current font, and its width.
    std::wstring advanceText_;
    int advance_ = 0;
    bool advanceKnown_ = false;
};

}  // namespace revo::win32
