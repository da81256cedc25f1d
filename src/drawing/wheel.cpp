// The horoscope wheel: gradient, caption, list of longitudes, names around the circle, the
// sign boundaries and the sign names.
#include <cmath>
#include <string>

#include "drawing/drawing.h"
#include "sky/precise.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::drawing {

namespace {

constexpr double kCentreX = 7900;
constexpr double kCentreY = 3900;

}  // namespace

int BandBlue(int i) {
    return static_cast<int>(RoundHalfEven(50.0 + i * i / 100.0));
}

void DrawBackground(Surface& s, double ae, double BB) {
    for (int i = 0; i <= 100; ++i)
        s.fillBox(0, i * BB / 100, ae, (i + 1) * BB / 100, Rgb{0, 0, BandBlue(i)});
}

std::string WheelCaption(const std::string& label, const reading::ChartValues& values, int weekday,
                         const std::string& StrMinu, const reading::Settings& settings) {
    std::string c = label;
    c += " 惑星黄経配置　";
    c += WindowText(values[0]);
    c += "年";
    c += WindowText(values[1]);
    c += "月";
    c += WindowText(values[2]);
    c += "日(";
    c += sky::WeekdayTbl(sky::NameColumn(settings.language), weekday);
    c += ") ";
    c += WindowText(values[3]);
    c += ":";
    c += StrMinu;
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
    const float ae = static_cast<float>(s.widthTwips());
    const float BB = static_cast<float>(s.heightTwips());
    const Grid grid(ae, BB);
    const bool second = pass == 2;
    const reading::PassPlan& p = plan.passes[second ? 1 : 0];
    const int col = sky::NameColumn(settings.language);
    // The second chart's own elements appear only when it is another chart.
    const bool ownChart = !second || plan.compatibility;

    std::string StrMinu = MinuteText(p.values[4]);
    s.setFontSize(14);
    if (!second) {
        DrawBackground(s, ae, BB);
        s.setForeColor(kPink);
    } else {
        s.setForeColor(kGreen);
    }

    if (ownChart) {
        // Caption at row 2 + 200 * pass.
        grid.moveTo(s, 3900, second ? 402 : 202);
        s.drawText(WheelCaption(second ? plan.secondLabel : plan.firstLabel, p.values,
                                p.chart.weekday, StrMinu, settings),
                   true);

        // The list in report order, one decimal cut off (not rounded).
        const double listX = second ? 2010 : 10;
        for (int n = 1; n <= 10; ++n) {
            const int b = sky::ReportOrder[n];
            const double lambda = p.chart.GeoLong[b];
            std::string line(sky::PlanetTbl(col, b));
            line += WindowNumber(Floor(10 * lambda) / 10);
            grid.moveTo(s, listX, 3000 + 300 * n);
            s.drawText(line, true);
        }

        // The names around the circle, counter-clockwise from the right.
        const double R = second ? 2600 : 3200;
        for (int b = sky::Mercury; b <= sky::Moon; ++b) {
            const double a = p.chart.GeoLong[b] / sky::p1;
            grid.moveTo(s, kCentreX + R * std::cos(a), kCentreY - R * std::sin(a));
            s.drawText(sky::PlanetTbl(col, b), true);
        }
    }

    s.setForeColor(kGrey);
    // Twelve rays of twenty dots at the sign boundaries (symmetric about the horizontal axis).
    for (int r = 1; r <= 20; ++r) {
        const double R = 1000 + 100 * r;
        for (int k = 1; k <= 12; ++k) {
            const double a = 30.0 * (k - 1) / sky::p1;
            grid.moveTo(s, kCentreX + R * std::cos(a), kCentreY + R * std::sin(a));
            s.drawText(".", false);
        }
    }
    // The sign names in the middle of each sign.
    for (int k = 1; k <= 12; ++k) {
        const double a = 30.0 * (k - 0.5) / sky::p1;
        grid.moveTo(s, kCentreX + 1500 * std::cos(a), kCentreY - 1500 * std::sin(a));
        s.drawText(sky::SignTbl(col, k), true);
    }
    grid.moveTo(s, 2900, 7500);
    s.drawText(kClosingNote, true);
    if (settings.preciseSky) {
        grid.moveTo(s, kPreciseNoteX, kPreciseNoteY);
        s.drawText(std::string(kPreciseNotePrefix) + sky::PreciseSkyName(), true);
    }
    return StrMinu;
}

}  // namespace revo::drawing
