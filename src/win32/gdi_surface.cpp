#include "win32/gdi_surface.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

// The gradients kept: the window's size and the sizes just before it.
constexpr std::size_t kColumnsKept = 4;

bool Empty(const RECT& r) {
    return r.left >= r.right || r.top >= r.bottom;
}

RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

bool Meet(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Whether the two boxes together are one box: side by side on the same rows, one above the
// other on the same columns, or one inside the other.
bool FormOneBox(const RECT& a, const RECT& b) {
    if (a.top == b.top && a.bottom == b.bottom) return b.left <= a.right && a.left <= b.right;
    if (a.left == b.left && a.right == b.right) return b.top <= a.bottom && a.top <= b.bottom;
    const RECT u = Union(a, b);
    return EqualRect(&u, &a) || EqualRect(&u, &b);
}

bool SameBands(const std::vector<Band>& kept, std::span<const Band> bands) {
    return std::equal(kept.begin(), kept.end(), bands.begin(), bands.end(),
                      [](const Band& a, const Band& b) {
                          return a.top == b.top && a.bottom == b.bottom && a.colour == b.colour;
                      });
}

}  // namespace

GdiSurface::GdiSurface(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily)
    : GdiDrawingState(widthPixels, heightPixels, dpi, std::move(fontFamily)) {}

GdiSurface::~GdiSurface() = default;

void GdiSurface::resize(int widthPixels, int heightPixels, int dpi) {
    setSize(widthPixels, heightPixels);
    forget();
    setResolution(dpi);
}

void GdiSurface::forget() {
    strokes_.clear();
    changed_ = {};
}

void GdiSurface::clear() {
    fill(0, 0, widthPixels(), heightPixels(), backPixel());
}

void GdiSurface::add(Stroke stroke) {
    changed_ = Union(changed_, stroke.box);
    strokes_.push_back(std::move(stroke));
}

// A star's points come one by one, side by side in rows of the same colour: each joins the box
// before it while the two are one box, so a star is painted as one box.
void GdiSurface::fill(long x0, long y0, long x1, long y1, std::uint32_t colour) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(widthPixels()));
    y1 = std::min(y1, static_cast<long>(heightPixels()));
    if (x0 >= x1 || y0 >= y1) return;
    const RECT box{x0, y0, x1, y1};
    changed_ = Union(changed_, box);
    const auto joins = [colour](const Stroke& s, const RECT& r) {
        return s.kind == Stroke::Kind::Fill && s.colour == colour && FormOneBox(s.box, r);
    };
    if (!strokes_.empty() && joins(strokes_.back(), box)) {
        strokes_.back().box = Union(strokes_.back().box, box);
        // The row just finished may now join the row before it.
        while (strokes_.size() >= 2 && joins(strokes_[strokes_.size() - 2], strokes_.back().box)) {
            RECT& before = strokes_[strokes_.size() - 2].box;
            before = Union(before, strokes_.back().box);
            strokes_.pop_back();
        }
        return;
    }
    Stroke stroke;
    stroke.box = box;
    stroke.colour = colour;
    strokes_.push_back(std::move(stroke));
}

void GdiSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // The corners are both inside the box; the outline is centred on its edge, so it sticks out
    // half the pen width on every side.
    const long px1 = nearestPixel(x1), py1 = nearestPixel(y1);
    const long px2 = nearestPixel(x2), py2 = nearestPixel(y2);
    const long half = pen() / 2;
    fill(std::min(px1, px2) - half, std::min(py1, py2) - half, std::max(px1, px2) + half + 1,
         std::max(py1, py2) + half + 1, PixelOf(c));
}

// The bands as one column of pixels, when each of them spans the whole width and together they
// leave no row between them untouched; nothing when they do not (they are drawn box by box).
std::shared_ptr<const GdiSurface::Column> GdiSurface::columnOf(double widthTwips,
                                                               std::span<const Band> bands) {
    const int width = widthPixels(), height = heightPixels();
    for (const auto& kept : columns_)
        if (kept->width == width && kept->height == height && kept->pen == pen() &&
            SameBands(kept->bands, bands))
            return kept;
    const long half = pen() / 2;
    const long left = std::min(nearestPixel(0), nearestPixel(widthTwips)) - half;
    const long right = std::max(nearestPixel(0), nearestPixel(widthTwips)) + half + 1;
    if (left > 0 || right < width || height <= 0) return nullptr;
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(height));
    std::vector<bool> painted(static_cast<std::size_t>(height), false);
    long top = height, bottom = 0;
    for (const Band& band : bands) {
        const long y0 =
            std::max(std::min(nearestPixel(band.top), nearestPixel(band.bottom)) - half, 0L);
        const long y1 =
            std::min(std::max(nearestPixel(band.top), nearestPixel(band.bottom)) + half + 1,
                     static_cast<long>(height));
        if (y0 >= y1) continue;
        std::fill(rows.begin() + y0, rows.begin() + y1, PixelOf(band.colour));
        std::fill(painted.begin() + y0, painted.begin() + y1, true);
        top = std::min(top, y0);
        bottom = std::max(bottom, y1);
    }
    if (top >= bottom) return nullptr;
    if (!std::all_of(painted.begin() + top, painted.begin() + bottom, [](bool p) { return p; }))
        return nullptr;
    auto column = std::make_shared<Column>();
    column->width = width;
    column->height = height;
    column->pen = pen();
    column->bands.assign(bands.begin(), bands.end());
    column->top = static_cast<int>(top);
    column->pixels.assign(rows.begin() + top, rows.begin() + bottom);
    if (columns_.size() >= kColumnsKept) columns_.erase(columns_.begin());
    columns_.push_back(column);
    return column;
}

