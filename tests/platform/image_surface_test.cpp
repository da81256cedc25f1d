/*
 * Draws on an ImageSurface in twips and reads the result back from its image in pixels, so that
 * rounding, clamping, clipping and text layout are checked on what was really painted. Most
 * drawing tests copy the image, draw, and take the rectangle around the pixels that differ. A
 * callback on the surface collects the rectangles it reports as changed, which are compared with
 * that difference. Other tests cover the white start, resizing, a pixel ratio of 2 and the copy
 * onto a screen image. The last one answers a real message box from a callback.
 */
#include "platform/image_surface.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "platform/services.h"
#include "support/when_shown.h"

namespace revo::platform {
namespace {

constexpr double T = kTwipsPerPixel;  // twips of one pixel

// qRgb sets the alpha byte to 255, which is why pixels read from an image get 0xFF000000 added
// before they are compared with this.
QRgb Rgb32(int r, int g, int b) {
    return qRgb(r, g, b);
}

// The smallest rectangle (in image pixels) holding every pixel that differs between two images.
QRect Difference(const QImage& a, const QImage& b) {
    // A null rectangle united with another gives that other one, so the first differing pixel
    // starts the result, and equal images leave it null. The scan runs over the size of a, so b
    // must be at least as large.
    QRect r;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
    return r;
}

// Gives each test a black surface of 200 x 120 pixels. The callback is set in the constructor's
// body, when both members exist, and the list is emptied last, so that a test sees only the
// reports of its own drawing.
class PlatformSurface : public ::testing::Test {
  protected:
    PlatformSurface() : surface(QSize(200, 120)) {
        surface.setChangedCallback([this](const QRect& r) { changed.push_back(r); });
        surface.setBackColor({0, 0, 0});
        surface.clear();
        changed.clear();
    }
    QRgb at(int x, int y) const { return surface.image().pixel(x, y) | 0xFF000000u; }
    // Counts exact matches only; pixels blended at the smoothed edge of a glyph are left out.
    int countOf(QRgb colour) const {
        int n = 0;
        const QImage& img = surface.image();
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) | 0xFF000000u) == colour;
        return n;
    }

    ImageSurface surface;
    std::vector<QRect> changed;
};

TEST_F(PlatformSurface, SizeIsInTwips) {
    EXPECT_EQ(surface.widthTwips(), 200 * T);
    EXPECT_EQ(surface.heightTwips(), 120 * T);
}

TEST_F(PlatformSurface, ColoursAreClampedPerComponent) {
    struct Case {
        Rgb passed;
        QRgb drawn;
    };
    // A component of 256 cut down to a byte would become 0 and turn the first case black, so
    // clamping to 255 shows. Below the range, -5 must become 0.
    const std::vector<Case> cases = {
        {{256, 256, 0}, Rgb32(255, 255, 0)},
        {{256, 0, 256}, Rgb32(255, 0, 255)},
        {{300, -5, 128}, Rgb32(255, 0, 128)},
        {{12, 34, 56}, Rgb32(12, 34, 56)},
    };
    for (const auto& c : cases) {
        surface.point(10 * T, 10 * T, c.passed);
        EXPECT_EQ(at(10, 10), c.drawn) << "point";
        surface.fillBox(20 * T, 20 * T, 22 * T, 22 * T, c.passed);
        EXPECT_EQ(at(21, 21), c.drawn) << "box";
        // This pixel lies away from the point and the box, so only the clear can colour it. The
        // colour stays as the ground of the next case, whose own colour differs, so a leftover
        // pixel cannot pass for a drawn one.
        surface.setBackColor(c.passed);
        surface.clear();
        EXPECT_EQ(at(150, 100), c.drawn) << "clear";
    }
}

