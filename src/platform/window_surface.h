// The window's drawing without a picture of its own: what the program draws is put on the
// window's backing store (the buffer the window system shows) when the window paints, with the
// same pixels as an ImageSurface of the window's size would hold.
//
// WindowSurface is the surface the program draws on: it keeps only what was drawn since the
// window last painted, as drawing operations, and the area they changed. ExactPainterSurface
// draws on a QPainter (the window's own, in its paint event) exactly the pixels of an
// ImageSurface: the window replays what is pending onto it where the backing store holds the
// picture, and draws the whole picture on it where the backing store does not (a new one, the
// parts under the controls).
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QRgb>
#include <QSize>
#include <QString>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "platform/ports.h"

class QPainter;

namespace revo::platform {

// The font of a surface with its metrics at the window's 96 dots per inch, as an ImageSurface
// measures them, and the width of the text measured last (the wheel draws the same dot hundreds
// of times in a row).
class SurfaceText {
  public:
    SurfaceText();
    void setPoints(double points);
    const QFont& font() const { return font_; }
    double points() const { return points_; }
    const QFontMetricsF& metrics() const { return metrics_; }
    double advance(const QString& text);

  private:
    QFont font_;
    double points_;
    QFontMetricsF metrics_;
    QString advanceText_;
    double advance_ = 0;
    bool advanceKnown_ = false;
};

// The logical pixels that a text drawn at logical pixel (x, y) may touch, as an ImageSurface
// reports them (within one line height around its cell, and a little more).
QRect TextInk(const QFontMetricsF& metrics, double x, double y, double advance);

// The gradients drawn already: for each client size, pen width, bands and device pixel ratio,
// the one-pixel-wide column of device pixels that the bands leave (the gradient depends on y
// only), kept as its runs of rows of one colour. Drawing a gradient again fills those runs
// across the width, instead of the 101 boxes.
class GradientColumns {
  public:
    struct Run {
        int top = 0, bottom = 0;  // device rows [top, bottom)
        QRgb colour = 0;
    };
    // The column of these bands over a client area of `logical` pixels: band by band, the rows
    // that fillBox(0, top, width, bottom) covers at this pen width, later bands over earlier
    // ones.
    const std::vector<Run>& column(QSize logical, int pen, qreal dpr, std::span<const Band> bands);
    std::size_t size() const { return columns_.size(); }

  private:
    using Key = std::tuple<int, int, int, qreal, std::vector<double>, std::vector<int>>;
    std::map<Key, std::vector<Run>> columns_;
};

// A surface over an active QPainter whose device is `logical` pixels at `dpr` device pixels to
// a pixel (a widget in its paint event, an image), with an ImageSurface's pixels: boxes and
// points as whole device pixels, texts through the painter in the window's font (a widget's
// and an ImageSurface's both resolve at 96 dots per inch). Only what falls within `shown` (logical
// pixels) is drawn; the painter's clip cuts the rest. The painter's transform is as it found it
// when the surface goes.
class ExactPainterSurface : public Surface {
  public:
    ExactPainterSurface(QPainter& painter, QSize logical, qreal dpr, const QRect& shown,
                        GradientColumns* gradients = nullptr);
    ~ExactPainterSurface() override;
    ExactPainterSurface(const ExactPainterSurface&) = delete;
    ExactPainterSurface& operator=(const ExactPainterSurface&) = delete;

    // Boxes and points are written straight into `image`, the painter's own device (32 bits a
    // pixel, device pixels from its top left corner), and only within `shown` (logical pixels),
    // instead of through the painter: a painter cut to a region of many rectangles spends more
    // on each box than the box costs. Texts still go through the painter, whose clip should be
    // `shown`. False, and nothing changes, where the image cannot take them.
    bool writeStraightInto(QImage& image, const QRegion& shown);

    double widthTwips() const override;
    double heightTwips() const override;

    void clear() override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void fillBands(double widthTwips, std::span<const Band> bands) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

  private:
    // Fills the logical pixels [x0, x1) x [y0, y1), cut to the client area, as an ImageSurface
    // rounds them to device pixels.
    void fillLogical(long x0, long y0, long x1, long y1, QRgb colour);
    void fillDevice(const QRect& device, QRgb colour);
    void fillImage(const QRect& device, QRgb colour);
    // Fills the clear that no drawing has followed yet.
    void settleClear();
    void inDevicePixels();
    void inLogicalPixels();