void GdiSurface::fillBands(double widthTwips, std::span<const Band> bands) {
    std::shared_ptr<const Column> column = columnOf(widthTwips, bands);
    if (!column) {
        for (const Band& band : bands) fillBox(0, band.top, widthTwips, band.bottom, band.colour);
        return;
    }
    Stroke stroke;
    stroke.kind = Stroke::Kind::Gradient;
    stroke.box = {0, column->top, widthPixels(),
                  column->top + static_cast<LONG>(column->pixels.size())};
    stroke.column = std::move(column);
    add(std::move(stroke));
}

void GdiSurface::point(double x, double y, Rgb c) {
    const long px = nearestPixel(x), py = nearestPixel(y);
    const long x0 = px - pen() / 2, y0 = py - pen() / 2;
    fill(x0, y0, x0 + pen(), y0 + pen(), PixelOf(c));
}

void GdiSurface::drawText(std::string_view utf8, bool lineEnd) {
    const PlacedText placed = placeText(utf8, lineEnd);
    const int width = widthPixels(), height = heightPixels();
    if (placed.text.empty() || width <= 0 || height <= 0) return;
    // The ink lies within the text's cell and well within one line height around it (a glyph
    // may stand out of its cell a little).
    const long line = std::max(lineHeight(), 1);
    RECT ink{placed.left - line, placed.top - line / 2, placed.left + placed.advance + line,
             placed.top + line + line / 2};
    ink.left = std::max(ink.left, 0L);
    ink.top = std::max(ink.top, 0L);
    ink.right = std::min(ink.right, static_cast<long>(width));
    ink.bottom = std::min(ink.bottom, static_cast<long>(height));
    if (Empty(ink)) return;
    Stroke stroke;
    stroke.kind = Stroke::Kind::Text;
    stroke.box = ink;
    stroke.colour = forePixel();
    stroke.fontHeight = fontInUseHeight();  // the font the measures came from
    stroke.x = placed.left;
    stroke.y = placed.top;
    stroke.text = placed.text;
    add(std::move(stroke));
}

void GdiSurface::paint(HDC dc, POINT origin) {
    if (!dc || strokes_.empty()) {
        forget();
        return;
    }
    // Strokes wholly outside what the device context lets through cost no call at all.
    RECT clip{};
    const bool clipped = GetClipBox(dc, &clip) != ERROR;
    OffsetRect(&clip, origin.x, origin.y);

    const int mode = SetBkMode(dc, TRANSPARENT);
    const UINT align = SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const COLORREF textColour = GetTextColor(dc);
    const COLORREF brushColour = GetDCBrushColor(dc);
    const int stretchMode = SetStretchBltMode(dc, COLORONCOLOR);
    HGDIOBJ brush = SelectObject(dc, GetStockObject(DC_BRUSH));
    HGDIOBJ font = GetCurrentObject(dc, OBJ_FONT);
    std::uint32_t brushNow = 0xFFFFFFFF, textNow = 0xFFFFFFFF;
    int fontNow = -1;

    for (const Stroke& s : strokes_) {
        if (clipped && !Meet(s.box, clip)) continue;
        switch (s.kind) {
            case Stroke::Kind::Fill:
                if (s.colour != brushNow) {
                    SetDCBrushColor(dc, ColorRefOf(s.colour));
                    brushNow = s.colour;
                }
                PatBlt(dc, s.box.left - origin.x, s.box.top - origin.y, s.box.right - s.box.left,
                       s.box.bottom - s.box.top, PATCOPY);
                break;
            case Stroke::Kind::Text:
                if (s.fontHeight != fontNow) {
                    if (HFONT f = fontOf(s.fontHeight)) SelectObject(dc, f);
                    fontNow = s.fontHeight;
                }
                if (s.colour != textNow) {
                    SetTextColor(dc, ColorRefOf(s.colour));
                    textNow = s.colour;
                }
                TextOutW(dc, s.x - origin.x, s.y - origin.y, s.text.c_str(),
                         static_cast<int>(s.text.size()));
                break;
            case Stroke::Kind::Gradient: {
                // Each run of rows of one colour as one fill across the width: a stretch of the
                // column would make the system build a picture of the whole area first (8 MB on
                // a full-HD screen, kept by the process), for the same pixels.
                const std::vector<std::uint32_t>& rows = s.column->pixels;
                const auto count = static_cast<LONG>(rows.size());
                LONG first = 0, last = count;
                if (clipped) {
                    first = std::clamp<LONG>(clip.top - s.box.top, 0, count);
                    last = std::clamp<LONG>(clip.bottom - s.box.top, first, count);
                }
                for (LONG row = first; row < last;) {
                    const std::uint32_t colour = rows[static_cast<std::size_t>(row)];
                    LONG end = row + 1;
                    while (end < last && rows[static_cast<std::size_t>(end)] == colour) ++end;
                    if (colour != brushNow) {
                        SetDCBrushColor(dc, ColorRefOf(colour));
                        brushNow = colour;
                    }
                    PatBlt(dc, s.box.left - origin.x, s.box.top + row - origin.y,
                           s.box.right - s.box.left, end - row, PATCOPY);
                    row = end;
                }
                break;
            }
        }
    }

    SelectObject(dc, font);
    SelectObject(dc, brush);
    SetStretchBltMode(dc, stretchMode);
    SetDCBrushColor(dc, brushColour);
    SetTextColor(dc, textColour);
    SetTextAlign(dc, align);
    SetBkMode(dc, mode);
    forget();
}

}  // namespace revo::win32
