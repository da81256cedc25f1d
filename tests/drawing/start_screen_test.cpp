// The start screen as drawing calls: what it paints, and how the twinkling ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "drawing/start_screen.h"
#include "support/fakes.h"

namespace revo::drawing {
namespace {

using revo::testing::FixedClock;
using revo::testing::RecordingSurface;
using revo::testing::SequenceRandom;
using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

const std::string kTitle = "　　　　　　　Revororer♪";

int Count(const std::vector<Call>& calls, Op op) {
    int n = 0;
    for (const auto& c : calls) n += c.op == op;
    return n;
}

int Titles(const std::vector<Call>& calls) {
    int n = 0;
    for (const auto& c : calls) n += c.op == Op::Text && c.text == kTitle;
    return n;
}

// ---- painting ----

TEST(StartScreen, PaintsBlackGradientTitleAndStars) {
    RecordingSurface s(12000, 8600);
    FixedClock clock;
    SequenceRandom random({0.25, 0.5, 0.5});  // every star at (3000, 4300), brightness 60
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.paint();

    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.calls[0].op, Op::Clear);
    EXPECT_EQ(s.calls[0].colour, (Rgb{0, 0, 0}));
    const auto boxes = s.only(Op::FillBox);
    ASSERT_EQ(boxes.size(), 101u);
    for (const auto& b : boxes) EXPECT_EQ(b.penWidth, 10);
    EXPECT_EQ(random.seeds.size(), 1u);

    const auto points = s.only(Op::Point);
    ASSERT_EQ(points.size(), 1000u);  // a dim star is a single point
    for (const auto& p : points) {
        EXPECT_EQ(p.colour, (Rgb{60, 60, 60}));
        EXPECT_EQ(p.penWidth, 1);
    }
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Painted);
}

TEST(StartScreen, TitleTextsAndColours) {
    RecordingSurface s(12000, 8600);
    FixedClock clock;
    SequenceRandom random;
    DrawStartTitle(s, 6000, 4300);
    const auto texts = s.texts();
    const std::vector<std::string> expected = {
        kTitle,
        "　　　　　　　　---詳細占星術---",
        "",
        "",
        "",
        "「番号」又は「相性診断」を押してから「htm文書出力」を押してください。",
        "出力されたhtm文書は、このプログラムと同じフォルダーに作成されます。",
        "出力されたhtm文書は、判定に応じて文章が色分けされています。",
        "htm文書の出力と同時にホロスコープが表示されます。",
        "番号の生年月日等は自由に変更でき、自動的に保存されます。",
        "相性の組み合わせも自由に選べます。",
        "「あなた」と「今日の星回り」の相性の組み合わせは、今日のあなたの運勢を意味します。",
        "これを読みこなせれば、あなたもプロの占星術師！",
        "",
        "",
    };
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i].text, expected[i]);
        EXPECT_TRUE(texts[i].lineEnd);
        const bool title = i < 2;
        EXPECT_EQ(texts[i].colour, title ? (Rgb{256, 256, 0}) : (Rgb{256, 0, 256}));
        EXPECT_EQ(texts[i].fontSize, title ? 40 : 16);
    }
    // The first line starts at grid (200, 600) of the recorded client size; the rest at x = 0.
    EXPECT_NEAR(texts[0].x1, 100, 1e-3);
    EXPECT_NEAR(texts[0].y1, 300, 1e-3);
    EXPECT_EQ(texts[1].x1, 0);
}

TEST(StartScreen, StarTableIsFilledXYBrightnessInTurn) {
    RecordingSurface s;
    FixedClock clock;
    SequenceRandom random({0.1, 0.2, 0.3, 0.4});
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.paint();
    const auto& t = screen.stars();
    EXPECT_NEAR(t[1].x, 1200, 1e-9);
    EXPECT_NEAR(t[1].y, 1720, 1e-9);
    EXPECT_NEAR(t[1].brightness, 100, 1e-9);
    EXPECT_NEAR(t[2].x, 4800, 1e-9);
    EXPECT_NEAR(t[2].y, 860, 1e-9);
    EXPECT_NEAR(t[2].brightness, 150, 1e-9);
    EXPECT_EQ(t[0], Star{});
}

