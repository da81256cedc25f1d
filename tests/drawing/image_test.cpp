// The gradient and the stars as they land in the window's image.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>

#include "drawing/drawing.h"
#include "drawing/start_screen.h"
#include "platform/image_surface.h"
#include "support/fakes.h"

namespace revo::drawing {
namespace {

using platform::ImageSurface;
using revo::testing::FixedClock;
using revo::testing::SequenceRandom;

int Blue(const QImage& img, int x, int y) {
    return qBlue(img.pixel(x, y));
}

TEST(ImageGradient, BandsRunFromDarkToLightBlue) {
    ImageSurface s(QSize(800, 600));  // six pixel rows a band
    s.setPenWidth(1);
    DrawBackground(s, s.widthTwips(), s.heightTwips());
    const QImage& img = s.image();
    const std::pair<int, int> rows[] = {{0, 50}, {5, 50}, {60, 51}, {300, 75}, {599, 148}};
    for (auto [y, blue] : rows) {
        SCOPED_TRACE(y);
        for (int x : {0, 400, 799}) {
            EXPECT_EQ(Blue(img, x, y), blue);
            EXPECT_EQ(qRed(img.pixel(x, y)), 0);
            EXPECT_EQ(qGreen(img.pixel(x, y)), 0);
        }
    }
}

TEST(ImageGradient, StartScreenPenLetsTheLastBandShowAtTheBottom) {
    // The start screen outlines the bands with a 10-pixel pen, so band 100, which lies below
    // the bottom edge, reaches into the last rows.
    ImageSurface s(QSize(800, 600));
    FixedClock clock;
    SequenceRandom random({0.0, 0.0, 0.5});  // every star at the top-left corner
    StartScreen screen(s, clock, random, s.widthTwips(), s.heightTwips());
    screen.paint();
    EXPECT_EQ(Blue(s.image(), 400, 599), 150);
    EXPECT_EQ(Blue(s.image(), 400, 300), BandBlue(50));
}

// ---- stars ----

struct StarPicture {
    double brightness;
    int grey;        // as drawn
    int rows, cols;  // points of the star
};

void PrintTo(const StarPicture& c, std::ostream* os) {
    *os << "brightness " << c.brightness;
}

class ImageStar : public ::testing::TestWithParam<StarPicture> {};

// At 15 twips to a pixel the points, 6 twips apart, fall two or three to a pixel: the star is
// a solid block of the pixels its points land on, in its grey, and nothing else changes.
TEST_P(ImageStar, SolidBlockOfItsGrey) {
    const StarPicture c = GetParam();
    ImageSurface s(QSize(400, 300));
    s.setBackColor({0, 0, 0});
    s.clear();
    const double x = 3000, y = 2250;
    const Star star{x, y, c.brightness};
    DrawStar(s, star, false);

    const double size = std::sqrt(c.brightness / 256);
    auto pixel = [](double twips) { return static_cast<int>(std::floor(twips / 15 + 0.5)); };
    std::set<int> xs, ys;
    for (int k = 1; k <= c.cols; ++k) xs.insert(pixel(x + (size / 2 - k) * 6));
    for (int j = 1; j <= c.rows; ++j) ys.insert(pixel(y + (size / 2 - j) * 6));

    const QImage& img = s.image();
    int lit = 0;
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px) {
            const QRgb p = img.pixel(px, py);
            const bool inside = xs.count(px) && ys.count(py);
            if (inside) {
                EXPECT_EQ(p, qRgb(c.grey, c.grey, c.grey)) << px << "," << py;
                ++lit;
            } else if (p != qRgb(0, 0, 0)) {
                ADD_FAILURE() << "stray pixel at " << px << "," << py;
            }
        }
    EXPECT_EQ(lit, static_cast<int>(xs.size() * ys.size()));

