#include "win32/dib_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

// The font size of a surface until the program sets one.
constexpr double kDefaultFontPoints = 9;
// The widest pen a surface draws with.
constexpr int kMaxPen = 100000;
// Far outside any surface, yet safe to compute with.
constexpr double kFarPixels = 1e7;

// A colour as the pixels hold it: blue in the lowest byte, then green, then red.
std::uint32_t PixelOf(Rgb c) {
    const auto part = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return (part(c.r) << 16) | (part(c.g) << 8) | part(c.b);
}

COLORREF ColorRefOf(std::uint32_t pixel) {
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

bool UsableFontPoints(double points) {
    return points > 0 && std::isfinite(points);
}

}  // namespace

DibSurface::DibSurface(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily)
    : dpi_(dpi > 0 ? dpi : 96),
      family_(std::move(fontFamily)),
      back_(PixelOf({255, 255, 255})),
      fore_(PixelOf({0, 0, 0})),
      points_(kDefaultFontPoints) {
    dc_ = CreateCompatibleDC(nullptr);
    if (dc_) {
        SetBkMode(dc_, TRANSPARENT);
        SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }
    // A surface of no size yet takes its first picture as any new size does: all background.
    resize(widthPixels, heightPixels, dpi_);
    selectFont();
}

DibSurface::~DibSurface() {
    if (dc_) {
        if (originalFont_) SelectObject(dc_, originalFont_);
        if (originalBitmap_) SelectObject(dc_, originalBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    for (auto& [height, font] : fonts_) DeleteObject(font);
}

bool DibSurface::allocate(int widthPixels, int heightPixels, HBITMAP& bitmap,
                          std::uint32_t*& pixels) {
    bitmap = nullptr;
    pixels = nullptr;
    if (widthPixels <= 0 || heightPixels <= 0) return true;  // nothing to draw on
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = widthPixels;
    info.bmiHeader.biHeight = -heightPixels;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
        return false;
    }
    pixels = static_cast<std::uint32_t*>(bits);
    return true;
}

bool DibSurface::resize(int widthPixels, int heightPixels, int dpi) {
    widthPixels = std::max(widthPixels, 0);
    heightPixels = std::max(heightPixels, 0);
    if (dpi <= 0) dpi = dpi_;
    HBITMAP bitmap = nullptr;
    std::uint32_t* pixels = nullptr;
    if (!allocate(widthPixels, heightPixels, bitmap, pixels)) return false;
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    if (pixels) {
        std::fill(pixels, pixels + static_cast<std::size_t>(widthPixels) * heightPixels, back_);
        const int rows = std::min(height_, heightPixels);
        const int columns = std::min(width_, widthPixels);
        for (int y = 0; y < rows && pixels_; ++y)
            std::memcpy(pixels + static_cast<std::size_t>(y) * widthPixels,
                        pixels_ + static_cast<std::size_t>(y) * width_,
                        static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
    }
    if (dc_) {
        if (originalBitmap_) SelectObject(dc_, originalBitmap_);
        originalBitmap_ = bitmap ? SelectObject(dc_, bitmap) : nullptr;
    }
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    pixels_ = pixels;
    width_ = widthPixels;
    height_ = heightPixels;
    if (dpi != dpi_) {
        dpi_ = dpi;
        selectFont();  // the same points are other pixels now
    }
    return true;
}

const void* DibSurface::bits() const {
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    return pixels_;
}

double DibSurface::widthTwips() const {
    return width_ * twipsPerPixel();
}
double DibSurface::heightTwips() const {
    return height_ * twipsPerPixel();
}

// A position in twips as pixels (fractional), kept within a range far outside any surface yet
// safe to compute with; NaN lands far to the left or top.
double DibSurface::toPixel(double twips) const {
    double v = twips / twipsPerPixel();
    if (!(v > -kFarPixels)) v = -kFarPixels;  // also NaN
    if (v > kFarPixels) v = kFarPixels;
    return v;
}

// The pixel that holds a position (the nearest one).
long DibSurface::nearestPixel(double twips) const {
    return static_cast<long>(std::floor(toPixel(twips) + 0.5));
}

void DibSurface::clear() {
    fillPixels(0, 0, width_, height_, back_);
}

void DibSurface::setBackColor(Rgb c) {
    back_ = PixelOf(c);
}

void DibSurface::setForeColor(Rgb c) {
    fore_ = PixelOf(c);
}

void DibSurface::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    points_ = points;
    selectFont();
}

void DibSurface::setPenWidth(int pixels) {
    pen_ = std::clamp(pixels, 1, kMaxPen);
}

HFONT DibSurface::fontOf(int pixelHeight) {
    if (const auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
    // A negative height is the character's own height, as a point size means it.
    HFONT font = CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, family_.c_str());
    if (font) fonts_.emplace(pixelHeight, font);
    return font;
}

// The font of the current size at the surface's resolution; a size the system cannot make
// keeps the font before it.
void DibSurface::selectFont() {
    if (!dc_) return;
    const double pixels = std::min(points_ * dpi_ / 72.0, 100000.0);
    const int height = std::max(1, static_cast<int>(std::lround(pixels)));
    HFONT font = fontOf(height);
    if (!font) return;
    HGDIOBJ before = SelectObject(dc_, font);
    if (!originalFont_) originalFont_ = before;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc_, &metrics)) {
        lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    } else {
        lineHeight_ = height;
    }
    advanceKnown_ = false;
}

