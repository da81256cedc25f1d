/*
 * Turns drawing calls into SVG text held in one growing string, in the order the calls arrive, so
 * later shapes lie over earlier ones. Positions come in as twips and are rounded to whole pixels
 * at 96 dots per inch before an element is written. The surface keeps colours, font size, pen
 * width and a text position between calls, so each setter affects only what is drawn after it.
 * Text goes through a measure object, which supplies the baseline, the advance and the shape of a
 * full stop; the GDI one keeps a single font selected and remakes it when the size changes.
 */
#include "app_win32/chart_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "drawing/drawing.h"
#include "drawing/svg_text.h"
#include "report/chart_file.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

constexpr double kTwipsPerPixel = 15;
// 96 dots per inch: the resolution at which a pixel is 15 twips.
constexpr int kSvgDpi = 96;
constexpr int kMaxPen = 100000;
// Far outside any surface, yet safe to compute with.
constexpr double kFarPixels = 1e7;
// A full stop alone is one of the wheel's dots.
constexpr std::string_view kDot = ".";

// Positions are held within ten million pixels either way, which keeps the later arithmetic and
// the formatted numbers short.
double PixelOf(double twips) {
    const double v = twips / kTwipsPerPixel;
    if (!(v > -kFarPixels)) return -kFarPixels;  // also NaN
    return std::min(v, kFarPixels);
}

// The pixel whose area holds the position, as the window's picture rounds it.
double Nearest(double twips) {
    // Halves go up, for negative positions too: 22.5 twips are 1.5 pixels and give 2, while -7.5
    // twips are -0.5 and give 0.
    return std::floor(PixelOf(twips) + 0.5);
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string s = text;
    // 12.50 as 12.5, 3.00 as 3.
    while (!s.empty() && s.back() == '0') s.pop_back();
    // The point stops the loop above, so zeros before it survive: 100.00 becomes 100. and then
    // 100.
    if (!s.empty() && s.back() == '.') s.pop_back();
    // A tiny negative value prints as -0.00 and is stripped to -0.
    return s == "-0" ? "0" : s;
}

std::string Colour(Rgb c) {
    // Clamping keeps each part at two hex digits, so the text with its # and end mark exactly
    // fills the eight characters.
    const auto part = [](int v) { return std::clamp(v, 0, 255); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", part(c.r), part(c.g), part(c.b));
    return text;
}

}  // namespace

GdiTextMeasure::GdiTextMeasure(std::wstring family)
    : family_(std::move(family)), dc_(CreateCompatibleDC(nullptr)) {}

GdiTextMeasure::~GdiTextMeasure() {
    // GDI does not delete a font that is still selected, so the DC's first font goes back before
    // ours is deleted, and the DC goes last.
    if (dc_ != nullptr && original_ != nullptr) SelectObject(dc_, original_);
    if (font_ != nullptr) DeleteObject(font_);
    if (dc_ != nullptr) DeleteDC(dc_);
}

void GdiTextMeasure::select(double points) {
    // The size starts at -1, so the first real size makes a font; repeated calls at the same size
    // cost nothing.
    if (dc_ == nullptr || points == points_) return;
    // As the window makes its fonts: the character's own height at the resolution.
    const int height =
        std::max(1, static_cast<int>(std::lround(std::min(points * kSvgDpi / 72.0, 100000.0))));
    // A negative height asks for the character height without internal leading: 9 points give 12
    // pixels.
    HFONT font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, family_.c_str());
    // The old font and its size stay, so the next call for this size tries again.
    if (font == nullptr) return;
    HGDIOBJ before = SelectObject(dc_, font);
    // Only the first selection returns the DC's own font; later ones return the font made here
    // before, which can be deleted now that it is no longer selected.
    if (original_ == nullptr) original_ = before;
    if (font_ != nullptr) DeleteObject(font_);
    font_ = font;
    points_ = points;
}

TextMeasure::Line GdiTextMeasure::line(double points) {
    select(points);
    TEXTMETRICW metrics{};
    if (dc_ == nullptr || !GetTextMetricsW(dc_, &metrics)) {
        // Without metrics the ascent is taken as four fifths of the character height: 9 points
        // give a line of 12 and an ascent of 9.6.
        const double height = points * kSvgDpi / 72.0;
        return {height * 0.8, height};
    }
    return {static_cast<double>(metrics.tmAscent),
            static_cast<double>(metrics.tmHeight + metrics.tmExternalLeading)};
}

double GdiTextMeasure::advance(std::wstring_view text, double points) {
    select(points);
    SIZE size{};
    if (text.empty() || dc_ == nullptr ||
        !GetTextExtentPoint32W(dc_, text.data(), static_cast<int>(text.size()), &size))
        return 0;
    return size.cx;
}

TextMeasure::Dot GdiTextMeasure::dot(double points) {
    select(points);
    GLYPHMETRICS glyph{};
    // Each entry is a fraction followed by a whole part, so this is 1, 0, 0, 1: the glyph unscaled
    // and unturned.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    if (dc_ == nullptr ||
        GetGlyphOutlineW(dc_, L'.', GGO_METRICS, &glyph, 0, nullptr, &identity) == GDI_ERROR)
        return {};
    // GDI counts the origin upward and SVG counts y downward, hence the sign change below: a box 2
    // high with its top 2 above the baseline has its centre at -1.
    const double width = glyph.gmBlackBoxX, height = glyph.gmBlackBoxY;
    // The glyph's origin is its black box's top-left corner, from the baseline upward.
    return {glyph.gmptGlyphOrigin.x + width / 2, -glyph.gmptGlyphOrigin.y + height / 2,
            std::max(width, height)};
}

