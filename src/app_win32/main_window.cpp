#include "app_win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <vector>

#include "app_win32/chart_actions.h"
#include "app_win32/control_ids.h"
#include "app_win32/resource_ids.h"
#include "app_win32/settings_dialog.h"
#include "app_win32/ui_font.h"
#include "session/messages.h"
#include "win32/carried_pointer.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

using Kind = session::Control::Kind;

// The menu command of a chart action.
int CommandOf(session::ChartAction::Kind kind) {
    switch (kind) {
        case session::ChartAction::Kind::Save:
            return kSaveChartCommand;
        case session::ChartAction::Kind::Print:
            return kPrintChartCommand;
        case session::ChartAction::Kind::Copy:
            return kCopyChartCommand;
    }
    return 0;
}

constexpr wchar_t kRingClass[] = L"RevororerFocusRing";
constexpr UINT kActivate = WM_APP + 10;  // the first show has reached the screen
constexpr UINT_PTR kFrameTimer = 1;
// The refresh rate taken when the screen does not tell its own.
constexpr DWORD kUsualRefreshHertz = 60;
// The focus ring's width in pixels at 96 dots per inch; the colour stands out on the dark
// drawing, where the system's own focus mark, inside the control, is hard to find.
constexpr int kRingWidth = 2;
constexpr COLORREF kRingColour = RGB(255, 200, 0);
// The smallest pixel height the header's text is shrunk to.
constexpr int kSmallestHeaderPixels = 7;

// The ring takes no clicks: they go to the control or the drawing beneath it.
LRESULT CALLBACK RingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_NCHITTEST:
            return HTTRANSPARENT;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps{};
            HDC dc = BeginPaint(window, &ps);
            if (HBRUSH amber = CreateSolidBrush(kRingColour)) {
                FillRect(dc, &ps.rcPaint, amber);
                DeleteObject(amber);
            }
            EndPaint(window, &ps);
            return 0;
        }
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Milliseconds between two refreshes of the screen the window is on.
UINT FramePeriodOf(HWND window) {
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof(monitor);
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    DWORD hertz = kUsualRefreshHertz;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor) &&
        EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode) &&
        mode.dmDisplayFrequency > 1)  // 0 and 1 stand for the hardware's default
        hertz = mode.dmDisplayFrequency;
    // Just under the refresh's period: Windows counts a timer in ticks of its clock (15.6 ms
    // unless a program asks for finer ones) and rounds up, so 16 ms would come every other tick.
    const UINT period = 1000 / hertz;
    return std::max<UINT>(USER_TIMER_MINIMUM, period > 1 ? period - 1 : period);
}

// A push button that has lit up under the pointer goes on watching for the pointer to leave at
// the system's hover pace. Wine's buttons ask to hear of a hover after a millisecond, and Wine
// watches for that hover, and then for the leave, with a timer at that pace: a hundred wake-ups a
// second for as long as the pointer rests on a button. On Windows the leave is reported without
// a timer, and its buttons ask for no hover.
LRESULT CALLBACK ButtonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam,
                                 UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    const LRESULT result = DefSubclassProc(button, message, wParam, lParam);
    if (message == WM_MOUSEHOVER) {
        TRACKMOUSEEVENT leave{sizeof(leave), TME_LEAVE, button, HOVER_DEFAULT};
        TrackMouseEvent(&leave);
    }
    return result;
}

HWND PacedButton(HWND button) {
    if (button) SetWindowSubclass(button, &ButtonProcedure, 1, 0);
    return button;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    return name;
}

}  // namespace

MainWindow::MainWindow(const Services& services) : services_(services) {}

MainWindow::~MainWindow() {
    session_.reset();
    names_.reset();
    if (window_ && IsWindow(window_) && !leftToProcessEnd_) DestroyWindow(window_);
    if (controlFont_) DeleteObject(controlFont_);
    if (headerFont_) DeleteObject(headerFont_);
}