TEST_F(PlatformSurface, BoxCoversBothCornersAndHalfThePenAround) {
    struct Case {
        int pen;
        int outside;  // pixels the outline sticks out on every side
    };
    // The outline sticks out by half the pen, rounded down: 10 gives 5, 3 gives 1, and 1 gives 0.
    for (const Case c : {Case{1, 0}, Case{10, 5}, Case{3, 1}}) {
        surface.setBackColor({0, 0, 0});
        surface.clear();
        surface.setPenWidth(c.pen);
        // Corners given the other way round: the box is the same.
        surface.fillBox(100 * T, 60 * T, 50 * T, 30 * T, {0, 0, 255});
        // A QRect made from two points includes both. With the pen of 10 it runs from 45 to 105
        // and from 25 to 65, which is 61 x 41 = 2501 pixels.
        const QRect expected(QPoint(50 - c.outside, 30 - c.outside),
                             QPoint(100 + c.outside, 60 + c.outside));
        // The count alone would also fit a box in the wrong place; the corners and the pixels just
        // beside them fix where it lies.
        EXPECT_EQ(countOf(Rgb32(0, 0, 255)), expected.width() * expected.height()) << c.pen;
        EXPECT_EQ(at(expected.left(), expected.top()), Rgb32(0, 0, 255)) << c.pen;
        EXPECT_EQ(at(expected.right(), expected.bottom()), Rgb32(0, 0, 255)) << c.pen;
        EXPECT_EQ(at(expected.left() - 1, expected.top()), Rgb32(0, 0, 0)) << c.pen;
        EXPECT_EQ(at(expected.right() + 1, expected.bottom()), Rgb32(0, 0, 0)) << c.pen;
    }
}

TEST_F(PlatformSurface, PointWritesOnePixelOrASquareOfThePen) {
    const QImage before = surface.image().copy();
    surface.point(33 * T, 44 * T, {255, 255, 255});
    EXPECT_EQ(Difference(before, surface.image()), QRect(33, 44, 1, 1));

    // Positions between pixels go to the nearest one.
    surface.point(60 * T + 8, 70 * T - 7, {255, 255, 255});
    // At 15 twips to the pixel, 8 is more than half and goes on to column 61, while 7 short of row
    // 70 is less than half and stays with 70.
    EXPECT_EQ(at(61, 70), Rgb32(255, 255, 255));

    surface.setPenWidth(3);
    const QImage before3 = surface.image().copy();
    surface.point(100 * T, 50 * T, {255, 0, 0});
    // The square is centred on the position: a pen of 3 at (100, 50) covers 99 to 101 and 49 to
    // 51.
    EXPECT_EQ(Difference(before3, surface.image()), QRect(99, 49, 3, 3));
}

TEST_F(PlatformSurface, DrawingOutsideTheImageChangesNothing) {
    const QImage before = surface.image().copy();
    // Converting NaN or 1e300 to int is undefined in C++, so such values have to be dealt with
    // while they are still doubles.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double huge = 1e300;
    // Columns run from 0 to 199 and rows from 0 to 119, so -1, 200 and 120 are the nearest
    // positions outside.
    surface.point(-1 * T, 5 * T, {255, 255, 255});
    surface.point(200 * T, 5 * T, {255, 255, 255});
    surface.point(5 * T, 120 * T, {255, 255, 255});
    surface.point(nan, nan, {255, 255, 255});
    surface.point(huge, -huge, {255, 255, 255});
    surface.fillBox(-huge, nan, -10 * T, 5 * T, {255, 255, 255});
    // Even half of this pen, 500 million pixels, does not reach back to the image from a box at
    // 1e300 twips.
    surface.setPenWidth(1000000000);
    surface.fillBox(huge, huge, huge, huge, {255, 255, 255});
    EXPECT_TRUE(Difference(before, surface.image()).isNull());
    EXPECT_TRUE(changed.empty());

    // A box partly inside is drawn clipped.
    surface.setPenWidth(1);
    surface.fillBox(-huge, -huge, 4 * T, 4 * T, {255, 255, 255});
    // The far corner belongs to the box, so ending at pixel 4 leaves 5 columns and 5 rows inside
    // the image.
    EXPECT_EQ(Difference(before, surface.image()), QRect(0, 0, 5, 5));
}

