#include "platform/surface_style.h"

#include <QApplication>
#include <algorithm>
#include <cmath>

namespace revo::platform {

namespace {

// Far outside any surface, yet safe to compute with.
constexpr double kFarPixels = 1e7;

int Clamp255(int v) {
    return std::clamp(v, 0, 255);
}

}  // namespace

QRgb ToQRgb(Rgb c) {
    return qRgb(Clamp255(c.r), Clamp255(c.g), Clamp255(c.b));
}

int PenPixels(int pixels) {
    return std::clamp(pixels, 1, kMaxPen);
}

bool UsableFontPoints(double points) {
    return points > 0 && std::isfinite(points);
}

QFont SurfaceFont(double points) {
    QFont font = QApplication::font();
    if (UsableFontPoints(points)) font.setPointSizeF(points);
    return font;
}

double ToPixelF(double twips) {
    double v = twips / kTwipsPerPixel;
    if (!(v > -kFarPixels)) v = -kFarPixels;  // also NaN
    if (v > kFarPixels) v = kFarPixels;
    return v;
}

QPointF TextBaseline(const QFontMetricsF& metrics, double x, double y) {
    return QPointF(x, y + metrics.ascent());
}

void MovePastText(const QFontMetricsF& metrics, double advance, bool lineEnd, double& posX,
                  double& posY) {
    if (lineEnd) {
        posX = 0;
        posY += metrics.lineSpacing() * kTwipsPerPixel;
    } else {
        posX += advance * kTwipsPerPixel;
    }
}

}  // namespace revo::platform
