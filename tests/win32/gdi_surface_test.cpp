// The window's strokes on Windows: painted onto a device context they give the very pixels the
// window's picture in a DIB gives for the same drawing (boxes, stars, texts and the gradient, at
// one and two pixels a point), with the drawing position moving the same way, within the part they
// say they change, at an offset, and only once.
#include "win32/gdi_surface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "win32/dib_surface.h"

namespace revo::win32 {
namespace {

constexpr wchar_t kFont[] = L"Tahoma";  // Wine's own, and every Windows'

std::uint32_t PixelAt(const DibSurface& s, int x, int y) {
    const auto* row = static_cast<const std::uint32_t*>(s.bits()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(s.widthPixels());
    return row[x] & 0xFFFFFF;
}

// The first pixel where the two pictures differ, as a readable message; empty when none does.
std::string FirstDifference(const DibSurface& expected, const DibSurface& actual) {
    for (int y = 0; y < expected.heightPixels(); ++y)
        for (int x = 0; x < expected.widthPixels(); ++x)
            if (PixelAt(expected, x, y) != PixelAt(actual, x, y))
                return "at (" + std::to_string(x) + ", " + std::to_string(y) +
                       "): " + std::to_string(PixelAt(expected, x, y)) + " expected, " +
                       std::to_string(PixelAt(actual, x, y));
    return {};
}

// The gradient as the wheel's background draws it: 101 bands down the whole height.
std::vector<Band> Gradient(double heightTwips) {
    std::vector<Band> bands;
    for (int i = 0; i <= 100; ++i)
        bands.push_back({i * heightTwips / 100, (i + 1) * heightTwips / 100,
                         Rgb{0, 0, 50 + (i * i + 50) / 100}});
    return bands;
}

// A star as the start screen draws it: a block of points 6 twips apart.
void Star(Surface& s, double x, double y, int rows, int columns, Rgb colour) {
    s.setPenWidth(1);
    for (int j = 1; j <= rows; ++j)
        for (int k = 1; k <= columns; ++k)
            s.point(x + (rows / 2.0 - k) * 6, y + (rows / 2.0 - j) * 6, colour);
}

using Drawing = std::function<void(Surface&)>;

struct Case {
    const char* name;
    Drawing draw;
};

const std::vector<Case>& Drawings() {
    static const std::vector<Case> cases = {
        {"boxes and points of two pens",
         [](Surface& s) {
             s.setBackColor({0, 0, 0});
             s.clear();
             s.setPenWidth(10);
             s.fillBox(300, 300, 1500, 900, {256, 56, 156});
             s.fillBox(1400, 800, 600, 1200, {20, 30, 40});  // corners either way round
             s.setPenWidth(1);
             s.point(2000, 200, {255, 255, 255});
             s.point(2001, 200, {255, 255, 255});
             s.point(2007, 200, {0, 0, 0});
         }},
        {"the gradient of the start screen's pen, then stars over it",
         [](Surface& s) {
             s.setBackColor({0, 0, 0});
             s.clear();
             s.setPenWidth(10);
             s.fillBands(s.widthTwips(), Gradient(s.heightTwips()));
             Star(s, 900, 600, 28, 28, {255, 255, 255});
             Star(s, 1800, 1100, 2, 3, {200, 200, 200});
             Star(s, 905, 610, 1, 1, {0, 0, 0});
             Star(s, 3000, 1500, 6, 7, {0, 0, 0});
         }},
        {"the gradient of the wheel's pen, twice, and texts over it",
         [](Surface& s) {
             s.setPenWidth(1);
             s.fillBands(s.widthTwips(), Gradient(s.heightTwips()));
             s.fillBands(s.widthTwips(), Gradient(s.heightTwips()));
             s.setFontSize(14);
             s.setForeColor({256, 56, 156});
             s.setPosition(300, 200);
             s.drawText("Revororer 1985 Sun 123.4", true);
             s.drawText("second line", false);
             s.drawText(" goes on", true);
             s.setForeColor({196, 196, 196});
             for (int i = 0; i < 20; ++i) {
                 s.setPosition(1000 + 40 * i, 1200 + 30 * i);
                 s.drawText(".", false);
             }
             s.setFontSize(40);
             s.setForeColor({256, 256, 0});
             s.setPosition(100, 1500);
             s.drawText("Title", true);
         }},
        {"bands that leave rows between them, or that are narrower than the area",
         [](Surface& s) {
             s.setBackColor({10, 10, 10});
             s.clear();
             s.setPenWidth(1);
             const std::vector<Band> gaps = {{0, 300, {0, 0, 90}}, {600, 900, {0, 0, 120}}};
             s.fillBands(s.widthTwips(), gaps);
             s.fillBands(s.widthTwips() / 2, Gradient(s.heightTwips() / 3));
         }},
    };
    return cases;
}

TEST(Win32GdiSurface, StrokesPaintThePixelsOfThePictureInADib) {
    for (const int dpi : {96, 192}) {
        for (const Case& c : Drawings()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(dpi) + " dpi");
            DibSurface expected(320, 240, dpi, kFont);
            c.draw(expected);
            GdiSurface strokes(320, 240, dpi, kFont);
            c.draw(strokes);
            EXPECT_DOUBLE_EQ(strokes.positionX(), expected.positionX());
            EXPECT_DOUBLE_EQ(strokes.positionY(), expected.positionY());

            // Every pixel the drawing changed lies in the part the strokes say they change.
            const RECT changed = strokes.changed();
            for (int y = 0; y < 240; ++y)
                for (int x = 0; x < 320; ++x) {
                    const POINT p{x, y};
                    if (PixelAt(expected, x, y) != 0xFFFFFF) {
                        ASSERT_TRUE(PtInRect(&changed, p)) << x << ", " << y;
                    }
                }
            DibSurface painted(320, 240, dpi, kFont);
            strokes.paint(painted.dc());
            EXPECT_EQ(FirstDifference(expected, painted), "");
            // Drawn again over what is there, as the window's strokes are painted.
            c.draw(expected);
            c.draw(strokes);
            strokes.paint(painted.dc());
            EXPECT_EQ(FirstDifference(expected, painted), "");
        }
    }
}

TEST(Win32GdiSurface, APaintAtAnOffsetShowsThatPartAndForgetsTheStrokes) {
    DibSurface expected(200, 150, 96, kFont);
    GdiSurface strokes(200, 150, 96, kFont);
    for (Surface* s : {static_cast<Surface*>(&expected), static_cast<Surface*>(&strokes)}) {
        s->setPenWidth(10);
        s->fillBands(s->widthTwips(), Gradient(s->heightTwips()));
        Star(*s, 1500, 1200, 28, 28, {255, 255, 255});
    }
    // A star is painted as one box, not point by point.
    EXPECT_EQ(strokes.strokes(), 2u);
    // The part from (40, 30) on, as a control's own device context there gets it.
    DibSurface part(100, 80, 96, kFont);
    strokes.paint(part.dc(), {40, 30});
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(PixelAt(part, x, y), PixelAt(expected, x + 40, y + 30)) << x << ", " << y;
    EXPECT_EQ(strokes.strokes(), 0u);
    EXPECT_TRUE(IsRectEmpty(&strokes.changed()));

    // Painted once, the strokes are gone: a second paint changes nothing.
    DibSurface untouched(100, 80, 96, kFont);
    strokes.paint(untouched.dc());
    EXPECT_EQ(PixelAt(untouched, 50, 40), 0xFFFFFFu);
    // A new size forgets what was not painted yet; an empty surface draws nothing.
    strokes.fillBox(0, 0, 300, 300, {0, 0, 0});
    strokes.resize(0, 0, 96);
    EXPECT_EQ(strokes.strokes(), 0u);
    strokes.fillBands(0, Gradient(100));
    strokes.drawText("x", true);
    strokes.clear();
    EXPECT_EQ(strokes.strokes(), 0u);
}

}  // namespace
}  // namespace revo::win32
