// The horoscope wheel as drawing calls: positions, texts and colours of both charts.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/drawing.h"
#include "sky/precise.h"
#include "sky/tables.h"
#include "support/fakes.h"

namespace revo::drawing {
namespace {

using revo::testing::RecordingSurface;
using Op = RecordingSurface::Op;
using Call = RecordingSurface::Call;

constexpr double kProgramPi = 3.14159265359;  // the program's pi, as every angle is converted

// Values stand in the order year, month, day, hour, minute. The minute comes in as text so that a
// test can tell "7" from "07", which the caption shows differently.
reading::ChartValues TodayValues(const std::string& minute = "5") {
    return {Value::text("2009"), Value::text("1"), Value::text("20"), Value::text("14"),
            Value::text(minute)};
}

// The same five places as numbers instead of texts; this difference in kind is what makes the
// caption put blanks around each figure.
reading::ChartValues PersonValues(double minute = 5) {
    return {Value::number(1980), Value::number(5), Value::number(3), Value::number(14),
            Value::number(minute)};
}

// Every body at a longitude of its own, so each name and list line can be told apart.
reading::PassPlan Pass(const reading::ChartValues& values, int weekday, double first = 10) {
    reading::PassPlan p;
    p.values = values;
    p.chart.weekday = weekday;
    for (int b = sky::Mercury; b <= sky::Moon; ++b) p.chart.longitudes[b] = first + 30 * (b - 1);
    return p;
}

reading::ReadingPlan Single(const reading::PassPlan& p, const std::string& label = "今日の星回り") {
    reading::ReadingPlan plan;
    // Both passes hold the same chart, and the compatibility flag keeps its default, so a second
    // pass has no chart of its own to add.
    plan.passes = {p, p};
    plan.firstLabel = label;
    return plan;
}

reading::ReadingPlan Compatibility() {
    reading::ReadingPlan plan;
    plan.compatibility = true;
    // The second chart starts ten degrees after the first, so no body shares its longitude with
    // its counterpart and a test notices if the wrong pass is read.
    plan.passes = {Pass(PersonValues(), 6, 10), Pass(TodayValues(), 2, 20)};
    plan.firstLabel = "花子";
    plan.secondLabel = "今日の星回り";
    return plan;
}

// Matches the whole text. A ring name such as "Sun" is therefore found without its list line "Sun
// 70 ", and the results keep the order of drawing.
std::vector<Call> TextsNamed(const RecordingSurface& s, const std::string& text) {
    std::vector<Call> out;
    for (const auto& c : s.texts())
        if (c.text == text) out.push_back(c);
    return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) {
    // Comparing from position 0 is valid even for an empty text; a text shorter than the prefix
    // simply compares unequal.
    return s.compare(0, prefix.size(), prefix) == 0;
}

// ---- where the body names go ----

struct NameCase {
    double longitude;
    // Counted from 1, as DrawWheel takes it, while plan.passes is indexed from 0.
    int pass;
    double width;
    double x, y;  // window twips
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.longitude << " deg, pass " << c.pass << ", width " << c.width;
}

// The expected points follow from a centre at (7900, 3900) and a ring radius of 3200 for pass 1 or
// 2600 for pass 2, in a client area of 12000 by 8600. Since y grows downwards, 90 degrees lies at
// 3900 - 3200 = 700. At width 6000 only x is scaled: 11100 becomes 5550 and y stays.
class BodyNamePosition : public ::testing::TestWithParam<NameCase> {};

TEST_P(BodyNamePosition, NameLiesOnItsRingCounterClockwiseFromTheRight) {
    const NameCase c = GetParam();
    reading::ReadingPlan plan = Compatibility();
    // Only the Sun of the drawn pass is moved; the other chart keeps its Sun, so reading the wrong
    // pass would give a wrong position.
    plan.passes[c.pass - 1].chart.longitudes[sky::Sun] = c.longitude;
    RecordingSurface s(c.width, 8600);
    DrawWheel(s, c.pass, plan, reading::Settings{});
    const auto names = TextsNamed(s, "Sun");
    // One match is required before names[0] is used; ASSERT leaves the test here, where EXPECT
    // would go on to index an empty vector.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_NEAR(names[0].x1, c.x, 0.01);
    EXPECT_NEAR(names[0].y1, c.y, 0.01);
    EXPECT_TRUE(names[0].lineEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Wheel, BodyNamePosition,
    ::testing::Values(NameCase{.longitude = 0, .pass = 1, .width = 12000, .x = 11100, .y = 3900},
                      NameCase{.longitude = 90, .pass = 1, .width = 12000, .x = 7900, .y = 700},
                      NameCase{.longitude = 180, .pass = 1, .width = 12000, .x = 4700, .y = 3900},
                      NameCase{.longitude = 270, .pass = 1, .width = 12000, .x = 7900, .y = 7100},
                      // The second chart lies inside the first.
                      NameCase{.longitude = 0, .pass = 2, .width = 12000, .x = 10500, .y = 3900},
                      NameCase{.longitude = 90, .pass = 2, .width = 12000, .x = 7900, .y = 1300},
                      // A narrower client area halves every x: the circle is an upright ellipse.
                      NameCase{.longitude = 0, .pass = 1, .width = 6000, .x = 5550, .y = 3900},
                      NameCase{.longitude = 90, .pass = 1, .width = 6000, .x = 3950, .y = 700},
                      NameCase{.longitude = 180, .pass = 1, .width = 6000, .x = 2350, .y = 3900},
                      NameCase{.longitude = 270, .pass = 1, .width = 6000, .x = 3950, .y = 7100}));

TEST(Wheel, ClientAreaIsReadAfreshForEachPass) {
    const reading::ReadingPlan plan = Compatibility();
    RecordingSurface s(12000, 8600);
    DrawWheel(s, 1, plan, reading::Settings{});
    s.setSize(6000, 4300);
    // Pass 1 has drawn the closing note too, so its calls must go before the notes are counted. At
    // half the width and height the note moves from (2900, 7500) to (1450, 3750).
    s.calls.clear();
    DrawWheel(s, 2, plan, reading::Settings{});
    const auto note = TextsNamed(s, kClosingNote);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_NEAR(note[0].x1, 1450, 0.01);
    EXPECT_NEAR(note[0].y1, 3750, 0.01);
}

// ---- the list of longitudes ----

TEST(Wheel, ListCutsLongitudesToOneDecimalInTheReadingOrder) {
    reading::ReadingPlan plan = Compatibility();
    auto& longitudes = plan.passes[0].chart.longitudes;
    // Each value sits at an edge of the cut: 359.96 must not round up to 360, 0.05 loses its only
    // decimal and shows as plain 0, and 0.5 keeps both its leading zero and its decimal.
    longitudes[3] = 123.456;  // Sun
    longitudes[10] = 359.96;  // Moon
    longitudes[5] = 0.05;     // Jupiter
    longitudes[2] = 0.5;      // Venus
    RecordingSurface s;
    DrawWheel(s, 1, plan, reading::Settings{});

    // The first chart's list starts at x = 10 and the second's at x = 2010, so the column alone
    // picks out the lines wanted.
    std::vector<Call> list;
    for (const auto& c : s.texts())
        if (c.x1 == 10) list.push_back(c);
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0].text, "Sun 123.4 ");
    EXPECT_EQ(list[1].text, "Moon 359.9 ");
    EXPECT_EQ(list[2].text, "Jupiter 0 ");
    EXPECT_EQ(list[3].text, "Venus 0.5 ");
    // This order differs from the body indices, where Mercury is 1 and the Sun 3, so a list drawn
    // in plain index order fails here.
    const char* order[] = {"Sun",  "Moon",   "Jupiter", "Venus",   "Mercury",
                           "Mars", "Saturn", "Uranus",  "Neptune", "Pluto"};
    for (int n = 0; n < 10; ++n) {
        SCOPED_TRACE(n);
        EXPECT_TRUE(StartsWith(list[n].text, order[n])) << list[n].text;
        EXPECT_NEAR(list[n].y1, 3300 + 300 * n, 0.01);
        EXPECT_EQ(list[n].colour, kPink);
        EXPECT_TRUE(list[n].lineEnd);
    }
}

// ---- the caption ----

TEST(WheelCaption, RecordZeroTextsAreWrittenAsTheyAre) {
    EXPECT_EQ(WheelCaption("今日の星回り", TodayValues(), 2, "05", reading::Settings{}),
              "今日の星回り 惑星黄経配置　2009年1月20日(Tue) 14:05  (GMT+ 9 :00)");
}

// A number brings a blank before and after it, hence " 1980 年 5 月" and the two blanks before 14:
// one separates, the other belongs to the number. The minute is text and gets none.
TEST(WheelCaption, PersonNumbersAreWrittenInTheWindowNumberFormat) {
    EXPECT_EQ(WheelCaption("花子", PersonValues(), 6, "05", reading::Settings{}),
              "花子 惑星黄経配置　 1980 年 5 月 3 日(Sat)  14 :05  (GMT+ 9 :00)");
}

// The sign is written apart from the hours, so -5 gives "- 5 ". Plus needs hours above 0, which is
// why 0 hours 30 minutes gets a minus. Zero minutes become "00"; 30 is written with a blank in
// front.
TEST(WheelCaption, ZonePart) {
    struct Case {
        double zoneHours, zoneMinutes;
        const char* ending;
    };
    const Case cases[] = {
        {9, 0, "(GMT+ 9 :00)"},     {9, 30, "(GMT+ 9 : 30)"},
        {-5, 0, "(GMT- 5 :00)"},    {0, 30, "(GMT- 0 : 30)"},  // 0 hours is not east of Greenwich
        {5.5, 0, "(GMT+ 5.5 :00)"},
    };
    for (const auto& c : cases) {
        reading::Settings st;
        st.zoneHours = c.zoneHours;
        st.zoneMinutes = c.zoneMinutes;
        const std::string caption = WheelCaption("x", PersonValues(), 0, "05", st);
        const std::string ending = c.ending;
        // The sizes are unsigned: with a caption shorter than the ending, the subtraction below
        // would wrap round and substr would throw.
        ASSERT_GE(caption.size(), ending.size());
        EXPECT_EQ(caption.substr(caption.size() - ending.size()), ending)
            << c.zoneHours << " " << c.zoneMinutes;
    }
}

TEST(Wheel, CaptionOfEachChartAtItsRow) {
    const reading::ReadingPlan plan = Compatibility();
    RecordingSurface s;
    DrawWheel(s, 1, plan, reading::Settings{});
    DrawWheel(s, 2, plan, reading::Settings{});
    // The x of 3900 belongs to the captions alone: the lists start at 10 and 2010, the note at
    // 2900, and the ring of names reaches no further left than 7900 - 3200 = 4700.
    std::vector<Call> captions;
    for (const auto& c : s.texts())
        if (c.x1 == 3900) captions.push_back(c);
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_EQ(captions[0].text, "花子 惑星黄経配置　 1980 年 5 月 3 日(Sat)  14 :05  (GMT+ 9 :00)");
    EXPECT_NEAR(captions[0].y1, 202, 0.01);
    EXPECT_EQ(captions[0].colour, kPink);
    EXPECT_EQ(captions[1].text,
              "今日の星回り 惑星黄経配置　2009年1月20日(Tue) 14:05  (GMT+ 9 :00)");
    EXPECT_NEAR(captions[1].y1, 402, 0.01);
    EXPECT_EQ(captions[1].colour, kGreen);
    EXPECT_TRUE(captions[0].lineEnd && captions[1].lineEnd);
}

// ---- the minute text ----

TEST(MinuteText, PadsValuesBelowTen) {
    struct Case {
        Value minute;
        const char* text;
    };
    // The numeric value decides whether a 0 is put in front, but the 0 goes before the text as it
    // stands, less its outer blanks. So "07" counts as 7 and becomes "007", and 9.5 becomes
    // "09.5". An empty value counts as below ten and has no text to follow the 0, leaving "0".
    const Case cases[] = {
        {Value::number(7), "07"},
        {Value::number(0), "00"},
        {Value::number(10), "10"},
        {Value::number(30), "30"},
        {Value::number(9.5), "09.5"},
        {Value::text("07"), "007"},
        {Value::text(" 5 "), "05"},
        {Value::text("45"), "45"},
        {Value::text("abc"), "0abc"},   // no number: counts as 0
        {Value::text("12分"), "12分"},  // compared by its leading number
        {Value(), "0"},
    };
    for (const auto& c : cases) EXPECT_EQ(MinuteText(c.minute), c.text) << c.minute.toText();
}

TEST(Wheel, MinuteOfTheChartInTheCaption) {
    struct Case {
        reading::ChartValues values;
        const char* time;
    };
    const Case cases[] = {
        {PersonValues(7), " 14 :07  (GMT"},
        {TodayValues("07"), " 14:007  (GMT"},
        {TodayValues("7"), " 14:07  (GMT"},
    };
    for (const auto& c : cases) {
        RecordingSurface s;
        // DrawWheel hands back the minute text it used, so the return value and the caption are
        // checked against the same rule.
        const std::string minute = DrawWheel(s, 1, Single(Pass(c.values, 0)), reading::Settings{});
        EXPECT_EQ(minute, MinuteText(c.values[4]));
        bool found = false;
        // The fragment runs on to "(GMT" so that the end of the minute is fixed as well as its
        // start.
        for (const auto& t : s.texts()) found |= t.text.find(c.time) != std::string::npos;
        EXPECT_TRUE(found) << c.time;
    }
}

// ---- the language column ----

TEST(Wheel, LanguageColumnChoosesTheNames) {
    struct Case {
        int languageSetting;
        const char *sun, *aries, *tuesday;
    };
    const Case cases[] = {
        {0, "太　陽", "白羊宮", "火"},
        {1, "Sun", "Aries", "Tue"},
        {7, "Sun", "Aries", "Tue"},  // any other column counts as the English one
        {-1, "Sun", "Aries", "Tue"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languageSetting);
        reading::Settings st;
        st.language = c.languageSetting;
        RecordingSurface s;
        DrawWheel(s, 1, Single(Pass(TodayValues(), 2)), st);
        EXPECT_EQ(TextsNamed(s, c.sun).size(), 1u);
        EXPECT_EQ(TextsNamed(s, c.aries).size(), 1u);
        // The weekday is sought together with "日(" and the closing bracket, because 火 alone would
        // also be found in the name of Mars, 火星.
        bool weekday = false;
        for (const auto& t : s.texts())
            weekday |= t.text.find(std::string("日(") + c.tuesday + ")") != std::string::npos;
        EXPECT_TRUE(weekday);
    }
}

// ---- the grey elements ----

TEST(Wheel, SignBoundaryDotsAndSignNames) {
    RecordingSurface s;
    DrawWheel(s, 1, Single(Pass(TodayValues(), 2)), reading::Settings{});
    const auto dots = TextsNamed(s, ".");
    // Twelve rays, one every 30 degrees, times twenty dots, one every 100 twips from 1100 to 3000.
    ASSERT_EQ(dots.size(), 240u);
    for (const auto& d : dots) {
        EXPECT_FALSE(d.lineEnd);
        EXPECT_EQ(d.colour, kGrey);
    }
    // Twenty dots on each ray, 1100 .. 3000 from the centre.
    for (int k = 0; k < 12; ++k) {
        const double a = 30.0 * k * kProgramPi / 180;
        for (double R : {1100.0, 2000.0, 3000.0}) {
            // The sine is added here though names are placed by subtracting it; the twelve rays
            // mirror each other across the horizontal, so both give the same set of dots.
            const double x = 7900 + R * std::cos(a), y = 3900 + R * std::sin(a);
            int hits = 0;
            // Exactly one hit shows that no dot is missing or drawn twice. Dots are at least 100
            // twips apart, far more than the tolerance, so a neighbour cannot count.
            for (const auto& d : dots)
                hits += std::fabs(d.x1 - x) < 0.01 && std::fabs(d.y1 - y) < 0.01;
            EXPECT_EQ(hits, 1) << k << " " << R;
        }
    }
    // 白羊宮 in the middle of its sign, above the horizontal line; 双魚宮 below it.
    const auto aries = TextsNamed(s, "Aries");
    ASSERT_EQ(aries.size(), 1u);
    // Aries covers 0 to 30 degrees, so its middle is 15: at radius 1500 that is about (9348.9,
    // 3511.8). Pisces, centred on 345, mirrors it at y of about 4288.2.
    EXPECT_NEAR(aries[0].x1, 7900 + 1500 * std::cos(15 * kProgramPi / 180), 0.01);
    EXPECT_NEAR(aries[0].y1, 3900 - 1500 * std::sin(15 * kProgramPi / 180), 0.01);
    const auto pisces = TextsNamed(s, "Pisces");
    ASSERT_EQ(pisces.size(), 1u);
    EXPECT_NEAR(pisces[0].y1, 3900 + 1500 * std::sin(15 * kProgramPi / 180), 0.01);
    EXPECT_EQ(aries[0].colour, kGrey);

    const auto note = TextsNamed(s, kClosingNote);
    ASSERT_EQ(note.size(), 1u);
    EXPECT_NEAR(note[0].x1, 2900, 0.01);
    EXPECT_NEAR(note[0].y1, 7500, 0.01);
    EXPECT_EQ(note[0].colour, kGrey);
    for (const auto& t : s.texts()) EXPECT_EQ(t.fontSize, 14) << t.text;
}

TEST(Wheel, PreciseSkyIsNamedBelowTheNoteOnlyWhenUsed) {
    for (bool precise : {false, true}) {
        SCOPED_TRACE(precise);
        reading::Settings st;
        st.preciseSky = precise;
        RecordingSurface s;
        DrawWheel(s, 1, Single(Pass(TodayValues(), 2)), st);
        std::vector<Call> lines;
        for (const auto& t : s.texts())
            if (StartsWith(t.text, "精密暦")) lines.push_back(t);
        if (!precise) {
            EXPECT_TRUE(lines.empty());
            // Without the precise sky there is no line to inspect, and the count of one below
            // would fail.
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "精密暦: " + sky::PreciseSkyName());
        EXPECT_NEAR(lines[0].x1, 2900, 0.01);
        // The note stands at y = 7500; this line comes 300 twips below it, the same step as
        // between the rows of the longitude list.
        EXPECT_NEAR(lines[0].y1, 7800, 0.01);
        EXPECT_EQ(lines[0].colour, kGrey);
    }
}

// ---- single and compatibility readings ----

TEST(Wheel, SingleReadingSecondPassRedrawsOnlyTheGreyElements) {
    const reading::ReadingPlan plan = Single(Pass(PersonValues(), 6), "花子");
    RecordingSurface s;
    DrawWheel(s, 1, plan, reading::Settings{});
    // Both passes draw on the same surface without clearing the calls, so this count marks where
    // the second pass begins.
    const std::size_t first = s.calls.size();
    DrawWheel(s, 2, plan, reading::Settings{});
    int grey = 0;
    for (std::size_t i = 0; i < s.calls.size(); ++i) {
        const Call& c = s.calls[i];
        EXPECT_NE(c.colour, kGreen) << c.text;
        if (i >= first) {
            EXPECT_EQ(c.op, Op::Text);
            EXPECT_EQ(c.colour, kGrey) << c.text;
            ++grey;
        }
    }
    // 240 boundary dots, 12 sign names and the closing note. The precise sky is off in the default
    // settings, so its line adds nothing.
    EXPECT_EQ(grey, 240 + 12 + 1);
}

TEST(Wheel, CompatibilityReadingAddsTheGreenChart) {
    const reading::ReadingPlan plan = Compatibility();
    RecordingSurface s;
    DrawWheel(s, 1, plan, reading::Settings{});
    const std::size_t first = s.calls.size();
    DrawWheel(s, 2, plan, reading::Settings{});
    std::vector<Call> green;
    for (std::size_t i = first; i < s.calls.size(); ++i) {
        EXPECT_NE(s.calls[i].op, Op::FillBox);  // drawn over the first chart
        if (s.calls[i].colour == kGreen) green.push_back(s.calls[i]);
    }
    // One caption, ten names on the ring and ten list lines; the grey elements of this pass are
    // left out by colour.
    ASSERT_EQ(green.size(), 1u + 10 + 10);
    int list = 0;
    for (const auto& g : green) list += g.x1 == 2010;
    EXPECT_EQ(list, 10);
    // The second chart's own longitudes: Mercury at 20 degrees on the inner ring.
    const auto mercury = TextsNamed(s, "Mercury");
    // Calls are kept in drawing order, so entry 0 is the first chart's Mercury at 10 degrees and
    // entry 1 the second chart's at 20.
    ASSERT_EQ(mercury.size(), 2u);
    EXPECT_NEAR(mercury[1].x1, 7900 + 2600 * std::cos(20 * kProgramPi / 180), 0.01);
    EXPECT_NEAR(mercury[1].y1, 3900 - 2600 * std::sin(20 * kProgramPi / 180), 0.01);
    EXPECT_EQ(mercury[1].colour, kGreen);
}

// ---- the gradient ----

TEST(Background, HundredAndOneBandsFromTheTopDown) {
    RecordingSurface s(12000, 8600);
    DrawWheel(s, 1, Single(Pass(TodayValues(), 2)), reading::Settings{});
    const auto boxes = s.only(Op::FillBox);
    ASSERT_EQ(boxes.size(), 101u);
    EXPECT_EQ(s.calls.front().op, Op::FillBox);  // below everything else
    // The blues fit 50 + i * i / 100 cut to a whole number: band 10 gives 51, band 50 gives 75 and
    // band 99 gives 148.01, so 148. The sampled bands tell this curve from an even slope, which
    // would give 100 at band 50.
    const std::pair<int, int> blues[] = {{0, 50}, {10, 51}, {50, 75}, {99, 148}, {100, 150}};
    for (auto [i, blue] : blues) EXPECT_EQ(boxes[i].colour, (Rgb{0, 0, blue})) << i;
    for (int i = 0; i <= 100; ++i) {
        EXPECT_EQ(boxes[i].x1, 0);
        EXPECT_EQ(boxes[i].x2, 12000);
        // A band is a hundredth of the height, 8600 / 100 = 86, and each starts where the one
        // before ends. Band 100 therefore runs from 8600 to 8686.
        EXPECT_NEAR(boxes[i].y1, 86.0 * i, 1e-6);
        EXPECT_NEAR(boxes[i].y2, 86.0 * (i + 1), 1e-6);
    }
    EXPECT_GE(boxes[100].y1, 8600);  // the last band lies below the bottom edge
}

}  // namespace
}  // namespace revo::drawing