bool MainWindow::create(HINSTANCE instance) {
    instance_ = instance;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &MainWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kProgramIconId),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), 0));
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = nullptr;  // the drawing covers the whole client area
    windowClass.lpszClassName = kMainWindowClass;
    // Once for the process: another window of it finds the class there.
    if (!RegisterClassExW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return false;
    WNDCLASSEXW ringClass{};
    ringClass.cbSize = sizeof(ringClass);
    ringClass.lpfnWndProc = &RingProcedure;
    ringClass.hInstance = instance;
    ringClass.lpszClassName = kRingClass;
    RegisterClassExW(&ringClass);

    // Restored, the window fills the work area, so its frame and title bar lie on the screen; it
    // is made maximized, so that the drawing and the controls are made once, at their size.
    RECT work{0, 0, 1024, 768};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const std::wstring caption = win32::WideOf(kCaption);
    window_ = CreateWindowExW(0, kMainWindowClass, caption.c_str(),
                              WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_MAXIMIZE, work.left,
                              work.top, work.right - work.left, work.bottom - work.top, nullptr,
                              nullptr, instance, this);
    if (!window_) return false;
    dpi_ = DpiOfWindow(window_);
    fontFamily_ = JapaneseUiFontFamily();
    controlFont_ = ControlFont(fontFamily_, dpi_);
    createControls();
    fitHeaderFont();

    RECT client{};
    GetClientRect(window_, &client);
    surface_ = std::make_unique<win32::GdiSurface>(client.right, client.bottom, dpi_, fontFamily_);
    pictureSurface_ =
        std::make_unique<win32::GdiSurface>(client.right, client.bottom, dpi_, fontFamily_);

    session::View& view = *this;
    session_ = std::make_unique<session::Session>(
        session::Ports{services_.clock, services_.random, services_.browser, services_.fileManager,
                       services_.files, services_.codec, services_.folder, *surface_,
                       services_.ownDataFolder, services_.japaneseUser},
        view, surface_->widthTwips(), surface_->heightTwips());
    drawStrokes();
    return true;
}

void MainWindow::show() {
    ShowWindow(window_, SW_SHOWMAXIMIZED);
    UpdateWindow(window_);
    // The activation runs once, from the loop, after the window is on the screen.
    PostMessageW(window_, kActivate, 0, 0);
}

void MainWindow::idle() {
    if (names_) return;
    names_ = std::make_unique<ScreenReaderNames>();
    for (const Name& pending : pendingNames_)
        names_->name(pending.window, pending.name, pending.description);
    pendingNames_.clear();
}

void MainWindow::giveName(HWND window, const std::string& name, const std::string& description) {
    if (names_) {
        names_->name(window, name, description);
        return;
    }
    // Only the last words for a window wait.
    const auto same = [window](const Name& pending) { return pending.window == window; };
    pendingNames_.erase(std::remove_if(pendingNames_.begin(), pendingNames_.end(), same),
                        pendingNames_.end());
    pendingNames_.push_back({window, name, description});
}

