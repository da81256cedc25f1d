// The window's drawing on Windows without a picture of its own: what is drawn is kept as a short
// list of strokes in the window's pixels (boxes, texts, the gradient) until it is painted onto a
// device context: the window's own once the event that drew them has run, or a paint's, onto
// which the whole picture is drawn again. Pixels and texts come out as a DibSurface draws them:
// boxes and points on exact pixels, texts through GDI in the window's font, the gradient as one
// column of pixels stretched across.
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "win32/gdi_drawing_state.h"

namespace revo::win32 {

// Positions are twips of the client area (see GdiDrawingState).
class GdiSurface final : public GdiDrawingState {
  public:
    // `fontFamily` is the window's typeface. A size of 0 pixels is allowed and draws nothing.
    GdiSurface(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily);
    ~GdiSurface() override;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    // A new size or resolution; the strokes not painted yet are dropped, since the window paints
    // its whole picture anew at a new size.
    void resize(int widthPixels, int heightPixels, int dpi);

    // The strokes drawn since the last paint() or forget(), and the pixels they may change (an
    // empty rectangle when there are none).
    std::size_t strokes() const { return strokes_.size(); }
    const RECT& changed() const { return changed_; }
    // Paints the strokes in the order they were drawn onto `dc` (in its clipping), the
    // surface's pixel (x, y) at the device context's (x - origin.x, y - origin.y), and forgets
    // them. The device context's font, colours and brush are as they were afterwards.
    void paint(HDC dc, POINT origin = {0, 0});
    void forget();

    void clear() override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void fillBands(double widthTwips, std::span<const Band> bands) override;
    void point(double x, double y, Rgb c) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

  private:
    // The gradient's colours down the surface: rows [top, top + pixels.size()) of every column.
    struct Column {
        int width = 0, height = 0, pen = 0;
        std::vector<Band> bands;
        int top = 0;
        std::vector<std::uint32_t> pixels;
    };
    struct Stroke {
        enum class Kind : std::uint8_t { Fill, Text, Gradient };
        Kind kind = Kind::Fill;
        RECT box{};              // a fill's pixels; the pixels a text or the gradient may change
        std::uint32_t colour{};  // a fill's or a text's
        int fontHeight = 0;      // a text's font, and its first cell's top-left corner
        int x = 0, y = 0;
        std::wstring text;
        std::shared_ptr<const Column> column;  // the gradient's
    };

    void fill(long x0, long y0, long x1, long y1, std::uint32_t colour);
    void add(Stroke stroke);
    std::shared_ptr<const Column> columnOf(double widthTwips, std::span<const Band> bands);

    std::vector<Stroke> strokes_;
    RECT changed_{};
    // The gradients of the last sizes drawn, the newest last.
    std::vector<std::shared_ptr<const Column>> columns_;
};

}  // namespace revo::win32
