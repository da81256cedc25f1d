// The window's surfaces against an ImageSurface, whose pixels are the window's picture: drawn
// straight on a painter (ExactPainterSurface), and kept as operations until a paint replays them
// (WindowSurface), at device pixel ratios 1, 1.5 and 2.
#include "platform/window_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_surface.h"
#include "platform/surface_style.h"

namespace revo::platform {
namespace {

constexpr double T = kTwipsPerPixel;  // twips of one pixel
// At the ratios 1, 1.5 and 2 this comes to 120x90, 180x135 and 240x180 device pixels, all whole,
// so no rounding of the image size blurs a comparison.
const QSize kLogical(120, 90);

// The gradient of the wheel and the start screen over the whole area.
std::vector<Band> Gradient(double width, double height) {
    std::vector<Band> bands;
    (void)width;
    // The loop includes 100, so there are 101 bands and the last one starts at the bottom edge and
    // lies wholly below it. Over 90 pixels a band is 0.9 pixel high, so neighbours share rows and
    // the order of painting shows. Blue runs from 50 to 150 in integer steps: i = 9 still gives
    // 50, i = 10 gives 51.
    for (int i = 0; i <= 100; ++i)
        bands.push_back({i * height / 100, (i + 1) * height / 100, {0, 0, 50 + i * i / 100}});
    return bands;
}

// One scripted set of calls. It takes the base class, so the very same calls can run on the
// reference, on a painter and on the window's surface.
struct Drawing {
    const char* what;
    std::function<void(Surface&)> draw;
};

// The order of the list matters. Pen width, colours, font size and position stay on a surface from
// one drawing to the next, so a drawing can look different alone and after the others. The last
// one sets no pen: run in sequence, it inherits the width 2 of the drawing before it. The tests
// also split the list by index and count on a clear being first.
const std::vector<Drawing>& Drawings() {
    static const std::vector<Drawing> drawings = {
        {"a clear in the background colour",
         [](Surface& s) {
             // Green is beyond 255 on purpose: every surface has to bring such a component into
             // range in the same way.
             s.setBackColor({10, 300, 20});
             s.clear();
         }},
        {"boxes at odd and even pens, corners in any order, reaching out of the area",
         [](Surface& s) {
             s.setPenWidth(1);
             s.fillBox(10 * T, 5 * T, 30 * T, 20 * T, {255, 0, 0});
             s.setPenWidth(2);
             // The corners run from right to left and from bottom to top, at fractions of a pixel,
             // so both the ordering and the rounding of the corners are compared.
             s.fillBox(50.4 * T, 40.6 * T, 40 * T, 30 * T, {0, 255, 0});
             s.setPenWidth(3);
             s.fillBox(-20 * T, 80 * T, 200 * T, 85 * T, {0, 0, 255});
             s.setPenWidth(10);
             s.fillBox(115 * T, 2 * T, 125 * T, 7 * T, {200, 100, 0});
         }},
        {"points of one pixel and wider, at the edges and outside",
         [](Surface& s) {
             s.setPenWidth(1);
             // The row leaves the area on the right: i = 36 is at x = 118.8, i = 37 at 122.1, past
             // the width of 120.
             for (int i = 0; i < 40; ++i) s.point((i * 3.3) * T, (i * 2.1) * T, {i * 6, 255, 0});
             s.point(0, 0, {255, 255, 255});
             s.point(119 * T, 89 * T, {255, 255, 255});
             s.point(-6, -6, {255, 0, 0});
             s.setPenWidth(3);
             s.point(60 * T, 45 * T, {0, 255, 255});
             s.point(0, 45 * T, {0, 255, 255});
         }},
        {"texts in sizes and colours, with and without line end, the dot and an empty one",
         [](Surface& s) {
             s.setForeColor({256, 256, 0});
             s.setFontSize(16);
             s.setPosition(3 * T, 2 * T);
             // Without a line end the next text goes on in the same line, so a wrong advance here
             // would also displace the text that follows.
             s.drawText("Revororer♪", false);
             s.drawText("詳細", true);
             s.setFontSize(9);
             s.setForeColor({196, 196, 196});
             s.drawText("", true);
             s.drawText("htm文書", true);
             s.setPosition(70.3 * T, 60.7 * T);
             s.drawText(".", false);
             s.drawText(".", false);
             s.setFontSize(14);
             s.setPosition(100 * T, 80 * T);
             s.drawText("太　陽", false);
         }},
        {"the gradient at a wide pen and at one pixel",
         [](Surface& s) {
             // The same bands at two pen widths: a cached gradient column has to be told apart by
             // the pen, not by the bands alone.
             s.setPenWidth(10);
             s.fillBands(s.widthTwips(), Gradient(s.widthTwips(), s.heightTwips()));
             s.setPenWidth(1);
             s.fillBands(s.widthTwips(), Gradient(s.widthTwips(), s.heightTwips()));
         }},
        {"a clear again in another colour, then a gradient that leaves rows above, between "
         "and below its bands",
         [](Surface& s) {
             // Two clears in a row with different colours: the second has to win, also when the
             // operations are kept and replayed later.
             s.setBackColor({0, 0, 0});
             s.clear();
             s.setBackColor({90, 10, 10});
             s.clear();
             s.setPenWidth(3);
             // Rows 0 to 10, 30 to 50 and 70 to 90 are in no band and have to keep the background
             // of the last clear, apart from what the pen's width covers. The point at row 40
             // falls into the middle gap.
             const std::vector<Band> bands = {{10 * T, 30 * T, {0, 0, 120}},
                                              {50 * T, 70 * T, {0, 60, 120}}};
             s.fillBands(s.widthTwips(), bands);
             s.setPenWidth(1);
             s.point(5 * T, 40 * T, {255, 255, 255});
         }},
        {"a clear with a box, a point and a text after it",
         [](Surface& s) {
             s.setBackColor({0, 0, 40});
             s.clear();
             s.setPenWidth(2);
             s.fillBox(10 * T, 10 * T, 30 * T, 20 * T, {0, 200, 0});
             s.point(60 * T, 10 * T, {255, 255, 0});
             s.setForeColor({256, 0, 256});
             s.setFontSize(16);
             s.setPosition(20 * T, 30 * T);
             s.drawText("星回り", true);
         }},
        {"bands narrower than the area, boxes as they are",
         [](Surface& s) {
             // The bands overlap in rows 25 to 30, so the second has to be painted over the first.
             // They span 50 of the 120 pixels, and the rest of each row must stay as it was.
             const std::vector<Band> bands = {{10 * T, 30 * T, {0, 0, 90}},
                                              {25 * T, 60 * T, {40, 0, 90}}};
             s.fillBands(50 * T, bands);
         }},
    };
    return drawings;
}

// An image of the logical size at this ratio, at the window's resolution, in white.
QImage Device(qreal dpr) {
    QImage image(QSize(qRound(kLogical.width() * dpr), qRound(kLogical.height() * dpr)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(kLogicalDotsPerMeter);
    image.setDotsPerMeterY(kLogicalDotsPerMeter);
    // With the ratio set, a painter on this image takes logical coordinates, as one on the window
    // does. It has to be set before the painter is opened.
    image.setDevicePixelRatio(dpr);
    // Drawings without a clear leave most pixels untouched, and these are compared too, so the
    // image has to start in the same colour as the reference surface.
    image.fill(qRgb(255, 255, 255));
    return image;
}

// Names the first differing device pixel, row by row from the top, as the colour in a instead of
// the one in b. Pass the tested image first and the expected one second.
std::string FirstDifference(const QImage& a, const QImage& b) {
    // Checked first, because the loops run over the size of a and would otherwise read outside a
    // smaller b.
    if (a.size() != b.size()) return "another size";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return std::to_string(x) + "," + std::to_string(y) + ": " +
                       QColor(a.pixel(x, y)).name().toStdString() + " instead of " +
                       QColor(b.pixel(x, y)).name().toStdString();
    return "none";
}

class WindowSurfaces : public ::testing::TestWithParam<qreal> {};

// Each drawing alone, and all of them one after the other, straight on a painter.
TEST_P(WindowSurfaces, PainterGivesTheImagesPixels) {
    const qreal dpr = GetParam();
    // Shared by all rounds below, so that the count at the end shows columns being reused rather
    // than built again for each surface.
    GradientColumns columns;
    // One round more than there are drawings: the last index stands for all of them together and
    // must not be used to index the list.
    for (std::size_t upTo = 0; upTo <= Drawings().size(); ++upTo) {
        const bool all = upTo == Drawings().size();
        SCOPED_TRACE(all ? "all" : Drawings()[upTo].what);
        ImageSurface reference(kLogical, dpr);
        QImage painted = Device(dpr);
        {
            // The block ends the painter before the image is compared.
            QPainter painter(&painted);
            ExactPainterSurface surface(painter, kLogical, dpr, QRect(QPoint(0, 0), kLogical),
                                        &columns);
            for (std::size_t i = 0; i < Drawings().size(); ++i) {
                if (!all && i != upTo) continue;
                Drawings()[i].draw(reference);
                Drawings()[i].draw(surface);
            }
        }
        EXPECT_EQ(painted, reference.image()) << FirstDifference(painted, reference.image());
    }
    // One column for each pen and bands the gradient was drawn at.
    EXPECT_EQ(columns.size(), 3u);
}

// A part of the area painted alone gives the pixels of that part.
TEST_P(WindowSurfaces, PainterOfAPartGivesThatPart) {
    const qreal dpr = GetParam();
    // Each edge falls on a whole device pixel at all three ratios, at 1.5 on 45,30 with a size of
    // 75x60, so the cut-out below is exact.
    const QRect part(30, 20, 50, 40);
    ImageSurface reference(kLogical, dpr);
    QImage painted = Device(dpr);
    {
        QPainter painter(&painted);
        painter.setClipRect(part);
        GradientColumns columns;
        ExactPainterSurface surface(painter, kLogical, dpr, part, &columns);
        for (const Drawing& d : Drawings()) {
            d.draw(reference);
            d.draw(surface);
        }
    }
    const QRect device(QPoint(qRound(part.left() * dpr), qRound(part.top() * dpr)),
                       QSize(qRound(part.width() * dpr), qRound(part.height() * dpr)));
    EXPECT_EQ(painted.copy(device), reference.image().copy(device));
}

// What was drawn since the last paint, replayed over the picture of before, gives the whole
// picture; and every pixel it changed lies in the area it reported.
TEST_P(WindowSurfaces, PendingOperationsReplayedGiveThePicture) {
    const qreal dpr = GetParam();
    // The drawings before the split count as painted, those from it on are pending. The split
    // stays below the list's size, since otherwise nothing would be left to replay.
    for (std::size_t split = 1; split < Drawings().size(); ++split) {
        SCOPED_TRACE(Drawings()[split].what);
        ImageSurface reference(kLogical, dpr);
        WindowSurface window(kLogical);
        int firstChanges = 0;
        window.setFirstChangeCallback([&] { ++firstChanges; });
        for (std::size_t i = 0; i < split; ++i) {
            Drawings()[i].draw(reference);
            Drawings()[i].draw(window);
        }
        const QImage before = reference.image().copy();
        // Taking the changed area and then reporting the paint as done is the sequence of a real
        // paint. After it the next operation counts as a first change again, hence the counter is
        // reset here as well.
        window.takeChanged();
        window.paintDone();
        firstChanges = 0;
        for (std::size_t i = split; i < Drawings().size(); ++i) {
            Drawings()[i].draw(reference);
            Drawings()[i].draw(window);
        }
        // Many operations follow, yet the callback runs once until the next paint is done.
        EXPECT_EQ(firstChanges, 1);
        ASSERT_TRUE(window.hasPending());
        ASSERT_TRUE(window.pendingKept());

        QImage replayed = before.copy();
        {
            QPainter painter(&replayed);
            GradientColumns columns;
            ExactPainterSurface target(painter, kLogical, dpr, QRect(QPoint(0, 0), kLogical),
                                       &columns);
            window.replayPending(target);
        }
        EXPECT_EQ(replayed, reference.image()) << FirstDifference(replayed, reference.image());

        const QRegion changed = window.takeChanged();
        // Taking the changed area leaves the pending operations and their area in place; they go
        // with paintDone.
        EXPECT_EQ(changed, window.pendingArea());
        const QImage after = reference.image();
        for (int y = 0; y < after.height(); ++y)
            for (int x = 0; x < after.width(); ++x) {
                if (after.pixel(x, y) == before.pixel(x, y)) continue;
                // A device pixel is traced back to its logical one by cutting off the fraction: at
                // 1.5, pixel 4 gives 2.67 and so 2. The check goes one way: the area may hold
                // pixels that did not change, but no changed pixel may lie outside it.
                ASSERT_TRUE(
                    changed.contains(QPoint(static_cast<int>(x / dpr), static_cast<int>(y / dpr))))
                    << x << "," << y;
            }
        EXPECT_TRUE(window.takeChanged().isEmpty());
        window.paintDone();
        EXPECT_FALSE(window.hasPending());
    }
}

// Replayed with its boxes and points written straight into the painter's image, cut to a region
// of tiles as a frame of the twinkling paints: the picture inside the region, and outside it the
// pixels as they were.
TEST_P(WindowSurfaces, PendingOperationsWrittenStraightGiveThePictureInTheRegion) {
    const qreal dpr = GetParam();
    QRegion tiles;
    // A chequerboard of 16 pixel tiles: rows start at x = 0 and x = 16 in turn. The last row ends
    // at 96 and the last tile of every second row at 128, so the region also reaches beyond the
    // area of 120x90.
    for (int y = 0; y < kLogical.height(); y += 16)
        for (int x = (y / 16) % 2 * 16; x < kLogical.width(); x += 32) tiles += QRect(x, y, 16, 16);
    const QRegion whole(QRect(QPoint(0, 0), kLogical));
    for (const QRegion& region : {whole, tiles}) {
        SCOPED_TRACE(region == whole ? "the whole area" : "tiles");
        ImageSurface reference(kLogical, dpr);
        WindowSurface window(kLogical);
        Drawings()[0].draw(reference);
        Drawings()[0].draw(window);
        const QImage before = reference.image().copy();
        window.takeChanged();
        window.paintDone();
        for (std::size_t i = 1; i < Drawings().size(); ++i) {
            Drawings()[i].draw(reference);
            Drawings()[i].draw(window);
        }
        QImage replayed = before.copy();
        {
            QPainter painter(&replayed);
            painter.setClipRegion(region);
            GradientColumns columns;
            ExactPainterSurface target(painter, kLogical, dpr, region.boundingRect(), &columns);
            // Pixels written straight into the image bypass the painter's clip, so the surface is
            // given the region itself, the same one the painter is clipped to.
            ASSERT_TRUE(target.writeStraightInto(replayed, region));
            window.replayPending(target);
        }
        QImage expected = before.copy();
        {
            // The expected picture is the finished reference laid over the old one through the
            // same clip, so tiles left out keep their old pixels.
            QPainter painter(&expected);
            painter.setClipRegion(region);
            painter.drawImage(QPoint(0, 0), reference.image());
        }
        EXPECT_EQ(replayed, expected) << FirstDifference(replayed, expected);
    }
}

// An image of another depth is left to the painter.
TEST(ExactPainterSurface, WritesStraightOnlyIntoImagesOf32Bits) {
    QImage image(kLogical, QImage::Format_RGB16);
    image.fill(Qt::white);
    QPainter painter(&image);
    ExactPainterSurface surface(painter, kLogical, 1.0, QRect(QPoint(0, 0), kLogical));
    EXPECT_FALSE(surface.writeStraightInto(image, QRegion(QRect(QPoint(0, 0), kLogical))));
    // After the refusal the box still has to arrive by way of the painter. Full red survives the
    // 16 bit format unchanged, so the colour can be compared exactly.
    surface.fillBox(0, 0, 10 * T, 10 * T, {255, 0, 0});
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(255, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Ratios, WindowSurfaces, ::testing::Values(1.0, 1.5, 2.0));

// Too many operations for one paint: none is kept, and their area is reported for drawing
// afresh. A clear makes the earlier ones needless and starts over.
TEST(WindowSurface, TooManyOperationsLeaveTheirAreaToBeDrawnAfresh) {
    WindowSurface window(kLogical);
    // The loop includes the limit, which makes one operation more than can be kept. The points go
    // round the same 60 pixels of row 10, so the number grows while the area stays small.
    for (std::size_t i = 0; i <= WindowSurface::kMaxPending; ++i)
        window.point(static_cast<double>(i % 60) * T, 10 * T, {255, 255, 255});
    EXPECT_TRUE(window.hasPending());
    EXPECT_FALSE(window.pendingKept());
    EXPECT_TRUE(window.pendingArea().contains(QRect(0, 10, 60, 1)));
    window.clear();
    EXPECT_TRUE(window.pendingKept());
    EXPECT_EQ(window.pendingArea(), QRegion(QRect(QPoint(0, 0), kLogical)));
}

}  // namespace
}  // namespace revo::platform
