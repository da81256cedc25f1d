/*
 * Turns the window's 32-bit, top-down picture into PNG bytes, a bitmap on the clipboard or one
 * printed page. The PNG is encoded by WIC into a memory stream and copied out; the clipboard gets
 * a 24-bit bitmap built by hand. For printing, the page's measures give an area inside the
 * margins, the picture is fitted into it, and GDI stretches the pixels there. PNG and clipboard
 * failures are passed back as text made from the system's error code, while printing reports only
 * success or failure.
 */
#include "app_win32/chart_image.h"

#include <objbase.h>
#include <wincodec.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

constexpr double kMillimetresPerInch = 25.4;
// 96 dots per inch, the resolution the window's pixels have; PNG keeps it as dots per metre.
constexpr double kPictureDpi = 96.0;
// 96 / 0.0254 is 3779.5, rounded to the whole number a bitmap header takes.
constexpr int kPictureDotsPerMeter = 3780;

// A COM interface pointer that releases what it holds.
template <class T>
class Com {
  public:
    Com() = default;
    ~Com() { reset(); }
    // Not copyable: two holders of one pointer would each release it.
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    // For calls that return an interface through a pointer argument. What is held is released
    // first, since the call overwrites the pointer without looking at it.
    T** put() {
        reset();
        return &p_;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

  private:
    void reset() {
        if (p_ != nullptr) p_->Release();
        p_ = nullptr;
    }
    T* p_ = nullptr;
};

// COM for the time of one call, in the window thread's single-threaded apartment; a thread that
// has COM already keeps it as it is.
class ComUse {
  public:
    ComUse() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    // Each successful CoInitializeEx needs its own CoUninitialize, also when it reports that COM
    // was running already (S_FALSE is a success). When the thread has COM in another mode the call
    // fails, and there is nothing to undo.
    ~ComUse() {
        if (SUCCEEDED(result_)) CoUninitialize();
    }
    ComUse(const ComUse&) = delete;
    ComUse& operator=(const ComUse&) = delete;

  private:
    HRESULT result_;
};

// Keeps the reason of the first failed step.
bool Succeeded(HRESULT result, std::string* reason) {
    if (SUCCEEDED(result)) return true;
    // A null reason means the caller wants no text.
    if (reason != nullptr && reason->empty())
        *reason = SystemReason(static_cast<std::uint32_t>(result));
    return false;
}

// Bitmap rows are padded to a multiple of four bytes: 5 pixels take 15 bytes and the row 16.
std::size_t RowBytes24(int width) {
    return (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
}

}  // namespace

// The result is in the printer's dots, counted from the corner of the printable area, where the
// device context has its origin. The margin is measured from the paper's edge, so the strip the
// printer cannot reach counts towards it. Without a paper size the margins cannot be placed, and
// the whole printable area is used.
PixelRect PrintArea(const PageMetrics& page) {
    const PixelRect printable{0, 0, page.printableWidth, page.printableHeight};
    if (page.paperWidth <= 0 || page.paperHeight <= 0) return printable;
    const int marginX =
        static_cast<int>(std::lround(page.dpiX * kPageMarginMillimetres / kMillimetresPerInch));
    const int marginY =
        static_cast<int>(std::lround(page.dpiY * kPageMarginMillimetres / kMillimetresPerInch));
    // A margin of 236 dots with 100 unprintable ones starts at 136. If the unprintable strip is
    // wider than the margin, the area starts at 0.
    const int left = std::max(0, marginX - page.offsetX);
    const int top = std::max(0, marginY - page.offsetY);
    // The far edge is also moved into printable coordinates: paper 4960 dots wide, with a margin
    // of 236 and an offset of 100, ends at 4624, or earlier where the printable area does.
    const int right = std::min(page.printableWidth, page.paperWidth - marginX - page.offsetX);
    const int bottom = std::min(page.printableHeight, page.paperHeight - marginY - page.offsetY);
    // Margins wider than the paper leave the printable area as it is.
    if (right <= left || bottom <= top) return printable;
    return {left, top, right - left, bottom - top};
}

// Takes the smaller of the two ratios, so the picture fits both ways and keeps its proportions,
// then centres it. A picture of 800 by 600 in an area of 4000 by 6000 has ratios 5 and 10, becomes
// 4000 by 3000 and lies 1500 below the area's top. An empty picture or area gives a rectangle of
// no size.
PixelRect FitInto(int pictureWidth, int pictureHeight, const PixelRect& area) {
    if (pictureWidth <= 0 || pictureHeight <= 0 || area.width <= 0 || area.height <= 0)
        return {area.left, area.top, 0, 0};
    const double scale = std::min(static_cast<double>(area.width) / pictureWidth,
                                  static_cast<double>(area.height) / pictureHeight);
    // Rounding must neither pass the area's edge nor shrink a very thin picture to nothing.
    const int width =
        std::clamp(static_cast<int>(std::lround(pictureWidth * scale)), 1, area.width);
    const int height =
        std::clamp(static_cast<int>(std::lround(pictureHeight * scale)), 1, area.height);
    return {area.left + (area.width - width) / 2, area.top + (area.height - height) / 2, width,
            height};
}

// Returns an empty string both for an empty picture, with the reason left alone, and for a failed
// step, with the reason filled in if one was passed.
std::string PngOf(const ChartPixels& picture, std::string* reason) {
    if (picture.empty()) return {};
    // Must be declared before the interface pointers: locals are destroyed in reverse order, so
    // these are released while COM is still running.
    const ComUse com;
    const UINT width = static_cast<UINT>(picture.width);
    const UINT height = static_cast<UINT>(picture.height);
    const UINT stride = width * 4;

    Com<IWICImagingFactory> factory;
    if (!Succeeded(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                    IID_IWICImagingFactory, factory.putVoid()),
                   reason))
        return {};
    // WIC reads the window's pixels where they are and writes none of them.
    Com<IWICBitmap> source;
    if (!Succeeded(factory->CreateBitmapFromMemory(
                       width, height, GUID_WICPixelFormat32bppBGR, stride, stride * height,
                       static_cast<BYTE*>(const_cast<void*>(picture.bits)), source.put()),
                   reason))
        return {};
    if (!Succeeded(source->SetResolution(kPictureDpi, kPictureDpi), reason)) return {};