TEST(StartScreen, BrightnessIsCapped) {
    struct Case {
        double u, brightness;
    };
    const Case cases[] = {{0.5, 60}, {0.00015, 200000}, {0.0001, 200000}, {0.0, 200000}};
    for (const auto& c : cases) {
        RecordingSurface s;
        FixedClock clock;
        SequenceRandom random({0.5, 0.5, c.u});
        StartScreen screen(s, clock, random, 12000, 8600);
        screen.paint();
        EXPECT_DOUBLE_EQ(screen.stars()[1].brightness, c.brightness) << c.u;
    }
}

// ---- the shape of a star ----

struct StarCase {
    double brightness;
    int rows, cols;
    int grey = 256;  // white
};

void PrintTo(const StarCase& c, std::ostream* os) {
    *os << "brightness " << c.brightness;
}

class StarShape : public ::testing::TestWithParam<StarCase> {};

TEST_P(StarShape, BlockOfPointsSixTwipsApart) {
    const StarCase c = GetParam();
    RecordingSurface s;
    const Star star{3000, 2000, c.brightness};
    for (bool black : {false, true}) {
        SCOPED_TRACE(black);
        s.calls.clear();
        DrawStar(s, star, black);
        const auto points = s.only(Op::Point);
        ASSERT_EQ(points.size(), static_cast<std::size_t>(c.rows * c.cols));
        const double size = std::sqrt(c.brightness / 256);
        for (int j = 1; j <= c.rows; ++j)
            for (int k = 1; k <= c.cols; ++k) {
                const Call& p = points[(j - 1) * c.cols + (k - 1)];
                EXPECT_NEAR(p.x1, 3000 + (size / 2 - k) * 6, 1e-9);
                EXPECT_NEAR(p.y1, 2000 + (size / 2 - j) * 6, 1e-9);
                const int g = black ? 0 : c.grey;
                EXPECT_EQ(p.colour, (Rgb{g, g, g}));
                EXPECT_EQ(p.penWidth, 1);
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartScreen, StarShape,
    ::testing::Values(
        StarCase{.brightness = 0, .rows = 1, .cols = 1, .grey = 0},  // brightness 0, as star 0
        StarCase{
            .brightness = 30.5, .rows = 1, .cols = 1, .grey = 30},  // grey rounded half to even
        StarCase{.brightness = 31.5, .rows = 1, .cols = 1, .grey = 32},
        StarCase{.brightness = 255, .rows = 1, .cols = 1, .grey = 255},  // s just below 1
        StarCase{.brightness = 256, .rows = 2, .cols = 2},               // s = 1
        StarCase{.brightness = 576, .rows = 2, .cols = 2},               // s = 1.5: not wider
        StarCase{.brightness = 1000, .rows = 2, .cols = 3},       // s about 1.98: one column wider
        StarCase{.brightness = 4096, .rows = 5, .cols = 5},       // s = 4
        StarCase{.brightness = 12544, .rows = 8, .cols = 9},      // s = 7
        StarCase{.brightness = 123904, .rows = 23, .cols = 24},   // s = 22
        StarCase{.brightness = 160000, .rows = 26, .cols = 26},   // s = 25
        StarCase{.brightness = 200000, .rows = 28, .cols = 28}),  // the brightest
    [](const auto& info) {
        return "Brightness" + std::to_string(static_cast<long>(info.param.brightness * 100));
    });

TEST(StartScreen, PointsLeftOfOrAboveTheWindowAreLeftOut) {
    RecordingSurface s;
    DrawStar(s, Star{3, 3000, 1000}, false);  // 2 rows x 3 columns, two columns left of x = 0
    const auto points = s.only(Op::Point);
    ASSERT_EQ(points.size(), 2u);
    for (const auto& p : points) EXPECT_GE(p.x1, 0);
    s.calls.clear();
    FixedClock clock;
    SequenceRandom random;
    StartScreen screen(s, clock, random, 12000, 8600);
    DrawStar(s, screen.stars()[0], false);  // the unfilled star 0, its point at (-6, -6)
    EXPECT_TRUE(s.calls.empty());
}

// ---- the twinkling ----

enum class During { Nothing, RecordButton, Reading };

struct TwinkleCase {
    const char* name;
    During during;  // what the window's events do after the third frame
    bool endsAtOnce;
};

void PrintTo(const TwinkleCase& c, std::ostream* os) {
    *os << c.name;
}

class Twinkling : public ::testing::TestWithParam<TwinkleCase> {};

TEST_P(Twinkling, EndsByTimeOrByAReading) {
    const TwinkleCase c = GetParam();
    RecordingSurface s;
    FixedClock clock;
    SequenceRandom random({0.5});  // brightness 60: one point a star; picks star 500
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.paint();
    const std::size_t painted = s.calls.size();

    int frames = 0;
    std::size_t before = s.calls.size();
    while (screen.twinkling() && frames < 100) {
        before = s.calls.size();
        screen.frame();
        ++frames;
        // The window's events between two frames.
        clock.advance(1);
        if (frames == 3 && c.during == During::Reading) {
            screen.readingStarted();
            screen.wheelDrawn();
        }
    }
    ASSERT_EQ(screen.phase(), StartScreen::Phase::Ended);
    const std::vector<Call> last(s.calls.begin() + static_cast<long>(before), s.calls.end());
    if (c.endsAtOnce) {
        EXPECT_EQ(frames, 4);
        EXPECT_TRUE(last.empty());
        EXPECT_EQ(Titles(s.calls), 1);
    } else {
        // Frames at 0 .. 5 seconds twinkle (exactly 5 is not more than 5); the next one ends.
        EXPECT_EQ(frames, 7);
        // Every pick is star 500: each frame draws it once, as its last pick left it (lit).
        EXPECT_EQ(s.calls.size() - painted, std::size_t{6} + last.size());
        // One star frame at the start, then as many as the clock says up to five seconds.
        EXPECT_EQ(screen.framesDrawn(),
                  static_cast<std::uint64_t>(5 * StartScreen::kFramesPerSecond));
        EXPECT_EQ(Count(last, Op::Point), 1000);
        EXPECT_EQ(Titles(last), 1);
        EXPECT_EQ(last.back().op, Op::Text);  // the title lies on top of the stars
        EXPECT_EQ(Titles(s.calls), 2);
    }
    // Afterwards the screen no longer changes.
    const std::size_t done = s.calls.size();
    screen.frame();
    screen.frame();
    EXPECT_EQ(s.calls.size(), done);
}

INSTANTIATE_TEST_SUITE_P(
    StartScreen, Twinkling,
    ::testing::Values(TwinkleCase{"NoInput", During::Nothing, false},
                      // A record button only sets the selection; nothing reaches the screen.
                      TwinkleCase{"RecordButton", During::RecordButton, false},
                      TwinkleCase{"Reading", During::Reading, true}),
    [](const auto& info) { return std::string(info.param.name); });

// One frame's picks: the first blots a star out, the six others light theirs. A star picked
// more than once is drawn once, as its last pick leaves it, after the stars last picked before.
TEST(StartScreen, EachFrameBlotsOutOneStarAndPaintsSix) {
    struct Case {
        const char* name;
        std::vector<double> picks;  // seven of them
        std::vector<Rgb> points;    // what the frame draws, in order
    };
    const Rgb black{0, 0, 0}, lit{60, 60, 60};
    const Case cases[] = {
        // 500 out; 1000 (the last star), 0 (never filled, its point off the window), 499..496 lit.
        {"SevenStars",
         {0.5, 0.9996, 0.0, 0.499, 0.498, 0.497, 0.496},
         {black, lit, lit, lit, lit, lit}},
        // 500 out, then lit again by the third pick: it ends lit, after 1000.
        {"BlottedOutAndLitAgain", {0.5, 0.9996, 0.5, 0.0, 0.5, 0.5, 0.5}, {lit, lit}},
        // 1000 lit by the second pick and again by the last: drawn last.
        {"LitTwice",
         {0.5, 0.9996, 0.499, 0.498, 0.497, 0.496, 0.9996},
         {black, lit, lit, lit, lit, lit}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingSurface s;
        FixedClock clock;
        std::vector<double> values;
        for (int i = 0; i < 1000; ++i)
            values.insert(values.end(), {0.5, 0.5, 0.5});  // brightness 60
        values.insert(values.end(), c.picks.begin(), c.picks.end());
        SequenceRandom random(values);
        StartScreen screen(s, clock, random, 12000, 8600);
        screen.paint();
        s.calls.clear();
        screen.frame();  // the clock stands still: one frame
        EXPECT_EQ(screen.framesDrawn(), 1u);
        const auto points = s.only(Op::Point);
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t n = 0; n < points.size(); ++n)
            EXPECT_EQ(points[n].colour, c.points[n]) << n;
    }
}

TEST(StartScreen, WheelDrawnBeforeActivationSkipsTheTwinkling) {
    // A later activation: a reading has drawn a wheel (and set the stop flag) before.
    for (bool stopped : {false, true}) {
        SCOPED_TRACE(stopped);
        RecordingSurface s;
        FixedClock clock;
        SequenceRandom random({0.5});
        StartScreen screen(s, clock, random, 12000, 8600);
        screen.wheelDrawn();
        if (stopped) screen.readingStarted();
        screen.paint();
        s.calls.clear();
        screen.frame();
        EXPECT_EQ(screen.phase(), StartScreen::Phase::Ended);
        EXPECT_EQ(Count(s.calls, Op::Point), 0);
        EXPECT_EQ(Titles(s.calls), 1);
    }
}

TEST(StartScreen, ReadingBeforeTheFirstFrameEndsItWithNothingMore) {
    RecordingSurface s;
    FixedClock clock;
    SequenceRandom random({0.5});
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.paint();
    screen.readingStarted();
    screen.wheelDrawn();
    s.calls.clear();
    screen.frame();
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Ended);
    EXPECT_TRUE(s.calls.empty());
}

TEST(StartScreen, StartJustBeforeMidnightStillTwinklesFiveSeconds) {
    RecordingSurface s;
    FixedClock clock({2009, 1, 20, 23, 59});
    SequenceRandom random({0.5});
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.paint();
    double elapsed = 0;
    while (screen.twinkling() && elapsed < 100) {
        screen.frame();
        clock.advance(0.25);
        elapsed += 0.25;
        if (elapsed == 2) clock.set({2009, 1, 21, 0, 0});  // the date turns over
    }
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Ended);
    EXPECT_DOUBLE_EQ(elapsed, 5.5);  // the frame at 5.25 seconds ended it
    EXPECT_EQ(Titles(s.calls), 2);
}

