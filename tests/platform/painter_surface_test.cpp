// The vector surface measured against the window's image: the same drawing calls, made through
// a painter onto an image, give the window's picture.
#include "platform/painter_surface.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/image_surface.h"

namespace revo::platform {
namespace {

constexpr double T = kTwipsPerPixel;  // twips of one pixel
const QSize kArea(200, 120);

// A black image at the given resolution.
QImage Canvas(QSize size, double dpi) {
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::black);
    return image;
}

// The smallest rectangle holding every pixel that is not black.
QRect Ink(const QImage& image) {
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0) r |= QRect(x, y, 1, 1);
    return r;
}

// The same calls on the window's image and through a painter on a 96 dpi image of the size
// `canvas` (the client area is kArea either way).
struct Both {
    explicit Both(const std::function<void(Surface&)>& draw, QSize canvas = kArea)
        : window(kArea), painted(Canvas(canvas, 96)) {
        window.setBackColor({0, 0, 0});
        window.clear();
        draw(window);
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::TextAntialiasing);
        PainterSurface surface(painter, kArea);
        draw(surface);
    }
    ImageSurface window;
    QImage painted;
};

void ExpectNear(const QRect& a, const QRect& b, int pixels, const std::string& what) {
    EXPECT_NEAR(a.left(), b.left(), pixels) << what;
    EXPECT_NEAR(a.top(), b.top(), pixels) << what;
    EXPECT_NEAR(a.right(), b.right(), pixels) << what;
    EXPECT_NEAR(a.bottom(), b.bottom(), pixels) << what;
}

TEST(PlatformPainterSurface, SizeIsTheClientAreaInTwips) {
    QImage canvas = Canvas(QSize(50, 50), 300);
    QPainter painter(&canvas);
    PainterSurface surface(painter, kArea);
    EXPECT_EQ(surface.widthTwips(), 200 * T);
    EXPECT_EQ(surface.heightTwips(), 120 * T);
}

TEST(PlatformPainterSurface, BoxesAndPointsCoverTheWindowsPixels) {
    struct Case {
        const char* what;
        std::function<void(Surface&)> draw;
    };
    const std::vector<Case> cases = {
        {"box, corners the other way round",
         [](Surface& s) {
             s.fillBox(100 * T, 60 * T, 50 * T, 30 * T, {0, 0, 255});
         }},
        {"box with a wide pen",
         [](Surface& s) {
             s.setPenWidth(10);
             s.fillBox(20 * T, 20 * T, 40 * T, 30 * T, {0, 0, 256});
         }},
        {"box partly outside",
         [](Surface& s) {
             s.fillBox(-500 * T, 100 * T, 150 * T, 900 * T, {9, 300, 9});
         }},
        {"point",
         [](Surface& s) {
             s.point(33 * T, 44 * T, {255, 255, 255});
         }},
        {"wide point",
         [](Surface& s) {
             s.setPenWidth(3);
             s.point(100 * T, 50 * T, {255, 0, 0});
         }},
        {"clear",
         [](Surface& s) {
             s.setBackColor({1, 2, 3});
             s.clear();
         }},
        {"gradient",
         [](Surface& s) {
             for (int i = 0; i <= 100; ++i)
                 s.fillBox(0, i * 120 * T / 100, 200 * T, (i + 1) * 120 * T / 100, {0, 0, 50 + i});
         }},
    };
    for (const auto& c : cases) {
        const Both both(c.draw);
        EXPECT_EQ(both.painted, both.window.image()) << c.what;
    }
}

TEST(PlatformPainterSurface, NothingLandsOutsideTheClientArea) {
    // A device larger than the client area: the area's edges cut boxes and texts.
    const Both both(
        [](Surface& s) {
            s.fillBox(150 * T, 100 * T, 5000 * T, 5000 * T, {255, 255, 255});
            s.setForeColor({255, 255, 255});
            s.setFontSize(20);
            s.setPosition(180 * T, 10 * T);
            s.drawText("Revororer♪ 今日の星回り", false);
        },
        QSize(400, 300));
    EXPECT_TRUE(QRect(QPoint(0, 0), kArea).contains(Ink(both.painted)));
    EXPECT_EQ(both.painted.copy(QRect(QPoint(0, 0), kArea)).pixel(190, 110),
              both.window.image().pixel(190, 110));
}

TEST(PlatformPainterSurface, TextsLandWhereTheWindowPutsThem) {
    const std::vector<std::string> texts = {"MW", "今日の星回り", "Sun 123.4 ",
                                            "出力されたhtm文書はこのプログラムと"};
    for (const std::string& text : texts) {
        for (double points : {9.0, 14.0}) {
            // A text, a line end, and a second text after it: both lines in the same places.
            const Both both([&](Surface& s) {
                s.setForeColor({255, 56, 156});
                s.setFontSize(points);
                s.setPosition(10 * T, 20 * T);
                s.drawText(text, true);
                s.drawText(text, false);
                s.drawText("|", false);
            });
            const QRect expected = Ink(both.window.image());
            ASSERT_FALSE(expected.isNull()) << text;
            ExpectNear(Ink(both.painted), expected, 1, text + " " + std::to_string(points));
        }
    }
}

TEST(PlatformPainterSurface, FullStopIsARoundDotOnItsInk) {
    const Both both([](Surface& s) {
        s.setForeColor({196, 196, 196});
        s.setFontSize(14);
        s.setPosition(60 * T, 40 * T);
        s.drawText(".", false);
        s.drawText(".", false);  // the second one a full stop's width further right
    });
    const QRect expected = Ink(both.window.image());
    ASSERT_FALSE(expected.isNull());
    ExpectNear(Ink(both.painted), expected, 1, "dots");
}

TEST(PlatformPainterSurface, TextsKeepTheirSizeOnADeviceOfAnotherResolution) {
    // A 300 dpi device whose painter maps the window's logical pixels onto it.
    const double k = 300.0 / 96.0;
    const auto draw = [](Surface& s) {
        s.setForeColor({255, 255, 255});
        s.setFontSize(20);
        s.setPosition(10 * T, 10 * T);
        s.drawText("MW 星", true);
        s.drawText("MW 星", false);
    };
    const Both at96(draw);
    QImage fine = Canvas(QSize(static_cast<int>(200 * k), static_cast<int>(120 * k)), 300);
    {
        QPainter painter(&fine);
        painter.scale(k, k);
        PainterSurface surface(painter, kArea);
        draw(surface);
    }
    const QRect ink = Ink(fine);
    const QRect logical(
        QPoint(static_cast<int>(ink.left() / k), static_cast<int>(ink.top() / k)),
        QPoint(static_cast<int>(ink.right() / k), static_cast<int>(ink.bottom() / k)));
    ExpectNear(logical, Ink(at96.painted), 2, "300 dpi");
}

}  // namespace
}  // namespace revo::platform
