#include "platform/window_surface.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/surface_style.h"

namespace revo::platform {

namespace {

// The logical pixel that holds a position given in twips (nearest pixel), as an ImageSurface
// rounds it.
long ToPixel(double twips) {
    return static_cast<long>(std::floor(ToPixelF(twips) + 0.5));
}

int DeviceLength(int logical, qreal dpr) {
    return qRound(logical * dpr);
}

// A device at the window's 96 dots per inch, on which an ImageSurface measures its fonts.
const QPaintDevice& LogicalDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(kLogicalDotsPerMeter);
        image.setDotsPerMeterY(kLogicalDotsPerMeter);
        return image;
    }();
    return device;
}

// The logical pixels [x0, x1) x [y0, y1) of a box from (x1, y1) to (x2, y2) twips at this pen:
// the corners are both inside, and the outline sticks out half the pen on every side.
QRect BoxPixels(double x1, double y1, double x2, double y2, int pen) {
    const long px1 = ToPixel(x1), py1 = ToPixel(y1), px2 = ToPixel(x2), py2 = ToPixel(y2);
    const long half = pen / 2;
    const long left = std::min(px1, px2) - half, top = std::min(py1, py2) - half;
    const long right = std::max(px1, px2) + half + 1, bottom = std::max(py1, py2) + half + 1;
    // Positions lie within kFarPixels and pens within kMaxPen: a rectangle holds them.
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QPoint(static_cast<int>(right - 1), static_cast<int>(bottom - 1)));
}

QRect PointPixels(double x, double y, int pen) {
    const long px = ToPixel(x), py = ToPixel(y);
    const long x0 = px - pen / 2, y0 = py - pen / 2;
    return QRect(static_cast<int>(x0), static_cast<int>(y0), pen, pen);
}

QString TextOf(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A text with a line end moves the position by its line, not by its width: where it may touch
// is taken as far as the client area's right edge instead of measured. Measuring is a layout of
// its own, hinting every glyph once more, and the start screen's title block is such lines.
double WidthToTheEdge(QSize logical, double x) {
    return std::max(0.0, logical.width() - x);
}

}  // namespace

// ---- SurfaceText ----

SurfaceText::SurfaceText()
    : font_(SurfaceFont(kDefaultFontPoints)),
      points_(kDefaultFontPoints),
      metrics_(font_, &LogicalDevice()) {}

void SurfaceText::setPoints(double points) {
    if (!UsableFontPoints(points)) return;
    font_.setPointSizeF(points);
    points_ = points;
    metrics_ = QFontMetricsF(font_, &LogicalDevice());
    advanceKnown_ = false;
}

namespace {

// The widths of the texts measured so far, for each font: the program's surface, the window's
// paint replaying it and the picture drawn afresh all lay out the same texts in the same fonts,
// and a layout is the dearest part of a text. A few fonts and texts are all a drawing has; a
// long run of others starts the list afresh.
struct Widths {
    QFont font;
    QHash<QString, double> ofText;
};
std::vector<Widths>& KnownWidths() {
    static std::vector<Widths> known;
    return known;
}
constexpr std::size_t kMaxFonts = 16;
constexpr qsizetype kMaxTexts = 4096;

}  // namespace

double SurfaceText::advance(const QString& text) {
    if (text == advanceText_ && advanceKnown_) return advance_;
    advanceText_ = text;
    advanceKnown_ = true;
    if (text.isEmpty()) return advance_ = 0.0;
    std::vector<Widths>& known = KnownWidths();
    auto widths =
        std::find_if(known.begin(), known.end(), [&](const Widths& w) { return w.font == font_; });
    if (widths == known.end()) {
        if (known.size() >= kMaxFonts) known.clear();
        known.push_back({font_, {}});
        widths = known.end() - 1;
    }
    const auto found = widths->ofText.constFind(text);
    if (found != widths->ofText.constEnd()) return advance_ = found.value();
    advance_ = metrics_.horizontalAdvance(text);
    if (widths->ofText.size() >= kMaxTexts) widths->ofText.clear();
    widths->ofText.insert(text, advance_);
    return advance_;
}

