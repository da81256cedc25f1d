#include "platform/image_surface.h"

#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <utility>

namespace revo::platform {

namespace {

// The logical pixel that holds a position given in twips (nearest pixel). Values that are not
// finite or lie far outside land far outside the image.
long ToPixel(double twips) {
    return static_cast<long>(std::floor(ToPixelF(twips) + 0.5));
}

QSize DeviceSize(QSize logical, qreal dpr) {
    return QSize(qRound(logical.width() * dpr), qRound(logical.height() * dpr));
}

}  // namespace

ImageSurface::ImageSurface(QSize logical, qreal devicePixelRatio)
    : back_(qRgb(255, 255, 255)),
      fore_(qRgb(0, 0, 0)),
      font_(SurfaceFont(kDefaultFontPoints)),
      metrics_(font_) {
    allocate(logical, devicePixelRatio, nullptr);
}

void ImageSurface::allocate(QSize logical, qreal devicePixelRatio, const QImage* keep) {
    logical_ = logical.expandedTo(QSize(0, 0));
    dpr_ = devicePixelRatio > 0 && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0;
    QImage next(DeviceSize(logical_, dpr_), QImage::Format_RGB32);
    next.setDotsPerMeterX(kLogicalDotsPerMeter);
    next.setDotsPerMeterY(kLogicalDotsPerMeter);
    next.setDevicePixelRatio(dpr_);
    if (keep && !keep->isNull() && !next.isNull()) {
        next.fill(back_);
        QPainter p(&next);
        p.drawImage(QPointF(0, 0), *keep);
        blank_ = false;
    } else {
        // Filled in the starting colour when it is first read or drawn on; a clear before
        // that fills it only once.
        blank_ = true;
        blankColour_ = back_;
    }
    image_ = std::move(next);
    metrics_ = QFontMetricsF(font_, &image_);
    advanceKnown_ = false;
}

void ImageSurface::fillBlank() const {
    if (!blank_) return;
    blank_ = false;
    image_.fill(blankColour_);
}

const QImage& ImageSurface::image() const {
    fillBlank();
    return image_;
}

void ImageSurface::resize(QSize logical) {
    resize(logical, dpr_);
}

void ImageSurface::resize(QSize logical, qreal devicePixelRatio) {
    if (logical == logical_ && devicePixelRatio == dpr_) return;
    fillBlank();
    QImage old = std::move(image_);
    allocate(logical, devicePixelRatio, &old);
    changed(QRect(QPoint(0, 0), logical_));
}

void ImageSurface::setChangedCallback(std::function<void(const QRect&)> changed) {
    changed_ = std::move(changed);
}

void ImageSurface::paint(QPainter& painter, const QRect& logicalRect) const {
    QRect r = logicalRect & QRect(QPoint(0, 0), logical_);
    if (r.isEmpty()) return;
    fillBlank();
    QRectF source(r.x() * dpr_, r.y() * dpr_, r.width() * dpr_, r.height() * dpr_);
    painter.drawImage(QRectF(r), image_, source);
}

void ImageSurface::changed(const QRect& logicalRect) {
    if (changed_ && !logicalRect.isEmpty()) changed_(logicalRect);
}

double ImageSurface::widthTwips() const {
    return logical_.width() * kTwipsPerPixel;
}
double ImageSurface::heightTwips() const {
    return logical_.height() * kTwipsPerPixel;
}

void ImageSurface::clear() {
    blank_ = false;
    image_.fill(back_);
    changed(QRect(QPoint(0, 0), logical_));
}

void ImageSurface::setBackColor(Rgb c) {
    back_ = ToQRgb(c);
}
void ImageSurface::setForeColor(Rgb c) {
    fore_ = ToQRgb(c);
}

void ImageSurface::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    font_.setPointSizeF(points);
    metrics_ = QFontMetricsF(font_, &image_);
    advanceKnown_ = false;
}

void ImageSurface::setPenWidth(int pixels) {
    pen_ = PenPixels(pixels);
}

void ImageSurface::fillLogical(long x0, long y0, long x1, long y1, QRgb colour) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(logical_.width()));
    y1 = std::min(y1, static_cast<long>(logical_.height()));
    if (x0 >= x1 || y0 >= y1) return;
    fillBlank();

    const long width = image_.width(), height = image_.height();
    long dx0 = x0, dx1 = x1, dy0 = y0, dy1 = y1;
    if (dpr_ != 1.0) {
        dx0 = std::lround(x0 * dpr_), dx1 = std::min(std::lround(x1 * dpr_), width);
        dy0 = std::lround(y0 * dpr_), dy1 = std::min(std::lround(y1 * dpr_), height);
    }
    for (long y = dy0; y < dy1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(y)));
        std::fill(line + dx0, line + dx1, colour);
    }
    changed(QRect(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                  static_cast<int>(y1 - y0)));
}

void ImageSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // The corners are both inside the box; the outline is centred on its edge, so it sticks
    // out half the pen width on every side.
    const long px1 = ToPixel(x1), py1 = ToPixel(y1), px2 = ToPixel(x2), py2 = ToPixel(y2);
    const long half = pen_ / 2;
    fillLogical(std::min(px1, px2) - half, std::min(py1, py2) - half, std::max(px1, px2) + half + 1,
                std::max(py1, py2) + half + 1, ToQRgb(c));
}

void ImageSurface::point(double x, double y, Rgb c) {
    const long px = ToPixel(x), py = ToPixel(y);
    const QRgb colour = ToQRgb(c);
    if (pen_ == 1 && dpr_ == 1.0) {
        // The star field draws thousands of these a second.
        if (px < 0 || py < 0 || px >= logical_.width() || py >= logical_.height()) return;
        fillBlank();
        reinterpret_cast<QRgb*>(image_.scanLine(static_cast<int>(py)))[px] = colour;
        changed(QRect(static_cast<int>(px), static_cast<int>(py), 1, 1));
        return;
    }
    const long x0 = px - pen_ / 2, y0 = py - pen_ / 2;
    fillLogical(x0, y0, x0 + pen_, y0 + pen_, colour);
}

void ImageSurface::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

void ImageSurface::drawText(std::string_view utf8, bool lineEnd) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const double x = ToPixelF(posX_), y = ToPixelF(posY_);
    // The wheel draws the same short text hundreds of times in a row (the dots of its rays);
    // its width is measured once.
    if (text != advanceText_ || !advanceKnown_) {
        advanceText_ = text;
        advance_ = text.isEmpty() ? 0.0 : metrics_.horizontalAdvance(text);
        advanceKnown_ = true;
    }
    const double advance = advance_;

    if (!text.isEmpty() && !image_.isNull()) {
        fillBlank();
        const QPointF baseline = TextBaseline(metrics_, x, y);
        {
            QPainter p(&image_);
            p.setRenderHint(QPainter::TextAntialiasing);
            p.setFont(font_);
            p.setPen(QColor(fore_));
            p.drawText(baseline, text);
        }
        // The ink lies within the text's cell and well within one line height around it (a
        // glyph may stand out of its cell a little); reporting that box costs nothing, while
        // measuring the exact ink would lay the text out once more, a third of its cost.
        const double line = metrics_.height();
        const QRectF ink(x - line, y - line / 2, advance + 2 * line, 2 * line);
        // Antialiasing may touch a pixel beyond the ink.
        QRect touched = ink.adjusted(-2, -2, 2, 2).toAlignedRect();
        changed(touched & QRect(QPoint(0, 0), logical_));
    }

    MovePastText(metrics_, advance, lineEnd, posX_, posY_);
}

}  // namespace revo::platform