SvgSurface::SvgSurface(double widthPixels, double heightPixels, TextMeasure& measure,
                       std::string family)
    : width_(std::max(widthPixels, 0.0)),
      height_(std::max(heightPixels, 0.0)),
      measure_(measure),
      family_(std::move(family)) {}

double SvgSurface::widthTwips() const {
    return width_ * kTwipsPerPixel;
}
double SvgSurface::heightTwips() const {
    return height_ * kTwipsPerPixel;
}

// Takes pixels, with right and bottom exclusive. What lies wholly outside, or has no area, leaves
// no element.
void SvgSurface::rect(double left, double top, double right, double bottom, Rgb c) {
    left = std::max(left, 0.0);
    top = std::max(top, 0.0);
    right = std::min(right, width_);
    bottom = std::min(bottom, height_);
    if (left >= right || top >= bottom) return;
    body_ += "<rect x=\"" + Number(left) + "\" y=\"" + Number(top) + "\" width=\"" +
             Number(right - left) + "\" height=\"" + Number(bottom - top) + "\" fill=\"" +
             Colour(c) + "\"/>\n";
}

void SvgSurface::clear() {
    // Nothing is removed from the body; the new rectangle covers what was drawn before.
    rect(0, 0, width_, height_, back_);
}
void SvgSurface::setBackColor(Rgb c) {
    back_ = c;
}
void SvgSurface::setForeColor(Rgb c) {
    fore_ = c;
}
void SvgSurface::setFontSize(double points) {
    // A size that is zero, negative or not finite is ignored and the previous one stays.
    if (points > 0 && std::isfinite(points)) points_ = points;
}
void SvgSurface::setPenWidth(int pixels) {
    pen_ = std::clamp(pixels, 1, kMaxPen);
}

void SvgSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // Where the window's picture puts its pixels: both corners inside, the outline half the pen
    // width out on every side.
    const int half = pen_ / 2;  // whole pixels
    const double left = std::min(Nearest(x1), Nearest(x2)) - half;
    const double top = std::min(Nearest(y1), Nearest(y2)) - half;
    // The extra 1 takes in the last pixel: with a pen of 1, a box from 0 to 150 twips covers
    // pixels 0 to 10, so it is 11 wide. A pen of 3 adds one more on each side.
    const double right = std::max(Nearest(x1), Nearest(x2)) + half + 1;
    const double bottom = std::max(Nearest(y1), Nearest(y2)) + half + 1;
    rect(left, top, right, bottom, c);
}

void SvgSurface::point(double x, double y, Rgb c) {
    const int half = pen_ / 2;  // whole pixels
    const double left = Nearest(x) - half, top = Nearest(y) - half;
    // The square is exactly the pen wide: a pen of 3 at pixel 10 covers 9 to 11, and a pen of 2
    // covers 9 and 10.
    rect(left, top, left + pen_, top + pen_, c);
}

void SvgSurface::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

void SvgSurface::drawText(std::string_view utf8, bool lineEnd) {
    const std::wstring wide = win32::WideOf(utf8);
    const TextMeasure::Line line = measure_.line(points_);
    const double advance = measure_.advance(wide, points_);
    // Only the drawn place is rounded; the stored position keeps its fractions, so rounding does
    // not add up over successive texts.
    const double x = Nearest(posX_), y = Nearest(posY_);
    const double baseline = y + line.ascent;
    // Texts end at the edges of the client area, as on the window.
    const bool inside = x < width_ && y < height_ && x + advance > 0 && y + line.height > 0;
    // Only a text that is exactly one full stop becomes a circle; with no measured ink it draws
    // nothing, though the position still moves on.
    if (inside && utf8 == kDot) {
        const TextMeasure::Dot dot = measure_.dot(points_);
        if (dot.size > 0)
            body_ += "<circle cx=\"" + Number(x + dot.centreX) + "\" cy=\"" +
                     Number(baseline + dot.centreY) + "\" r=\"" + Number(dot.size / 2) +
                     "\" fill=\"" + Colour(fore_) + "\"/>\n";
    } else if (inside && !wide.empty()) {
        // The text is written whole even when only part of it is inside. Preserved space keeps
        // runs of blanks, which a viewer would otherwise collapse and so shift the words after
        // them.
        body_ += "<text x=\"" + Number(x) + "\" y=\"" + Number(baseline) + "\" font-family=\"" +
                 drawing::SvgEscaped(family_) + ", sans-serif\" font-size=\"" +
                 Number(points_ * kSvgDpi / 72.0) + "\" fill=\"" + Colour(fore_) +
                 "\" xml:space=\"preserve\">" + drawing::SvgEscaped(win32::Utf8Of(wide)) +
                 "</text>\n";
    }
    if (lineEnd) {
        posX_ = 0;
        posY_ += line.height * kTwipsPerPixel;
    } else {
        posX_ += advance * kTwipsPerPixel;
    }
}

std::string SvgSurface::document(const std::string& title) const {
    const std::string width = Number(width_), height = Number(height_);
    // The view box equals the size, which makes one unit one pixel. The body goes in as it stands
    // because its texts were escaped when drawn; escaping it here would break its elements.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
           width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height +
           "\">\n<title>" + drawing::SvgEscaped(title) + "</title>\n<desc>" +
           drawing::SvgEscaped(kCaption) + "</desc>\n" + body_ + "</svg>\n";
}

std::string ChartSvgOf(const reading::ReadingPlan& plan, const reading::Settings& settings,
                       double widthPixels, double heightPixels, TextMeasure& measure,
                       const std::string& family) {
    // The surface keeps a reference to the measure, which must outlive it; here both last for the
    // whole call.
    SvgSurface surface(widthPixels, heightPixels, measure, family);
    drawing::DrawKeptChart(surface, plan, settings);
    return surface.document(report::ChartTitle(plan));
}

}  // namespace revo::app_win32
