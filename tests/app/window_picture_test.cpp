// What the window puts on the screen: the backing store that the window system shows, and the
// window grabbed (drawn whole), against the picture as the drawing makes it on an ImageSurface,
// one operation after the other. At the device pixel ratio of the run: CTest runs these cases at
// 1x and again at 2x (QT_SCALE_FACTOR=2).
#include <gtest/gtest.h>
#include <QBackingStore>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <string>

#include "app/astrology.h"
#include "codepage/cp932.h"
#include "drawing/drawing.h"
#include "drawing/start_screen.h"
#include "platform/image_surface.h"
#include "platform/services.h"
#include "support/fakes.h"
#include "support/record_files.h"
#include "support/window_controls.h"

namespace revo::app {
namespace {

using Phase = drawing::StartScreen::Phase;

// The pixels of `shown` that differ from `expected`, outside `skip` (logical pixels, scaled by
// the images' ratio `dpr`); the first one is described in `first`.
int Differences(const QImage& shown, const QImage& expected, qreal dpr, const QRegion& skip,
                std::string* first = nullptr) {
    if (shown.size() != expected.size()) {
        if (first)
            *first = "size " + std::to_string(shown.width()) + "x" +
                     std::to_string(shown.height()) + " against " +
                     std::to_string(expected.width()) + "x" + std::to_string(expected.height());
        return -1;
    }
    const QImage a = shown.convertToFormat(QImage::Format_RGB32);
    const QImage b = expected.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (la[x] == lb[x]) continue;
            if (skip.contains(QPoint(static_cast<int>(x / dpr), static_cast<int>(y / dpr))))
                continue;
            if (n++ == 0 && first)
                *first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
                         QColor(la[x]).name().toStdString() + " instead of " +
                         QColor(lb[x]).name().toStdString();
        }
    }
    return n;
}

class WindowPicture : public ::testing::Test {
  public:
    Astrology& showActivated() {
        QFile records(dir.filePath("astrodata.dat"));
        EXPECT_TRUE(records.open(QIODevice::WriteOnly));
        records.write(testing::kWindowRecordFile.data(),
                      static_cast<qint64>(testing::kWindowRecordFile.size()));
        records.close();
        window = std::make_unique<Astrology>(Services{clock, random, browser, fileManager, box,
                                                      files, codec, dir.path().toStdString()});
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return phase() != Phase::Idle; }));
        return *window;
    }
    const session::Session& state() const { return window->session(); }
    Phase phase() const { return state().startScreen().phase(); }
    qreal dpr() const { return window->devicePixelRatioF(); }

    // What the screen shows of the window: its backing store, which the window system shows
    // (the offscreen platform's is an image in device pixels).
    QImage screen() const {
        QPaintDevice* device = window->backingStore()->paintDevice();
        if (!device || device->devType() != QInternal::Image) return {};
        return static_cast<QImage*>(device)->copy();
    }
    // The area of the controls that are shown, which paint over the picture.
    QRegion controls() const {
        QRegion under;
        for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->isWindow() &&
                child->objectName() != QLatin1String(kDrawingAreaName))
                under += child->geometry();
        }
        return under;
    }
    // Waits until the screen shows `expected` outside the controls, and says how it differs
    // when it does not.
    void expectOnScreen(const QImage& expected, const char* what) {
        std::string first;
        int differences = 0;
        const bool shown = QTest::qWaitFor([&] {
            differences = Differences(screen(), expected, dpr(), controls(), &first);
            return differences == 0;
        });
        EXPECT_TRUE(shown) << what << ": " << differences << " pixels differ, first " << first;
    }
    // The window grabbed, with its controls over the picture.
    void expectGrabbed(const QImage& expected, const char* what) {
        std::string first;
        const int differences =
            Differences(window->grab().toImage(), expected, dpr(), controls(), &first);
        EXPECT_EQ(differences, 0) << what << ", first " << first;
    }

    // The compatibility reading of records 2 and 5, its wheel drawn on a fresh ImageSurface as
    // the reading draws it (both passes, over whatever was there).
    QImage readCompatibility() {
        testing::partnerSelector(*window, session::Partner::First)->setCurrentIndex(2);
        testing::partnerSelector(*window, session::Partner::Second)->setCurrentIndex(5);
        QTest::mouseClick(testing::compatibilityButton(*window), Qt::LeftButton);
        QTest::mouseClick(testing::reportButton(*window), Qt::LeftButton);
        EXPECT_TRUE(state().lastReading().has_value());
        return wheel(window->size());
    }
    QImage wheel(QSize size) const {
        platform::ImageSurface reference(size, dpr());
        drawing::DrawWheel(reference, 1, *state().lastReading(), state().lastReadingSettings());
        drawing::DrawWheel(reference, 2, *state().lastReading(), state().lastReadingSettings());
        return reference.image();
    }

    QTemporaryDir dir;
    testing::FixedClock clock{{2009, 1, 20, 9, 5}};
    platform::SystemRandom random;
    testing::RecordingBrowser browser;
    testing::RecordingFileManager fileManager;
    testing::RecordingMessageBox box;
    platform::DiskFileSystem files;
    codepage::Cp932Codec codec;
    std::unique_ptr<Astrology> window;
};

