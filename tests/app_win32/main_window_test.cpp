// The Win32 window driven through its controls' own messages: every control at its place in
// twips at the window's resolution with its text and ID, the keyboard focus moving through the
// grid row by row, what the user types told apart from what the program shows, the buttons (also
// by Enter), the compatibility request and its refusal, a reading from the button to the
// browser, and the close.
#include "app_win32/main_window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app_win32/control_ids.h"
#include "app_win32/settings_dialog.h"
#include "app_win32/ui_font.h"
#include "session/messages.h"
#include "support/fake_files.h"
#include "support/fakes.h"
#include "support/record_files.h"
#include "win32/carried_pointer.h"
#include "win32/codec.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {
namespace {

using Kind = session::Control::Kind;

// The next message box of this thread, answered from a timer that its own loop runs as soon as
// it is up: what it asked, and which of its buttons it has.
struct Question {
    int answer = IDNO;
    int asked = 0;
    std::string text, caption;
    bool yesAndNo = false;
    UINT_PTR timer = 0;
};
Question* pending = nullptr;

BOOL CALLBACK FindMessageBox(HWND window, LPARAM found) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    if (std::wcscmp(name, L"#32770") != 0 || !IsWindowVisible(window)) return TRUE;
    *win32::CarriedPointer<HWND*>(found) = window;
    return FALSE;
}

std::string TextOfWindow(HWND window) {
    wchar_t text[1024] = {};
    GetWindowTextW(window, text, 1024);
    return win32::Utf8Of(text);
}

void CALLBACK AnswerMessageBox(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindMessageBox, reinterpret_cast<LPARAM>(&box));
    if (!box || !pending) return;
    KillTimer(nullptr, pending->timer);
    ++pending->asked;
    pending->caption = TextOfWindow(box);
    pending->text = TextOfWindow(GetDlgItem(box, 0xFFFF));  // the box's text
    pending->yesAndNo = GetDlgItem(box, IDYES) && GetDlgItem(box, IDNO) && !GetDlgItem(box, IDOK);
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(pending->answer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, pending->answer)));
}

// Answers the next message box with `answer` (IDYES or IDNO).
void AnswerNextMessageBox(Question& question, int answer) {
    question.answer = answer;
    pending = &question;
    question.timer = SetTimer(nullptr, 0, 10, AnswerMessageBox);
}

class Win32WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        files_.files["C:\\folder\\astrodata.dat"] = testing::kWindowRecordFile;
        window_ = std::make_unique<MainWindow>(Services{clock_, random_, browser_, fileManager_,
                                                        messages_, files_, codec_, "C:\\folder"});
        ASSERT_TRUE(window_->create(GetModuleHandleW(nullptr)));
    }
    void TearDown() override { window_.reset(); }

    HWND Control(int id) const { return GetDlgItem(window_->handle(), id); }
    std::string Text(int id) const {
        wchar_t text[256] = {};
        GetWindowTextW(Control(id), text, 256);
        return win32::Utf8Of(text);
    }
    // Runs the window's messages that wait, as its loop does.
    void RunMessages() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit_ = true;
                continue;
            }
            window_->dispatch(message);
        }
    }
    // Types the characters into the box after what it shows.
    void Type(int id, const std::wstring& characters) {
        HWND box = Control(id);
        SendMessageW(box, EM_SETSEL, 0x7fffffff, 0x7fffffff);
        for (const wchar_t c : characters) SendMessageW(box, WM_CHAR, c, 1);
    }
    void Press(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }
    const session::Session& Session() const { return window_->session(); }

    testing::FixedClock clock_;
    testing::SequenceRandom random_;
    testing::RecordingBrowser browser_;
    testing::RecordingFileManager fileManager_;
    testing::RecordingMessageBox messages_;
    testing::FakeFiles files_;
    win32::Cp932Codec codec_;
    std::unique_ptr<MainWindow> window_;
    bool quit_ = false;
};

