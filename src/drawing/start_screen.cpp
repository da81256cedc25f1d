// The start screen and its twinkling star field.
#include "drawing/start_screen.h"

#include <algorithm>
#include <cmath>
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

constexpr const char* kInstructions[] = {
    "「番号」又は「相性診断」を押してから「htm文書出力」を押してください。",
    "出力されたhtm文書は、このプログラムと同じフォルダーに作成されます。",
    "出力されたhtm文書は、判定に応じて文章が色分けされています。",
    "htm文書の出力と同時にホロスコープが表示されます。",
    "番号の生年月日等は自由に変更でき、自動的に保存されます。",
    "相性の組み合わせも自由に選べます。",
    "「あなた」と「今日の星回り」の相性の組み合わせは、今日のあなたの運勢を意味します。",
    "これを読みこなせれば、あなたもプロの占星術師！",
};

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

StartScreen::StartScreen(Surface& surface, Clock& clock, Random& random, double ae, double BB)
    : surface_(surface), clock_(clock), random_(random), ae_(ae), BB_(BB) {}

void StartScreen::paint() {
    surface_.setBackColor(kBlack);
    surface_.clear();
    surface_.setPenWidth(10);
    DrawBackground(surface_, ae_, BB_);
    DrawTitle();

    finished_ = false;
    random_.seed(ClockSeed(clock_));
    stars_ = {};
    for (int i = 1; i <= 1000; ++i) {
        stars_[i][1] = ae_ * random_.next();
        stars_[i][2] = BB_ * random_.next();
        const double u = random_.next();
        stars_[i][3] = u > 0 ? std::min(30 / u, kBrightest) : kBrightest;
    }
    for (int i = 1; i <= 1000; ++i) DrawStar(i, false);

    startTime_ = clock_.monotonicSeconds();
    phase_ = Phase::Painted;
}

void StartScreen::frame() {
    if (!twinkling()) return;
    if (phase_ == Phase::Twinkling) {
        // The window's events ran since the last frame.
        if (stopAnim_) {
            phase_ = Phase::Ended;  // the reading's wheel stays as it is
            return;
        }
        if (clock_.monotonicSeconds() - startTime_ > kTwinkleSeconds) {
            for (int i = 1; i <= 1000; ++i) DrawStar(i, false);
            finish();
            return;
        }
    }
    phase_ = Phase::Twinkling;
    if (t99_) {
        finish();
        return;
    }
    DrawStar(pickStar(), true);
    for (int n = 0; n < 6; ++n) DrawStar(pickStar(), false);
}

void StartScreen::finish() {
    DrawTitle();
    finished_ = true;
    phase_ = Phase::Ended;
}

void StartScreen::resize(double ae, double BB) {
    const double sx = ae_ > 0 ? ae / ae_ : 1, sy = BB_ > 0 ? BB / BB_ : 1;
    ae_ = ae;
    BB_ = BB;
    if (phase_ == Phase::Idle) return;
    for (int i = 1; i <= 1000; ++i) {
        stars_[i][1] *= sx;
        stars_[i][2] *= sy;
    }
    // As paint() drew it, with the stars of the twinkling all lit.
    surface_.setBackColor(kBlack);
    surface_.clear();
    surface_.setPenWidth(10);
    DrawBackground(surface_, ae_, BB_);
    DrawTitle();
    for (int i = 1; i <= 1000; ++i) DrawStar(i, false);
    if (finished_) DrawTitle();
}

int StartScreen::pickStar() {
    const double i = RoundHalfEven(1000 * random_.next());
    // The source gives [0, 1), so this is 0..1000; the clamp keeps a faulty source in range.
    return static_cast<int>(std::clamp(std::isnan(i) ? 0.0 : i, 0.0, 1000.0));
}

void StartScreen::setStar(int i, double x, double y, double brightness) {
    stars_.at(static_cast<std::size_t>(i)) = {0, x, y, brightness};
}

void StartScreen::DrawTitle() {
    surface_.setForeColor(kYellow);
    Grid(ae_, BB_).moveTo(surface_, 200, 600);
    surface_.setFontSize(40);
    surface_.drawText("　　　　　　　Revororer♪", true);
    surface_.drawText("　　　　　　　　---詳細占星術---", true);
    surface_.setForeColor(kMagenta);
    surface_.setFontSize(16);
    for (int n = 0; n < 3; ++n) surface_.drawText("", true);
    for (const char* line : kInstructions) surface_.drawText(line, true);
    for (int n = 0; n < 2; ++n) surface_.drawText("", true);
}

void StartScreen::DrawStar(int i, bool black) {
    const auto& star = stars_.at(static_cast<std::size_t>(i));
    double StarGlow = star[3];
    const double s = std::sqrt(StarGlow / 256);
    const int w = (1.6 < s && s < 4) || (6.5 < s && s < 9) || (20 < s && s < 25) ? 1 : 0;
    if (StarGlow > 256) StarGlow = 256;
    surface_.setPenWidth(1);
    const int g = static_cast<int>(RoundHalfEven(StarGlow));
    const Rgb colour = black ? kBlack : Rgb{g, g, g};
    const int rows = static_cast<int>(std::floor(s + 1));
    const int cols = static_cast<int>(std::floor(s + w + 1));
    for (int j = 1; j <= rows; ++j) {
        const double y = star[2] + (s / 2 - j) * kStep;
        for (int k = 1; k <= cols; ++k) {
            const double x = star[1] + (s / 2 - k) * kStep;
            // Left of or above the client area: not on the window (star 0 lies at (-6, -6)). The
            // surface rounds to the nearest pixel and would put such a point into the first
            // pixel column or row.
            if (x < 0 || y < 0) continue;
            surface_.point(x, y, colour);
        }
    }
}

}  // namespace revo::drawing