QRect TextInk(const QFontMetricsF& metrics, double x, double y, double advance) {
    const double line = metrics.height();
    const QRectF ink(x - line, y - line / 2, advance + 2 * line, 2 * line);
    // Antialiasing may touch a pixel beyond the ink.
    return ink.adjusted(-2, -2, 2, 2).toAlignedRect();
}

// ---- GradientColumns ----

const std::vector<GradientColumns::Run>& GradientColumns::column(QSize logical, int pen, qreal dpr,
                                                                 std::span<const Band> bands) {
    std::vector<double> edges;
    std::vector<int> colours;
    edges.reserve(bands.size() * 2);
    colours.reserve(bands.size() * 3);
    for (const Band& band : bands) {
        edges.push_back(band.top);
        edges.push_back(band.bottom);
        colours.push_back(band.colour.r);
        colours.push_back(band.colour.g);
        colours.push_back(band.colour.b);
    }
    Key key{logical.width(), logical.height(), pen, dpr, std::move(edges), std::move(colours)};
    auto found = columns_.find(key);
    if (found != columns_.end()) return found->second;

    // The column as the boxes leave it, one device row after the other.
    const int height = DeviceLength(logical.height(), dpr);
    std::vector<QRgb> rows(static_cast<std::size_t>(std::max(height, 0)), 0);
    std::vector<bool> covered(rows.size(), false);
    for (const Band& band : bands) {
        const QRect box = BoxPixels(0, band.top, 0, band.bottom, pen);
        long y0 = std::max<long>(box.top(), 0);
        long y1 = std::min<long>(box.bottom() + 1L, logical.height());
        if (y0 >= y1) continue;
        if (dpr != 1.0)
            y0 = std::lround(y0 * dpr), y1 = std::min<long>(std::lround(y1 * dpr), height);
        for (long y = y0; y < y1; ++y) {
            rows[static_cast<std::size_t>(y)] = ToQRgb(band.colour);
            covered[static_cast<std::size_t>(y)] = true;
        }
    }
    std::vector<Run> runs;
    for (int y = 0; y < height; ++y) {
        const auto i = static_cast<std::size_t>(y);
        if (!covered[i]) continue;
        if (!runs.empty() && runs.back().bottom == y && runs.back().colour == rows[i]) {
            ++runs.back().bottom;
        } else {
            runs.push_back({y, y + 1, rows[i]});
        }
    }
    // A window meets few sizes; a long run of them (a resize dragged) keeps only the last.
    if (columns_.size() >= 8) columns_.clear();
    return columns_.emplace(std::move(key), std::move(runs)).first->second;
}

// ---- ExactPainterSurface ----

ExactPainterSurface::ExactPainterSurface(QPainter& painter, QSize logical, qreal dpr,
                                         const QRect& shown, GradientColumns* gradients)
    : painter_(painter),
      logical_(logical.expandedTo(QSize(0, 0))),
      dpr_(dpr > 0 && std::isfinite(dpr) ? dpr : 1.0),
      shown_(shown & QRect(QPoint(0, 0), logical_)),
      gradients_(gradients),
      start_(painter.worldTransform()),
      back_(qRgb(255, 255, 255)),
      fore_(qRgb(0, 0, 0)) {
    device_ = QSize(DeviceLength(logical_.width(), dpr_), DeviceLength(logical_.height(), dpr_));
}

ExactPainterSurface::~ExactPainterSurface() {
    settleClear();
    painter_.setWorldTransform(start_);
}

void ExactPainterSurface::settleClear() {
    if (!owedClear_) return;
    const QRgb colour = *owedClear_;
    owedClear_.reset();
    fillDevice(QRect(QPoint(0, 0), device_), colour);
}

void ExactPainterSurface::inDevicePixels() {
    if (devicePixels_) return;
    devicePixels_ = true;
    if (dpr_ != 1.0) painter_.setWorldTransform(QTransform::fromScale(1 / dpr_, 1 / dpr_) * start_);
}

