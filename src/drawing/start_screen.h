// The start screen: gradient, title, a field of 1000 stars that twinkles for five seconds.
#pragma once

#include <array>
#include <string>

#include "platform/ports.h"
#include "sky/settings.h"

namespace revo::drawing {

// The start screen of one window. The window calls paint() when it is activated and then
// frame() again and again, letting its events run between two frames, until state() is no
// longer Twinkling. The flags set by stop() and wheelDrawn() are never reset, so an object
// kept for a later activation remembers them (that activation then skips the twinkling).
class StartScreen {
  public:
    enum class State { Idle, Twinkling, Ended };

    // ae, BB: the client size when the window is activated; the start screen does not read it
    // again, the window passes a new one with resize().
    StartScreen(Surface& surface, Clock& clock, Random& random, double ae, double BB,
                const sky::Settings& settings);

    // Clears to black, draws the gradient, the title and a new star field, and starts the
    // twinkling.
    void paint();
    // One frame; the window's events ran since the previous one. In this order: a reading
    // (stop()) ends the screen at once with nothing drawn; after five seconds every star is
    // drawn again and the title once more; a wheel drawn before the frame (wheelDrawn()) ends
    // it with the title only; otherwise one random star is blotted out and six are painted.
    // The first frame after paint() has had no events yet and starts at the wheel check (so a
    // later activation, after a reading, draws the title once more), unless stop() came in
    // between.
    void frame();
    // A reading has started: the twinkling ends at the next frame with nothing more drawn,
    // also when the reading ran before the first frame after paint().
    void stop() {
        stopAnim_ = true;
        if (state_ == State::Twinkling) stoppedWhileTwinkling_ = true;
    }
    // A wheel has been drawn.
    void wheelDrawn() { t99_ = true; }

    // The window's client area is now ae x BB twips and the start screen is its last picture:
    // the still picture is drawn afresh at the new size (gradient, title, every star at its
    // place scaled to the new size, and the closing title when the screen has finished). A
    // twinkling screen goes on twinkling on it, within its first five seconds; an ended one
    // stays ended. Before paint() only the size is kept.
    void resize(double ae, double BB);

    State state() const { return state_; }

    void DrawTitle();
    // Star i = 0..1000 in its own grey, or in black.
    void DrawStar(int i, bool black);

    // StarTbl(i, 1..3): x, y (twips) and brightness of star i = 1..1000; star 0 stays 0.
    const std::array<std::array<double, 4>, 1001>& stars() const { return stars_; }
    // Sets star i's entry (for pictures of single stars).
    void setStar(int i, double x, double y, double brightness);

    // The zone texts as the screen set them when it finished (empty before).
    const std::string& Dh() const { return Dh_; }
    const std::string& Dm() const { return Dm_; }

  private:
    int pickStar();
    void finish();

    Surface& surface_;
    Clock& clock_;
    Random& random_;
    double ae_, BB_;
    sky::Settings settings_;
    std::array<std::array<double, 4>, 1001> stars_{};
    State state_ = State::Idle;
    bool stopAnim_ = false;
    bool t99_ = false;
    bool firstFrame_ = true;
    bool stoppedWhileTwinkling_ = false;
    bool finished_ = false;  // the five seconds ran out, or a wheel ended it: the title again
    double startTime_ = 0;
    double StarGlow_ = 0;
    std::string Dh_, Dm_;
};

}  // namespace revo::drawing