// The controls in the order the keyboard focus follows them; each has its window text (a box
// first its own name) and its control ID.
void MainWindow::createControls() {
    for (const session::Control& control : session::WindowControls()) {
        const std::wstring text = win32::WideOf(control.text);
        // A child window's id goes where a menu's handle would: Win32's way of naming it.
        const auto id = reinterpret_cast<HMENU>(  // NOLINT(performance-no-int-to-ptr)
            static_cast<INT_PTR>(ControlId(control)));
        const RECT place = placeOf(control);
        const auto make = [&](const wchar_t* kind, DWORD style, DWORD extended = 0) {
            HWND made = CreateWindowExW(extended, kind, text.c_str(),
                                        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, place.left,
                                        place.top, place.right - place.left,
                                        place.bottom - place.top, window_, id, instance_, nullptr);
            if (made) SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_), FALSE);
            return made;
        };
        switch (control.kind) {
            case Kind::Header:
                // Drawn by the window: its text lies over the drawing, in the grey-text colour.
                header_ = make(L"STATIC", SS_OWNERDRAW);
                break;
            case Kind::RecordButton:
                recordButton_.at(static_cast<std::size_t>(control.record)) =
                    PacedButton(make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
                break;
            case Kind::Box: {
                HWND edit = make(L"EDIT", WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL);
                SendMessageW(edit, EM_SETLIMITTEXT, 0, 0);  // any text of any length
                boxes_.at(static_cast<std::size_t>(control.box.record))
                    .at(static_cast<std::size_t>(control.box.field)) = edit;
                break;
            }
            case Kind::CompatibilityButton:
                compatibilityButton_ = PacedButton(make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
                break;
            case Kind::Partner: {
                // Editable: the user picks an entry or types any text, which is used as typed
                // and never added to the list.
                HWND combo =
                    make(L"COMBOBOX", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL);
                for (int i = 0; i <= 6; ++i) {
                    const std::wstring entry = std::to_wstring(i);
                    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
                }
                // Its list's height follows from its entries' height, known once it has its font.
                SetWindowPos(combo, nullptr, 0, 0, place.right - place.left,
                             selectorHeight(combo, place),
                             SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
                partner_.at(control.partner == session::Partner::First ? 0 : 1) = combo;
                break;
            }
            case Kind::ReportButton:
                reportButton_ = PacedButton(make(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
                break;
        }
    }
    for (const session::Control& control : session::WindowControls())
        giveName(GetDlgItem(window_, ControlId(control)), control.accessibleName,
                 control.accessibleDescription);

    // A ring around the control that has the keyboard focus, above the controls, in a colour
    // that stands out on the dark drawing: the system's own focus mark, inside the control, is
    // hard to find there. Its window is only the band around the control.
    focusRing_ = CreateWindowExW(0, kRingClass, L"", WS_CHILD | WS_CLIPSIBLINGS, 0, 0, 0, 0,
                                 window_, nullptr, instance_, nullptr);
}

int MainWindow::pixels(double twips) const {
    return static_cast<int>(std::lround(twips * dpi_ / 1440.0));
}

// A control's place in twips, in pixels at the window's resolution.
RECT MainWindow::placeOf(const session::Control& control) const {
    const int left = pixels(control.place.left), top = pixels(control.place.top);
    return {left, top, left + pixels(control.place.width), top + pixels(control.place.height)};
}

// A selector's closed part is as high as its place, and its list drops below it: the height of
// its window, once the selector has its font.
int MainWindow::selectorHeight(HWND combo, const RECT& place) {
    const int height = place.bottom - place.top;
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), std::max(height - 6, 1));
    const auto entry = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
    return height + static_cast<int>(7 * std::max<LRESULT>(entry, 1) + 2);
}

// At a new resolution: every control at its place in the controls' font of that resolution,
// moved together in one step.
void MainWindow::layOut() {
    HFONT before = controlFont_;
    controlFont_ = ControlFont(fontFamily_, dpi_);
    struct Move {
        HWND window;
        RECT place;
    };
    std::vector<Move> moves;
    for (const session::Control& control : session::WindowControls()) {
        HWND hwnd = GetDlgItem(window_, ControlId(control));
        if (!hwnd) continue;
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(controlFont_), FALSE);
        RECT place = placeOf(control);
        if (control.kind == Kind::Partner) place.bottom = place.top + selectorHeight(hwnd, place);
        moves.push_back({hwnd, place});
    }
    constexpr UINT kFlags = SWP_NOZORDER | SWP_NOACTIVATE;
    HDWP batch = BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (const Move& m : moves) {
        if (!batch) break;
        batch = DeferWindowPos(batch, m.window, nullptr, m.place.left, m.place.top,
                               m.place.right - m.place.left, m.place.bottom - m.place.top, kFlags);
    }
    if (!batch || !EndDeferWindowPos(batch)) {
        // Without the batch (no memory for it), one by one.
        for (const Move& m : moves)
            SetWindowPos(m.window, nullptr, m.place.left, m.place.top, m.place.right - m.place.left,
                         m.place.bottom - m.place.top, kFlags);
    }
    if (before) DeleteObject(before);
    fitHeaderFont();
}

// The header's text just small enough to fit its width, which the controls' size would overrun.
void MainWindow::fitHeaderFont() {
    if (headerFont_) DeleteObject(headerFont_);
    headerFont_ = nullptr;
    const session::Control& header = session::ControlOfKind(Kind::Header);
    const std::wstring text = win32::WideOf(header.text);
    HDC dc = GetDC(window_);
    if (dc)
        headerFont_ = FittingFont(dc, controlFont_, fontFamily_, text, pixels(header.place.width),
                                  dpi_, kSmallestHeaderPixels);
    if (dc) ReleaseDC(window_, dc);
    InvalidateRect(header_, nullptr, FALSE);
}

// ---- the loop ----

