// The start screen: gradient, title, a field of 1000 stars that twinkles for five seconds.
#pragma once

#include <array>

#include "platform/ports.h"

namespace revo::drawing {

// The start screen of one window, and all of its state: the window keeps one from start-up,
// tells it of every reading (stop()) and every wheel drawn (wheelDrawn()), calls paint() when it
// is activated and then frame() again and again, letting its events run between two frames,
// while twinkling() holds. The two facts that stop() and wheelDrawn() record are never reset, so
// an activation after a wheel has been drawn skips the twinkling.
class StartScreen {
  public:
    enum class Phase {
        Idle,       // not painted yet
        Painted,    // painted; its first frame, with no events before it, is still to come
        Twinkling,  // frames run, the window's events between them
        Ended,      // unchanged until the next paint
    };

    // ae, BB: the client size that start-up recorded; the start screen does not read it again,
    // the window passes a new one with resize().
    StartScreen(Surface& surface, Clock& clock, Random& random, double ae, double BB);

    // Clears to black, draws the gradient, the title and a new star field, and starts the
    // twinkling.
    void paint();
    // One frame. After the window's events (every frame but the first after paint()), in this
    // order: a reading (stop()) ends the screen at once with nothing drawn; after five seconds
    // every star is drawn again and the title once more. Then a wheel drawn before the frame
    // (wheelDrawn()) ends it with the title only; otherwise one random star is blotted out and
    // six are painted. So an activation after a reading draws the title once more.
    void frame();
    // A reading has started: the twinkling ends at the next frame with nothing more drawn,
    // also when the reading ran before the first frame after paint() (its events have run).
    void stop() {
        stopAnim_ = true;
        if (phase_ == Phase::Painted) phase_ = Phase::Twinkling;
    }
    // A wheel has been drawn.
    void wheelDrawn() { t99_ = true; }

    Phase phase() const { return phase_; }
    // Painted and not yet ended: the window goes on calling frame().
    bool twinkling() const { return phase_ == Phase::Painted || phase_ == Phase::Twinkling; }

    // The window's client area is now ae x BB twips and the start screen is its last picture:
    // the still picture is drawn afresh at the new size (gradient, title, every star at its
    // place scaled to the new size, and the closing title when the screen has finished). A
    // twinkling screen goes on twinkling on it, within its first five seconds; an ended one
    // stays ended. Before paint() only the size is kept.
    void resize(double ae, double BB);

    void DrawTitle();
    // Star i = 0..1000 in its own grey, or in black.
    void DrawStar(int i, bool black);

    // StarTbl(i, 1..3): x, y (twips) and brightness of star i = 1..1000; star 0 stays 0.
    const std::array<std::array<double, 4>, 1001>& stars() const { return stars_; }
    // Sets star i's entry (for pictures of single stars).
    void setStar(int i, double x, double y, double brightness);

  private:
    int pickStar();
    void finish();

    Surface& surface_;
    Clock& clock_;
    Random& random_;
    double ae_, BB_;
    std::array<std::array<double, 4>, 1001> stars_{};
    Phase phase_ = Phase::Idle;
    bool stopAnim_ = false;  // StopAnim: a reading has started
    bool t99_ = false;       // t99: a wheel has been drawn
    bool finished_ = false;  // the five seconds ran out, or a wheel ended it: the title again
    double startTime_ = 0;
};

}  // namespace revo::drawing
