// What the Win32 window shows of its drawing, read back from the window itself: the same pixels
// as the session's drawing on a DIB picture of the client area, step by step, for the twinkling
// start screen, its last frame and a compatibility wheel, after the frames' own paints and after
// a repaint of the whole window or a part of it, at one and at two pixels a point; and the
// wheel copied as a chart is that picture too.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app_win32/control_ids.h"
#include "app_win32/main_window.h"
#include "app_win32/ui_font.h"
#include "session/session.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/record_files.h"
#include "win32/codec.h"
#include "win32/dib_surface.h"

namespace revo::app_win32 {
namespace {

// Numbers spread over [0, 1), the very small ones too (the brightest stars), the same for the
// window and for the picture it is held against.
std::vector<double> StarNumbers() {
    std::vector<double> values;
    std::uint32_t state = 12345;
    for (int i = 0; i < 7919; ++i) {
        state = state * 1664525u + 1013904223u;
        const double u = (state >> 8) / 16777216.0;
        values.push_back(i % 37 == 0 ? u * u * u * 0.01 : u);
    }
    return values;
}

testing::FakeFiles RecordFiles() {
    testing::FakeFiles files;
    files.files["C:\\folder\\astrodata.dat"] = testing::kWindowRecordFile;
    return files;
}

// A view that shows nothing: the picture's session is held against the window's.
class NoView final : public session::View {
  public:
    void setBoxText(session::Box, const std::string&) override {}
    void setPartnerText(session::Partner, const std::string&) override {}
    void showNotice(const std::string&) override {}
    bool askYesNo(const std::string&) override { return false; }
    void repaint(const session::TwipsRect&) override {}
    void startFrameTimer() override {}
    void stopFrameTimer() override {}
    void enableChartActions() override {}
    void describeDrawing(const std::string&, const std::string&) override {}
};

// The session as the window has it, drawing on a DIB picture of the client area's pixels: what
// the window showed while it kept such a picture of its own.
struct Picture {
    Picture(Clock& clock, int width, int height, int dpi, double widthTwips, double heightTwips)
        : random(StarNumbers()),
          surface(width, height, dpi, JapaneseUiFontFamily()),
          session(session::Ports{clock, random, browser, fileManager, files, codec, "C:\\folder",
                                 surface},
                  view, widthTwips, heightTwips) {}

    testing::SequenceRandom random;
    testing::RecordingBrowser browser;
    testing::RecordingFileManager fileManager;
    testing::FakeFiles files = RecordFiles();
    win32::Cp932Codec codec;
    win32::DibSurface surface;
    NoView view;
    session::Session session;
};

class WindowPictureTest : public ::testing::TestWithParam<int> {
  protected:
    void SetUp() override {
        files_.files["C:\\folder\\astrodata.dat"] = testing::kWindowRecordFile;
        window_ = std::make_unique<MainWindow>(Services{clock_, random_, browser_, fileManager_,
                                                        messages_, files_, codec_, "C:\\folder"});
        ASSERT_TRUE(window_->create(GetModuleHandleW(nullptr)));
        HWND window = window_->handle();
        // The picture starts as the window did, at the size the window was made with.
        RECT made{};
        GetClientRect(window, &made);
        picture_ = std::make_unique<Picture>(clock_, made.right, made.bottom, DpiOfWindow(window),
                                             window_->session().clientWidthTwips(),
                                             window_->session().clientHeightTwips());
        window_->show();
        if (GetParam() != DpiOfWindow(window)) {
            // The window moved to a screen of another resolution, as Windows tells it.
            RECT frame{};
            GetWindowRect(window, &frame);
            SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(GetParam(), GetParam()),
                         reinterpret_cast<LPARAM>(&frame));
        }
        RECT client{};
        GetClientRect(window, &client);
        width_ = client.right;
        height_ = client.bottom;
        // Then it follows the window's size and resolution.
        ASSERT_TRUE(picture_->surface.resize(width_, height_, GetParam()));
        picture_->session.resized(window_->session().clientWidthTwips(),
                                  window_->session().clientHeightTwips());
    }
    void TearDown() override {
        picture_.reset();
        window_.reset();
    }

