// The start screen and its twinkling star field.
#include "drawing/start_screen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "drawing/drawing.h"
#include "value/value.h"

namespace revo::drawing {

namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kYellow{256, 256, 0};
constexpr Rgb kMagenta{256, 0, 256};
constexpr double kTwinkleSeconds = 5;
constexpr double kBrightest = 200000;
constexpr double kStep = 6;  // twips between the points of a star

// A seed from the clock: the local minute and the monotonic seconds to the microsecond.
std::uint64_t ClockSeed(const Clock& clock) {
    const LocalMinute t = clock.now();
    std::uint64_t minutes = static_cast<std::uint64_t>(
        ((((static_cast<std::int64_t>(t.year) * 12 + t.month) * 31 + t.day) * 24 + t.hour) * 60 +
         t.minute));
    const double secs = clock.monotonicSeconds();
    std::uint64_t micros = 0;
    if (std::isfinite(secs) && secs >= 0 && secs < 1e12)
        micros = static_cast<std::uint64_t>(secs * 1e6);
    return micros ^ (minutes * 0x9E3779B97F4A7C15ull);
}

}  // namespace

void DrawStar(Surface& s, const Star& star, bool black) {
    const double size = std::sqrt(star.brightness / 256);
    const int wider =
        (1.6 < size && size < 4) || (6.5 < size && size < 9) || (20 < size && size < 25) ? 1 : 0;
    const double glow = std::min(star.brightness, 256.0);
    s.setPenWidth(1);
    const int g = static_cast<int>(RoundHalfEven(glow));
    const Rgb colour = black ? kBlack : Rgb{g, g, g};
    const int rows = static_cast<int>(std::floor(size + 1));
    const int cols = static_cast<int>(std::floor(size + wider + 1));
    for (int j = 1; j <= rows; ++j) {
        const double y = star.y + (size / 2 - j) * kStep;
        for (int k = 1; k <= cols; ++k) {
            const double x = star.x + (size / 2 - k) * kStep;
            // Left of or above the client area: not on the window (star 0 lies at (-6, -6)). The
            // surface rounds to the nearest pixel and would put such a point into the first
            // pixel column or row.
            if (x < 0 || y < 0) continue;
            s.point(x, y, colour);
        }
    }
}

void DrawStartTitle(Surface& s, double clientWidthTwips, double clientHeightTwips) {
    s.setForeColor(kYellow);
    Grid(clientWidthTwips, clientHeightTwips).moveTo(s, 200, 600);
    s.setFontSize(40);
    s.drawText(kStartTitle, true);
    s.drawText(kStartSubtitle, true);
    s.setForeColor(kMagenta);
    s.setFontSize(16);
    for (int n = 0; n < 3; ++n) s.drawText("", true);
    for (const char* line : kStartInstructions) s.drawText(line, true);
    for (int n = 0; n < 2; ++n) s.drawText("", true);
}

StartScreen::StartScreen(Surface& surface, Clock& clock, Random& random, double clientWidthTwips,
                         double clientHeightTwips)
    : surface_(surface),
      clock_(clock),
      random_(random),
      width_(clientWidthTwips),
      height_(clientHeightTwips) {}

void StartScreen::paint() {
    surface_.setBackColor(kBlack);
    surface_.clear();
    surface_.setPenWidth(10);
    DrawBackground(surface_, width_, height_);
    DrawStartTitle(surface_, width_, height_);

    finished_ = false;
    random_.seed(ClockSeed(clock_));
    stars_ = {};
    for (int i = 1; i <= kStars; ++i) {
        Star& star = stars_[i];
        star.x = width_ * random_.next();
        star.y = height_ * random_.next();
        const double u = random_.next();
        star.brightness = u > 0 ? std::min(30 / u, kBrightest) : kBrightest;
    }
    lit_.fill(true);
    drawOrder_.fill(0);
    drawCount_ = 0;
    framesDrawn_ = 0;
    for (int i = 1; i <= kStars; ++i) drawStar(i, false);

    startTime_ = clock_.monotonicSeconds();
    phase_ = Phase::Painted;
}

void StartScreen::frame() {
    if (!twinkling()) return;
    if (phase_ == Phase::Twinkling) {
        // The window's events ran since the last frame.
        if (readingStarted_) {
            phase_ = Phase::Ended;  // the reading's wheel stays as it is
            return;
        }
        if (clock_.monotonicSeconds() - startTime_ > kTwinkleSeconds) {
            for (int i = 1; i <= kStars; ++i) drawStar(i, false);
            finish();
            return;
        }
    }
    phase_ = Phase::Twinkling;
    if (wheelDrawn_) {
        finish();
        return;
    }
    drawDueFrames();
}

