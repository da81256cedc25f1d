// The horoscope wheel and the gradient, drawn on the window's surface.
#pragma once

#include <string>

#include "platform/ports.h"
#include "reading/reading.h"
#include "reading/settings.h"

namespace revo::drawing {

// Colours of the wheel, as the program passes them (the surface draws 256 as 255).
inline constexpr Rgb kPink{256, 56, 156};   // the first chart
inline constexpr Rgb kGreen{156, 256, 56};  // the second chart
inline constexpr Rgb kGrey{196, 196, 196};  // dots, sign names, notes

inline constexpr const char* kClosingNote =
    "出力されたhtm文書はこのプログラムと同じフォルダーに作成されています。";
// The line below the closing note when the readings use the precise sky.
inline constexpr const char* kPreciseNotePrefix = "精密暦: ";
inline constexpr double kPreciseNoteX = 2900;
inline constexpr double kPreciseNoteY = 7800;

// The wheel grid: 12000 x 8600 units over the whole client area of ae x BB twips, x and y
// stretched independently, in single precision. The wheel and the start screen's title are
// placed in it.
class Grid {
  public:
    Grid(double ae, double BB) : ae_(static_cast<float>(ae)), BB_(static_cast<float>(BB)) {}
    float x(double X) const { return static_cast<float>(X) * ae_ / 12000.0f; }
    float y(double Y) const { return static_cast<float>(Y) * BB_ / 8600.0f; }
    void moveTo(Surface& s, double X, double Y) const { s.setPosition(x(X), y(Y)); }

  private:
    float ae_, BB_;
};

// Blue of background band i = 0..100: 50 + i²/100 rounded half to even (50 .. 150).
int BandBlue(int i);

// The 101 blue bands over a client area of ae x BB twips, outlined with the pen in effect.
// Band 100 lies below the bottom edge.
void DrawBackground(Surface& s, double ae, double BB);

// The caption of a chart: label, date, weekday (0 = Sunday), time and zone. Record 0's
// values are texts and are written as they are; numbers are written in the window number
// format. je = 0 gives the Japanese weekday, any other value the English one.
std::string WheelCaption(const std::string& label, const reading::ChartValues& values, int weekday,
                         const std::string& StrMinu, const reading::Settings& settings);

// StrMinu from a minute value: "0" + the trimmed text below 10, else the trimmed text. The
// text of a number is its plain text. A text that is not wholly a number is compared by its
// leading number ("abc" counts as 0 and gives "0abc"); nothing counts as 0 and gives "0".
std::string MinuteText(const Value& minute);

// Draws pass 1 or 2 of a reading; the client area is read afresh from the surface. Pass p
// draws plan.passes[p - 1]. Returns the minute text of the chart drawn (the window's StrMinu).
// The caller marks that a wheel has been drawn (the start screen's wheelDrawn()).
std::string DrawWheel(Surface& s, int pass, const reading::ReadingPlan& plan,
                      const reading::Settings& settings);

}  // namespace revo::drawing
