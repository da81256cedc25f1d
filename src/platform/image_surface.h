// The window's persistent drawing surface: everything is painted into one QImage, and the
// window only copies the changed part of it to the screen.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <string_view>

#include "platform/ports.h"
#include "platform/surface_style.h"

class QPainter;

namespace revo::platform {

// Positions are twips (15 to a logical pixel). The image is held in device pixels (logical size
// times the device pixel ratio) so that high-DPI screens stay sharp; drawing is in logical
// pixels. Boxes and points are exact pixels written straight into the image; only texts go
// through a QPainter. Needs a QGuiApplication (for the fonts).
//
// The image is modified in place: whoever shows it should paint from image() (or paint()) and
// not keep a copy of it, or every point would make the image detach.
class ImageSurface : public Surface {
  public:
    // The image starts in the background colour (white until setBackColor).
    explicit ImageSurface(QSize logical, qreal devicePixelRatio = 1.0);

    const QImage& image() const;
    QSize logicalSize() const { return logical_; }
    qreal devicePixelRatio() const { return dpr_; }

    // Keeps what was drawn at the same place; new area takes the background colour.
    void resize(QSize logical);
    void resize(QSize logical, qreal devicePixelRatio);

    // Called with the logical rectangle that each drawing operation changed (already clipped
    // to the image), so that only that rectangle needs repainting.
    void setChangedCallback(std::function<void(const QRect&)> changed);

    // Copies the logical rectangle `logicalRect` of the image to the same place on `painter`.
    void paint(QPainter& painter, const QRect& logicalRect) const;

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

    // The drawing position in twips (where the next text starts).
    double positionX() const { return posX_; }
    double positionY() const { return posY_; }

  private:
    // Fills the logical pixels [x0, x1) x [y0, y1), clipped to the image, and reports them.
    void fillLogical(long x0, long y0, long x1, long y1, QRgb colour);
    void changed(const QRect& logicalRect);
    void allocate(QSize logical, qreal devicePixelRatio, const QImage* keep);
    // A new image is filled in its starting colour only when it is first read or drawn on, so
    // that a clear right away writes its memory once, not twice.
    void fillBlank() const;

    QSize logical_;
    qreal dpr_ = 1.0;
    mutable QImage image_;
    mutable bool blank_ = false;
    QRgb blankColour_ = 0;
    std::function<void(const QRect&)> changed_;

    QRgb back_;
    QRgb fore_;
    int pen_ = 1;
    QFont font_;
    QFontMetricsF metrics_;
    double posX_ = 0, posY_ = 0;
    // The width of the text drawn last, in the current font.
    QString advanceText_;
    double advance_ = 0;
    bool advanceKnown_ = false;
};

}  // namespace revo::platform
