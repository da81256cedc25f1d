// What the window's behaviour asks of a window: the few things a window of any toolkit shows
// or does for it. The window hands its events to the session (session.h) and implements this.
#pragma once

#include <string>

#include "reading/reading.h"

namespace revo::session {

// A box of the record grid: record 0..6, and its label or one of its five numbers.
struct Box {
    int record = 0;
    reading::Field field = reading::kLabel;
    bool operator==(const Box&) const = default;
};

// The two selectors of a compatibility reading.
enum class Partner { First, Second };

// A rectangle of the client area in twips, from its top-left corner.
struct TwipsRect {
    double left = 0, top = 0, width = 0, height = 0;
    bool operator==(const TwipsRect&) const = default;
};

class View {
  public:
    virtual ~View() = default;

    // Shows the text in a box of the grid, from its beginning (a label wider than its box shows
    // its first characters, as the user reads it). The session runs the box's change operation
    // itself; a view that reports its own changes back does no harm, since the operation run
    // again for the same text changes nothing.
    virtual void setBoxText(Box box, const std::string& text) = 0;
    // Shows the text in a partner selector (one of its entries "0" .. "6").
    virtual void setPartnerText(Partner partner, const std::string& text) = 0;
    // A message with the program's caption and an OK button only; returns when the user has
    // dismissed it. The window's events may run meanwhile.
    virtual void showNotice(const std::string& text) = 0;
    // A question with the program's caption and the buttons はい and いいえ (the toolkit's own
    // words for yes and no, いいえ the default); true for はい. Returns when the user has
    // answered; the window's events may run meanwhile.
    virtual bool askYesNo(const std::string& text) = 0;
    // Puts this part of the drawing on the screen now, before the session goes on, and handles
    // no other event meanwhile.
    virtual void repaint(const TwipsRect& area) = 0;
    // While the frame timer runs, the view calls Session::frame() once for every picture the
    // screen can show (about once a refresh, 60 times a second) and lets its events run between
    // two calls: the start screen's twinkling. Each frame draws every star frame the clock says
    // is due, so the view puts the changed part on the screen once a frame, not once a star.
    virtual void startFrameTimer() = 0;
    virtual void stopFrameTimer() = 0;
    // Saving, printing and copying the last reading's wheel become possible.
    virtual void enableChartActions() = 0;
    // What a screen reader says of the drawing: its name and a description of what it shows
    // now (drawing/spoken.h), which the view gives the drawing's accessible object.
    virtual void describeDrawing(const std::string& name, const std::string& description) = 0;
};

}  // namespace revo::session