void DibSurface::fillPixels(long x0, long y0, long x1, long y1, std::uint32_t colour) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(width_));
    y1 = std::min(y1, static_cast<long>(height_));
    if (x0 >= x1 || y0 >= y1 || !pixels_) return;
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    for (long y = y0; y < y1; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * width_;
        std::fill(row + x0, row + x1, colour);
    }
}

void DibSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // The corners are both inside the box; the outline is centred on its edge, so it sticks out
    // half the pen width on every side.
    const long px1 = nearestPixel(x1), py1 = nearestPixel(y1);
    const long px2 = nearestPixel(x2), py2 = nearestPixel(y2);
    const long half = pen_ / 2;
    fillPixels(std::min(px1, px2) - half, std::min(py1, py2) - half, std::max(px1, px2) + half + 1,
               std::max(py1, py2) + half + 1, PixelOf(c));
}

void DibSurface::point(double x, double y, Rgb c) {
    const long px = nearestPixel(x), py = nearestPixel(y);
    const long x0 = px - pen_ / 2, y0 = py - pen_ / 2;
    fillPixels(x0, y0, x0 + pen_, y0 + pen_, PixelOf(c));
}

void DibSurface::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

void DibSurface::drawText(std::string_view utf8, bool lineEnd) {
    const double x = toPixel(posX_), y = toPixel(posY_);
    std::wstring text = WideOf(utf8);
    // The wheel draws the same short text hundreds of times in a row (the dots of its rays);
    // its width is measured once.
    if (text != advanceText_ || !advanceKnown_) {
        SIZE size{};
        advance_ =
            !text.empty() && dc_ &&
                    GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &size)
                ? size.cx
                : 0;
        advanceText_ = std::move(text);
        advanceKnown_ = true;
    }
    const std::wstring& shown = advanceText_;

    if (!shown.empty() && dc_ && pixels_) {
        const int left = static_cast<int>(std::lround(x));
        const int top = static_cast<int>(std::lround(y));
        SetTextColor(dc_, ColorRefOf(fore_));
        TextOutW(dc_, left, top, shown.c_str(), static_cast<int>(shown.size()));
        gdiPending_ = true;
    }

    if (lineEnd) {
        posX_ = 0;
        posY_ += lineHeight_ * twipsPerPixel();
    } else {
        posX_ += advance_ * twipsPerPixel();
    }
}

}  // namespace revo::win32
