// The ports of the page: the browser's clock, Canvas 2D, the origin-private file system (or a
// folder the user chose) and new tabs for the documents (the code page is codepage/'s). Each calls
// the page's script (page/revororer-page.js, the object Revo); the file system's calls wait for the
// browser's promises through Asyncify, so the session sees them as the other builds' calls.
#pragma once

#include <cstdint>
#include <random>
#include <string>

#include "platform/ports.h"

namespace revo::web {

// Twips per CSS pixel, as a logical pixel of the other windows.
inline constexpr double kTwipsPerCssPixel = 15.0;

class PageClock : public Clock {
  public:
    LocalMinute now() const override;
    double monotonicSeconds() const override;
};

class PageRandom : public Random {
  public:
    void seed(std::uint64_t s) override { gen_.seed(s); }
    double next() override;

  private:
    std::mt19937_64 gen_{std::mt19937_64::default_seed};
};

// A drawing in CSS pixels of 15 twips each: the boxes and points on whole pixels as the other
// windows' images have them, the texts in the page's Japanese typeface.
class PixelSurface : public Surface {
  public:
    PixelSurface(double widthCss, double heightCss) : width_(widthCss), height_(heightCss) {}

    double widthTwips() const override { return width_ * kTwipsPerCssPixel; }
    double heightTwips() const override { return height_ * kTwipsPerCssPixel; }
    void clear() override;
    void setBackColor(Rgb c) override { back_ = c; }
    void setForeColor(Rgb c) override { fore_ = c; }
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override {
        posX_ = x;
        posY_ = y;
    }
    void drawText(std::string_view utf8, bool lineEnd) override;

  protected:
    // A box of whole CSS pixels.
    virtual void fill(double left, double top, double width, double height, Rgb c) = 0;
    // A text whose first cell has its top-left corner at (x, y), or a round dot where a full
    // stop's ink would be; its advance in CSS pixels.
    virtual double text(const std::string& utf8, double x, double y, double px, Rgb c,
                        bool dot) = 0;
    double width_, height_;  // CSS pixels

  private:
    Rgb back_{255, 255, 255};
    Rgb fore_{0, 0, 0};
    double fontPoints_ = 9;
    int pen_ = 1;
    double posX_ = 0, posY_ = 0;
};

// The drawing on the page: its canvas, drawn at the device's pixel ratio with every box and
// point on whole device pixels.
class CanvasSurface : public PixelSurface {
  public:
    using PixelSurface::PixelSurface;
    // The canvas has a new size (and is cleared by it).
    void resize(double widthCss, double heightCss);

  protected:
    void fill(double left, double top, double width, double height, Rgb c) override;
    double text(const std::string& utf8, double x, double y, double px, Rgb c, bool dot) override;
};

// The picture drawn again as an SVG document of the same size: boxes as rectangles, texts in
// the page's typeface with its measures, the wheel's dots as circles.
class SvgSurface : public PixelSurface {
  public:
    SvgSurface(double widthCss, double heightCss, const std::string& title);
    // The whole document.
    std::string document() const { return svg_ + "</svg>\n"; }

  protected:
    void fill(double left, double top, double width, double height, Rgb c) override;
    double text(const std::string& utf8, double x, double y, double px, Rgb c, bool dot) override;

  private:
    std::string svg_;
};

// The files of the program folder: the folder `Revororer` of the origin-private file system, or
// the folder the user chose. A write goes into the browser's writable stream, which replaces the
// file only when it is closed: the file holds its old bytes or the new ones, never a part.
class PageFileSystem : public FileSystem {
  public:
    FolderEntry lookup(const std::string& folder, const std::string& name) override;
    std::optional<FileStart> readStart(const std::string& path, std::size_t limit) override;
    WriteOutcome writeBytesAtomic(const std::string& path, std::string_view bytes) override;
    WriteOutcome keepCopy(const std::string& path, const std::string& keptPath) override;
    void removeLeftovers(const std::string& folder) override;
};

// A document opens in a new tab, as the bytes the folder holds with their charset; where the
// browser blocks the new tab, a notice offers a link to it.
class PageBrowser : public Browser {
  public:
    bool open(const std::string& path) override;
};

// フォルダーを開く: the page lets the user choose a folder (the File System Access API), or
// offers the record file's import and export where the browser has none.
class PageFolderChooser : public FileManager {
  public:
    bool showFolder(const std::string& path) override;
};

}  // namespace revo::web