// Every control at its place in twips at the resolution, in the controls' font of that size.
void ExpectControlsAtTheirTwips(HWND window, int dpi) {
    const auto px = [dpi](double twips) {
        return static_cast<LONG>(std::lround(twips * dpi / 1440));
    };
    const auto font = win32::CarriedPointer<HFONT>(
        SendMessageW(GetDlgItem(window, kFirstRecordButtonId), WM_GETFONT, 0, 0));
    LOGFONTW controlFont{};
    ASSERT_NE(font, nullptr);
    ASSERT_NE(GetObjectW(font, sizeof controlFont, &controlFont), 0);
    EXPECT_EQ(controlFont.lfHeight, -MulDiv(9, dpi, 72));
    for (const session::Control& control : session::WindowControls()) {
        SCOPED_TRACE(control.name);
        HWND hwnd = GetDlgItem(window, ControlId(control));
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(win32::CarriedPointer<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)), font);
        RECT r{};
        GetWindowRect(hwnd, &r);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, px(control.place.left));
        EXPECT_EQ(r.top, px(control.place.top));
        EXPECT_EQ(r.right - r.left, px(control.place.width));
        // A selector's window is its closed part, whose height its font decides.
        if (control.kind != Kind::Partner) {
            EXPECT_EQ(r.bottom - r.top, px(control.place.height));
        }
    }
}

TEST_F(Win32WindowTest, ControlsStandAtTheirTwipsAtTheWindowsResolutionWithTheirTexts) {
    ExpectControlsAtTheirTwips(window_->handle(), DpiOfWindow(window_->handle()));
    for (int r = 0; r <= 6; ++r) EXPECT_EQ(Text(RecordButtonId(r)), std::to_string(r));
    EXPECT_EQ(Text(kCompatibilityButtonId), "相性診断");
    EXPECT_EQ(Text(kReportButtonId), "htm文書出力");
    EXPECT_EQ(Text(kGridHeaderId), session::kGridHeaderText);
    // Start-up: the settings in the label boxes of records 0..2, the partners 1 and 0, the
    // present in record 0, and the boxes the record file fills later showing their names.
    EXPECT_EQ(Text(BoxId({0, reading::kLabel})), "90");
    EXPECT_EQ(Text(BoxId({1, reading::kLabel})), "0");
    EXPECT_EQ(Text(BoxId({0, reading::kYear})), "2009");
    EXPECT_EQ(Text(BoxId({0, reading::kMinute})), "5");
    EXPECT_EQ(Text(kFirstPartnerId), "1");
    EXPECT_EQ(Text(kSecondPartnerId), "0");
    EXPECT_EQ(Text(BoxId({3, reading::kYear})), "yearBox3");
    EXPECT_EQ(SendMessageW(Control(kFirstPartnerId), CB_GETCOUNT, 0, 0), 7);
}

// Moved to a screen of another resolution, the controls move there together, in the font of
// that resolution.
TEST_F(Win32WindowTest, ANewResolutionMovesEveryControlToItsTwipsThere) {
    HWND window = window_->handle();
    const int dpi = DpiOfWindow(window) * 3 / 2;
    RECT suggested{};
    GetWindowRect(window, &suggested);
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    ExpectControlsAtTheirTwips(window, dpi);
}

// The header's font from the width at the controls' size is the one that trying every height
// from that size down finds: at the resolutions of common screens, for the header's width there
// and for widths where no height, every height or only a few fit.
TEST(Win32HeaderFont, TheHeightFromOneWidthIsTheLargestThatFits) {
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    const std::wstring family = JapaneseUiFontFamily();
    const std::wstring text = win32::WideOf(session::kGridHeaderText);
    constexpr int kSmallest = 7;
    const auto widthAt = [&](int pixels) {
        HFONT font = FontOfPixels(family, pixels);
        HGDIOBJ before = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        SelectObject(dc, before);
        DeleteObject(font);
        return size.cx;
    };
    const session::Control& header = session::ControlOfKind(Kind::Header);
    for (const int dpi : {96, 120, 144, 168, 192}) {
        const int full = MulDiv(9, dpi, 72);
        const int headerWidth = static_cast<int>(std::lround(header.place.width * dpi / 1440.0));
        const LONG fullWidth = widthAt(full);
        const std::vector<int> widths = {headerWidth,
                                         1,
                                         static_cast<int>(fullWidth),
                                         static_cast<int>(fullWidth) - 1,
                                         static_cast<int>(fullWidth) * 3 / 4,
                                         static_cast<int>(fullWidth) * 2 / 3};
        HFONT controlFont = ControlFont(family, dpi);
        for (const int width : widths) {
            SCOPED_TRACE(::testing::Message() << dpi << " dpi, " << width << " pixels wide");
            int expected = full;
            while (expected > kSmallest && widthAt(expected) > width) --expected;
            HFONT fitted = FittingFont(dc, controlFont, family, text, width, dpi, kSmallest);
            ASSERT_NE(fitted, nullptr);
            LOGFONTW chosen{};
            ASSERT_NE(GetObjectW(fitted, sizeof chosen, &chosen), 0);
            EXPECT_EQ(chosen.lfHeight, -expected);
            EXPECT_EQ(std::wstring(chosen.lfFaceName), family);
            DeleteObject(fitted);
        }
        DeleteObject(controlFont);
    }
    ReleaseDC(nullptr, dc);
}

