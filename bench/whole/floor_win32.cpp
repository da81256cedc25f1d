// The Win32 floor: the least a Win32 program does to put a window with Japanese text on the
// screen, three texts and a button, in one typeface. The window is sized to the work area and
// shown maximised like Revororer♪'s, and stays until it is asked to close.
//   bench_whole_floor.exe [--controls] [FAMILY]
// FAMILY is the typeface; by default Noto Sans CJK JP, the Japanese typeface of a Wine prefix on
// Debian. --controls adds the controls of Revororer♪'s window, plain Win32 ones of the same
// classes and styles, at their places and with the texts they first show (the grid's header,
// record buttons and boxes, 相性診断, the two partner selectors with their entries, htm文書出力):
// what the system costs for the window's controls alone, without the program's drawing, records
// or readings.
#include <windows.h>

#include <string>
#include <string_view>

#include "session/layout.h"
#include "win32/wide_text.h"

namespace {

void AddTheProgramsControls(HWND window, HINSTANCE instance, HFONT font) {
    using revo::session::Control;
    constexpr int kTwipsPerPixel = 15;
    for (const Control& control : revo::session::WindowControls()) {
        const std::wstring text = revo::win32::WideOf(control.text);
        const int x = static_cast<int>(control.place.left) / kTwipsPerPixel;
        const int y = static_cast<int>(control.place.top) / kTwipsPerPixel;
        const int width = static_cast<int>(control.place.width) / kTwipsPerPixel;
        const int height = static_cast<int>(control.place.height) / kTwipsPerPixel;
        const wchar_t* kind = L"BUTTON";
        DWORD style = WS_TABSTOP | BS_PUSHBUTTON;
        if (control.kind == Control::Kind::Header) kind = L"STATIC", style = 0;
        if (control.kind == Control::Kind::Box)
            kind = L"EDIT", style = WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        if (control.kind == Control::Kind::Partner)
            kind = L"COMBOBOX", style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
        HWND made =
            CreateWindowExW(0, kind, text.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                            x, y, width, control.kind == Control::Kind::Partner ? 200 : height,
                            window, nullptr, instance, nullptr);
        if (!made) continue;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (control.kind == Control::Kind::Partner) {
            for (int i = 0; i <= 6; ++i) {
                const std::wstring entry = std::to_wstring(i);
                SendMessageW(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
            }
        }
    }
}

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
    std::wstring_view arguments = commandLine ? commandLine : L"";
    constexpr std::wstring_view kControls = L"--controls";
    const bool controls = arguments.substr(0, kControls.size()) == kControls;
    if (controls) arguments.remove_prefix(kControls.size());
    while (!arguments.empty() && arguments.front() == L' ') arguments.remove_prefix(1);
    const std::wstring family = arguments.empty() ? L"Noto Sans CJK JP" : std::wstring(arguments);
    WNDCLASSW kind{};
    kind.lpfnWndProc = &FloorProc;
    kind.hInstance = instance;
    kind.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    kind.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    kind.lpszClassName = L"RevororerFloor";
    if (!RegisterClassW(&kind)) return 1;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    HWND window = CreateWindowExW(0, kind.lpszClassName, L"Floor", WS_OVERLAPPEDWINDOW, work.left,
                                  work.top, work.right - work.left, work.bottom - work.top, nullptr,
                                  nullptr, instance, nullptr);
    if (!window) return 1;
    // 9 points at the screen's resolution, as Windows' own dialogs.
    HDC dc = GetDC(window);
    const int height = -MulDiv(9, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(window, dc);
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH, family.c_str());
    // "Revororer♪ ---詳細占星術---", "今日の星回り", "花子の運勢"
    const wchar_t* const texts[] = {L"Revororer\u266a ---\u8a73\u7d30\u5360\u661f\u8853---",
                                    L"\u4eca\u65e5\u306e\u661f\u56de\u308a",
                                    L"\u82b1\u5b50\u306e\u904b\u52e2"};
    // Beside the controls' grid when they are there; the lower right stays the window's own.
    const int left = controls ? 400 : 10;
    int y = 10;
    for (const wchar_t* text : texts) {
        HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, left, y, 300, 20,
                                     window, nullptr, instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        y += 30;
    }
    HWND button =
        CreateWindowExW(0, L"BUTTON", L"\u9451\u5b9a", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, left,
                        y, 100, 25, window, nullptr, instance, nullptr);  // 鑑定
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (controls) AddTheProgramsControls(window, instance, font);
    ShowWindow(window, SW_SHOWMAXIMIZED);
    UpdateWindow(window);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DeleteObject(font);
    return static_cast<int>(message.wParam);
}