// ---- a new size of the window ----

TEST(StartScreen, NewSizeRedrawsTheStillPictureAndKeepsTwinkling) {
    RecordingSurface s;
    FixedClock clock;
    SequenceRandom random({0.25, 0.5, 0.5});  // every star at (3000, 4300), brightness 60
    StartScreen screen(s, clock, random, 12000, 8600);
    screen.resize(9000, 6000);  // before the activation: nothing is drawn yet
    EXPECT_TRUE(s.calls.empty());
    screen.resize(12000, 8600);
    screen.paint();
    screen.frame();
    s.calls.clear();
    s.setSize(6000, 4300);
    screen.resize(6000, 4300);

    ASSERT_FALSE(s.calls.empty());
    EXPECT_EQ(s.calls[0].op, Op::Clear);
    EXPECT_EQ(s.calls[0].colour, (Rgb{0, 0, 0}));
    const auto boxes = s.only(Op::FillBox);
    ASSERT_EQ(boxes.size(), 101u);
    EXPECT_EQ(boxes.back().x2, 6000);  // the gradient covers the new width
    EXPECT_EQ(boxes[99].y2, 4300);
    // The title at grid (200, 600) of the new size, once: the screen has not finished.
    EXPECT_EQ(Titles(s.calls), 1);
    const auto title = s.texts().front();
    EXPECT_FLOAT_EQ(title.x1, 100);
    EXPECT_FLOAT_EQ(title.y1, 300);
    // Every star, lit, at its place in the new size (a dim star's point lies a few twips up
    // and left of it).
    for (int i = 1; i <= 1000; ++i) {
        EXPECT_EQ(screen.stars()[i].x, 1500) << i;
        EXPECT_EQ(screen.stars()[i].y, 2150) << i;
    }
    const auto points = s.only(Op::Point);
    ASSERT_EQ(points.size(), 1000u);
    for (const auto& p : points) {
        EXPECT_EQ(p.colour, (Rgb{60, 60, 60}));
        EXPECT_NEAR(p.x1, 1500, 6);
        EXPECT_NEAR(p.y1, 2150, 6);
    }
    EXPECT_EQ(random.seeds.size(), 1u);  // no new star field
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Twinkling);

    // The twinkling goes on, and ends at its time as before.
    clock.advance(6);
    screen.frame();
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Ended);
    // An ended screen's picture has its closing title on top.
    s.calls.clear();
    screen.resize(12000, 8600);
    EXPECT_EQ(Count(s.calls, Op::Point), 1000);
    EXPECT_EQ(Titles(s.calls), 2);
    EXPECT_EQ(s.calls.back().op, Op::Text);
    EXPECT_EQ(screen.phase(), StartScreen::Phase::Ended);
}

}  // namespace
}  // namespace revo::drawing