    // Runs the window's messages that wait, as its loop does; after each, the picture's session
    // follows what it did: the activation, a new size (a maximised window may get its size only
    // after the activation), the frames of its timer.
    void RunMessages() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message != WM_QUIT) window_->dispatch(message);
            FollowTheWindow();
        }
    }
    void FollowTheWindow() {
        const session::Session& shown = window_->session();
        session::Session& drawn = picture_->session;
        if (shown.activated() && !drawn.activated()) drawn.activate();
        if (shown.clientWidthTwips() != drawn.clientWidthTwips() ||
            shown.clientHeightTwips() != drawn.clientHeightTwips()) {
            RECT client{};
            GetClientRect(window_->handle(), &client);
            width_ = client.right;
            height_ = client.bottom;
            ASSERT_TRUE(picture_->surface.resize(width_, height_, picture_->surface.dpi()));
            drawn.resized(shown.clientWidthTwips(), shown.clientHeightTwips());
        }
        // Each frame at a clock that has not moved draws one star frame.
        while (drawn.startScreen().framesDrawn() < shown.startScreen().framesDrawn()) drawn.frame();
    }
    // One frame on both after the clock moved on; the window paints it without running its
    // timer.
    void Frame(double seconds) {
        clock_.advance(seconds);
        window_->frame();
        picture_->session.frame();
        UpdateWindow(window_->handle());
    }

    // The first pixel of the client area, outside the controls, that the window shows otherwise
    // than the picture; empty when there is none.
    std::string FirstDifference() const {
        HWND window = window_->handle();
        HDC screen = GetDC(window);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP shot = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC memory = CreateCompatibleDC(nullptr);
        HGDIOBJ before = SelectObject(memory, shot);
        BitBlt(memory, 0, 0, width_, height_, screen, 0, 0, SRCCOPY);
        GdiFlush();
        ReleaseDC(window, screen);

        std::vector<RECT> controls;
        for (HWND child = GetWindow(window, GW_CHILD); child;
             child = GetWindow(child, GW_HWNDNEXT)) {
            if (!IsWindowVisible(child)) continue;
            RECT r{};
            GetWindowRect(child, &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            controls.push_back(r);
        }
        const auto* shown = static_cast<const std::uint32_t*>(bits);
        const auto* drawn = static_cast<const std::uint32_t*>(picture_->surface.bits());
        std::string difference;
        for (int y = 0; y < height_ && difference.empty(); ++y)
            for (int x = 0; x < width_; ++x) {
                const std::size_t at = static_cast<std::size_t>(y) * width_ + x;
                if ((shown[at] & 0xFFFFFF) == (drawn[at] & 0xFFFFFF)) continue;
                const POINT p{x, y};
                bool covered = false;
                for (const RECT& r : controls) covered = covered || PtInRect(&r, p);
                if (covered) continue;
                char text[96];
                std::snprintf(text, sizeof text, "at (%d, %d): %06X drawn, %06X shown", x, y,
                              drawn[at] & 0xFFFFFF, shown[at] & 0xFFFFFF);
                difference = text;
                break;
            }
        SelectObject(memory, before);
        DeleteDC(memory);
        DeleteObject(shot);
        return difference;
    }

    // The whole window painted again, as when it is restored; then a part of it, as when a
    // window over it goes away.
    void RepaintWholeAndPart() {
        HWND window = window_->handle();
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        EXPECT_EQ(FirstDifference(), "") << "the whole window painted again";
        const RECT part{width_ / 3, height_ / 4, width_ * 2 / 3, height_ * 3 / 4};
        InvalidateRect(window, &part, FALSE);
        UpdateWindow(window);
        EXPECT_EQ(FirstDifference(), "") << "a part painted again";
    }

    testing::FixedClock clock_;
    testing::SequenceRandom random_{StarNumbers()};
    testing::RecordingBrowser browser_;
    testing::RecordingFileManager fileManager_;
    testing::RecordingMessageBox messages_;
    testing::FakeFiles files_;
    win32::Cp932Codec codec_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<Picture> picture_;
    int width_ = 0, height_ = 0;
};