void MainWindow::dispatch(MSG& message) {
    if (message.message == WM_KEYDOWN &&
        (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
        const bool control = GetKeyState(VK_CONTROL) < 0;
        const bool alt = GetKeyState(VK_MENU) < 0;
        const bool repeated = (message.lParam & (1L << 30)) != 0;
        if (control && !alt && !repeated) {
            const bool inText = ClassOf(GetFocus()) == L"Edit";
            if (message.wParam == VK_OEM_COMMA) return openSettings();
            for (const session::ChartAction& action : session::ChartActions()) {
                // In a box, Ctrl+C copies its text.
                if (message.wParam != static_cast<WPARAM>(action.key) ||
                    (action.kind == session::ChartAction::Kind::Copy && inText))
                    continue;
                return runChartAction(CommandOf(action.kind));
            }
        }
        // Return and Enter press the button that has the focus, as Space does; in a box they
        // commit what was typed there.
        if (message.wParam == VK_RETURN && !control && !alt) {
            if (pressFocusedButton()) return;
            if (ClassOf(GetFocus()) == L"Edit") commitBox(GetFocus());
        }
    }
    if (!IsDialogMessageW(window_, &message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    drawStrokes();
    followFocus();
}

void MainWindow::frame() {
    // A frame never runs inside another (a notice's own loop may deliver the timer).
    if (inFrame_ || !session_) return;
    inFrame_ = true;
    session_->frame();
    // All the frame has drawn goes onto the window at once.
    drawStrokes();
    inFrame_ = false;
}

int RunMessageLoop(MainWindow& window) {
    MSG message{};
    for (;;) {
        if (window.waitsForIdle() && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE))
            window.idle();
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) return static_cast<int>(message.wParam);
        if (got < 0) return 1;
        window.dispatch(message);
    }
}

bool MainWindow::pressFocusedButton() {
    HWND focused = GetFocus();
    const bool button =
        focused == compatibilityButton_ || focused == reportButton_ ||
        std::find(recordButton_.begin(), recordButton_.end(), focused) != recordButton_.end();
    if (!button || !focused) return false;
    SendMessageW(focused, BM_CLICK, 0, 0);
    return true;
}

// ---- the window procedure ----

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = win32::CarriedPointer<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MainWindow*>(create->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = win32::CarriedPointer<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case kActivate:
            if (session_) session_->activate();
            return 0;
        case WM_COMMAND:
            command(LOWORD(wParam), HIWORD(wParam), win32::CarriedPointer<HWND>(lParam));
            return 0;
        case WM_TIMER:
            // The start screen's frames, once a refresh of the screen; they go on in the loops
            // of a message box or of moving the window too.
            if (wParam == kFrameTimer && framing_) frame();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the drawing covers the whole client area
        case WM_PAINT:
            paint();
            return 0;
        case WM_DRAWITEM: {
            const auto* item = win32::CarriedPointer<const DRAWITEMSTRUCT*>(lParam);
            if (item && item->hwndItem == header_) drawHeader(*item);
            return TRUE;
        }
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) followClientArea();
            return 0;
        case WM_DPICHANGED: {
            dpi_ = HIWORD(wParam);
            layOut();
            const auto* suggested = win32::CarriedPointer<const RECT*>(lParam);
            SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            followClientArea();  // the same pixels are other twips now
            return 0;
        }
        case WM_CONTEXTMENU:
            showChartMenu(lParam);
            return 0;
        case WM_ACTIVATE:
            // The focus comes back to the control that had it, as in a dialog.
            if (LOWORD(wParam) == WA_INACTIVE) {
                focusBeforeLeaving_ = controlOf(GetFocus());
            } else {
                HWND focus = focusBeforeLeaving_ ? focusBeforeLeaving_ : recordButton_[0];
                if (focus && !HIWORD(wParam)) SetFocus(focus);
                followFocus();
            }
            return 0;
        case WM_CLOSE:
            // The program ends at once, also during the start screen, once the edited records
            // are saved; the window stays when the user chooses to go back to it.
            if (session_ && !session_->closeRequested()) return 0;
            // The window leaves the screen at once and the loop ends; the window and its
            // controls go with the program (leaveToProcessEnd).
            framing_ = false;
            KillTimer(window_, kFrameTimer);
            names_.reset();
            ShowWindow(window_, SW_HIDE);
            PostQuitMessage(0);
            return 0;
        case WM_QUERYENDSESSION:
            // Log-off or shutdown: the edited records are saved first; いいえ to closing
            // without them cancels it.
            return !session_ || session_->keepRecordsBeforeLeaving() ? TRUE : FALSE;
        case WM_ENDSESSION:
            if (wParam && session_) session_->close();
            return 0;
        case WM_DESTROY:
            KillTimer(window_, kFrameTimer);
            names_.reset();
            PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void MainWindow::command(int id, int code, HWND control) {
    if (!session_) return;  // the texts of start-up, before the session exists
    if (id >= kFirstRecordButtonId && id <= RecordButtonId(6) && code == BN_CLICKED) {
        session_->recordButtonPressed(id - kFirstRecordButtonId);
    } else if (id == kCompatibilityButtonId && code == BN_CLICKED) {
        session_->compatibilityPressed(textOf(partner_[0]), textOf(partner_[1]));
    } else if (id == kReportButtonId && code == BN_CLICKED) {
        session_->reportPressed();
    } else if (id >= kFirstBoxId && id < kFirstBoxId + 70 && code == EN_CHANGE) {
        const int record = (id - kFirstBoxId) / 10, field = (id - kFirstBoxId) % 10;
        if (field > reading::kMinute) return;
        const session::Box changed{record, static_cast<reading::Field>(field)};
        const std::string text = textOf(control);
        session_->boxChanged(changed, text);
        if (!settingText_) session_->boxEdited(changed, text);
    } else if (id >= kFirstBoxId && id < kFirstBoxId + 70 && code == EN_KILLFOCUS) {
        commitBox(control);
    }
}

// The user is done with a box (Return, or the focus left it): the session may show its text
// anew (full-width digits as ASCII ones).
void MainWindow::commitBox(HWND control) {
    if (!session_ || !control) return;
    const int id = GetDlgCtrlID(control);
    if (id < kFirstBoxId || id >= kFirstBoxId + 70) return;
    const int record = (id - kFirstBoxId) / 10, field = (id - kFirstBoxId) % 10;
    if (field > reading::kMinute) return;
    session_->boxCommitted({record, static_cast<reading::Field>(field)}, textOf(control));
}

std::string MainWindow::textOf(HWND control) const {
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(control, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return win32::Utf8Of(text);
}

HWND MainWindow::box(session::Box b) const {
    return boxes_.at(static_cast<std::size_t>(b.record)).at(static_cast<std::size_t>(b.field));
}

// The drawing area is the client area: a new size or resolution gets the surface of that
// size, on which the session draws the last picture again.
void MainWindow::followClientArea() {
    if (!session_ || !surface_) return;
    RECT client{};
    GetClientRect(window_, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    if (client.right == surface_->widthPixels() && client.bottom == surface_->heightPixels() &&
        dpi_ == surface_->dpi())
        return;
    surface_->resize(client.right, client.bottom, dpi_);
    pictureSurface_->resize(client.right, client.bottom, dpi_);
    session_->resized(surface_->widthTwips(), surface_->heightTwips());
    // The whole area is painted anew from the picture.
    surface_->forget();
    InvalidateRect(window_, nullptr, FALSE);
    InvalidateRect(header_, nullptr, FALSE);
}

// ---- painting ----

// The strokes the session has drawn since they were last put on the window, straight onto it:
// over what the window shows, which is the picture as it stood before them. Where the window
// waits for a paint (uncovered meanwhile), the paint draws the whole picture there afterwards;
// the part under the header is the header's to paint.
void MainWindow::drawStrokes() {
    if (!window_ || !surface_ || surface_->strokes() == 0) return;
    const RECT changed = surface_->changed();
    if (HDC dc = GetDC(window_)) {
        surface_->paint(dc);
        ReleaseDC(window_, dc);
    }
    surface_->forget();
    RECT header{}, both{};
    GetWindowRect(header_, &header);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&header), 2);
    if (IntersectRect(&both, &header, &changed)) InvalidateRect(header_, nullptr, FALSE);
}

// The whole picture as it stands, in the device context's clipping, the client area's pixel
// (x, y) at the device context's (x - origin.x, y - origin.y).
void MainWindow::paintPicture(HDC dc, POINT origin) {
    if (!session_ || !pictureSurface_) {
        RECT all{};
        GetClipBox(dc, &all);
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        return;
    }
    session_->drawPicture(*pictureSurface_);
    pictureSurface_->paint(dc, origin);
}

// What the window must show again (uncovered, restored, resized, a control gone) is drawn from
// the whole picture, in that part only.
void MainWindow::paint() {
    drawStrokes();
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(window_, &ps);
    paintPicture(dc, {0, 0});
    // A size the drawing has not followed yet shows black beyond it.
    const RECT& r = ps.rcPaint;
    const int w = surface_ ? surface_->widthPixels() : 0;
    const int h = surface_ ? surface_->heightPixels() : 0;
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (r.right > w) {
        const RECT right{std::max<LONG>(r.left, w), r.top, r.right, r.bottom};
        FillRect(dc, &right, black);
    }
    if (r.bottom > h) {
        const RECT below{r.left, std::max<LONG>(r.top, h), r.right, r.bottom};
        FillRect(dc, &below, black);
    }
    EndPaint(window_, &ps);
}

// The header's text over the part of the drawing it covers, in the system's grey-text colour.
void MainWindow::drawHeader(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    const RECT& r = item.rcItem;
    POINT origin{0, 0};
    MapWindowPoints(header_, window_, &origin, 1);
    paintPicture(dc, origin);
    const std::wstring text = win32::WideOf(session::kGridHeaderText);
    HGDIOBJ before = SelectObject(dc, headerFont_ ? headerFont_ : controlFont_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    RECT box = r;
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, before);
}

// The direct child of the window that holds the focus (a selector for its text field).
HWND MainWindow::controlOf(HWND focused) const {
    while (focused && GetParent(focused) != window_) focused = GetParent(focused);
    return focused == header_ ? nullptr : focused;
}

// A selector's window is its closed part; its list is a window of its own.
RECT MainWindow::ringOf(HWND control) const {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    const int width = std::max(1, MulDiv(kRingWidth, dpi_, 96));
    InflateRect(&r, width, width);
    return r;
}

// The ring follows the focus among the window's controls; it hides when the focus leaves them.
void MainWindow::followFocus() {
    if (!window_ || !focusRing_) return;
    HWND now = GetActiveWindow() == window_ ? controlOf(GetFocus()) : nullptr;
    if (now == focusRing_) now = nullptr;
    const RECT around = now ? ringOf(now) : RECT{};
    if (now == lastFocus_ && EqualRect(&around, &lastRing_)) return;
    lastFocus_ = now;
    lastRing_ = around;
    if (!now) {
        ShowWindow(focusRing_, SW_HIDE);
        return;
    }
    const int w = around.right - around.left, h = around.bottom - around.top;
    const int band = std::max(1, MulDiv(kRingWidth, dpi_, 96));
    HRGN ring = CreateRectRgn(0, 0, w, h);
    HRGN inside = CreateRectRgn(band, band, w - band, h - band);
    if (ring && inside) CombineRgn(ring, ring, inside, RGN_DIFF);
    if (inside) DeleteObject(inside);
    SetWindowPos(focusRing_, HWND_TOP, around.left, around.top, w, h,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (ring) SetWindowRgn(focusRing_, ring, TRUE);  // the window keeps the region
}

// ---- the chart's menu and keys ----

void MainWindow::showChartMenu(LPARAM at) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return;
    const UINT state = chartActionsEnabled_ ? MF_ENABLED : MF_GRAYED;
    // The session's table: the actions' order, texts and keys.
    for (const session::ChartAction& action : session::ChartActions()) {
        const std::wstring text =
            win32::WideOf(action.text) + L"\tCtrl+" + static_cast<wchar_t>(action.key);
        AppendMenuW(menu, MF_STRING | state, static_cast<UINT_PTR>(CommandOf(action.kind)),
                    text.c_str());
    }
    // Where the documents, the record file and the kept charts are: open before any reading too.
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | MF_ENABLED, static_cast<UINT_PTR>(kOpenFolderCommand),
                win32::WideOf(session::kOpenFolderText).c_str());
    // 設定… last; Ctrl+, anywhere in the window.
    const std::wstring settings = win32::WideOf(session::kSettingsText) + L"\tCtrl+,";
    AppendMenuW(menu, MF_STRING | MF_ENABLED, static_cast<UINT_PTR>(kSettingsCommand),
                settings.c_str());
    POINT where{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    if (at == -1) {
        // From the keyboard: at the top-left corner of the drawing's free part.
        where = {pixels(200), pixels(3000)};
        ClientToScreen(window_, &where);
    }
    const int chosen = static_cast<int>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       where.x, where.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen == kOpenFolderCommand) {
        session_->openFolderPressed();
    } else if (chosen == kSettingsCommand) {
        openSettings();
    } else if (chosen) {
        runChartAction(chosen);
    }
}