// Every star frame the clock says is due since the last one, at least one. A star touched more
// than once is drawn only as its last touch left it, and the stars in the order of their last
// touches: each drawing of a star covers exactly its own points, so this gives the same pixels
// as drawing every frame one after the other.
void StartScreen::drawDueFrames() {
    std::uint64_t due = 1;
    const double elapsed = clock_.monotonicSeconds() - startTime_;
    if (std::isfinite(elapsed) && elapsed > 0) {
        const double target = std::floor(std::min(elapsed, kTwinkleSeconds) * kFramesPerSecond);
        const double frames = static_cast<double>(framesDrawn_);
        if (target > frames + 1) due = static_cast<std::uint64_t>(target - frames);
    }

    std::array<std::uint64_t, kStars + 1> lastTouch{};  // 0: not touched in this batch
    std::array<bool, kStars + 1> blackAtLastTouch{};
    std::uint64_t touch = 0;
    for (std::uint64_t frame = 0; frame < due; ++frame) {
        for (int n = 0; n < 7; ++n) {
            const int star = pickStar();
            lastTouch[static_cast<std::size_t>(star)] = ++touch;
            blackAtLastTouch[static_cast<std::size_t>(star)] = n == 0;
        }
    }
    framesDrawn_ += due;

    std::array<int, kStars + 1> touched{};
    std::size_t count = 0;
    for (int star = 0; star <= kStars; ++star)
        if (lastTouch[static_cast<std::size_t>(star)] != 0) touched[count++] = star;
    std::sort(
        touched.begin(), touched.begin() + static_cast<std::ptrdiff_t>(count), [&](int a, int b) {
            return lastTouch[static_cast<std::size_t>(a)] < lastTouch[static_cast<std::size_t>(b)];
        });
    for (std::size_t i = 0; i < count; ++i)
        drawStar(touched[i], blackAtLastTouch[static_cast<std::size_t>(touched[i])]);
}

void StartScreen::drawStar(int star, bool black) {
    const auto index = static_cast<std::size_t>(star);
    DrawStar(surface_, stars_[index], black);
    lit_[index] = !black;
    drawOrder_[index] = ++drawCount_;
}

void StartScreen::finish() {
    DrawStartTitle(surface_, width_, height_);
    finished_ = true;
    phase_ = Phase::Ended;
}

void StartScreen::resize(double clientWidthTwips, double clientHeightTwips) {
    const double sx = width_ > 0 ? clientWidthTwips / width_ : 1;
    const double sy = height_ > 0 ? clientHeightTwips / height_ : 1;
    width_ = clientWidthTwips;
    height_ = clientHeightTwips;
    if (phase_ == Phase::Idle) return;
    for (int i = 1; i <= kStars; ++i) {
        stars_[i].x *= sx;
        stars_[i].y *= sy;
    }
    drawStill();
}

// The picture as paint() drew it, with the stars of the twinkling all lit.
void StartScreen::drawStill() {
    surface_.setBackColor(kBlack);
    surface_.clear();
    surface_.setPenWidth(10);
    DrawBackground(surface_, width_, height_);
    DrawStartTitle(surface_, width_, height_);
    for (int i = 1; i <= kStars; ++i) drawStar(i, false);
    if (finished_) DrawStartTitle(surface_, width_, height_);
}

void StartScreen::drawCurrent(Surface& s) const {
    if (phase_ == Phase::Idle) return;
    s.setBackColor(kBlack);
    s.clear();
    s.setPenWidth(10);
    DrawBackground(s, width_, height_);
    DrawStartTitle(s, width_, height_);
    // Every star as it was drawn last, in the order of those drawings.
    std::array<int, kStars + 1> order{};
    std::size_t count = 0;
    for (int star = 0; star <= kStars; ++star)
        if (drawOrder_[static_cast<std::size_t>(star)] != 0) order[count++] = star;
    std::sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(count), [&](int a, int b) {
        return drawOrder_[static_cast<std::size_t>(a)] < drawOrder_[static_cast<std::size_t>(b)];
    });
    for (std::size_t i = 0; i < count; ++i) {
        const auto star = static_cast<std::size_t>(order[i]);
        DrawStar(s, stars_[star], !lit_[star]);
    }
    if (finished_) DrawStartTitle(s, width_, height_);
}

int StartScreen::pickStar() {
    const double i = RoundHalfEven(kStars * random_.next());
    // The source gives [0, 1), so this is 0..1000; the clamp keeps a faulty source in range.
    return static_cast<int>(std::clamp(std::isnan(i) ? 0.0 : i, 0.0, double{kStars}));
}

}  // namespace revo::drawing