TEST_F(PlatformSurface, TextStartsAtTheTopLeftOfItsCellWithoutBackground) {
    // Both corners are included, so this turns the whole image red. Any background painted behind
    // the text would then show up as a difference.
    surface.fillBox(0, 0, 199 * T, 119 * T, {255, 0, 0});
    surface.setForeColor({0, 0, 256});
    surface.setFontSize(20);
    surface.setPosition(30 * T, 40 * T);
    const QImage before = surface.image().copy();
    surface.drawText("MW", false);
    const QRect ink = Difference(before, surface.image());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.top(), 40);  // nothing above the cell
    // Two pixels of room are left here, since the ink of a glyph may begin a little to the left of
    // its origin.
    EXPECT_GE(ink.left(), 28);
    // The metrics are taken for the image as the paint device, because its resolution decides how
    // many pixels a size in points becomes. Metrics for another device could give a different
    // width and height.
    const QFontMetricsF fm(
        [] {
            QFont f = QApplication::font();
            f.setPointSizeF(20);
            return f;
        }(),
        &surface.image());
    EXPECT_LE(ink.bottom(), 40 + std::ceil(fm.height()));
    EXPECT_GE(countOf(Rgb32(0, 0, 255)), 10);  // solid stems in the text colour
    EXPECT_EQ(at(30, 40), Rgb32(255, 0, 0));   // no background box
    // The position moved right by the text's width, on the same line.
    EXPECT_NEAR(surface.positionX(), 30 * T + fm.horizontalAdvance("MW") * T, 1e-6);
    EXPECT_EQ(surface.positionY(), 40 * T);
}

TEST_F(PlatformSurface, LineEndGoesToTheLeftEdgeOneLineLower) {
    for (double points : {9.0, 24.0}) {
        surface.setFontSize(points);
        QFont f = QApplication::font();
        f.setPointSizeF(points);
        const double line = QFontMetricsF(f, &surface.image()).lineSpacing() * T;
        surface.setPosition(50 * T, 10 * T);
        // This text does not end the line, so the two texts together move down by one line only.
        // The next line starts at 0, not at column 50 where this one began.
        surface.drawText("あいう", false);
        surface.drawText("星", true);
        EXPECT_EQ(surface.positionX(), 0) << points;
        EXPECT_NEAR(surface.positionY(), 10 * T + line, 1e-6) << points;
        surface.drawText("", true);  // an empty line still moves down
        EXPECT_NEAR(surface.positionY(), 10 * T + 2 * line, 1e-6) << points;
    }
}

// A new surface is white, whatever background colour is set before the first drawing, until a
// clear gives it that colour.
TEST(PlatformNewSurface, StartsWhiteUntilCleared) {
    const QRgb white = Rgb32(255, 255, 255);
    struct Case {
        const char* what;
        std::function<void(ImageSurface&)> draw;
        QRgb elsewhere;  // a pixel the drawing did not touch
    };
    const std::vector<Case> cases = {
        {"nothing drawn",
         [](ImageSurface& s) {
             s.setBackColor({0, 0, 0});
         },
         white},
        {"a point",
         [](ImageSurface& s) {
             s.setBackColor({0, 0, 0}), s.point(1 * T, 1 * T, {255, 0, 0});
         },
         white},
        {"a box",
         [](ImageSurface& s) {
             s.setBackColor({0, 0, 0}), s.fillBox(0, 0, 2 * T, 2 * T, {255, 0, 0});
         },
         white},
        {"a text",
         [](ImageSurface& s) {
             s.setBackColor({0, 0, 0}), s.setPosition(0, 0), s.drawText("星", false);
         },
         white},
        {"a resize",
         [](ImageSurface& s) {
             // The pixel checked later, (35, 15), lies within the old 40 x 20 area, so growing the
             // surface must leave it white. Only the added area is blue, which the end of the test
             // checks.
             s.setBackColor({0, 0, 255}), s.resize(QSize(60, 30));
         },
         white},
        {"a clear",
         [](ImageSurface& s) {
             s.setBackColor({0, 0, 255}), s.clear();
         },
         Rgb32(0, 0, 255)},
    };
    for (const Case& c : cases) {
        ImageSurface surface(QSize(40, 20));
        c.draw(surface);
        // What the window copies to the screen, and the image itself.
        QImage shown(QSize(40, 20), QImage::Format_RGB32);
        // Green is none of the expected colours, so a paint that copied nothing would be noticed.
        shown.fill(Qt::green);
        {
            // The block ends the painter before the image it draws on is read.
            QPainter p(&shown);
            surface.paint(p, QRect(0, 0, 40, 20));
        }
        EXPECT_EQ(shown.pixel(35, 15) | 0xFF000000u, c.elsewhere) << c.what;
        EXPECT_EQ(surface.image().pixel(35, 15) | 0xFF000000u, c.elsewhere) << c.what;
    }
    // After a resize, the new area takes the background colour.
    ImageSurface grown(QSize(40, 20));
    grown.setBackColor({0, 0, 255});
    grown.resize(QSize(60, 30));
    // Column 50 and row 25 both lie beyond the old size of 40 x 20.
    EXPECT_EQ(grown.image().pixel(50, 25) | 0xFF000000u, Rgb32(0, 0, 255));
}

