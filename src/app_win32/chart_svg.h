// The chart as an SVG document on Windows: the reading's drawing calls written as vectors, with
// the window's own typeface and its measures, as the window draws them: boxes are rectangles,
// texts are text and the wheel's dots are round dots. One SVG unit is one pixel of a window at
// 96 dots per inch (15 twips).
#pragma once

#include <windows.h>
#undef MessageBox  // the program's own MessageBox port, not the Win32 macro

#include <string>
#include <string_view>

#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"

namespace revo::app_win32 {

// What the SVG needs of a typeface at a size, in pixels at 96 dots per inch.
class TextMeasure {
  public:
    virtual ~TextMeasure() = default;
    struct Line {
        double ascent = 0;  // from the cell's top to the baseline
        double height = 0;  // from one line's top to the next
    };
    // The ink of a full stop: its centre from the start of its cell on the baseline, and its
    // larger side.
    struct Dot {
        double centreX = 0, centreY = 0, size = 0;
    };
    virtual Line line(double points) = 0;
    virtual double advance(std::wstring_view text, double points) = 0;
    virtual Dot dot(double points) = 0;
};

// The measures of a typeface by GDI, as the window's drawing takes them.
class GdiTextMeasure final : public TextMeasure {
  public:
    explicit GdiTextMeasure(std::wstring family);
    ~GdiTextMeasure() override;
    GdiTextMeasure(const GdiTextMeasure&) = delete;
    GdiTextMeasure& operator=(const GdiTextMeasure&) = delete;

    Line line(double points) override;
    double advance(std::wstring_view text, double points) override;
    Dot dot(double points) override;

  private:
    void select(double points);
    std::wstring family_;
    HDC dc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ original_ = nullptr;
    double points_ = -1;
};

// A surface that writes what is drawn on it as SVG elements, everything cut to the client area.
class SvgSurface final : public Surface {
  public:
    // `family` is named in every text, with sans-serif after it for a viewer that lacks it.
    SvgSurface(double widthPixels, double heightPixels, TextMeasure& measure, std::string family);

    double widthTwips() const override;
    double heightTwips() const override;
    void clear() override;
    void setBackColor(Rgb c) override;
    void setForeColor(Rgb c) override;
    void setFontSize(double points) override;
    void setPenWidth(int pixels) override;
    void fillBox(double x1, double y1, double x2, double y2, Rgb c) override;
    void point(double x, double y, Rgb c) override;
    void setPosition(double x, double y) override;
    void drawText(std::string_view utf8, bool lineEnd) override;

    // The whole document, titled `title`.
    std::string document(const std::string& title) const;

  private:
    void rect(double left, double top, double right, double bottom, Rgb c);

    double width_, height_;
    TextMeasure& measure_;
    std::string family_;
    std::string body_;
    Rgb back_{255, 255, 255}, fore_{0, 0, 0};
    double points_ = 9;
    int pen_ = 1;
    double posX_ = 0, posY_ = 0;
};

// The reading's two passes drawn again as an SVG document of the client area's size (in pixels
// at 96 dots per inch), in the window's typeface.
std::string ChartSvgOf(const reading::ReadingPlan& plan, const reading::Settings& settings,
                       double widthPixels, double heightPixels, TextMeasure& measure,
                       const std::string& family);

}  // namespace revo::app_win32