void ExactPainterSurface::inLogicalPixels() {
    if (!devicePixels_) return;
    devicePixels_ = false;
    if (dpr_ != 1.0) painter_.setWorldTransform(start_);
}

double ExactPainterSurface::widthTwips() const {
    return logical_.width() * kTwipsPerPixel;
}
double ExactPainterSurface::heightTwips() const {
    return logical_.height() * kTwipsPerPixel;
}

bool ExactPainterSurface::writeStraightInto(QImage& image, const QRegion& shown) {
    const QImage::Format format = image.format();
    if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
        format != QImage::Format_ARGB32_Premultiplied)
        return false;
    if (image.width() < device_.width() || image.height() < device_.height()) return false;
    bits_ = image.bits();
    bytesPerLine_ = image.bytesPerLine();
    straightArea_.clear();
    const QRect area(QPoint(0, 0), device_);
    for (const QRect& r : shown) {
        // As a fill of these logical pixels rounds them.
        const QRect device(
            QPoint(DeviceLength(r.left(), dpr_), DeviceLength(r.top(), dpr_)),
            QPoint(DeviceLength(r.right() + 1, dpr_) - 1, DeviceLength(r.bottom() + 1, dpr_) - 1));
        const QRect cut = device & area;
        if (!cut.isEmpty()) straightArea_.push_back(cut);
    }
    return true;
}

void ExactPainterSurface::fillImage(const QRect& device, QRgb colour) {
    // The bands lie one below the other, so the first that reaches down to the box is found by
    // halving.
    auto part = std::partition_point(straightArea_.begin(), straightArea_.end(),
                                     [&](const QRect& r) { return r.bottom() < device.top(); });
    for (; part != straightArea_.end() && part->top() <= device.bottom(); ++part) {
        const QRect fill = *part & device;
        if (fill.isEmpty()) continue;
        for (int y = fill.top(); y <= fill.bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits_ + y * bytesPerLine_);
            std::fill(line + fill.left(), line + fill.right() + 1, colour);
        }
    }
}

void ExactPainterSurface::fillDevice(const QRect& device, QRgb colour) {
    settleClear();
    if (bits_) {
        fillImage(device, colour);
        return;
    }
    inDevicePixels();
    painter_.fillRect(device, QColor(colour));
}

void ExactPainterSurface::fillLogical(long x0, long y0, long x1, long y1, QRgb colour) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(logical_.width()));
    y1 = std::min(y1, static_cast<long>(logical_.height()));
    if (x0 >= x1 || y0 >= y1) return;
    if (x1 <= shown_.left() || x0 > shown_.right() || y1 <= shown_.top() || y0 > shown_.bottom())
        return;
    long dx0 = x0, dx1 = x1, dy0 = y0, dy1 = y1;
    if (dpr_ != 1.0) {
        dx0 = std::lround(x0 * dpr_), dx1 = std::min<long>(std::lround(x1 * dpr_), device_.width());
        dy0 = std::lround(y0 * dpr_),
        dy1 = std::min<long>(std::lround(y1 * dpr_), device_.height());
    }
    if (dx0 >= dx1 || dy0 >= dy1) return;
    fillDevice(QRect(static_cast<int>(dx0), static_cast<int>(dy0), static_cast<int>(dx1 - dx0),
                     static_cast<int>(dy1 - dy0)),
               colour);
}

void ExactPainterSurface::clear() {
    if (shown_.isEmpty()) return;
    // Filled when the next drawing comes: the gradient, which a clear precedes, covers nearly
    // all of it, and the area is a full screen of pixels to write once more.
    owedClear_ = back_;
}

void ExactPainterSurface::setBackColor(Rgb c) {
    back_ = ToQRgb(c);
}
void ExactPainterSurface::setForeColor(Rgb c) {
    fore_ = ToQRgb(c);
}

void ExactPainterSurface::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    text_.setPoints(points);
}

void ExactPainterSurface::setPenWidth(int pixels) {
    pen_ = PenPixels(pixels);
}

void ExactPainterSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    const QRect box = BoxPixels(x1, y1, x2, y2, pen_);
    fillLogical(box.left(), box.top(), box.right() + 1L, box.bottom() + 1L, ToQRgb(c));
}

void ExactPainterSurface::fillBands(double widthTwips, std::span<const Band> bands) {
    // Each band reaches across the whole client area when the drawing's width is the client
    // area's: then the column stretched across it gives the same pixels.
    const QRect across = BoxPixels(0, 0, widthTwips, 0, pen_);
    if (!gradients_ || across.left() > 0 || across.right() + 1 < logical_.width()) {
        Surface::fillBands(widthTwips, bands);
        return;
    }
    if (shown_.isEmpty()) return;
    const int shownTop = DeviceLength(shown_.top(), dpr_) - 1;
    const int shownBottom = DeviceLength(shown_.bottom() + 1, dpr_) + 1;
    const std::vector<GradientColumns::Run>& runs = gradients_->column(logical_, pen_, dpr_, bands);
    if (owedClear_) {
        // The clear just before shows only in the rows that no band reaches.
        const QRgb colour = *owedClear_;
        owedClear_.reset();
        int row = 0;
        for (const GradientColumns::Run& run : runs) {
            if (run.top > row) fillDevice(QRect(0, row, device_.width(), run.top - row), colour);
            row = std::max(row, run.bottom);
        }
        if (row < device_.height())
            fillDevice(QRect(0, row, device_.width(), device_.height() - row), colour);
    }
    for (const GradientColumns::Run& run : runs) {
        if (run.bottom <= shownTop || run.top >= shownBottom) continue;
        fillDevice(QRect(0, run.top, device_.width(), run.bottom - run.top), run.colour);
    }
}

void ExactPainterSurface::point(double x, double y, Rgb c) {
    const QRect p = PointPixels(x, y, pen_);
    fillLogical(p.left(), p.top(), p.right() + 1L, p.bottom() + 1L, ToQRgb(c));
}

void ExactPainterSurface::setPosition(double x, double y) {
    posX_ = x;
    posY_ = y;
}

void ExactPainterSurface::drawText(std::string_view utf8, bool lineEnd) {
    const QString text = TextOf(utf8);
    const double x = ToPixelF(posX_), y = ToPixelF(posY_);
    const double advance = lineEnd ? WidthToTheEdge(logical_, x) : text_.advance(text);
    if (!text.isEmpty() && !logical_.isEmpty() &&
        TextInk(text_.metrics(), x, y, advance).intersects(shown_)) {
        settleClear();
        inLogicalPixels();
        painter_.setRenderHint(QPainter::TextAntialiasing);
        // A widget's fonts resolve at 96 dots per inch whatever the screen (Qt scales the
        // device pixel ratio instead), as an ImageSurface's do.
        painter_.setFont(text_.font());
        painter_.setPen(QColor(fore_));
        painter_.drawText(TextBaseline(text_.metrics(), x, y), text);
    }
    MovePastText(text_.metrics(), advance, lineEnd, posX_, posY_);
}

// ---- WindowSurface ----

WindowSurface::WindowSurface(QSize logical) {
    resize(logical);
}

void WindowSurface::resize(QSize logical) {
    logical_ = logical.expandedTo(QSize(0, 0));
    columns_ = (logical_.width() + kTile - 1) / kTile;
    rows_ = (logical_.height() + kTile - 1) / kTile;
    const auto tiles = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
    pendingTiles_.assign(tiles, 0);
    changedTiles_.assign(tiles, 0);
    anyChanged_ = false;
    paintDone();
}

void WindowSurface::setFirstChangeCallback(std::function<void()> firstChange) {
    firstChange_ = std::move(firstChange);
}

double WindowSurface::widthTwips() const {
    return logical_.width() * kTwipsPerPixel;
}
double WindowSurface::heightTwips() const {
    return logical_.height() * kTwipsPerPixel;
}

void WindowSurface::startPending() {
    if (anyPending_) return;
    anyPending_ = true;
    startState_ = state_;
}