TEST_F(Win32WindowTest, TheFocusMovesThroughTheGridRowByRowThenTheReadingControls) {
    HWND window = window_->handle();
    const auto& controls = session::WindowControls();
    HWND at = Control(ControlId(controls.at(1)));
    for (std::size_t i = 2; i <= controls.size(); ++i) {
        // After the last, the first again.
        const session::Control& next = controls.at(i < controls.size() ? i : 1);
        SCOPED_TRACE(next.name);
        at = GetNextDlgTabItem(window, at, FALSE);
        EXPECT_EQ(GetDlgCtrlID(at), ControlId(next));
    }
}

TEST_F(Win32WindowTest, WhatTheUserTypesIsStoredAndRecord1sLabelOnlyWhenTyped) {
    window_->show();
    RunMessages();  // the activation: the record file fills the grid
    ASSERT_TRUE(Session().activated());
    EXPECT_EQ(Text(BoxId({1, reading::kLabel})), "花子");
    EXPECT_EQ(Text(BoxId({5, reading::kLabel})), "B");
    EXPECT_EQ(Text(BoxId({1, reading::kYear})), " 1985");

    // A number box stores the number its text begins with.
    HWND year = Control(BoxId({3, reading::kYear}));
    SetWindowTextW(year, L"");
    Type(BoxId({3, reading::kYear}), L"1990年");
    EXPECT_EQ(Session().records().birthNumbers[3][reading::kYear], 1990);
    // Record 1's label is what the user types there; what the program showed was not.
    Type(BoxId({1, reading::kLabel}), L"さん");
    EXPECT_EQ(Session().records().labels[1], "花子さん");
    Type(BoxId({4, reading::kLabel}), L"!");
    EXPECT_EQ(Session().records().labels[4], Text(BoxId({4, reading::kLabel})));
}

TEST_F(Win32WindowTest, StartedWithoutARecordFileRecord1sLabelIsNotTheSettingItShows) {
    window_.reset();
    files_.files.clear();
    window_ = std::make_unique<MainWindow>(
        Services{clock_, random_, browser_, fileManager_, messages_, files_, codec_, "C:\\folder"});
    ASSERT_TRUE(window_->create(GetModuleHandleW(nullptr)));
    window_->show();
    RunMessages();
    ASSERT_EQ(messages_.messages.size(), 1u);  // the missing record file
    EXPECT_EQ(messages_.messages[0].second, kCaption);
    EXPECT_EQ(Text(BoxId({1, reading::kLabel})), "0");
    EXPECT_EQ(Session().records().labels[1], "");
    EXPECT_EQ(Session().records().labels[2], "20");  // record 2's box stores what it shows
}

TEST_F(Win32WindowTest, ButtonsChooseAndEnterPressesTheFocusedOne) {
    window_->show();
    RunMessages();
    Press(RecordButtonId(3));
    EXPECT_EQ(Session().selection().chosenRecord, 3);
    Press(RecordButtonId(0));
    EXPECT_EQ(Session().selection().chosenRecord, 0);

    HWND five = Control(RecordButtonId(5));
    SetFocus(five);
    MSG enter{five, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    window_->dispatch(enter);
    EXPECT_EQ(Session().selection().chosenRecord, 5);
    // Enter in a box presses nothing.
    HWND box = Control(BoxId({2, reading::kDay}));
    SetFocus(box);
    MSG inBox{box, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    window_->dispatch(inBox);
    RunMessages();
    EXPECT_EQ(Session().selection().chosenRecord, 5);
}

TEST_F(Win32WindowTest, CompatibilityTakesTheSelectorsTextsAndARefusalIsShown) {
    window_->show();
    RunMessages();
    SendMessageW(Control(kFirstPartnerId), CB_SETCURSEL, 2, 0);  // picked from the list
    SetWindowTextW(Control(kSecondPartnerId), L"5");             // typed
    Press(kCompatibilityButtonId);
    EXPECT_TRUE(Session().selection().compatibilityRequested);
    EXPECT_EQ(Session().selection().secondPartner, 5.0f);
    EXPECT_TRUE(messages_.messages.empty());

    SetWindowTextW(Control(kSecondPartnerId), L"x");
    Press(kCompatibilityButtonId);
    EXPECT_FALSE(Session().selection().compatibilityRequested);
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].first, session::kSecondPartnerNotANumber);
    // The list stays 0 .. 6.
    EXPECT_EQ(SendMessageW(Control(kSecondPartnerId), CB_GETCOUNT, 0, 0), 7);
}