void MainWindow::runChartAction(int command) {
    if (!chartActionsEnabled_ || !session_ || !session_->lastReading()) return;
    const ChartOfWindow chart{window_,
                              surface_->widthPixels(),
                              surface_->heightPixels(),
                              surface_->dpi(),
                              [this](Surface& picture) { session_->drawPicture(picture); },
                              *session_->lastReading(),
                              session_->lastReadingSettings(),
                              session_->folder(),
                              services_.messageBox,
                              fontFamily_};
    switch (command) {
        case kSaveChartCommand:
            SaveChart(chart);
            break;
        case kPrintChartCommand:
            PrintChart(chart);
            break;
        case kCopyChartCommand:
            CopyChart(chart);
            break;
        default:
            break;
    }
}

void MainWindow::openSettings() {
    if (!session_ || !window_) return;
    ShowSettingsDialog(
        window_, controlFont_, reading::ChoiceOf(session_->settings()),
        session::ThisProgramsPreciseSky(),
        [this](const reading::SettingsChoice& choice) { return session_->applySettings(choice); });
}

// ---- what the session asks of the window ----

void MainWindow::setBoxText(session::Box b, const std::string& text) {
    HWND edit = box(b);
    const std::wstring wide = win32::WideOf(text);
    settingText_ = true;
    SetWindowTextW(edit, wide.c_str());
    settingText_ = false;
    // From its beginning: a label wider than its box shows its first characters.
    SendMessageW(edit, EM_SETSEL, 0, 0);
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void MainWindow::setPartnerText(session::Partner partner, const std::string& text) {
    HWND combo = partner_.at(partner == session::Partner::First ? 0 : 1);
    const std::wstring wide = win32::WideOf(text);
    const LRESULT entry = SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wide.c_str()));
    if (entry != CB_ERR) SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SetWindowTextW(combo, wide.c_str());
}

