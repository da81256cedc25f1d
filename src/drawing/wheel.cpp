// The horoscope wheel: gradient, caption, list of longitudes, names around the circle, the
// sign boundaries and the sign names.
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "drawing/drawing.h"
#include "sky/precise.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::drawing {

namespace {

// The centre of the wheel and its rings, in grid units.
constexpr double kCentreX = 7900;
constexpr double kCentreY = 3900;
constexpr double kFirstChartRing = 3200;   // the body names of the first chart
constexpr double kSecondChartRing = 2600;  // inside them, those of the second
constexpr double kSignNameRing = 1500;

// The list of longitudes: one row per body from row 3300, 300 apart; the second chart's list
// stands beside the first.
constexpr double kFirstListX = 10;
constexpr double kSecondListX = 2010;

// Moves to the point of a ring at a longitude, counter-clockwise from the right of the centre:
// 0 degrees (the first point of 白羊宮) to the right, 90 straight above.
void MoveToRing(Surface& s, const Grid& grid, double radius, double degrees) {
    const double a = degrees / sky::kDegreesPerRadian;
    grid.moveTo(s, kCentreX + radius * std::cos(a), kCentreY - radius * std::sin(a));
}

// The caption, the list and the names of one chart, in the colour set before.
void DrawChart(Surface& s, const Grid& grid, bool second, const std::string& label,
               const reading::PassPlan& p, const std::string& minuteText,
               const reading::Settings& settings) {
    const sky::Language language = sky::NameLanguage(settings.language);
    const sky::Longitudes& longitudes = p.chart.longitudes;

    // The caption, one row further down for the second chart.
    grid.moveTo(s, 3900, second ? 402 : 202);
    s.drawText(WheelCaption(label, p.values, p.chart.weekday, minuteText, settings), true);

    // The list in the reading order, each longitude cut (not rounded) to one decimal.
    for (int n = 1; n <= 10; ++n) {
        const int b = sky::kReadingOrder[n];
        std::string line(sky::BodyName(language, b));
        line += WindowNumber(Floor(10 * longitudes[b]) / 10);
        grid.moveTo(s, second ? kSecondListX : kFirstListX, 3000 + 300 * n);
        s.drawText(line, true);
    }

    // The names around the circle, in body order.
    for (int b = sky::Mercury; b <= sky::Moon; ++b) {
        MoveToRing(s, grid, second ? kSecondChartRing : kFirstChartRing, longitudes[b]);
        s.drawText(sky::BodyName(language, b), true);
    }
}

// Twelve rays of twenty dots at the sign boundaries, from 1100 to 3000 grid units out. The dots
// go round clockwise from the right; the twelve directions are symmetric about the horizontal
// axis, so the rays lie where the counter-clockwise ones would.
void DrawSignBoundaries(Surface& s, const Grid& grid) {
    for (int r = 1; r <= 20; ++r) {
        const double radius = 1000 + 100 * r;
        for (int k = 1; k <= 12; ++k) {
            const double a = 30.0 * (k - 1) / sky::kDegreesPerRadian;
            grid.moveTo(s, kCentreX + radius * std::cos(a), kCentreY + radius * std::sin(a));
            s.drawText(".", false);
        }
    }
}

// The sign names in the middle of each sign (15 degrees for 白羊宮).
void DrawSignNames(Surface& s, const Grid& grid, sky::Language language) {
    for (int k = 1; k <= 12; ++k) {
        MoveToRing(s, grid, kSignNameRing, 30.0 * (k - 0.5));
        s.drawText(sky::SignName(language, k), true);
    }
}

// Where the document went, and which ephemeris the precise sky comes from when it is used.
void DrawNotes(Surface& s, const Grid& grid, bool precise) {
    grid.moveTo(s, 2900, 7500);
    s.drawText(kClosingNote, true);
    if (precise) {
        grid.moveTo(s, kPreciseNoteX, kPreciseNoteY);
        s.drawText(std::string(kPreciseNotePrefix) + sky::PreciseSkyName(), true);
    }
}

}  // namespace

int BandBlue(int i) {
    return static_cast<int>(RoundHalfEven(50.0 + i * i / 100.0));
}

void DrawBackground(Surface& s, double widthTwips, double heightTwips) {
    std::array<Band, 101> bands;
    for (int i = 0; i <= 100; ++i) {
        bands[static_cast<std::size_t>(i)] = {i * heightTwips / 100, (i + 1) * heightTwips / 100,
                                              Rgb{0, 0, BandBlue(i)}};
    }
    s.fillBands(widthTwips, bands);
}

std::string WheelCaption(const std::string& label, const reading::ChartValues& values, int weekday,
                         const std::string& minuteText, const reading::Settings& settings) {
    std::string c = label;
    c += " 惑星黄経配置　";
    c += WindowText(values[0]);
    c += "年";
    c += WindowText(values[1]);
    c += "月";
    c += WindowText(values[2]);
    c += "日(";
    c += sky::WeekdayName(sky::NameLanguage(settings.language), weekday);
    c += ") ";
    c += WindowText(values[3]);
    c += ":";
    c += minuteText;
    c += "  (GMT";
    c += reading::ZoneSignText(settings.zoneHours);
    c += WindowNumber(std::fabs(settings.zoneHours));
    c += ":";
    c += reading::ZoneMinutesText(settings.zoneMinutes);
    c += ")";
    return c;
}

std::string MinuteText(const Value& minute) {
    double m = 0;
    if (auto n = minute.toNumber())
        m = *n;
    else
        m = LeadingNumber(minute.storedText());
    std::string text = Trim(minute.toText());
    return m < 10 ? "0" + text : text;
}

std::string DrawWheel(Surface& s, int pass, const reading::ReadingPlan& plan,
                      const reading::Settings& settings) {
    // The client area in single precision, as the window holds it (see Grid).
    const float width = static_cast<float>(s.widthTwips());
    const float height = static_cast<float>(s.heightTwips());
    const Grid grid(width, height);
    const bool second = pass == 2;
    const reading::PassPlan& p = plan.passes[second ? 1 : 0];

    std::string minuteText = MinuteText(p.values[4]);
    s.setFontSize(14);
    // The first pass starts the picture afresh; the second chart is drawn over the first.
    if (!second) {
        DrawBackground(s, width, height);
        s.setForeColor(kPink);
    } else {
        s.setForeColor(kGreen);
    }
    // A single reading's second pass is the same chart again: only the grey elements follow.
    if (!second || plan.compatibility) {
        DrawChart(s, grid, second, second ? plan.secondLabel : plan.firstLabel, p, minuteText,
                  settings);
    }

    s.setForeColor(kGrey);
    DrawSignBoundaries(s, grid);
    DrawSignNames(s, grid, sky::NameLanguage(settings.language));
    DrawNotes(s, grid, settings.preciseSky);
    return minuteText;
}

void DrawKeptChart(Surface& s, const reading::ReadingPlan& plan,
                   const reading::Settings& settings) {
    // The reading's pen: the start screen leaves it at one pixel.
    s.setPenWidth(1);
    DrawWheel(s, 1, plan, settings);
    DrawWheel(s, 2, plan, settings);
}

}  // namespace revo::drawing