// The start screen's last frame, after five seconds of twinkling during which a control was
// hidden: on the screen, grabbed and as the picture the chart actions get, the pixels of the
// start screen drawn step by step on an image.
TEST_F(WindowPicture, StartScreenEndsWithTheSamePixelsAsOnAnImage) {
    showActivated();
    ASSERT_TRUE(state().startScreen().twinkling());
    // Frames reach the screen before the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().startScreen().framesDrawn() >= 3; }));
    testing::labelBox(*window, 3)->hide();
    window->findChild<QLabel*>(kGridHeaderName)->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().startScreen().framesDrawn() >= 6; }));

    clock.advance(5.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::Ended; }));
    // The last frame as the start screen draws it, step by step: the gradient and title, the
    // field, every star lit again at the end and the title once more.
    platform::ImageSurface reference(window->size(), dpr());
    const double width = state().clientWidthTwips(), height = state().clientHeightTwips();
    reference.setBackColor({0, 0, 0});
    reference.clear();
    reference.setPenWidth(10);
    drawing::DrawBackground(reference, width, height);
    drawing::DrawStartTitle(reference, width, height);
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= drawing::StartScreen::kStars; ++i)
            drawing::DrawStar(reference, state().startScreen().stars()[i], false);
    drawing::DrawStartTitle(reference, width, height);

    expectOnScreen(reference.image(), "on the screen");
    expectGrabbed(reference.image(), "grabbed");
    EXPECT_EQ(Differences(window->picture(), reference.image(), dpr(), QRegion()), 0);
}

// A compatibility wheel on the screen, grabbed and as the picture; then at a new size; and the
// parts under controls that are hidden, or that paint again and again, show the wheel.
TEST_F(WindowPicture, WheelShowsTheSamePixelsAsOnAnImage) {
    showActivated();
    const QImage expected = readCompatibility();
    expectOnScreen(expected, "the wheel on the screen");
    expectGrabbed(expected, "the wheel grabbed");
    EXPECT_EQ(Differences(window->picture(), expected, dpr(), QRegion()), 0);

    // The header's background is transparent: painted again, it shows the wheel under its text
    // as the window grabbed shows it (the wheel and the header drawn afresh), not its text drawn
    // over its own text of before.
    auto* header = window->findChild<QLabel*>(kGridHeaderName);
    ASSERT_NE(header, nullptr);
    header->repaint();
    header->repaint();
    {
        const QRegion outsideHeader = QRegion(window->rect()) - header->geometry();
        std::string first;
        EXPECT_EQ(Differences(screen(), window->grab().toImage(), dpr(), outsideHeader, &first), 0)
            << "under the header, first " << first;
    }

    // The window is painted under a control that paints again; hidden, the control leaves the
    // wheel, not its own pixels.
    QLineEdit* label = testing::labelBox(*window, 2);
    QPushButton* button = testing::recordButton(*window, 4);
    for (int i = 0; i < 3; ++i) {
        label->update();
        button->update();
        QCoreApplication::processEvents();
    }
    label->hide();
    button->hide();
    window->findChild<QLabel*>(kGridHeaderName)->hide();
    expectOnScreen(expected, "under the hidden controls");

    const QSize smaller(window->width() * 3 / 4, window->height() * 3 / 4);
    window->resize(smaller);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->size() == smaller; }));
    const QImage resized = wheel(smaller);
    expectOnScreen(resized, "the wheel at a new size");
    expectGrabbed(resized, "the wheel at a new size, grabbed");
}

// A reading during the twinkling leaves the wheel, with no star of the start screen left on
// the screen.
TEST_F(WindowPicture, ReadingDuringTheTwinklingLeavesTheWheelAlone) {
    showActivated();
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().startScreen().framesDrawn() >= 3; }));
    const QImage expected = readCompatibility();
    ASSERT_TRUE(QTest::qWaitFor([&] { return phase() == Phase::Ended; }));
    expectOnScreen(expected, "the wheel on the screen");
}

}  // namespace
}  // namespace revo::app
