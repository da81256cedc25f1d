/*
 * Limits pen widths and font sizes to what can be drawn, and places text, so that surfaces sharing
 * these rules advance their positions alike.
 */
#include "platform/surface_style.h"

#include <QApplication>
#include <QFontInfo>
#include <algorithm>
#include <cmath>

namespace revo::platform {

int PenPixels(int pixels) {
    return std::clamp(pixels, 1, kMaxPen);
}

bool UsableFontPoints(double points) {
    // NaN fails the comparison; infinity passes it and is stopped by isfinite().
    return points > 0 && std::isfinite(points);
}

QFont SurfaceFont(double points) {
    QFont font = QApplication::font();
    if (UsableFontPoints(points)) font.setPointSizeF(points);
    return font;
}

void UseInstalledFontFamily() {
    QFont font = QApplication::font();
    const QString family = QFontInfo(font).family();
    // value(0) gives an empty string when the list is empty, so no index can be out of range.
    if (family.isEmpty() || font.families().value(0) == family) return;
    font.setFamilies({family});
    QApplication::setFont(font);
}

QPointF TextBaseline(const QFontMetricsF& metrics, double x, double y) {
    return QPointF(x, y + metrics.ascent());
}

void MovePastText(const QFontMetricsF& metrics, double advance, bool lineEnd, double& posX,
                  double& posY) {
    if (lineEnd) {
        posX = 0;
        // Metrics are in pixels, positions in twips: a line spacing of 20 lowers posY by 300.
        posY += metrics.lineSpacing() * kTwipsPerPixel;
    } else {
        posX += advance * kTwipsPerPixel;
    }
}

}  // namespace revo::platform
