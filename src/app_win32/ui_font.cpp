#include "app_win32/ui_font.h"

#include <algorithm>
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

// Asks by enumeration because creating a font with an unknown name still succeeds, with a
// substitute typeface.
bool Installed(HDC dc, const wchar_t* family) {
    LOGFONTW font{};
    font.lfCharSet = DEFAULT_CHARSET;
    // Copies at most 31 characters, so the zeroed last element stays as the terminator.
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
        // Without a screen DC every candidate is skipped and the message font is used.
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
    // Looked up once, at the first call, and null where user32 lacks the function.
    static const auto dpiForWindow = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        FARPROC proc = user32 ? GetProcAddress(user32, "GetDpiForWindow") : nullptr;
        return reinterpret_cast<DpiForWindow>(reinterpret_cast<void (*)()>(proc));
    }();
    if (dpiForWindow && window) {
        // Zero means the window handle was invalid; the screen's value then serves.
        if (const UINT dpi = dpiForWindow(window)) return static_cast<int>(dpi);
    }
    int dpi = 96;
    if (HDC screen = GetDC(nullptr)) {
        dpi = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(nullptr, screen);
    }
    return dpi > 0 ? dpi : 96;
}

HFONT FontOfPixels(const std::wstring& family, int pixels) {
    return CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                       DEFAULT_PITCH | FF_DONTCARE, family.c_str());
}

HFONT ControlFont(const std::wstring& family, int dpi) {
    return FontOfPixels(family, MulDiv(kControlPoints, dpi, 72));
}

namespace {

// The width of the text in the font on the device context; -1 when it cannot be measured.
LONG WidthOf(HDC dc, HFONT font, const std::wstring& text) {
    if (!dc || !font) return -1;
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    const BOOL measured =
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, previous);
    return measured ? size.cx : -1;
}

}  // namespace

// Each font made costs the system a face of the typeface (for a Japanese one, a megabyte or
// more) and a measurement: the text's width falls with the height, close to in proportion, so
// the height that fits follows from the width at the controls' size.
HFONT FittingFont(HDC dc, HFONT controlFont, const std::wstring& family, const std::wstring& text,
                  int widthPixels, int dpi, int smallestPixels) {
    const int full = MulDiv(kControlPoints, dpi, 72);
    const LONG fullWidth = WidthOf(dc, controlFont, text);
    if (full <= smallestPixels || (fullWidth >= 0 && fullWidth <= widthPixels))
        return FontOfPixels(family, full);
    int pixels = smallestPixels;
    if (fullWidth > 0)
        pixels =
            std::clamp(static_cast<int>(static_cast<long long>(full) * widthPixels / fullWidth),
                       smallestPixels, full - 1);
    for (;;) {
        HFONT font = FontOfPixels(family, pixels);
        const LONG width = WidthOf(dc, font, text);
        if (pixels <= smallestPixels || (width >= 0 && width <= widthPixels)) return font;
        if (font) DeleteObject(font);
        --pixels;  // hinting made the text a pixel or so wider than in proportion
    }
}

}  // namespace revo::app_win32