TEST_F(PlatformSurface, ResizeKeepsWhatWasDrawn) {
    surface.fillBox(190 * T, 110 * T, 199 * T, 119 * T, {0, 255, 0});
    // The colour is set without a clear, so the old area must stay black and only the added area
    // may take it.
    surface.setBackColor({9, 9, 9});
    surface.resize(QSize(300, 200));
    EXPECT_EQ(surface.image().size(), QSize(300, 200));
    EXPECT_EQ(surface.widthTwips(), 300 * T);
    EXPECT_EQ(at(195, 115), Rgb32(0, 255, 0));
    EXPECT_EQ(at(0, 0), Rgb32(0, 0, 0));      // old content
    EXPECT_EQ(at(250, 150), Rgb32(9, 9, 9));  // new area
    EXPECT_EQ(at(150, 199), Rgb32(9, 9, 9));
    // 196 x 116 is the smallest size that still holds pixel (195, 115), now the last one, so
    // shrinking must cut at the right and the bottom.
    surface.resize(QSize(196, 116));
    EXPECT_EQ(at(195, 115), Rgb32(0, 255, 0));
}

// Every operation reports a rectangle that covers each pixel it changed.
TEST_F(PlatformSurface, ChangedRectanglesCoverTheChange) {
    struct Case {
        const char* what;
        std::function<void(ImageSurface&)> draw;
    };
    // The cases run one after another on the same surface, so pen, colours and font size carry
    // over. Each must change at least one pixel of what the earlier ones left.
    const std::vector<Case> cases = {
        {"clear",
         [](ImageSurface& s) {
             s.setBackColor({1, 2, 3}), s.clear();
         }},
        {"point",
         [](ImageSurface& s) {
             s.point(7 * T, 9 * T, {255, 255, 255});
         }},
        {"wide point",
         [](ImageSurface& s) {
             s.setPenWidth(6), s.point(2 * T, 100 * T, {255, 255, 255});
         }},
        {"box",
         [](ImageSurface& s) {
             s.setPenWidth(10), s.fillBox(20 * T, 20 * T, 40 * T, 30 * T, {0, 0, 255});
         }},
        {"text",
         [](ImageSurface& s) {
             s.setForeColor({255, 255, 0}), s.setFontSize(16), s.setPosition(10 * T, 10 * T);
             // The letters g, j, p, q and y reach below the baseline, so a rectangle that stopped
             // there would miss ink.
             s.drawText("Revororer♪ 今日の星回り gjpqy", false);
         }},
        {"text at the edge",
         [](ImageSurface& s) {
             s.setForeColor({255, 0, 255}), s.setPosition(190 * T, 110 * T);
             // Starting 10 pixels from the right and bottom edges, this text runs out of the
             // image; its reported rectangle must still be cut to the 200 x 120 area.
             s.drawText("星回り", true);
         }},
    };
    for (const auto& c : cases) {
        changed.clear();
        const QImage before = surface.image().copy();
        c.draw(surface);
        const QRect diff = Difference(before, surface.image());
        // Without a real change the check on covering would prove nothing.
        ASSERT_FALSE(diff.isNull()) << c.what;
        QRect reported;
        for (const QRect& r : changed) {
            EXPECT_TRUE(QRect(0, 0, 200, 120).contains(r)) << c.what;
            reported |= r;
        }
        EXPECT_TRUE(reported.contains(diff)) << c.what;
    }
    // Reporting the whole image each time would also pass the loop above, so one narrow point is
    // checked for its exact rectangle.
    changed.clear();
    surface.setPenWidth(1);
    surface.point(7 * T, 9 * T, {0, 0, 0});
    EXPECT_EQ(changed, std::vector<QRect>{QRect(7, 9, 1, 1)});  // just that pixel
}

