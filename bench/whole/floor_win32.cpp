// The Win32 floor: the least a Win32 program does to put a window with Japanese text on the
// screen, three texts and a button, in one typeface. The window is sized to the work area and
// shown maximised like Revororer♪'s, and stays until it is asked to close.
//   bench_whole_floor.exe [FAMILY]   (the typeface; by default Noto Sans CJK JP, the Japanese
//                                     typeface of a Wine prefix on Debian)
#include <windows.h>

namespace {

LRESULT CALLBACK FloorProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
    const wchar_t* family = commandLine && *commandLine ? commandLine : L"Noto Sans CJK JP";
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
                             DEFAULT_PITCH, family);
    // "Revororer♪ ---詳細占星術---", "今日の星回り", "花子の運勢"
    const wchar_t* const texts[] = {L"Revororer\u266a ---\u8a73\u7d30\u5360\u661f\u8853---",
                                    L"\u4eca\u65e5\u306e\u661f\u56de\u308a",
                                    L"\u82b1\u5b50\u306e\u904b\u52e2"};
    int y = 10;
    for (const wchar_t* text : texts) {
        HWND label = CreateWindowExW(0, L"STATIC", text, WS_CHILD | WS_VISIBLE, 10, y, 300, 20,
                                     window, nullptr, instance, nullptr);
        SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        y += 30;
    }
    HWND button =
        CreateWindowExW(0, L"BUTTON", L"\u9451\u5b9a", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, y,
                        100, 25, window, nullptr, instance, nullptr);  // 鑑定
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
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