TEST_P(WindowPictureTest, TheStartScreenShowsThePixelsOfThePicture) {
    RunMessages();  // the window's activation and its first paint
    ASSERT_TRUE(window_->framing());
    EXPECT_EQ(FirstDifference(), "") << "the start screen painted";
    // Frames of the twinkling, each painted once with the stars it changed.
    for (int i = 0; i < 3; ++i) {
        Frame(1.0 / 60);
        EXPECT_EQ(FirstDifference(), "") << "frame " << i;
    }
    // A part the window must show again (a window over it went away) just before a frame
    // changes stars all over the window.
    HWND window = window_->handle();
    const RECT part{width_ / 2, height_ / 2, width_ / 2 + 40, height_ / 2 + 30};
    if (HDC dc = GetDC(window)) {
        FillRect(dc, &part, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        ReleaseDC(window, dc);
    }
    InvalidateRect(window, &part, FALSE);
    Frame(1.0 / 60);
    EXPECT_EQ(FirstDifference(), "") << "a part uncovered, then a frame";
    RepaintWholeAndPart();
    // The five seconds are over: every star again and the title once more.
    Frame(5);
    RunMessages();
    ASSERT_FALSE(window_->framing());
    EXPECT_EQ(FirstDifference(), "") << "the start screen's last frame";
    RepaintWholeAndPart();
}

TEST_P(WindowPictureTest, ACompatibilityWheelShowsThePixelsOfThePicture) {
    RunMessages();
    Frame(5);
    RunMessages();
    HWND window = window_->handle();
    SetWindowTextW(GetDlgItem(window, kFirstPartnerId), L"1");
    SetWindowTextW(GetDlgItem(window, kSecondPartnerId), L"2");
    SendMessageW(GetDlgItem(window, kCompatibilityButtonId), BM_CLICK, 0, 0);
    SendMessageW(GetDlgItem(window, kReportButtonId), BM_CLICK, 0, 0);
    picture_->session.compatibilityPressed("1", "2");
    picture_->session.reportPressed();
    RunMessages();
    ASSERT_TRUE(window_->session().lastReading().has_value());
    ASSERT_EQ(browser_.paths.size(), 1u);
    EXPECT_EQ(FirstDifference(), "") << "the wheel as the reading painted it";
    RepaintWholeAndPart();

    // Ctrl+C: the chart on the clipboard is the same picture, drawn for the copy.
    SetFocus(GetDlgItem(window, kReportButtonId));
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    MSG copy{window, WM_KEYDOWN, 'C', 1, 0, {}};
    window_->dispatch(copy);
    keys[VK_CONTROL] = 0;
    SetKeyboardState(keys);
    ASSERT_TRUE(OpenClipboard(window));
    HANDLE copied = GetClipboardData(CF_DIB);
    ASSERT_NE(copied, nullptr);
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(copied));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, width_);
    EXPECT_EQ(header->biHeight, height_);  // bottom-up rows of 24-bit pixels
    const auto* rows = reinterpret_cast<const unsigned char*>(header + 1);
    const std::size_t rowBytes = (static_cast<std::size_t>(width_) * 3 + 3) / 4 * 4;
    const auto* drawn = static_cast<const std::uint32_t*>(picture_->surface.bits());
    int differing = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const unsigned char* p = rows + static_cast<std::size_t>(height_ - 1 - y) * rowBytes +
                                     static_cast<std::size_t>(x) * 3;
            const std::uint32_t pixel = p[0] | (p[1] << 8) | (p[2] << 16);
            if (pixel != (drawn[static_cast<std::size_t>(y) * width_ + x] & 0xFFFFFF)) ++differing;
        }
    GlobalUnlock(copied);
    CloseClipboard();
    EXPECT_EQ(differing, 0) << "pixels of the copied chart";
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoPixelsAPoint, WindowPictureTest, ::testing::Values(96, 192),
                         [](const ::testing::TestParamInfo<int>& dpi) {
                             return std::to_string(dpi.param) + "dpi";
                         });

}  // namespace
}  // namespace revo::app_win32