void MainWindow::showNotice(const std::string& text) {
    services_.messageBox.show(text, kCaption);
}

// はい and いいえ are the system's own words for its buttons, in the user's language.
bool MainWindow::askYesNo(const std::string& text) {
    const std::wstring wide = win32::WideOf(text);
    const std::wstring caption = win32::WideOf(kCaption);
    HWND owner = window_ && IsWindow(window_) ? window_ : nullptr;
    return MessageBoxW(owner, wide.c_str(), caption.c_str(),
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2 | MB_SETFOREGROUND |
                           (owner ? MB_APPLMODAL : MB_TASKMODAL)) == IDYES;
}

// Only the window's own painting runs here; no other message is handled in the middle of a
// reading.
void MainWindow::repaint(const session::TwipsRect& area) {
    if (!window_ || !surface_) return;
    // The strokes are on the window as they come; what waits is a paint the window owes (the
    // header over the area, a part uncovered meanwhile).
    drawStrokes();
    const double t = surface_->twipsPerPixel();
    const RECT r{static_cast<LONG>(std::floor(area.left / t)),
                 static_cast<LONG>(std::floor(area.top / t)),
                 static_cast<LONG>(std::ceil((area.left + area.width) / t)),
                 static_cast<LONG>(std::ceil((area.top + area.height) / t))};
    RECT header{}, both{};
    GetWindowRect(header_, &header);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&header), 2);
    if (IntersectRect(&both, &header, &r)) InvalidateRect(header_, nullptr, FALSE);
    UpdateWindow(window_);
    UpdateWindow(header_);
}

// A frame once a refresh of the window's screen.
void MainWindow::startFrameTimer() {
    framing_ = true;
    if (window_) SetTimer(window_, kFrameTimer, FramePeriodOf(window_), nullptr);
}

void MainWindow::stopFrameTimer() {
    framing_ = false;
    if (window_) KillTimer(window_, kFrameTimer);
}

void MainWindow::enableChartActions() {
    chartActionsEnabled_ = true;
}

// The drawing is the window's own client area: its words are the window's description, the
// caption staying its name.
void MainWindow::describeDrawing(const std::string& name, const std::string& description) {
    if (!window_) return;
    giveName(window_, kCaption, name + "\n" + description);
}

}  // namespace revo::app_win32
