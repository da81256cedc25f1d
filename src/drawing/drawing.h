// The horoscope wheel and the gradient, drawn on the window's surface.
#pragma once

#include <string>

#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"

namespace revo::drawing {

// Colours of the wheel, as the program passes them: the surface draws a component of 256 as
// 255, so the picture is the same, and the values stay those of the documented drawing calls.
inline constexpr Rgb kPink{256, 56, 156};   // the first chart
inline constexpr Rgb kGreen{156, 256, 56};  // the second chart
inline constexpr Rgb kGrey{196, 196, 196};  // dots, sign names, notes

// The note below the wheel: where the reading's document was written.
inline constexpr const char* kClosingNote =
    "出力されたhtm文書はこのプログラムと同じフォルダーに作成されています。";
// The line below the closing note when the readings use the precise sky.
inline constexpr const char* kPreciseNotePrefix = "精密暦: ";
inline constexpr double kPreciseNoteX = 2900;
inline constexpr double kPreciseNoteY = 7800;

// The wheel grid: 12000 x 8600 units over the whole client area, x and y stretched
// independently, so the wheel is an ellipse whenever the client area's proportions differ. The
// wheel and the start screen's title are placed in it. The grid computes in single precision,
// as the window holds its client size: in double precision a position could round to the
// neighbouring pixel, and the wheel's pixels would change.
class Grid {
  public:
    Grid(double widthTwips, double heightTwips)
        : width_(static_cast<float>(widthTwips)), height_(static_cast<float>(heightTwips)) {}
    float x(double gridX) const { return static_cast<float>(gridX) * width_ / 12000.0f; }
    float y(double gridY) const { return static_cast<float>(gridY) * height_ / 8600.0f; }
    void moveTo(Surface& s, double gridX, double gridY) const { s.setPosition(x(gridX), y(gridY)); }

  private:
    float width_, height_;  // the client area, twips
};

// Blue of background band i = 0..100: 50 + i²/100 rounded half to even (50 .. 150).
int BandBlue(int i);

// The 101 blue bands over a client area of the given size in twips, outlined with the pen in
// effect. Band 100 lies below the bottom edge.
void DrawBackground(Surface& s, double widthTwips, double heightTwips);

// The caption of a chart: label, date, weekday (0 = Sunday), time and zone. Record 0's
// values are texts and are written as they are; numbers are written in the window number
// format. The language setting chooses the weekday's name.
std::string WheelCaption(const std::string& label, const reading::ChartValues& values, int weekday,
                         const std::string& minuteText, const reading::Settings& settings);

// The minute text of a caption: "0" + the trimmed text below 10, else the trimmed text (7 gives
// "07", a typed "07" gives "007"). The text of a number is its plain text. A text that is not
// wholly a number is compared by its leading number ("abc" counts as 0 and gives "0abc");
// nothing counts as 0 and gives "0".
std::string MinuteText(const Value& minute);

// Draws pass 1 or 2 of a reading; the client area is read afresh from the surface. Pass p
// draws plan.passes[p - 1]. Returns the minute text of the chart drawn, which the window keeps
// as it keeps the one of record 0's minute box. The caller marks that a wheel has been drawn
// (the start screen's wheelDrawn()).
std::string DrawWheel(Surface& s, int pass, const reading::ReadingPlan& plan,
                      const reading::Settings& settings);

// A kept chart (saved as SVG, printed): both passes of the reading, as the reading drew them,
// with the reading's one-pixel pen.
void DrawKeptChart(Surface& s, const reading::ReadingPlan& plan, const reading::Settings& settings);

}  // namespace revo::drawing
