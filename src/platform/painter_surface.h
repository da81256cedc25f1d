// A drawing surface over any QPainter: an SVG file, a printer's page, a PDF. The same drawing
// as on the window, but as vectors: boxes are rectangles, texts are text in the window's font
// and colours, and the dots of the wheel are round dots.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QRgb>
#include <QSize>
#include <string_view>

#include "platform/ports.h"

class QPainter;

namespace revo::platform {

// Positions are twips of a client area of `logical` pixels (15 twips to a pixel), as on the
// window. The painter's transform, as it is when the surface is made, maps those logical pixels
// onto its device; texts keep the window's size in logical pixels whatever the device's
// resolution. Everything is kept inside the client area. Needs a QGuiApplication (the fonts).
class PainterSurface : public Surface {
  public:
    // The painter must be active and outlive the surface.
    PainterSurface(QPainter& painter, QSize logical);

    double widthTwips() const override;
    double heightTwips() const override;

    void clear() override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

  private:
    void applyFontSize(double points);
    // Fills the logical rectangle, cut to the client area.
    void fill(const QRectF& r, QRgb colour);

    QPainter& painter_;
    QSize logical_;
    QRgb back_;
    QRgb fore_;
    int pen_ = 1;
    QFont font_;
    QFontMetricsF metrics_;
    QRectF dot_;  // the ink of a full stop, from its baseline
    double posX_ = 0, posY_ = 0;
};

}  // namespace revo::platform
