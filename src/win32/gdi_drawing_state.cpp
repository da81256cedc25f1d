/*
 * Converts twips and points to pixels and measures text through one memory DC, which serves here
 * only to hold a font. A new point size or resolution goes through selectFont(), which takes a
 * font from the cache, selects it into the DC and refreshes the line height. placeText() relies on
 * that selection for its widths, then moves the drawing position. The cached fonts belong to this
 * object until its destructor runs, so code that borrows one through fontOf() must not delete it.
 */
#include "win32/gdi_drawing_state.h"

#include <algorithm>
#include <cmath>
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

bool UsableFontPoints(double points) {
    return points > 0 && std::isfinite(points);
}

}  // namespace

std::uint32_t PixelOf(Rgb c) {
    // Clamping comes before the shifts, or a component out of range would spill into its
    // neighbours: {300, 16, -5} gives 0xFF1000.
    const auto part = [](int v) { return static_cast<std::uint32_t>(std::clamp(v, 0, 255)); };
    return (part(c.r) << 16) | (part(c.g) << 8) | part(c.b);
}

COLORREF ColorRefOf(std::uint32_t pixel) {
    // A COLORREF has red in its lowest byte, the reverse of the pixel: 0xFF8000 becomes 0x0080FF.
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
}

GdiDrawingState::GdiDrawingState(int widthPixels, int heightPixels, int dpi,
                                 std::wstring fontFamily)
    : width_(std::max(widthPixels, 0)),
      height_(std::max(heightPixels, 0)),
      dpi_(dpi > 0 ? dpi : 96),
      family_(std::move(fontFamily)),
      dc_(CreateCompatibleDC(nullptr)),
      back_(PixelOf({255, 255, 255})),
      fore_(PixelOf({0, 0, 0})),
      points_(kDefaultFontPoints) {
    if (dc_) {
        SetBkMode(dc_, TRANSPARENT);
        SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    }
    selectFont();
}

GdiDrawingState::~GdiDrawingState() {
    if (dc_) {
        // GDI does not delete a font that is still selected, so the DC gets its first font back
        // before the cached ones go.
        if (originalFont_) SelectObject(dc_, originalFont_);
        DeleteDC(dc_);
    }
    for (auto& [height, font] : fonts_) DeleteObject(font);
}

void GdiDrawingState::setSize(int widthPixels, int heightPixels) {
    width_ = std::max(widthPixels, 0);
    height_ = std::max(heightPixels, 0);
}

void GdiDrawingState::setResolution(int dpi) {
    if (dpi <= 0 || dpi == dpi_) return;
    dpi_ = dpi;
    selectFont();
}

double GdiDrawingState::widthTwips() const {
    return width_ * twipsPerPixel();
}
double GdiDrawingState::heightTwips() const {
    return height_ * twipsPerPixel();
}

double GdiDrawingState::toPixel(double twips) const {
    double v = twips / twipsPerPixel();
    if (!(v > -kFarPixels)) v = -kFarPixels;  // also NaN
    if (v > kFarPixels) v = kFarPixels;
    return v;
}

long GdiDrawingState::nearestPixel(double twips) const {
    // Halves go up on both sides of zero, unlike lround(): at 96 dpi a pixel is 15 twips, so 22.5
    // twips give 2 and -7.5 give 0.
    return static_cast<long>(std::floor(toPixel(twips) + 0.5));
}

void GdiDrawingState::setBackColor(Rgb c) {
    back_ = PixelOf(c);
}

void GdiDrawingState::setForeColor(Rgb c) {
    fore_ = PixelOf(c);
}

void GdiDrawingState::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    points_ = points;
    selectFont();
}

void GdiDrawingState::setPenWidth(int pixels) {
    pen_ = std::clamp(pixels, 1, kMaxPen);
}

void GdiDrawingState::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

int GdiDrawingState::fontHeight() const {
    // 9 points are 12 pixels at 96 dpi and 18 at 144. The cap keeps the rounding within int, and
    // the floor of 1 avoids height 0, which CreateFontW() takes as a default size.
    const double pixels = std::min(points_ * dpi_ / 72.0, 100000.0);
    return std::max(1, static_cast<int>(std::lround(pixels)));
}

HFONT GdiDrawingState::fontOf(int pixelHeight) {
    if (const auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
    // A negative height is the character's own height, as a point size means it.
    HFONT font = CreateFontW(-pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, family_.c_str());
    // A failure is not cached, so the next request for this height tries again.
    if (font) fonts_.emplace(pixelHeight, font);
    return font;
}

// The font of the current size at the surface's resolution; a size the system cannot make
// keeps the font before it.
void GdiDrawingState::selectFont() {
    if (!dc_) return;
    const int height = fontHeight();
    HFONT font = fontOf(height);
    if (!font) return;
    HGDIOBJ before = SelectObject(dc_, font);
    // Only the first selection returns the DC's own font; later ones return a cached font.
    if (!originalFont_) originalFont_ = before;
    inUseHeight_ = height;
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc_, &metrics)) {
        lineHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
    } else {
        lineHeight_ = height;
    }
    // The kept width belongs to the font before, so even the same text must be measured again.
    advanceKnown_ = false;
}

GdiDrawingState::PlacedText GdiDrawingState::placeText(std::string_view utf8, bool lineEnd) {
    const double x = toPixel(posX_), y = toPixel(posY_);
    std::wstring text = WideOf(utf8);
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
    if (lineEnd) {
        posX_ = 0;
        posY_ += lineHeight_ * twipsPerPixel();
    } else {
        posX_ += advance_ * twipsPerPixel();
    }
    // The result refers to advanceText_ itself, so its text holds only until another text is
    // placed.
    return {advanceText_, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
            advance_};
}

}  // namespace revo::win32
