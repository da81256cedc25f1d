// A window for the window's behaviour without a toolkit: it remembers what the session shows
// and asks, and notes the order of what reaches the screen and the user.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/view.h"
#include "support/fakes.h"

namespace revo::testing {

class FakeView : public session::View {
  public:
    // What the user meets, in order: a part of the drawing put on the screen, a notice, or the
    // browser asked (when the test's browser notes it here), with the number of drawing calls
    // made by then.
    struct Event {
        enum class Kind { Repaint, Notice, Question, Browser };
        Kind kind;
        std::size_t drawn = 0;
        std::string text;  // the notice or the question
    };

    // The surface whose drawing calls are counted in the events.
    explicit FakeView(const RecordingSurface& surface) : surface_(surface) {}

    void setBoxText(session::Box box, const std::string& text) override {
        boxes[{box.record, box.field}] = text;
        ++textsSet;
    }
    void setPartnerText(session::Partner partner, const std::string& text) override {
        partners[partner == session::Partner::First ? 0 : 1] = text;
    }
    void showNotice(const std::string& text) override {
        notices.push_back(text);
        note(Event::Kind::Notice, text);
        // The window's events run while the notice is up.
        if (whileNoticeIsUp) whileNoticeIsUp(text);
    }
    // Answers with the next of `answers` (いいえ once they are used up).
    bool askYesNo(const std::string& text) override {
        questions.push_back(text);
        note(Event::Kind::Question, text);
        if (whileQuestionIsUp) whileQuestionIsUp(text);
        if (answers.empty()) return false;
        const bool yes = answers.front();
        answers.erase(answers.begin());
        return yes;
    }
    void repaint(const session::TwipsRect& area) override {
        repaints.push_back(area);
        note(Event::Kind::Repaint, {});
    }
    void startFrameTimer() override { timerRunning = true; }
    void stopFrameTimer() override { timerRunning = false; }
    void enableChartActions() override { chartActionsEnabled = true; }
    void describeDrawing(const std::string& name, const std::string& description) override {
        drawingName = name;
        drawingDescription = description;
    }

    void note(Event::Kind kind, std::string text) {
        events.push_back({kind, surface_.calls.size(), std::move(text)});
    }

    // Forgets what was shown and asked, for a new window's behaviour on the same view.
    void forget() {
        boxes.clear();
        partners[0].clear();
        partners[1].clear();
        notices.clear();
        questions.clear();
        answers.clear();
        repaints.clear();
        events.clear();
        timerRunning = chartActionsEnabled = false;
        drawingName.clear();
        drawingDescription.clear();
    }

    // What a box shows: its text by record and field; nothing when the session never set it.
    std::string box(int record, int field) const {
        const auto it = boxes.find({record, field});
        return it == boxes.end() ? std::string() : it->second;
    }
    bool hasBox(int record, int field) const { return boxes.count({record, field}) > 0; }

    std::map<std::pair<int, int>, std::string> boxes;
    std::size_t textsSet = 0;  // calls of setBoxText
    std::string partners[2];
    std::vector<std::string> notices;
    std::vector<std::string> questions;
    std::vector<bool> answers;  // true for はい
    std::vector<session::TwipsRect> repaints;
    std::vector<Event> events;
    bool timerRunning = false;
    bool chartActionsEnabled = false;
    std::string drawingName, drawingDescription;  // as a screen reader finds the drawing
    std::function<void(const std::string&)> whileNoticeIsUp;
    std::function<void(const std::string&)> whileQuestionIsUp;

  private:
    const RecordingSurface& surface_;
};

}  // namespace revo::testing
