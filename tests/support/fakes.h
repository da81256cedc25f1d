// Stand-ins for the outside world, shared by the tests of every module.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ports.h"

namespace revo::testing {

// Records every drawing call with the state in effect when it was made.
class RecordingSurface : public Surface {
  public:
    enum class Op { Clear, FillBox, Point, Text };
    struct Call {
        Op op;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // box corners, point or text position
        Rgb colour;                             // box/point colour, or text colour
        double fontSize = 0;
        int penWidth = 1;
        std::string text;
        bool lineEnd = false;
    };

    RecordingSurface(double widthTwips = 12000, double heightTwips = 8600)
        : width_(widthTwips), height_(heightTwips) {}

    double widthTwips() const override { return width_; }
    double heightTwips() const override { return height_; }
    void setSize(double w, double h) { width_ = w, height_ = h; }

    void clear() override {
        calls.push_back({Op::Clear, 0, 0, 0, 0, back_, font_, pen_, {}, false});
    }
    void setBackColor(Rgb c) override { back_ = c; }
    void setForeColor(Rgb c) override { fore_ = c; }
    void setFontSize(double points) override { font_ = points; }
    void setPenWidth(int pixels) override { pen_ = pixels; }
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override {
        calls.push_back({Op::FillBox, x1, y1, x2, y2, c, font_, pen_, {}, false});
    }
    void point(double x, double y, Rgb c) override {
        calls.push_back({Op::Point, x, y, 0, 0, c, font_, pen_, {}, false});
    }
    void setPosition(double x, double y) override { x_ = x, y_ = y; }
    void drawText(std::string_view utf8, bool lineEnd) override {
        calls.push_back({Op::Text, x_, y_, 0, 0, fore_, font_, pen_, std::string(utf8), lineEnd});
        if (lineEnd) x_ = 0;  // the line height is the real surface's business
    }

    std::vector<Call> texts() const { return only(Op::Text); }
    std::vector<Call> only(Op op) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.op == op) out.push_back(c);
        return out;
    }

    std::vector<Call> calls;

  private:
    double width_, height_;
    Rgb back_{}, fore_{};
    double font_ = 9;
    int pen_ = 1;
    double x_ = 0, y_ = 0;
};

// A clock that stands still until a test moves it.
class FixedClock : public Clock {
  public:
    explicit FixedClock(LocalMinute at = {2009, 1, 20, 9, 5}) : at_(at) {}
    LocalMinute now() const override { return at_; }
    double monotonicSeconds() const override { return seconds_; }
    void set(LocalMinute at) { at_ = at; }
    void advance(double seconds) { seconds_ += seconds; }

  private:
    LocalMinute at_;
    double seconds_ = 1000;
};

// Gives the numbers of a list in turn, then starts over.
class SequenceRandom : public Random {
  public:
    explicit SequenceRandom(std::vector<double> values = {0.5}) : values_(std::move(values)) {}
    void seed(std::uint64_t s) override { seeds.push_back(s); }
    double next() override {
        double v = values_[index_ % values_.size()];
        ++index_;
        return v;
    }
    std::vector<std::uint64_t> seeds;

  private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

class RecordingBrowser : public Browser {
  public:
    bool open(const std::string& path) override {
        paths.push_back(path);
        return works;
    }
    void onLateFailure(const LateFailure& report) override { lateFailure = report; }
    // The browser asked for this document did not start after all, as the desktop's browser
    // may find out only from the event loop.
    void failLater(const std::string& path) {
        if (lateFailure) lateFailure(path);
    }
    std::vector<std::string> paths;
    bool works = true;
    LateFailure lateFailure;
};

class RecordingFileManager : public FileManager {
  public:
    bool showFolder(const std::string& path) override {
        folders.push_back(path);
        return works;
    }
    std::vector<std::string> folders;
    bool works = true;
};

class RecordingMessageBox : public MessageBox {
  public:
    void show(const std::string& text, const std::string& caption) override {
        messages.push_back({text, caption});
        if (whileShown) whileShown(text);
    }
    std::vector<std::pair<std::string, std::string>> messages;
    // Runs while a message is up, as the user would look at the window behind it.
    std::function<void(const std::string&)> whileShown;
};

}  // namespace revo::testing
