// What every drawing surface of the program shares: the resolution at which a logical pixel is
// 15 twips, the colours as drawn, the window's font, and safe conversions of positions.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QPointF>
#include <QRgb>
#include <algorithm>

#include "platform/ports.h"

namespace revo::platform {

// Twips per logical pixel.
inline constexpr double kTwipsPerPixel = 15.0;
// 96 dots per inch, the resolution at which a logical pixel is 15 twips; fonts are sized for it.
inline constexpr double kLogicalDpi = 96.0;
inline constexpr int kLogicalDotsPerMeter = 3780;
// The font size of a surface until the program sets one.
inline constexpr double kDefaultFontPoints = 9;
// The widest pen a surface draws with.
inline constexpr int kMaxPen = 100000;
// Far outside any surface, yet safe to compute with.
inline constexpr double kFarPixels = 1e7;

// The colour drawn for a colour as passed: each component limited to 0..255.
inline QRgb ToQRgb(Rgb c) {
    return qRgb(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255));
}

// The pen width drawn: at least one pixel, at most kMaxPen.
int PenPixels(int pixels);

// True for a font size a surface takes (QFont accepts only positive sizes).
bool UsableFontPoints(double points);

// The window's standard font at the given size. Needs a QGuiApplication.
QFont SurfaceFont(double points);

// Makes the application's font name the family that its font comes out as (the system's
// standard font is asked for by a generic name, such as Sans Serif, which every size would look
// up again before the family that is there): the same typeface, one lookup for each size. Once,
// right after the QApplication is made.
void UseInstalledFontFamily();

// A position in twips as logical pixels (fractional), kept within a range that is far outside
// any surface yet safe to compute with; NaN lands far to the left or top. (The star field
// converts thousands of positions a second.)
inline double ToPixelF(double twips) {
    double v = twips / kTwipsPerPixel;
    if (!(v > -kFarPixels)) v = -kFarPixels;  // also NaN
    if (v > kFarPixels) v = kFarPixels;
    return v;
}

// The baseline of a text whose first cell has its top-left corner at logical pixel (x, y).
QPointF TextBaseline(const QFontMetricsF& metrics, double x, double y);

// The drawing position (twips) after a text `advance` logical pixels wide: with line end at
// x = 0, one line of the font lower; otherwise at the end of the text.
void MovePastText(const QFontMetricsF& metrics, double advance, bool lineEnd, double& posX,
                  double& posY);

}  // namespace revo::platform
