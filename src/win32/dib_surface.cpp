/*
 * Keeps a picture in a DIB section that two writers share: boxes and points store pixels directly,
 * texts go through GDI on the memory DC. GDI may batch its work, so drawText sets gdiPending_ and
 * whatever next touches the pixels calls GdiFlush first. Resizing builds a new bitmap, copies the
 * old picture over and then swaps the two.
 */
#include "win32/dib_surface.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace revo::win32 {

DibSurface::DibSurface(int widthPixels, int heightPixels, int dpi, std::wstring fontFamily)
    : GdiDrawingState(0, 0, dpi, std::move(fontFamily)) {
    // A surface of no size yet takes its first picture as any new size does: all background.
    resize(widthPixels, heightPixels, this->dpi());
}

DibSurface::~DibSurface() {
    // A bitmap can't be deleted while selected into a DC, so the DC gets its first one back. The
    // base class is still alive here, and with it the DC.
    if (dc() && originalBitmap_) SelectObject(dc(), originalBitmap_);
    if (bitmap_) DeleteObject(bitmap_);
}

bool DibSurface::allocate(int widthPixels, int heightPixels, HBITMAP& bitmap,
                          std::uint32_t*& pixels) {
    bitmap = nullptr;
    pixels = nullptr;
    // An empty size counts as success with both results null; the drawing methods test pixels_ and
    // skip their work.
    if (widthPixels <= 0 || heightPixels <= 0) return true;  // nothing to draw on
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = widthPixels;
    info.bmiHeader.biHeight = -heightPixels;  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) {
        if (bitmap) DeleteObject(bitmap);
        bitmap = nullptr;
        return false;
    }
    pixels = static_cast<std::uint32_t*>(bits);
    return true;
}

bool DibSurface::resize(int widthPixels, int heightPixels, int dpi) {
    widthPixels = std::max(widthPixels, 0);
    heightPixels = std::max(heightPixels, 0);
    HBITMAP bitmap = nullptr;
    std::uint32_t* pixels = nullptr;
    // Allocated before the old picture is touched, so a failure leaves the surface as it was.
    if (!allocate(widthPixels, heightPixels, bitmap, pixels)) return false;
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    if (pixels) {
        std::fill(pixels, pixels + static_cast<std::size_t>(widthPixels) * heightPixels,
                  backPixel());
        // Only the common area is copied, and each side steps by its own width. Going from 100x50
        // to 80x60 copies 50 rows of 80 pixels, and the last 10 rows keep the background.
        const int rows = std::min(this->heightPixels(), heightPixels);
        const int columns = std::min(this->widthPixels(), widthPixels);
        for (int y = 0; y < rows && pixels_; ++y)
            std::memcpy(pixels + static_cast<std::size_t>(y) * widthPixels,
                        pixels_ + static_cast<std::size_t>(y) * this->widthPixels(),
                        static_cast<std::size_t>(columns) * sizeof(std::uint32_t));
    }
    if (dc()) {
        if (originalBitmap_) SelectObject(dc(), originalBitmap_);
        originalBitmap_ = bitmap ? SelectObject(dc(), bitmap) : nullptr;
    }
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    pixels_ = pixels;
    // The size changes only now because the copy above needs the old width to find the old rows.
    setSize(widthPixels, heightPixels);
    setResolution(dpi);
    return true;
}

const void* DibSurface::bits() const {
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    return pixels_;
}

void DibSurface::clear() {
    fillPixels(0, 0, widthPixels(), heightPixels(), backPixel());
}

void DibSurface::fillPixels(long x0, long y0, long x1, long y1, std::uint32_t colour) {
    x0 = std::max(x0, 0L);
    y0 = std::max(y0, 0L);
    x1 = std::min(x1, static_cast<long>(widthPixels()));
    y1 = std::min(y1, static_cast<long>(heightPixels()));
    if (x0 >= x1 || y0 >= y1 || !pixels_) return;
    // Text drawn earlier must reach the pixels first, or it could land on top of this fill.
    if (gdiPending_) GdiFlush();
    gdiPending_ = false;
    for (long y = y0; y < y1; ++y) {
        std::uint32_t* row = pixels_ + static_cast<std::size_t>(y) * widthPixels();
        std::fill(row + x0, row + x1, colour);
    }
}

void DibSurface::fillBox(double x1, double y1, double x2, double y2, Rgb c) {
    // The corners are both inside the box; the outline is centred on its edge, so it sticks out
    // half the pen width on every side.
    const long px1 = nearestPixel(x1), py1 = nearestPixel(y1);
    const long px2 = nearestPixel(x2), py2 = nearestPixel(y2);
    // With pen 3, half is 1: corners at 10 and 12 fill [9, 14), five pixels. The + 1 is there
    // because fillPixels leaves out its end.
    const long half = pen() / 2;
    fillPixels(std::min(px1, px2) - half, std::min(py1, py2) - half, std::max(px1, px2) + half + 1,
               std::max(py1, py2) + half + 1, PixelOf(c));
}

void DibSurface::point(double x, double y, Rgb c) {
    const long px = nearestPixel(x), py = nearestPixel(y);
    // The square is exactly pen() wide: pen 3 at 10 fills 9 to 11, pen 2 fills 9 and 10.
    const long x0 = px - pen() / 2, y0 = py - pen() / 2;
    fillPixels(x0, y0, x0 + pen(), y0 + pen(), PixelOf(c));
}

void DibSurface::drawText(std::string_view utf8, bool lineEnd) {
    const PlacedText placed = placeText(utf8, lineEnd);
    if (placed.text.empty() || !dc() || !pixels_) return;
    SetTextColor(dc(), ColorRefOf(forePixel()));
    TextOutW(dc(), placed.left, placed.top, placed.text.c_str(),
             static_cast<int>(placed.text.size()));
    gdiPending_ = true;
}

}  // namespace revo::win32