    Com<IStream> stream;
    // TRUE makes the stream own its memory and free it on its last release, so the handle fetched
    // below must not be freed here.
    if (!Succeeded(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), reason)) return {};
    Com<IWICBitmapEncoder> encoder;
    if (!Succeeded(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put()),
                   reason) ||
        !Succeeded(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), reason))
        return {};
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> options;
    if (!Succeeded(encoder->CreateNewFrame(frame.put(), options.put()), reason) ||
        !Succeeded(frame->Initialize(options.get()), reason) ||
        !Succeeded(frame->SetSize(width, height), reason) ||
        !Succeeded(frame->SetResolution(kPictureDpi, kPictureDpi), reason))
        return {};
    // Colour without alpha, as the window shows it; WriteSource converts the window's pixels.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may replace the format with one the encoder supports. The frame has to be
    // committed before the encoder, and the stream holds a complete file only after both.
    if (!Succeeded(frame->SetPixelFormat(&format), reason) ||
        !Succeeded(frame->WriteSource(source.get(), nullptr), reason) ||
        !Succeeded(frame->Commit(), reason) || !Succeeded(encoder->Commit(), reason))
        return {};

    // The memory block can be larger than what was written, so the PNG's length comes from the
    // stream. STATFLAG_NONAME saves having to free a name.
    STATSTG stat{};
    HGLOBAL memory = nullptr;
    if (!Succeeded(stream->Stat(&stat, STATFLAG_NONAME), reason) ||
        !Succeeded(GetHGlobalFromStream(stream.get(), &memory), reason))
        return {};
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) {
        if (reason != nullptr && reason->empty()) *reason = SystemReason(GetLastError());
        return {};
    }
    // Copied, because the memory goes away with the stream when this function returns.
    std::string png(static_cast<const char*>(bytes),
                    static_cast<std::size_t>(stat.cbSize.QuadPart));
    GlobalUnlock(memory);
    return png;
}