    // Blotting it out leaves a black block in its place.
    DrawStar(s, star, true);
    for (int py : ys)
        for (int px : xs) EXPECT_EQ(img.pixel(px, py), qRgb(0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Stars, ImageStar,
                         ::testing::Values(StarPicture{255, 255, 1, 1},   // one grey point
                                           StarPicture{1000, 255, 2, 3},  // white, wider
                                           StarPicture{200000, 255, 28, 28},
                                           StarPicture{100, 100, 1, 1}),
                         [](const auto& info) {
                             return "Brightness" +
                                    std::to_string(static_cast<long>(info.param.brightness));
                         });

TEST(ImageStar, BrightestStarCoversItsFullExtent) {
    // 28 points 6 twips apart span 162 twips, twelve pixels here.
    ImageSurface s(QSize(400, 300));
    s.setBackColor({0, 0, 0});
    s.clear();
    DrawStar(s, Star{3000, 2250, 200000}, false);
    int minX = 1000, maxX = -1, minY = 1000, maxY = -1;
    const QImage& img = s.image();
    for (int py = 0; py < img.height(); ++py)
        for (int px = 0; px < img.width(); ++px)
            if (img.pixel(px, py) == qRgb(255, 255, 255)) {
                minX = std::min(minX, px), maxX = std::max(maxX, px);
                minY = std::min(minY, py), maxY = std::max(maxY, py);
            }
    // From 84 twips left of and above the star's own position (pixel 200, 150) to 78 twips
    // right of and below it: centred about one step up and to the left.
    EXPECT_EQ(minX, 194);
    EXPECT_EQ(maxX, 205);
    EXPECT_EQ(minY, 144);
    EXPECT_EQ(maxY, 155);
}

TEST(ImageStar, RandomIndexZeroChangesNothingOnScreen) {
    ImageSurface s(QSize(400, 300));
    FixedClock clock;
    SequenceRandom random({0.0});  // stars at the corner; every pick is star 0
    StartScreen screen(s, clock, random, s.widthTwips(), s.heightTwips());
    screen.paint();
    const QImage before = s.image().copy();
    for (int n = 0; n < 3; ++n) {
        screen.frame();
        clock.advance(0.5);
    }
    EXPECT_TRUE(screen.twinkling());
    EXPECT_EQ(s.image(), before);
}

// Numbers of a fixed pseudo-random sequence: a field of stars of every size, spread out and
// overlapping, the same for every screen that is given the same seed.
class SeededRandom : public Random {
  public:
    void seed(std::uint64_t s) override { state_ = s | 1; }
    double next() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / 9007199254740992.0;
    }

  private:
    std::uint64_t state_ = 1;
};

// The clock tells how many star frames are due; a frame after a pause draws all of them at
// once, each star as its last pick left it, and the field looks exactly as if every frame had
// been drawn one after the other.
TEST(ImageTwinkling, FramesDueTogetherGiveThePixelsOfFramesOneByOne) {
    const QSize size(640, 480);
    FixedClock pacedClock, stillClock;
    SeededRandom pacedRandom, stillRandom;
    ImageSurface paced(size), oneByOne(size);
    StartScreen pacedScreen(paced, pacedClock, pacedRandom, paced.widthTwips(),
                            paced.heightTwips());
    StartScreen stillScreen(oneByOne, stillClock, stillRandom, oneByOne.widthTwips(),
                            oneByOne.heightTwips());
    pacedScreen.paint();
    stillScreen.paint();
    ASSERT_EQ(paced.image(), oneByOne.image());

    // A frame at once, then screen refreshes of a 60th of a second: the still clock gives one
    // star frame a call, the paced one all those due.
    pacedScreen.frame();
    stillScreen.frame();
    for (int refresh = 1; refresh <= 3; ++refresh) {
        pacedClock.advance(1.0 / 60);
        pacedScreen.frame();
        while (stillScreen.framesDrawn() < pacedScreen.framesDrawn()) stillScreen.frame();
        SCOPED_TRACE(refresh);
        ASSERT_EQ(stillScreen.framesDrawn(), pacedScreen.framesDrawn());
        EXPECT_GT(pacedScreen.framesDrawn(), 200u * static_cast<unsigned>(refresh));
        EXPECT_EQ(paced.image(), oneByOne.image());
    }
}

// What the window shows at any moment of the start screen can be drawn again from its state
// alone, on a surface of its own: painted, twinkling, after a new size, ended by the clock.
TEST(ImageTwinkling, TheScreenAsItStandsIsDrawnAgainWithTheSamePixels) {
    for (qreal scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        FixedClock clock;
        SeededRandom random;
        // The toolkit's very first drawing of a text at a size and scale may shade the glyphs'
        // edges a little differently from every later one (seen at 2x): the title is drawn
        // once before, as the window's start-up measuring of its texts does.
        {
            ImageSurface warm(QSize(640, 480), scale);
            DrawStartTitle(warm, warm.widthTwips(), warm.heightTwips());
        }
        ImageSurface window(QSize(640, 480), scale);
        StartScreen screen(window, clock, random, window.widthTwips(), window.heightTwips());
        const auto expectSame = [&](const char* moment) {
            SCOPED_TRACE(moment);
            ImageSurface again(window.logicalSize(), scale);
            screen.drawCurrent(again);
            EXPECT_EQ(again.image(), window.image());
        };
        screen.paint();
        expectSame("painted");
        screen.frame();
        for (int refresh = 0; refresh < 5; ++refresh) {
            clock.advance(0.02);
            screen.frame();
        }
        expectSame("twinkling");
        window.resize(QSize(500, 400));
        screen.resize(window.widthTwips(), window.heightTwips());
        clock.advance(0.02);
        screen.frame();
        expectSame("twinkling at a new size");
        clock.advance(6);
        screen.frame();
        ASSERT_FALSE(screen.twinkling());
        expectSame("ended");
    }
}

}  // namespace
}  // namespace revo::drawing