void WindowSurface::keep(const Operation& operation) {
    startPending();
    if (overflowed_) return;
    if (pending_.size() >= kMaxPending) {
        // Their area is drawn afresh instead.
        overflowed_ = true;
        pending_.clear();
        pending_.shrink_to_fit();
        texts_.clear();
        bands_.clear();
        return;
    }
    pending_.push_back(operation);
}

void WindowSurface::changed(long x0, long y0, long x1, long y1) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(logical_.width()));
    y1 = std::min(y1, static_cast<long>(logical_.height()));
    if (x0 >= x1 || y0 >= y1) return;
    const bool first = !anyChanged_;
    anyChanged_ = true;
    const long c0 = x0 / kTile, c1 = (x1 - 1) / kTile, r0 = y0 / kTile, r1 = (y1 - 1) / kTile;
    for (long r = r0; r <= r1; ++r) {
        const auto row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
        for (long c = c0; c <= c1; ++c) {
            pendingTiles_[row + static_cast<std::size_t>(c)] = 1;
            changedTiles_[row + static_cast<std::size_t>(c)] = 1;
        }
    }
    if (first && firstChange_) firstChange_();
}

QRegion WindowSurface::regionOf(const std::vector<std::uint8_t>& tiles) const {
    // Each row of tiles as its runs, a row with the same runs as the one above joined to it:
    // bands sorted by y and then x, none touching its neighbour in its band, the form QRegion
    // keeps.
    std::vector<QRect> rects;
    std::size_t bandStart = 0;  // the first rectangle of the band above
    std::vector<std::pair<int, int>> runs, above;
    for (int r = 0; r < rows_; ++r) {
        const auto row = static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_);
        runs.clear();
        for (int c = 0; c < columns_;) {
            if (!tiles[row + static_cast<std::size_t>(c)]) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && tiles[row + static_cast<std::size_t>(end)]) ++end;
            runs.emplace_back(c * kTile, std::min(end * kTile, logical_.width()));
            c = end;
        }
        const int top = r * kTile, height = std::min(kTile, logical_.height() - top);
        if (!runs.empty() && runs == above && bandStart < rects.size() &&
            rects[bandStart].bottom() + 1 == top) {
            for (std::size_t i = bandStart; i < rects.size(); ++i)
                rects[i].setBottom(top + height - 1);
        } else {
            bandStart = rects.size();
            for (const auto& [left, right] : runs)
                rects.emplace_back(left, top, right - left, height);
        }
        above.swap(runs);
    }
    QRegion region;
    if (!rects.empty()) region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion WindowSurface::takeChanged() {
    if (!anyChanged_) return {};
    QRegion region = regionOf(changedTiles_);
    std::fill(changedTiles_.begin(), changedTiles_.end(), std::uint8_t{0});
    anyChanged_ = false;
    return region;
}

QRegion WindowSurface::pendingArea() const {
    if (!anyPending_) return {};
    return regionOf(pendingTiles_);
}

void WindowSurface::paintDone() {
    pending_.clear();
    if (pending_.capacity() > 4096) pending_.shrink_to_fit();
    texts_.clear();
    bands_.clear();
    overflowed_ = false;
    anyPending_ = false;
    std::fill(pendingTiles_.begin(), pendingTiles_.end(), std::uint8_t{0});
}

void WindowSurface::replayPending(Surface& target) const {
    if (!anyPending_ || overflowed_) return;
    target.setBackColor(startState_.back);
    target.setForeColor(startState_.fore);
    if (startState_.points > 0) target.setFontSize(startState_.points);
    target.setPenWidth(startState_.pen);
    target.setPosition(startState_.x, startState_.y);
    for (const Operation& o : pending_) {
        switch (o.kind) {
            case Kind::Clear:
                target.clear();
                break;
            case Kind::BackColor:
                target.setBackColor(o.colour);
                break;
            case Kind::ForeColor:
                target.setForeColor(o.colour);
                break;
            case Kind::FontSize:
                target.setFontSize(o.a);
                break;
            case Kind::PenWidth:
                target.setPenWidth(static_cast<int>(o.a));
                break;
            case Kind::Box:
                target.fillBox(o.a, o.b, o.c, o.d, o.colour);
                break;
            case Kind::Bands:
                target.fillBands(o.a, bands_[o.index]);
                break;
            case Kind::Point:
                target.point(o.a, o.b, o.colour);
                break;
            case Kind::Position:
                target.setPosition(o.a, o.b);
                break;
            case Kind::Text:
            case Kind::TextLine:
                target.setPosition(o.a, o.b);
                target.drawText(texts_[o.index], o.kind == Kind::TextLine);
                break;
        }
    }
}