// The layout CF_DIB expects: the header, then at once the pixels, as 24-bit colour has no colour
// table. An empty picture gives an empty string.
std::string PackedDibOf(const ChartPixels& picture) {
    if (picture.empty()) return {};
    const std::size_t rowBytes = RowBytes24(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = picture.width;
    header.biHeight = picture.height;  // bottom-up
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = static_cast<DWORD>(rowBytes * height);
    header.biXPelsPerMeter = kPictureDotsPerMeter;
    header.biYPelsPerMeter = kPictureDotsPerMeter;

    // Filled with zeros, which leaves the padding at the end of each row defined.
    std::string dib(sizeof header + rowBytes * height, '\0');
    std::memcpy(dib.data(), &header, sizeof header);
    const auto* source = static_cast<const unsigned char*>(picture.bits);
    const std::size_t sourceRow = static_cast<std::size_t>(picture.width) * 4;
    for (std::size_t y = 0; y < height; ++y) {
        // The picture's rows run top-down and the bitmap's bottom-up: with a height of 3, row 0 is
        // read from row 2.
        const unsigned char* from = source + (height - 1 - y) * sourceRow;
        char* to = dib.data() + sizeof header + y * rowBytes;
        for (int x = 0; x < picture.width; ++x) {
            // Blue, green and red stand in the same order on both sides; the fourth byte is
            // dropped.
            to[x * 3 + 0] = static_cast<char>(from[x * 4 + 0]);
            to[x * 3 + 1] = static_cast<char>(from[x * 4 + 1]);
            to[x * 3 + 2] = static_cast<char>(from[x * 4 + 2]);
        }
    }
    return dib;
}

// The reason is written without a check here, so it must not be null. It is set only when false is
// returned.
bool PutOnClipboard(HWND owner, const ChartPixels& picture, std::string* reason) {
    const std::string dib = PackedDibOf(picture);
    if (dib.empty()) return true;  // nothing drawn, nothing to copy
    // SetClipboardData requires movable memory. It is filled before the clipboard is opened, so
    // other programs are kept out only briefly.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    if (memory == nullptr) {
        *reason = SystemReason(GetLastError());
        return false;
    }
    void* to = GlobalLock(memory);
    if (to == nullptr) {
        *reason = SystemReason(GetLastError());
        GlobalFree(memory);
        return false;
    }
    std::memcpy(to, dib.data(), dib.size());
    GlobalUnlock(memory);

    if (!OpenClipboard(owner)) {
        *reason = SystemReason(GetLastError());
        GlobalFree(memory);
        return false;
    }
    // The clipboard owns the memory once it has taken it.
    const bool taken = EmptyClipboard() && SetClipboardData(CF_DIB, memory) != nullptr;
    // Memory the clipboard did not take is still ours to free; once taken, it must not be touched.
    // The error is read first, as the calls after it may overwrite it.
    if (!taken) {
        *reason = SystemReason(GetLastError());
        GlobalFree(memory);
    }
    // Needed on success and failure alike, since no other program can open the clipboard until
    // then.
    CloseClipboard();
    return taken;
}

// Prints one page as one job on a device context that the caller provides and keeps. An empty
// picture still produces a page, left blank.
bool PrintOn(HDC printer, const ChartPixels& picture, const std::wstring& title) {
    DOCINFOW document{};
    document.cbSize = sizeof document;
    document.lpszDocName = title.c_str();
    if (StartDocW(printer, &document) <= 0) return false;
    if (StartPage(printer) <= 0) {
        // The job has been started, so it is cancelled rather than left open in the spooler.
        AbortDoc(printer);
        return false;
    }
    const PageMetrics page{
        GetDeviceCaps(printer, HORZRES),         GetDeviceCaps(printer, VERTRES),
        GetDeviceCaps(printer, PHYSICALWIDTH),   GetDeviceCaps(printer, PHYSICALHEIGHT),
        GetDeviceCaps(printer, PHYSICALOFFSETX), GetDeviceCaps(printer, PHYSICALOFFSETY),
        GetDeviceCaps(printer, LOGPIXELSX),      GetDeviceCaps(printer, LOGPIXELSY)};
    bool drawn = true;
    if (!picture.empty()) {
        const PixelRect to = FitInto(picture.width, picture.height, PrintArea(page));
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = picture.width;
        info.bmiHeader.biHeight = -picture.height;  // top-down, as the window keeps it
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // Enlarged smoothly, so the wheel's one-pixel lines stay lines on the paper.
        SetStretchBltMode(printer, HALFTONE);
        // Windows asks for the brush origin to be set again after choosing HALFTONE, or the brush
        // pattern can be misaligned.
        SetBrushOrgEx(printer, 0, 0, nullptr);
        drawn = StretchDIBits(printer, to.left, to.top, to.width, to.height, 0, 0, picture.width,
                              picture.height, picture.bits, &info, DIB_RGB_COLORS,
                              SRCCOPY) != static_cast<int>(GDI_ERROR);
    }
    if (!drawn) {
        AbortDoc(printer);
        return false;
    }
    if (EndPage(printer) <= 0) {
        AbortDoc(printer);
        return false;
    }
    // The job is complete only once EndDoc succeeds, so its result decides the answer.
    return EndDoc(printer) > 0;
}

// Takes both HRESULTs and GetLastError codes. The system allocates the text and stores its address
// in the pointer, hence the cast and the LocalFree. Inserts are ignored because a message may hold
// placeholders such as %1 for which there are no arguments here.
std::string SystemReason(std::uint32_t error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words =
        length > 0 && text != nullptr ? std::wstring(text, length) : std::wstring();
    if (text != nullptr) LocalFree(text);
    // System messages usually end in a line break, which would split the sentence the reason is
    // put into.
    while (!words.empty() &&
           (words.back() == L'\r' || words.back() == L'\n' || words.back() == L' '))
        words.pop_back();
    // An error the system has no words for is shown as its number: 5 becomes 0x00000005. That is
    // ten characters and the terminator, within the 16.
    if (words.empty()) {
        wchar_t code[16];
        swprintf(code, 16, L"0x%08lX", static_cast<unsigned long>(error));
        words = code;
    }
    return win32::Utf8Of(words);
}

}  // namespace revo::app_win32