TEST_F(Win32WindowTest, AReadingFromTheButtonDrawsWritesAndAsksTheBrowser) {
    window_->show();
    RunMessages();
    Press(RecordButtonId(1));
    Press(kReportButtonId);
    ASSERT_EQ(browser_.paths.size(), 1u);
    EXPECT_EQ(browser_.paths[0], "C:\\folder\\花子の運勢.htm");
    EXPECT_EQ(files_.files.count("C:\\folder\\花子の運勢.htm"), 1u);
    EXPECT_TRUE(Session().lastReading().has_value());
    EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(Win32WindowTest, TheCloseEndsTheProgramAtOnceAlsoDuringTheStartScreen) {
    window_->show();
    RunMessages();
    ASSERT_TRUE(window_->framing());  // the start screen twinkles
    HWND window = window_->handle();
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Session().closed());
    EXPECT_FALSE(window_->framing());
    EXPECT_FALSE(IsWindowVisible(window));
    RunMessages();
    EXPECT_TRUE(quit_);
    // Nothing was saved on the way out.
    EXPECT_EQ(files_.files.at("C:\\folder\\astrodata.dat"), testing::kWindowRecordFile);
}

// The close and the log-off save what was typed since the record file was read; a save that
// fails asks, and いいえ keeps the window (and cancels the log-off).
TEST_F(Win32WindowTest, TheCloseAndTheLogOffSaveTheEditedRecords) {
    window_->show();
    RunMessages();
    HWND window = window_->handle();
    // Nothing typed: the log-off goes on and the file keeps its bytes.
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    EXPECT_TRUE(files_.written.empty());

    SetWindowTextW(Control(BoxId({5, reading::kYear})), L"1970");
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), TRUE);
    ASSERT_EQ(files_.written.size(), 1u);
    const std::string saved = files_.files.at("C:\\folder\\astrodata.dat");
    EXPECT_NE(saved.find("1970,2,29,23,59,\"B\"\r\n"), std::string::npos) << saved;
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(Session().closed());

    // A disk that is full: the question, and いいえ to it keeps the window.
    SetWindowTextW(Control(BoxId({5, reading::kYear})), L"1971");
    files_.diskFull = true;
    Question no;
    AnswerNextMessageBox(no, IDNO);
    EXPECT_EQ(SendMessageW(window, WM_QUERYENDSESSION, 0, 0), FALSE);
    EXPECT_EQ(no.asked, 1);
    AnswerNextMessageBox(no, IDNO);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(no.asked, 2);
    EXPECT_TRUE(no.yesAndNo);
    EXPECT_EQ(no.caption, "Revororer♪");
    EXPECT_NE(no.text.find("astrodata.dat"), std::string::npos) << no.text;
    EXPECT_NE(no.text.find("保存せずに終了しますか？"), std::string::npos) << no.text;
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(Session().closed());
    EXPECT_EQ(files_.files.at("C:\\folder\\astrodata.dat"), saved);

    // はい closes.
    Question yes;
    AnswerNextMessageBox(yes, IDYES);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(yes.asked, 1);
    EXPECT_TRUE(Session().closed());
    EXPECT_FALSE(IsWindowVisible(window));
    RunMessages();
    EXPECT_TRUE(quit_);
    pending = nullptr;
}

TEST_F(Win32WindowTest, TheCloseWhileAReadingsMessageIsUpEndsTheReadingThere) {
    window_->show();
    RunMessages();
    browser_.works = false;  // a message after the wheel: no browser could be asked
    HWND window = window_->handle();
    int shown = 0;
    messages_.whileShown = [&](const std::string&) {
        ++shown;
        SendMessageW(window, WM_CLOSE, 0, 0);
    };
    Press(RecordButtonId(1));
    Press(kReportButtonId);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Session().closed());
    EXPECT_FALSE(IsWindowVisible(window));
    RunMessages();
    EXPECT_TRUE(quit_);
}

// ---- 設定… ----

// The settings dialog while it is up: found by the timer that the dialog's own loop runs, so
// the test acts once the dialog is there, whenever that is.
HWND g_settingsDialog = nullptr;
std::function<void(HWND)> g_whileSettingsUp;

BOOL CALLBACK FindSettingsDialog(HWND window, LPARAM) {
    wchar_t cls[16] = {};
    GetClassNameW(window, cls, 16);
    if (std::wstring(cls) != L"#32770" || !IsWindowVisible(window)) return TRUE;
    g_settingsDialog = window;
    return FALSE;
}

