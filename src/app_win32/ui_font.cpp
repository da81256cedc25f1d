#include "app_win32/ui_font.h"

#include <cwchar>

#include "win32/carried_pointer.h"

namespace revo::app_win32 {

namespace {

// The size of the controls' texts: the standard size of Windows' own dialogs.
constexpr int kControlPoints = 9;

int CALLBACK NoteFamily(const LOGFONTW* /*font*/, const TEXTMETRICW* /*metrics*/, DWORD /*type*/,
                        LPARAM found) {
    *win32::CarriedPointer<bool*>(found) = true;
    return 0;  // one is enough
}

bool Installed(HDC dc, const wchar_t* family) {
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(font.lfFaceName, family, LF_FACESIZE - 1);
    bool found = false;
    EnumFontFamiliesExW(dc, &font, &NoteFamily, reinterpret_cast<LPARAM>(&found), 0);
    return found;
}

}  // namespace

// The families in the order they are wanted, each asked for by its name: a family that is not
// installed is answered at once (a few microseconds under Wine), while going through every
// family of the system to pick one takes ten times as long as finding the one that is there.
std::wstring JapaneseUiFontFamily() {
    static const wchar_t* const kFamilies[] = {L"Yu Gothic UI", L"Meiryo UI", L"MS UI Gothic",
                                               L"Noto Sans CJK JP"};
    HDC dc = GetDC(nullptr);
    std::wstring chosen;
    for (const wchar_t* family : kFamilies) {
        if (dc && Installed(dc, family)) {
            chosen = family;
            break;
        }
    }
    if (dc) ReleaseDC(nullptr, dc);
    if (!chosen.empty()) return chosen;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
        return metrics.lfMessageFont.lfFaceName;
    return L"MS Shell Dlg 2";
}

int DpiOfWindow(HWND window) {
    // Windows 10 (1607) and later; earlier systems have one resolution for every screen.
    using DpiForWindow = UINT(WINAPI*)(HWND);
    static const auto dpiForWindow = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC proc = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        return reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(proc));
    }();
    if (dpiForWindow && window) {
        if (const UINT dpi = dpiForWindow(window)) return static_cast<int>(dpi);
    }
    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

HFONT ControlFont(const std::wstring& family, int dpi) {
    return CreateFontW(-MulDiv(kControlPoints, dpi, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

}  // namespace revo::app_win32