TEST(PlatformHighDpiSurface, DrawsInLogicalPixels) {
    ImageSurface surface(QSize(100, 50), 2.0);
    EXPECT_EQ(surface.image().size(), QSize(200, 100));
    EXPECT_EQ(surface.widthTwips(), 100 * T);
    std::vector<QRect> changed;
    surface.setChangedCallback([&](const QRect& r) { changed.push_back(r); });
    surface.setBackColor({0, 0, 0});
    surface.clear();
    const QImage before = surface.image().copy();
    surface.point(10 * T, 20 * T, {255, 255, 255});
    // One logical pixel is a square of 2 x 2 image pixels, so (10, 20) lands at (20, 40).
    EXPECT_EQ(Difference(before, surface.image()), QRect(20, 40, 2, 2));
    EXPECT_EQ(changed.back(), QRect(10, 20, 1, 1));  // reported in logical pixels

    // Painting a part onto the screen copies that part only.
    QImage screen(200, 100, QImage::Format_RGB32);
    screen.setDevicePixelRatio(2.0);
    screen.fill(Qt::red);
    {
        QPainter p(&screen);
        // The part is given in logical pixels: 50 columns at ratio 2 fill image columns 0 to 99,
        // so (99, 99) is copied and (100, 0) keeps its red.
        surface.paint(p, QRect(0, 0, 50, 50));
    }
    EXPECT_EQ(screen.pixel(20, 40) | 0xFF000000u, Rgb32(255, 255, 255));
    EXPECT_EQ(screen.pixel(99, 99) | 0xFF000000u, Rgb32(0, 0, 0));
    EXPECT_EQ(screen.pixel(100, 0) | 0xFF000000u, Rgb32(255, 0, 0));
}

TEST(PlatformMessageBox, ShowsTextAndCaptionWithOkOnly) {
    QString text, caption;
    bool noIcon = false;
    // Neither this value nor the false above can pass the checks, so the test fails if the
    // callback never ran.
    int buttons = -1;
    // Set up before show(), so that the box can be read and answered while it is open. Inside
    // revo, testing means revo::testing, which is why gtest's own namespace is written ::testing
    // in this code.
    const testing::WhenShown<QMessageBox> answer([&](QMessageBox* box) {
        text = box->text();
        caption = box->windowTitle();
        noIcon = box->icon() == QMessageBox::NoIcon;
        buttons = static_cast<int>(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });
    DialogMessageBox dialog(nullptr);
    dialog.show("astrodata.datがありません", "Revororer♪");
    EXPECT_EQ(text, QString::fromUtf8("astrodata.datがありません"));
    EXPECT_EQ(caption, QString::fromUtf8("Revororer♪"));
    EXPECT_TRUE(noIcon);
    EXPECT_EQ(buttons, 1);
}

}  // namespace
}  // namespace revo::platform