void WindowSurface::clear() {
    // Everything drawn before is covered: what was pending before it need not be drawn.
    if (anyPending_ && !overflowed_) {
        pending_.clear();
        texts_.clear();
        bands_.clear();
        startState_ = state_;
    } else if (overflowed_) {
        paintDone();
    }
    keep({Kind::Clear, {}});
    changed(0, 0, logical_.width(), logical_.height());
}

void WindowSurface::setBackColor(Rgb c) {
    state_.back = c;
    if (anyPending_) keep({Kind::BackColor, c});
}
void WindowSurface::setForeColor(Rgb c) {
    state_.fore = c;
    if (anyPending_) keep({Kind::ForeColor, c});
}

void WindowSurface::setFontSize(double points) {
    if (!UsableFontPoints(points)) return;
    text_.setPoints(points);
    state_.points = points;
    if (anyPending_) keep({Kind::FontSize, {}, points});
}

void WindowSurface::setPenWidth(int pixels) {
    state_.pen = PenPixels(pixels);
    if (anyPending_) keep({Kind::PenWidth, {}, static_cast<double>(state_.pen)});
}

void WindowSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    const QRect box = BoxPixels(x1, y1, x2, y2, state_.pen);
    keep({Kind::Box, c, x1, y1, x2, y2});
    changed(box.left(), box.top(), box.right() + 1L, box.bottom() + 1L);
}

void WindowSurface::fillBands(double widthTwips, std::span<const Band> bands) {
    startPending();
    if (!overflowed_) {
        bands_.emplace_back(bands.begin(), bands.end());
        keep({Kind::Bands, {}, widthTwips, 0, 0, 0, static_cast<std::uint32_t>(bands_.size() - 1)});
    }
    for (const Band& band : bands) {
        const QRect box = BoxPixels(0, band.top, widthTwips, band.bottom, state_.pen);
        changed(box.left(), box.top(), box.right() + 1L, box.bottom() + 1L);
    }
}

void WindowSurface::point(double x, double y, Rgb c) {
    const QRect p = PointPixels(x, y, state_.pen);
    if (p.right() < 0 || p.bottom() < 0 || p.left() >= logical_.width() ||
        p.top() >= logical_.height())
        return;  // nothing of it shows
    keep({Kind::Point, c, x, y});
    changed(p.left(), p.top(), p.right() + 1L, p.bottom() + 1L);
}

void WindowSurface::setPosition(double x, double y) {
    state_.x = x;
    state_.y = y;
}

void WindowSurface::drawText(std::string_view utf8, bool lineEnd) {
    const QString text = TextOf(utf8);
    const double x = ToPixelF(state_.x), y = ToPixelF(state_.y);
    const double advance = lineEnd ? WidthToTheEdge(logical_, x) : text_.advance(text);
    if (!text.isEmpty()) {
        startPending();
        if (!overflowed_) {
            texts_.emplace_back(utf8);
            keep({lineEnd ? Kind::TextLine : Kind::Text,
                  {},
                  state_.x,
                  state_.y,
                  0,
                  0,
                  static_cast<std::uint32_t>(texts_.size() - 1)});
        }
        const QRect ink = TextInk(text_.metrics(), x, y, advance);
        changed(ink.left(), ink.top(), ink.right() + 1L, ink.bottom() + 1L);
    }
    MovePastText(text_.metrics(), advance, lineEnd, state_.x, state_.y);
}

}  // namespace revo::platform