void CALLBACK WhileSettingsUp(HWND, UINT, UINT_PTR timer, DWORD) {
    g_settingsDialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindSettingsDialog, 0);
    if (!g_settingsDialog) return;
    KillTimer(nullptr, timer);
    g_whileSettingsUp(g_settingsDialog);
}

std::string TextOf(HWND control) {
    wchar_t text[512] = {};
    GetWindowTextW(control, text, 512);
    return win32::Utf8Of(text);
}

// Posts the keys to the control that has the focus, as the keyboard sends them.
void Keys(HWND dialog, std::initializer_list<WPARAM> keys) {
    for (const WPARAM key : keys) {
        HWND focused = GetFocus();
        PostMessageW(focused ? focused : dialog, WM_KEYDOWN, key, 1);
        PostMessageW(focused ? focused : dialog, WM_KEYUP, key, 0xC0000001);
    }
}

class Win32SettingsTest : public Win32WindowTest {
  protected:
    // Ctrl+, on the window; `whileUp` runs once the dialog is up, and the call returns when the
    // dialog is closed.
    void OpenSettings(std::function<void(HWND)> whileUp) {
        window_->show();
        RunMessages();
        g_whileSettingsUp = std::move(whileUp);
        SetTimer(nullptr, 0, 10, WhileSettingsUp);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        MSG ctrlComma{window_->handle(), WM_KEYDOWN, VK_OEM_COMMA, 1, 0, {}};
        window_->dispatch(ctrlComma);
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }
};

TEST_F(Win32SettingsTest, CtrlCommaShowsTheSettingsAndOkWritesTheChoice) {
    std::string title, reason, hours, minutes;
    bool englishFocused = false, preciseEnabled = true;
    OpenSettings([&](HWND dialog) {
        title = TextOf(dialog);
        englishFocused = GetFocus() == GetDlgItem(dialog, kEnglishNamesId);
        preciseEnabled = IsWindowEnabled(GetDlgItem(dialog, kPreciseSkyId)) != FALSE;
        reason = TextOf(GetDlgItem(dialog, kPreciseSkyReasonId));
        hours = TextOf(GetDlgItem(dialog, kZoneHoursId));
        minutes = TextOf(GetDlgItem(dialog, kZoneMinutesId));
        Keys(dialog, {VK_LEFT, VK_RETURN});  // from English to 日本語, then OK
    });
    EXPECT_EQ(title, session::kSettingsTitle);
    EXPECT_TRUE(englishFocused);
    EXPECT_EQ(hours, "9");
    EXPECT_EQ(minutes, "00");
    // Built without the ephemeris: the precise sky is shown, disabled, with the reason.
    EXPECT_FALSE(preciseEnabled);
    EXPECT_EQ(reason, session::kPreciseSkyNotInThisProgramText);
    ASSERT_EQ(files_.files.count("C:\\folder\\rovovira.dat"), 1u);
    EXPECT_EQ(files_.files.at("C:\\folder\\rovovira.dat"), "1.570796326795,0,20,0,9,0\r\n");
    EXPECT_EQ(files_.files.count("C:\\folder\\rovovira.dat.bak"), 0u);
    EXPECT_EQ(Session().settings().language, 0);
    EXPECT_TRUE(messages_.messages.empty());
}

TEST_F(Win32SettingsTest, EscapeWritesNothingAndAFailedWriteKeepsTheDialogOpen) {
    OpenSettings([&](HWND dialog) { Keys(dialog, {VK_LEFT, VK_ESCAPE}); });
    EXPECT_EQ(files_.files.count("C:\\folder\\rovovira.dat"), 0u);
    EXPECT_EQ(Session().settings().language, 1);

    files_.diskFull = true;
    bool upAfterOk = false;
    messages_.whileShown = [&](const std::string&) {
        upAfterOk = g_settingsDialog != nullptr && IsWindowVisible(g_settingsDialog);
    };
    OpenSettings([&](HWND dialog) { Keys(dialog, {VK_LEFT, VK_RETURN, VK_ESCAPE}); });
    ASSERT_EQ(messages_.messages.size(), 1u);
    EXPECT_EQ(messages_.messages[0].first.rfind("設定をrovovira.datに保存できませんでした。", 0),
              0u)
        << messages_.messages[0].first;
    EXPECT_TRUE(upAfterOk);
    EXPECT_EQ(files_.files.count("C:\\folder\\rovovira.dat"), 0u);
    EXPECT_EQ(Session().settings().language, 1);
}

}  // namespace
}  // namespace revo::app_win32