    QPainter& painter_;
    QSize logical_;
    QSize device_;
    qreal dpr_;
    QRect shown_;
    GradientColumns* gradients_;
    QTransform start_;
    bool devicePixels_ = false;

    // Where boxes and points are written straight: the image's pixels, and the device
    // rectangles they may change, in bands from the top as a QRegion keeps them.
    uchar* bits_ = nullptr;
    qsizetype bytesPerLine_ = 0;
    std::vector<QRect> straightArea_;

    QRgb back_;
    QRgb fore_;
    int pen_ = 1;
    SurfaceText text_;
    double posX_ = 0, posY_ = 0;
    // A clear waits for the drawing after it: a gradient across the whole area leaves it only
    // the rows it does not reach. Anything else, or the surface's end, fills it first.
    std::optional<QRgb> owedClear_;
};

// The surface the window gives the program. It holds no picture: each operation is kept, with
// the area it changes, until the window has put it on the screen. The window takes the changed
// area (takeChanged) and asks for a paint of it; the paint replays what is pending onto the
// backing store (replayPending) and then forgets it (paintDone).
class WindowSurface : public Surface {
  public:
    // The changed area is kept in tiles of this many logical pixels.
    static constexpr int kTile = 16;
    // At most this many operations wait for a paint; the area of any more is drawn afresh.
    static constexpr std::size_t kMaxPending = 20000;

    explicit WindowSurface(QSize logical);

    QSize logicalSize() const { return logical_; }
    // A new client size: what was pending is forgotten (the window paints all afresh).
    void resize(QSize logical);

    // Called on the first change after the changed area was last taken, so that the window
    // can take all the changes of one frame together.
    void setFirstChangeCallback(std::function<void()> firstChange);
    // The area changed since it was last taken, in logical pixels (whole tiles), and forgets it.
    QRegion takeChanged();

    // The area of the operations that wait for a paint, in whole tiles.
    QRegion pendingArea() const;
    // True when every pending operation is kept; false when too many came and their area must
    // be drawn afresh.
    bool pendingKept() const { return !overflowed_; }
    bool hasPending() const { return anyPending_; }
    // Draws the pending operations in their order onto `target`, which holds the picture as it
    // was before them, starting from the state (colours, pen, font, position) they started in.
    void replayPending(Surface& target) const;
    // The pending operations are on the screen, or their area will be drawn afresh.
    void paintDone();

    double widthTwips() const override;
    double heightTwips() const override;

    void clear() override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void fillBands(double widthTwips, std::span<const Band> bands) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

  private:
    enum class Kind : std::uint8_t {
        Clear,
        BackColor,
        ForeColor,
        FontSize,
        PenWidth,
        Box,
        Bands,
        Point,
        Position,
        Text,
        TextLine
    };
    struct Operation {
        Kind kind;
        Rgb colour;
        double a = 0, b = 0, c = 0, d = 0;
        std::uint32_t index = 0;  // of the text or the bands
    };
    struct State {
        Rgb back{255, 255, 255};
        Rgb fore{0, 0, 0};
        double points = 0;
        int pen = 1;
        double x = 0, y = 0;
    };

    void keep(const Operation& operation);
    // Marks the logical rectangle, cut to the client area, as changed.
    void changed(long x0, long y0, long x1, long y1);
    void startPending();
    QRegion regionOf(const std::vector<std::uint8_t>& tiles) const;

    QSize logical_;
    int columns_ = 0, rows_ = 0;  // of tiles
    std::function<void()> firstChange_;

    State state_;       // now
    State startState_;  // when the first pending operation came
    std::vector<Operation> pending_;
    std::vector<std::string> texts_;
    std::vector<std::vector<Band>> bands_;
    bool overflowed_ = false;
    bool anyPending_ = false;
    std::vector<std::uint8_t> pendingTiles_;  // 1: changed, one for each tile
    std::vector<std::uint8_t> changedTiles_;
    bool anyChanged_ = false;

    SurfaceText text_;
};

}  // namespace revo::platform
