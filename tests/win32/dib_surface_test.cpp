// The window's drawing on Windows: positions in twips at the window's resolution, boxes and
// points on exact pixels with the colours as drawn, texts that move the drawing position by
// their width or one line, and a new size that keeps the picture.
#include "win32/dib_surface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace revo::win32 {
namespace {

constexpr wchar_t kFont[] = L"Tahoma";  // Wine's own, and every Windows'
constexpr std::uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000;

std::uint32_t PixelAt(const DibSurface& s, int x, int y) {
    const auto* row = static_cast<const std::uint32_t*>(s.bits()) +
                      static_cast<std::size_t>(y) * static_cast<std::size_t>(s.widthPixels());
    return row[x] & 0xFFFFFF;
}

// The bounding box of the pixels that differ from `back`; empty when none.
RECT Ink(const DibSurface& s, std::uint32_t back) {
    RECT ink{s.widthPixels(), s.heightPixels(), 0, 0};
    for (int y = 0; y < s.heightPixels(); ++y)
        for (int x = 0; x < s.widthPixels(); ++x)
            if (PixelAt(s, x, y) != back) {
                ink.left = std::min<LONG>(ink.left, x);
                ink.top = std::min<LONG>(ink.top, y);
                ink.right = std::max<LONG>(ink.right, x + 1);
                ink.bottom = std::max<LONG>(ink.bottom, y + 1);
            }
    return ink;
}

TEST(Win32DibSurface, TwipsFollowTheWindowsResolution) {
    struct Case {
        int dpi;
        double twipsPerPixel;
    };
    for (const Case c : {Case{96, 15.0}, Case{144, 10.0}, Case{192, 7.5}}) {
        SCOPED_TRACE(c.dpi);
        DibSurface s(200, 100, c.dpi, kFont);
        EXPECT_DOUBLE_EQ(s.widthTwips(), 200 * c.twipsPerPixel);
        EXPECT_DOUBLE_EQ(s.heightTwips(), 100 * c.twipsPerPixel);
        // The box from 10 pixels to 20 pixels, both corners inside it.
        s.fillBox(10 * c.twipsPerPixel, 10 * c.twipsPerPixel, 20 * c.twipsPerPixel,
                  20 * c.twipsPerPixel, {0, 0, 0});
        const RECT ink = Ink(s, kWhite);
        EXPECT_EQ(ink.left, 10);
        EXPECT_EQ(ink.top, 10);
        EXPECT_EQ(ink.right, 21);
        EXPECT_EQ(ink.bottom, 21);
    }
}

TEST(Win32DibSurface, BoxesAndPointsHaveTheirColoursAsDrawnAndThePensWidth) {
    DibSurface s(60, 40, 96, kFont);
    EXPECT_EQ(PixelAt(s, 0, 0), kWhite);  // white until a background is set
    s.setBackColor({0, 0, 256});
    s.clear();
    EXPECT_EQ(PixelAt(s, 59, 39), 0x0000FFu);

    // Components above 255 are drawn as 255, below 0 as 0; blue is the lowest byte.
    s.point(150, 150, {256, 300, -5});
    EXPECT_EQ(PixelAt(s, 10, 10), 0xFFFF00u);
    EXPECT_EQ(PixelAt(s, 11, 10), 0x0000FFu);

    // A point of a wider pen is a square about its pixel; a box's outline sticks out half the
    // pen on every side.
    s.setPenWidth(3);
    s.point(30 * 15, 20 * 15, {10, 20, 30});
    const std::uint32_t ink = 0x0A141E;
    EXPECT_EQ(PixelAt(s, 29, 19), ink);
    EXPECT_EQ(PixelAt(s, 31, 21), ink);
    EXPECT_NE(PixelAt(s, 32, 20), ink);
    EXPECT_NE(PixelAt(s, 28, 20), ink);
    s.setPenWidth(0);  // at least one pixel
    s.setBackColor({0, 0, 0});
    s.clear();
    s.point(5 * 15, 5 * 15, {255, 255, 255});
    const RECT one = Ink(s, kBlack);
    EXPECT_EQ(one.right - one.left, 1);
    EXPECT_EQ(one.bottom - one.top, 1);
}

TEST(Win32DibSurface, PositionsFarOutsideOrNotANumberDrawNothing) {
    DibSurface s(40, 30, 96, kFont);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    s.point(nan, nan, {0, 0, 0});
    s.point(-huge, huge, {0, 0, 0});
    s.fillBox(huge, huge, 2 * huge, 2 * huge, {0, 0, 0});
    s.setPenWidth(1000000);  // wider than any surface draws
    s.point(-15, -15, {0, 0, 0});
    EXPECT_EQ(PixelAt(s, 39, 29), kBlack);  // the widest pen covers the whole surface
    s.setPenWidth(1);
    s.setFontSize(nan);
    s.setFontSize(-3);
    s.setFontSize(0);
    s.setPosition(nan, -huge);
    s.drawText("Revororer", true);
    SUCCEED();

    DibSurface empty(0, 0, 96, kFont);  // a window not yet sized
    empty.clear();
    empty.fillBox(0, 0, 100, 100, {0, 0, 0});
    empty.drawText("x", false);
    EXPECT_EQ(empty.widthTwips(), 0);
}

TEST(Win32DibSurface, TextStartsAtThePositionAndMovesItByItsWidthOrOneLine) {
    struct Case {
        int dpi;
    };
    double lineTwips[2] = {0, 0};
    int index = 0;
    for (const Case c : {Case{96}, Case{192}}) {
        SCOPED_TRACE(c.dpi);
        DibSurface s(400, 200, c.dpi, kFont);
        const double px = s.twipsPerPixel();
        s.setForeColor({0, 0, 0});
        s.setFontSize(14);
        s.setPosition(50 * px, 40 * px);
        s.drawText("Revororer", false);
        const RECT ink = Ink(s, kWhite);
        // The first cell's top-left corner is the position: the ink lies right of and below
        // it, within the text's width and a line.
        EXPECT_GE(ink.left, 49);
        EXPECT_LE(ink.left, 55);
        EXPECT_GE(ink.top, 40);
        const double moved = s.positionX() - 50 * px;
        EXPECT_GT(moved, 0);
        EXPECT_LE(ink.right, 50 + std::lround(moved / px) + 2);
        EXPECT_DOUBLE_EQ(s.positionY(), 40 * px);

        s.drawText("", true);
        EXPECT_EQ(s.positionX(), 0);
        lineTwips[index++] = s.positionY() - 40 * px;
        // 14 points is 280 twips high; a line is at least that.
        EXPECT_GE(s.positionY() - 40 * px, 280 * 0.95);
        EXPECT_LE(s.positionY() - 40 * px, 280 * 1.6);
    }
    // The same text keeps its size in twips at any resolution.
    EXPECT_NEAR(lineTwips[0], lineTwips[1], lineTwips[0] * 0.15);
}

TEST(Win32DibSurface, ANewSizeKeepsThePictureAndTheNewAreaTakesTheBackground) {
    DibSurface s(20, 10, 96, kFont);
    s.setBackColor({0, 0, 0});
    s.clear();
    s.point(5 * 15, 5 * 15, {255, 0, 0});
    s.setBackColor({0, 255, 0});
    ASSERT_TRUE(s.resize(30, 20, 96));
    EXPECT_EQ(s.widthPixels(), 30);
    EXPECT_EQ(PixelAt(s, 5, 5), 0xFF0000u);
    EXPECT_EQ(PixelAt(s, 0, 0), kBlack);
    EXPECT_EQ(PixelAt(s, 25, 5), 0x00FF00u);
    EXPECT_EQ(PixelAt(s, 5, 15), 0x00FF00u);
    // Another resolution: the same pixels are other twips.
    ASSERT_TRUE(s.resize(30, 20, 192));
    EXPECT_DOUBLE_EQ(s.widthTwips(), 30 * 7.5);
    EXPECT_EQ(PixelAt(s, 5, 5), 0xFF0000u);
    ASSERT_TRUE(s.resize(3, 3, 192));
    EXPECT_EQ(PixelAt(s, 2, 2), kBlack);
}

}  // namespace
}  // namespace revo::win32
