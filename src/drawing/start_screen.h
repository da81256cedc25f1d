// The start screen: gradient, title, a field of 1000 stars that twinkles for five seconds.
#pragma once

#include <array>
#include <cstdint>

#include "platform/ports.h"

namespace revo::drawing {

// A star of the field: its place in twips of the client area and its brightness (just above 30
// to 200000). Its size and grey follow from the brightness when it is drawn.
struct Star {
    double x = 0, y = 0;
    double brightness = 0;
    bool operator==(const Star&) const = default;
};

// A star as a solid block of points 6 twips apart, in its own grey (its brightness, capped at
// 256, the surface drawing 256 as white) or in black, blotted out. The block is about the square
// root of brightness / 256 points across, one column wider at a few sizes, which makes the
// field twinkle unevenly. Points left of or above the client area are left out.
void DrawStar(Surface& s, const Star& star, bool black);

// The title block's lines as drawn: the name and subtitle, moved right by ideographic spaces,
// and the instructions below them.
inline constexpr const char* kStartTitle = "　　　　　　　Revororer♪";
inline constexpr const char* kStartSubtitle = "　　　　　　　　---詳細占星術---";
inline constexpr std::array<const char*, 8> kStartInstructions = {
    "「番号」又は「相性診断」を押してから「htm文書出力」を押してください。",
    "出力されたhtm文書は、このプログラムと同じフォルダーに作成されます。",
    "出力されたhtm文書は、判定に応じて文章が色分けされています。",
    "htm文書の出力と同時にホロスコープが表示されます。",
    "番号の生年月日等は自由に変更でき、自動的に保存されます。",
    "相性の組み合わせも自由に選べます。",
    "「あなた」と「今日の星回り」の相性の組み合わせは、今日のあなたの運勢を意味します。",
    "これを読みこなせれば、あなたもプロの占星術師！",
};

// The title block: the program's name, its subtitle and the instructions, from grid point
// (200, 600) of a client area of this size in twips.
void DrawStartTitle(Surface& s, double clientWidthTwips, double clientHeightTwips);

// The start screen of one window, and all of its state. The window's behaviour keeps one from
// start-up, tells it of every reading (readingStarted()) and every wheel drawn (wheelDrawn()),
// calls paint() at the activation and then frame() again and again, letting the window's events
// run between two frames, while twinkling() holds. The two facts are never forgotten, so an
// activation after a wheel has been drawn skips the twinkling.
class StartScreen {
  public:
    static constexpr int kStars = 1000;
    // Star frames a second of the twinkling (see frame()).
    static constexpr double kFramesPerSecond = 15000;

    enum class Phase {
        Idle,       // not painted yet
        Painted,    // painted; its first frame, with no events before it, is still to come
        Twinkling,  // frames run, the window's events between them
        Ended,      // unchanged until the next paint
    };

    // The client size in twips as start-up measured it; the start screen does not measure it
    // again, the window passes a new one with resize().
    StartScreen(Surface& surface, Clock& clock, Random& random, double clientWidthTwips,
                double clientHeightTwips);

    // Clears to black, draws the gradient, the title and a new star field, and starts the
    // twinkling.
    void paint();
    // One frame. After the window's events (every frame but the first after paint()), in this
    // order: a reading ends the screen at once with nothing drawn, leaving its wheel; after five
    // seconds every star is drawn again and the title once more. Then a wheel drawn before the
    // frame ends it with the title only; otherwise every star frame due by the clock since the
    // last one (kFramesPerSecond, at least one a call) blots out one random star and paints six.
    // The stars a call touched are drawn once each, as their last touch left them, so a window
    // that calls it once per screen refresh shows the field as it stands at that moment. So an
    // activation after a reading draws the title once more.
    void frame();
    // A reading has started: the twinkling ends at the next frame with nothing more drawn,
    // also when the reading ran before the first frame after paint() (its events have run).
    void readingStarted() {
        readingStarted_ = true;
        if (phase_ == Phase::Painted) phase_ = Phase::Twinkling;
    }
    // A wheel has been drawn.
    void wheelDrawn() { wheelDrawn_ = true; }

    Phase phase() const { return phase_; }
    // Painted and not yet ended: the window goes on calling frame().
    bool twinkling() const { return phase_ == Phase::Painted || phase_ == Phase::Twinkling; }

    // The window's client area is now this size and the start screen is its last picture: the
    // still picture is drawn afresh at the new size (gradient, title, every star at its place
    // scaled to the new size, and the closing title when the screen has finished). A twinkling
    // screen goes on twinkling on it, within its first five seconds; an ended one stays ended.
    // Before paint() only the size is kept.
    void resize(double clientWidthTwips, double clientHeightTwips);

    // Stars 1..1000 of the field. A random pick of a star to redraw ranges over 0..1000, so
    // entry 0 stays a star of brightness 0 at (0, 0): its single point lies off the window,
    // and a frame that picks it changes one star fewer.
    const std::array<Star, kStars + 1>& stars() const { return stars_; }
    // Star frames of the twinkling so far.
    std::uint64_t framesDrawn() const { return framesDrawn_; }
    // Draws the start screen as it stands now onto another surface of the same size in twips:
    // the same pixels that paint(), frame() and resize() left on the window's surface. Nothing
    // before paint().
    void drawCurrent(Surface& s) const;

  private:
    int pickStar();
    void drawDueFrames();
    void drawStar(int star, bool black);  // on the window's surface, remembered for drawCurrent
    void drawStill();
    void finish();

    Surface& surface_;
    Clock& clock_;
    Random& random_;
    double width_, height_;  // the client area in twips
    std::array<Star, kStars + 1> stars_{};
    Phase phase_ = Phase::Idle;
    bool readingStarted_ = false;
    bool wheelDrawn_ = false;
    bool finished_ = false;  // the five seconds ran out, or a wheel ended it: the title again
    double startTime_ = 0;   // on the monotonic clock, so a start before midnight lasts too
    std::uint64_t framesDrawn_ = 0;
    // How each star was drawn last, and when: its number in the order of all star drawings
    // since paint() (0: not drawn).
    std::array<bool, kStars + 1> lit_{};
    std::array<std::uint64_t, kStars + 1> drawOrder_{};
    std::uint64_t drawCount_ = 0;
};

}  // namespace revo::drawing
