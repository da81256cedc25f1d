#include "platform/painter_surface.h"

#include <QFontInfo>
#include <QPaintDevice>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>

#include "platform/surface_style.h"

namespace revo::platform {

namespace {

// Half a pen of whole pixels, rounded down as the window's image rounds it (a pen of 3 reaches
// one pixel to each side).
double WholeHalf(int pen) {
    return std::floor(pen * 0.5);
}

// A full stop alone is one of the wheel's dots.
constexpr std::string_view kDot = ".";

}  // namespace

PainterSurface::PainterSurface(QPainter& painter, QSize logical)
    : painter_(painter),
      logical_(logical.expandedTo(QSize(0, 0))),
      back_(qRgb(255, 255, 255)),
      fore_(qRgb(0, 0, 0)),
      metrics_(QFont()) {
    // Texts too end at the edges of the client area, as on the window.
    painter_.setClipRect(QRectF(QPointF(0, 0), QSizeF(logical_)), Qt::IntersectClip);
    applyFontSize(kDefaultFontPoints);
}

void PainterSurface::applyFontSize(double points) {
    // The device resolves point sizes at its own resolution, and the painter then maps logical
    // pixels onto the device: the size is given as it would be at the window's 96 dots per inch
    // relative to the device, so that a text is as many logical pixels high as on the window.
    QPaintDevice* device = painter_.device();
    const double dpi = device && device->logicalDpiY() > 0 ? device->logicalDpiY() : kLogicalDpi;
    font_ = SurfaceFont(points);
    // The typeface the window's font comes out as at this size, by its own name, so that an SVG
    // file names a typeface that a viewer may have, rather than a name only this system
    // understands.
    font_.setFamily(QFontInfo(font_).family());
    if (dpi != kLogicalDpi) {
        font_.setPointSizeF(points * kLogicalDpi / dpi);
        // Qt loads a typeface once for each pixel size, whatever the device, and the loaded font
        // keeps the point size of the font that asked for it last. Sized so, this font has the
        // pixel size of the window's font of `points`: the window's font would report this
        // device's point size from then on, and Qt's menus, which size their items by it, would
        // draw them a few pixels high until the program ends. A style strategy of its own keeps
        // this device's fonts apart from the window's.
        font_.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(font_.styleStrategy() | QFont::PreferOutline));
    }
    metrics_ = device ? QFontMetricsF(font_, device) : QFontMetricsF(font_);
    dot_ = metrics_.tightBoundingRect(QString::fromUtf8(kDot.data(), kDot.size()));
}

double PainterSurface::widthTwips() const {
    return logical_.width() * kTwipsPerPixel;
}
double PainterSurface::heightTwips() const {
    return logical_.height() * kTwipsPerPixel;
}

void PainterSurface::fill(const QRectF& r, QRgb colour) {
    const QRectF inside = r.normalized() & QRectF(QPointF(0, 0), QSizeF(logical_));
    if (inside.isEmpty()) return;
    painter_.fillRect(inside, QColor(colour));
}

void PainterSurface::clear() {
    fill(QRectF(QPointF(0, 0), QSizeF(logical_)), back_);
}

void PainterSurface::setBackColor(Rgb c) {
    back_ = ToQRgb(c);
}
void PainterSurface::setForeColor(Rgb c) {
    fore_ = ToQRgb(c);
}

void PainterSurface::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    applyFontSize(points);
}

void PainterSurface::setPenWidth(int pixels) {
    pen_ = PenPixels(pixels);
}

void PainterSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // The area the window's image covers: from the first corner's pixel to the end of the
    // second corner's, and half the pen width more on every side: whole pixels, as the window's
    // image rounds it, so an odd pen lies where it lies on the window.
    const double half = WholeHalf(pen_);
    const double left = std::min(ToPixelF(x1), ToPixelF(x2)) - half;
    const double top = std::min(ToPixelF(y1), ToPixelF(y2)) - half;
    const double right = std::max(ToPixelF(x1), ToPixelF(x2)) + half + 1;
    const double bottom = std::max(ToPixelF(y1), ToPixelF(y2)) + half + 1;
    fill(QRectF(QPointF(left, top), QPointF(right, bottom)), ToQRgb(c));
}

void PainterSurface::point(double x, double y, Rgb c) {
    // A square of the pen width, where the window's image puts its pixels.
    const double left = ToPixelF(x) - WholeHalf(pen_), top = ToPixelF(y) - WholeHalf(pen_);
    fill(QRectF(left, top, pen_, pen_), ToQRgb(c));
}

void PainterSurface::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

void PainterSurface::drawText(std::string_view utf8, bool lineEnd) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const double advance = text.isEmpty() ? 0.0 : metrics_.horizontalAdvance(text);
    const QPointF baseline = TextBaseline(metrics_, ToPixelF(posX_), ToPixelF(posY_));

    if (utf8 == kDot && !dot_.isEmpty()) {
        // A round dot where the full stop's ink would be, as wide as the ink is high or wide.
        const double d = std::max(dot_.width(), dot_.height());
        const QPointF centre = baseline + dot_.center();
        painter_.setPen(Qt::NoPen);
        painter_.setBrush(QColor(fore_));
        painter_.drawEllipse(centre, d / 2, d / 2);
    } else if (!text.isEmpty()) {
        painter_.setFont(font_);
        painter_.setPen(QColor(fore_));
        painter_.setBrush(Qt::NoBrush);
        painter_.drawText(baseline, text);
    }

    MovePastText(metrics_, advance, lineEnd, posX_, posY_);
}

}  // namespace revo::platform
