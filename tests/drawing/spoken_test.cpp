// The drawing in words, as a screen reader gets it: the start screen's lines, and for a wheel
// each chart's caption and its ten bodies as the wheel shows them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing/spoken.h"
#include "sky/tables.h"

namespace revo::drawing {
namespace {

reading::PassPlan Pass(const reading::ChartValues& values, int weekday,
                       const std::array<double, 11>& longitudes) {
    reading::PassPlan p;
    p.values = values;
    p.chart.weekday = weekday;
    for (int b = sky::Mercury; b <= sky::Moon; ++b)
        p.chart.longitudes[b] = longitudes[static_cast<std::size_t>(b)];
    return p;
}

// By body index (0, the Earth, has none), chosen at the edges of the list's one decimal and of
// the signs: a cut rather than a rounding (70.99 shows 70.9), the first point of a sign (30),
// the first point of the circle (0) and its last tenth.
constexpr std::array<double, 11> kFirstSky = {0,     10.25, 30,  70.99, 100.05, 130,
                                              160.5, 190,   220, 250,   359.96};
constexpr std::array<double, 11> kSecondSky = {0, 0, 45, 90, 135, 180, 225, 270, 315, 330, 12.34};

const reading::ChartValues kPerson = {Value::number(1980), Value::number(5), Value::number(3),
                                      Value::number(14), Value::number(5)};
// Record 0's values are the texts of its boxes.
const reading::ChartValues kToday = {Value::text("2009"), Value::text("1"), Value::text("20"),
                                     Value::text("9"), Value::text("5")};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

struct Case {
    const char* what;
    SpokenDrawing spoken;
    const char* name;
    std::vector<std::string> lines;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

reading::ReadingPlan Single() {
    reading::ReadingPlan plan;
    const auto p = Pass(kPerson, 6, kFirstSky);
    plan.passes = {p, p};
    plan.firstLabel = "花子";
    return plan;
}

reading::ReadingPlan Compatibility() {
    reading::ReadingPlan plan;
    plan.compatibility = true;
    plan.passes = {Pass(kPerson, 6, kFirstSky), Pass(kToday, 2, kSecondSky)};
    plan.firstLabel = "花子";
    plan.secondLabel = "今日の星回り";
    return plan;
}

reading::Settings Language(int language) {
    reading::Settings s;
    s.language = language;
    return s;
}

class SpokenDrawingTest : public ::testing::TestWithParam<Case> {};

TEST_P(SpokenDrawingTest, SaysWhatTheDrawingShows) {
    const Case& c = GetParam();
    EXPECT_EQ(c.spoken.name, c.name);
    EXPECT_EQ(Lines(c.spoken.description), c.lines);
}

// The list's order: Sun, Moon, Jupiter, Venus, Mercury, Mars, Saturn, Uranus, Neptune, Pluto.
INSTANTIATE_TEST_SUITE_P(
    Pictures, SpokenDrawingTest,
    ::testing::Values(
        Case{"a single reading in Japanese: one chart, the names without their filler blanks",
             SpokenWheel(Single(), Language(0)),
             "ホロスコープ",
             {"花子 惑星黄経配置　 1980 年 5 月 3 日(土)  14 :05  (GMT+ 9 :00)",
              "太陽 双子宮 70.9度", "月 双魚宮 359.9度", "木星 獅子宮 130度", "金星 金牛宮 30度",
              "水星 白羊宮 10.2度", "火星 巨蟹宮 100度", "土星 処女宮 160.5度",
              "天王星 天秤宮 190度", "海王星 天蠍宮 220度", "冥王星 人馬宮 250度"}},
        Case{"a compatibility reading in English: both charts, record 0's date as typed",
             SpokenWheel(Compatibility(), Language(1)),
             "ホロスコープ",
             {"花子 惑星黄経配置　 1980 年 5 月 3 日(Sat)  14 :05  (GMT+ 9 :00)",
              "Sun Gemini 70.9度",
              "Moon Pisces 359.9度",
              "Jupiter Leo 130度",
              "Venus Taurus 30度",
              "Mercury Aries 10.2度",
              "Mars Cancer 100度",
              "Saturn Virgo 160.5度",
              "Uranus Libra 190度",
              "Neptune Scorpius 220度",
              "Pluto Sagittarius 250度",
              "今日の星回り 惑星黄経配置　2009年1月20日(Tue) 9:05  (GMT+ 9 :00)",
              "Sun Cancer 90度",
              "Moon Aries 12.3度",
              "Jupiter Libra 180度",
              "Venus Taurus 45度",
              "Mercury Aries 0度",
              "Mars Leo 135度",
              "Saturn Scorpius 225度",
              "Uranus Capricornus 270度",
              "Neptune Aquarius 315度",
              "Pluto Pisces 330度"}},
        Case{"the start screen: its title and instructions",
             SpokenStartScreen(),
             "スタート画面",
             {"Revororer♪", "---詳細占星術---",
              "「番号」又は「相性診断」を押してから「htm文書出力」を押してください。",
              "出力されたhtm文書は、このプログラムと同じフォルダーに作成されます。",
              "出力されたhtm文書は、判定に応じて文章が色分けされています。",
              "htm文書の出力と同時にホロスコープが表示されます。",
              "番号の生年月日等は自由に変更でき、自動的に保存されます。",
              "相性の組み合わせも自由に選べます。",
              "「あなた」と「今日の星回り」の相性の組み合わせは、今日のあなたの運勢を意味します。",
              "これを読みこなせれば、あなたもプロの占星術師！"}}));

}  // namespace
}  // namespace revo::drawing
