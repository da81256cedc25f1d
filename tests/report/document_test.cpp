// The reading document against texts written out here by hand, piece by piece.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "report/report.h"
#include "sky/sky.h"
#include "sky/tables.h"

namespace revo::report {
namespace {

// ---- The fixed pieces of the document ----

constexpr std::string_view kBlackSpan = "<span style='color:RGB(0,0,0)'>";
// Filler between the two halves of the compatibility table. It stands in the heading row and again
// in each body row, so the columns of the first and second person keep the same gap.
constexpr std::string_view kDots = "・・・・・・・・・・";

// The leading tag closes the table of positions, so this text must come directly after the last
// body row. It is the one closing table tag in the document, although two opening tags are
// written.
constexpr std::string_view kInterpretationNote =
    "</table><br>　以下の記述は象徴的な記述であって、"
    "より現実的に即した形で再解釈する必要があります。<br>"
    "<br>";

constexpr std::string_view kClosingRemark =
    "<br>　結果は、どうであれ、たかが星占いです。"
    "いい結果が出ても舞い上がらず、悪い結果が出ても落ち込まず、"
    "現実を前向きに生きましょう。<br>";

constexpr std::string_view kBodiesReference =
    "<br>（参考）<br>　太陽は、性格・生命力・自我・"
    "本質的な生き方や個性・意志・地位・"
    "先天的な運勢等を意味しています。<br>"
    "　月は、感情・人気・無意識の行動や癖・好み・本能・私生活・"
    "後天的な運勢等を意味しています。<br>"
    "　木星は、成功・金運・拡大・自由・援助・楽天的・おおらか・"
    "宗教心・哲学・文化・外国等を意味しています。<br>"
    "　金星は、愛情・恋愛・芸術・美・魅力・調和・"
    "喜び等を意味しています。<br>　水星は、知性・話し方・伝達・通信・"
    "ビジネス・事務処理・文筆・交通手段等を意味しています。<br>"
    "　火星は、競争・争い・エネルギー・けんか・怪我・事故・"
    "火等を意味しています。<br>　土星は、仕事・試練・努力・縮小・"
    "制限・忍耐・欠乏・冷気・克服する弱点等を意味しています。<br>"
    "　天王星は、思いがけない出来事・突然の成功や失敗・科学・発明・"
    "発見・エキセントリック・変人・"
    "予期しないアクシデント等を意味しています。<br>"
    "　海王星は、旅行・インスピレーション・芸術・音楽・写真・"
    "海等を意味しています。<br>　冥王星は、劇的な変化・恐怖・"
    "はじめと終わり・誕生と死・原子力・強制・生産と再生産・遺伝・"
    "先祖等を意味しています。<br>";

constexpr std::string_view kSignCompatibility =
    "<br>星座の相性<br>(1)　以下の４グループの星座は、"
    "相互に120度の吉角を形成し、調和しやすい傾向があります。<br>"
    "　火の宮：白羊宮、獅子宮、人馬宮<br>"
    "　土の宮：金牛宮、処女宮、魔羯宮<br>"
    "　風の宮：双子宮、天秤宮、宝瓶宮<br>"
    "　水の宮：巨蟹宮、天蠍宮、双魚宮<br>"
    "(2)　以下の２グループの星座は、相互に60度小吉角を形成し、"
    "比較的調和しやすい傾向があります。<br>"
    "　白羊宮、双子宮、獅子宮、天秤宮、人馬宮、宝瓶宮<br>"
    "　金牛宮、巨蟹宮、処女宮、天蠍宮、魔羯宮、双魚宮<br>"
    "(3)　以下の3グループの星座は、相互に90度、180度の凶角を形成し、"
    "対立しやすい傾向があります。<br>"
    "　活動宮：白羊宮、巨蟹宮、天秤宮、魔羯宮<br>"
    "　不動宮：金牛宮、獅子宮、天蠍宮、宝瓶宮<br>"
    "　柔軟宮：双子宮、処女宮、人馬宮、双魚宮<br>"
    "<br>";

// The end of every document: the black span, the closing remark, the two reference texts, the
// one line break and the link.
const std::string kTail = std::string("<span style='color:RGB(0,0,0)'>") +
                          std::string(kClosingRemark) + std::string(kBodiesReference) +
                          std::string(kSignCompatibility) +
                          "\r\n<a href=https://ja.wikipedia.org/wiki/"
                          "%E8%A5%BF%E6%B4%8B%E5%8D%A0%E6%98%9F%E8%A1%93>wiki 西洋占星術</a>";

constexpr std::string_view kAriesText =
    "トップバッターとして、"
    "常に最先端を行くことを目指す開拓精神旺盛なタイプ。"
    "負けず嫌いでせっかち、"
    "人に追従することを好まない独立心をもちます。";
constexpr std::string_view kTaurusText =
    "受身で保守的、安定を求めて着実に努力を積み重ねていくタイプ。"
    "おっとりしているようにみえて内面は、かなり頑固。"
    "五感が発達していて自分の好みに忠実です。";
// The letter A inside this text is part of the fixed wording and not a place for the label: the
// single reading below is labelled 今日の星回り and still expects the A unchanged.
constexpr std::string_view kCancerText =
    "保護本能に富み、身内や家族を大切にするタイプ。"
    "仲間意識が強く閉鎖的。敵と判断したAさんにはガードを固めます。"
    "くよくよしやすく気分の浮き沈みが激しく不安定。";

// The bodies in the order of the reading.
struct Body {
    sky::Body index;
    // The table prints this form, blanks and all, while headings and subtotals print the trimmed
    // one. The two differ for the Moon, so swapping them would break the expected text on that
    // row.
    std::string_view name;  // as stored, filler blanks included
    std::string_view trimmed;
    std::string_view theme;
    // A positive number carries a blank where a minus sign would stand, hence " 10" and not "10".
    // The document joins it directly to the ｘ before it. The ten weights add up to 57, which the
    // expected subtotals below depend on.
    std::string_view weight;  // signed text
};
// The order matters, because rows, sections and the lines within a section all follow it, and the
// subtotal and score lists of the single reading are matched to it by position. It is not the
// index order that the longitudes use.
const std::vector<Body> kBodies = {
    {sky::Sun, "太　陽", "太　陽", "性格", " 10"},
    {sky::Moon, "月　　 ", "月", "感情", " 8"},
    {sky::Jupiter, "木　星", "木　星", "成功や幸運", " 6"},
    {sky::Venus, "金　星", "金　星", "愛情", " 6"},
    {sky::Mercury, "水　星", "水　星", "知性", " 5"},
    {sky::Mars, "火　星", "火　星", "積極性", " 5"},
    {sky::Saturn, "土　星", "土　星", "仕事や学業についての努力", " 5"},
    {sky::Uranus, "天王星", "天王星", "思いがけない出来事", " 4"},
    {sky::Neptune, "海王星", "海王星", "旅行やインスピレーション", " 4"},
    {sky::Pluto, "冥王星", "冥王星", "劇的な変化", " 4"},
};

// Puts every body at one longitude, so all pairs of a reading share the same angle and one grade,
// and the expected text can be built in plain loops. The loop relies on Mercury and Moon being the
// two ends of a consecutive run of indexes.
sky::Longitudes All(double l) {
    sky::Longitudes g{};
    for (int b = sky::Mercury; b <= sky::Moon; ++b) g[b] = l;
    return g;
}

// Values held as text are printed exactly as typed, so "05" keeps its zero. Numbers() below gives
// the other kind, where 5 prints as "5". The order is year, month, day, hour, minute.
reading::ChartValues Texts(std::string y, std::string m, std::string d, std::string h,
                           std::string n) {
    return {Value::text(std::move(y)), Value::text(std::move(m)), Value::text(std::move(d)),
            Value::text(std::move(h)), Value::text(std::move(n))};
}

reading::ChartValues Numbers(double y, double m, double d, double h, double n) {
    return {Value::number(y), Value::number(m), Value::number(d), Value::number(h),
            Value::number(n)};
}

// Builds a pass without any calculation: the weekday and the longitudes are handed in beside the
// date and need not agree with it. That lets a test move the planets or the weekday while the
// printed date stays the same.
reading::PassPlan Pass(int record, reading::ChartValues values, int weekday,
                       const sky::Longitudes& g) {
    reading::PassPlan p;
    p.record = record;
    p.values = std::move(values);
    p.chart.weekday = weekday;
    p.chart.longitudes = g;
    return p;
}

// Today's sky, 20 January 2009 (a Tuesday) 12:05 as typed, every body at 100 degrees.
reading::ReadingPlan TodayPlan() {
    reading::ReadingPlan plan;
    // Weekday 2 is Tuesday and 4 is Thursday, counting from Sunday as 0. A single reading still
    // fills both passes, here with the same one, so each body is compared with the others of the
    // same sky.
    const reading::PassPlan pass = Pass(0, Texts("2009", "1", "20", "12", "05"), 2, All(100));
    plan.passes = {pass, pass};
    plan.firstLabel = "今日の星回り";
    plan.chosenRecordAfter = 0;
    return plan;
}

// 山田 (1990-05-17 08:30, a Thursday, every body at 10) with 鈴木 (1985-12-03 23:00, a
// Tuesday, every body at 32).
reading::ReadingPlan CompatibilityPlan() {
    reading::ReadingPlan plan;
    plan.compatibility = true;
    // 10 degrees lies in the first sign and 32 in the second, since each sign spans 30 degrees.
    // The two people therefore get different signs and different character texts, and a mix-up of
    // the passes would show.
    plan.passes = {Pass(3, Numbers(1990, 5, 17, 8, 30), 4, All(10)),
                   Pass(5, Numbers(1985, 12, 3, 23, 0), 2, All(32))};
    plan.firstLabel = "山田";
    plan.secondLabel = "鈴木";
    plan.chosenRecordAfter = 5;
    return plan;
}

// Two long texts compared, showing where they first part when they differ.
::testing::AssertionResult SameText(const std::string& got, const std::string& want) {
    if (got == want) return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
    // The offset is unsigned, so subtracting 90 from a smaller one would wrap round to a huge
    // value and make substr throw. A difference at byte 40 starts the window at 0, one at byte 200
    // starts it at 110.
    const std::size_t from = at > 90 ? at - 90 : 0;
    return ::testing::AssertionFailure()
           << "lengths " << got.size() << " and " << want.size() << ", first difference at byte "
           << at << "\n got: ..." << got.substr(from, 240) << "\nwant: ..."
           << want.substr(from, 240);
}

std::size_t Count(const std::string& text, std::string_view what) {
    std::size_t n = 0;
    // The search resumes one byte after each hit, not after its end, so overlapping occurrences
    // would count separately. The tags and phrases counted in these tests cannot overlap
    // themselves.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ComposeDocument, WholeSingleReading) {
    // Every pair is 0 degrees apart: red, 100 points, the water word of 巨蟹宮.
    const std::string A = "今日の星回り";
    std::string want;
    want += "<html>　" + A + "の星のめぐり合わせ<br><table>";
    want += "　  2009年1月20日(火) 12時05分 <br>";
    want += "<table><tr><td colspan=3>" + A + "</td></tr>";
    for (const Body& b : kBodies)
        want += "<tr><td>" + std::string(b.name) + "</td><td> 100</td><td>巨蟹宮</td></tr>";
    want += kInterpretationNote;
    want += "　" + A + "の星座は巨蟹宮Cancerで、" + A + "の性格は、" + std::string(kCancerText) +
            "<br><br>";
    // Each subtotal is 100 points times the weights of the other nine bodies. For the Sun that is
    // 57 - 10 = 47, giving 4700; for the Moon 57 - 8 = 49, giving 4900; for Uranus 57 - 4 = 53,
    // giving 5300.
    const std::vector<std::string> subtotals = {" 4700", " 4900", " 5100", " 5100", " 5200",
                                                " 5200", " 5200", " 5300", " 5300", " 5300"};
    // These figures fit the subtotal divided by 18, less 100, with the fraction dropped: 4700 / 18
    // is 261.1, giving 161, and 5200 / 18 is 288.9, giving 188.
    const std::vector<std::string> scores = {" 161", " 172", " 183", " 183", " 188",
                                             " 188", " 188", " 194", " 194", " 194"};
    for (std::size_t p = 0; p < kBodies.size(); ++p) {
        const Body& i = kBodies[p];
        const std::string about =
            A + "の" + std::string(i.theme) + "について(" + std::string(i.trimmed) + ")";
        want += "<br>" + std::string(kBlackSpan) + "◎ " + about + "<br><br>";
        for (const Body& j : kBodies) {
            // In a single reading a body is not paired with itself, which leaves nine lines in
            // each section. The compatibility reading has no such skip, as the same body in two
            // charts is a real pair.
            if (j.index == i.index) continue;
            want += "<span style='color:RGB(256,0,0)'>　" + A + "の" + std::string(i.theme) + "と" +
                    std::string(j.theme) +
                    "についての関係は、優しさの点でお互いに強調して特に良好です。( 100ポイントｘ" +
                    std::string(j.weight) + ")<br>";
        }
        want += "<br>" + std::string(kBlackSpan) + "　" + about + "　小計" + subtotals[p] +
                "ポイントｘ" + std::string(i.weight) + "、小計点" + scores[p] + "点<br>";
        want += "　(野次馬コメント)　もうあり得へんほど絶好調おーー。<br><br>";
    }
    // The grand total weights each subtotal once more by its own body: 10 x 4700 + 8 x 4900 + 12 x
    // 5100 + 15 x 5200 + 12 x 5300 = 289000.
    want += "<br>" + std::string(kBlackSpan) + "　総合計 289000ポイント、総合点 234点<br>";
    want += "　(野次馬コメント)　もうあり得へんほど絶好調おーー。<br><br>";
    want += kTail;

    EXPECT_TRUE(SameText(ComposeDocument(TodayPlan(), 0), want));
}

TEST(ComposeDocument, WholeCompatibilityReading) {
    // Every pair is 22 degrees apart: black, 50 points, the fire word of 山田's 白羊宮.
    std::string want;
    want += "<html>　山田と鈴木との星のめぐり合わせ<br><table>";
    // The first date line has two blanks between label and date, the second has none. The weekdays
    // are in English because this document is composed with language column 1; the rest of the
    // wording stays Japanese.
    want += "　山田  1990年5月17日(Thu) 8時30分 <br>";
    want += "　鈴木1985年12月3日(Tue) 23時0分 <br><br>";
    want += "<table><tr><td colspan=3>山田</td><td>" + std::string(kDots) +
            "</td><td colspan=3>鈴木</td></tr>";
    // The second person's body name and degrees share one cell, parted only by blanks, whereas the
    // first person's have a cell each. The body's filler blanks come before those blanks, so the
    // Moon's row is longer.
    for (const Body& b : kBodies)
        want += "<tr><td>" + std::string(b.name) + "</td><td> 10</td><td>白羊宮</td><td>" +
                std::string(kDots) + "</td><td>" + std::string(b.name) +
                "        32</td><td>金牛宮</td></tr>";
    want += kInterpretationNote;
    want += "　山田の星座は白羊宮Ariesで、山田の性格は、" + std::string(kAriesText) + "<br><br>";
    want += "　鈴木の星座は金牛宮Taurusで、鈴木の性格は、" + std::string(kTaurusText) + "<br><br>";
    for (const Body& i : kBodies) {
        const std::string about =
            "山田の" + std::string(i.theme) + "について(" + std::string(i.trimmed) + ")";
        want += "<br>" + std::string(kBlackSpan) + "◎ " + about + "<br><br>";
        for (const Body& j : kBodies)
            want += std::string(kBlackSpan) + "　山田の" + std::string(i.theme) + "と鈴木の" +
                    std::string(j.theme) +
                    "についての関係は、情熱的で強調している面もありますが良好とまでは行きません。"
                    "( 50ポイントｘ" +
                    std::string(j.weight) + ")<br>";
        // All ten bodies are paired here, so the raw sum is 57 x 50 = 2850, and the document shows
        // it scaled down to 2498 as corrected points. The subtotal is the same in each section
        // because the body's own weight enters only afterwards: 2498 / 18 is 138.8, giving 38.
        want += "<br>" + std::string(kBlackSpan) + "　" + about + "　小計 2498補正ポイントｘ" +
                std::string(i.weight) + "、小計点 38点<br>";
        want += "　(野次馬コメント)　あきまへんわ。<br><br>";
    }
    // 2498 times the weight sum of 57 gives 142386, so the total is built from the subtotals
    // already cut to whole numbers.
    want += "<br>" + std::string(kBlackSpan) + "　総合計 142386補正ポイント、総合点 24点<br>";
    want += "　(野次馬コメント)　もうあきまへんわ。<br><br>";
    want += kTail;

    EXPECT_TRUE(SameText(ComposeDocument(CompatibilityPlan(), 1), want));
}

TEST(ComposeDocument, Structure) {
    struct Case {
        const char* what;
        reading::ReadingPlan plan;
        // A section has a heading span, one per relation line and one for the subtotal: 11 in a
        // single reading, 12 in a compatibility one. Ten sections plus the spans of the grand
        // total and the tail give 112 and 122.
        std::size_t spans;
    };
    // Varied angles may change colours and wording but not the number of spans, so the count must
    // stay at 122 here too.
    reading::ReadingPlan spread = CompatibilityPlan();
    for (int b = sky::Mercury; b <= sky::Moon; ++b) {  // a sky with many different grades
        spread.passes[0].chart.longitudes[b] = 35.5 * b;
        spread.passes[1].chart.longitudes[b] = 359.99 - 17.3 * b;
    }
    const std::vector<Case> cases = {
        {"single", TodayPlan(), 112},
        {"compatibility", CompatibilityPlan(), 122},
        {"compatibility, many grades", spread, 122},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string doc = ComposeDocument(c.plan, 0);
        EXPECT_EQ(Count(doc, "<span "), c.spans);
        EXPECT_EQ(Count(doc, "</span"), 0u);
        EXPECT_EQ(Count(doc, "<table>"), 2u);
        EXPECT_EQ(Count(doc, "</table>"), 1u);
        // Counting the pair and then each half shows that the only line break is the one before
        // the link, with no stray carriage return or line feed elsewhere.
        EXPECT_EQ(Count(doc, "\r\n"), 1u);
        EXPECT_EQ(Count(doc, "\r"), 1u);
        EXPECT_EQ(Count(doc, "\n"), 1u);
        EXPECT_NE(doc.find("\r\n<a href="), std::string::npos);
        EXPECT_TRUE(doc.starts_with("<html>"));
        EXPECT_TRUE(doc.ends_with(">wiki 西洋占星術</a>"));
        // Every comment line ends in two break tags.
        EXPECT_EQ(Count(doc, "(野次馬コメント)"), 11u);
    }
}

TEST(ComposeDocument, EmptyLabelLeavesNothingBeforeTheJoint) {
    reading::ReadingPlan plan = TodayPlan();
    plan.firstLabel = "";
    // The label is empty while a record is chosen, so no default name may slip in: the joint の
    // must follow the full-width blank directly.
    plan.chosenRecordAfter = 1;
    const std::string doc = ComposeDocument(plan, 0);
    EXPECT_TRUE(doc.starts_with("<html>　の星のめぐり合わせ<br><table>"));
    EXPECT_NE(doc.find("◎ の性格について(太　陽)"), std::string::npos);
    EXPECT_NE(doc.find("'>　の性格と感情についての関係は、"), std::string::npos);
    EXPECT_NE(doc.find("'>　の性格について(太　陽)　小計"), std::string::npos);
}

TEST(ComposeDocument, DegreesAndSignsOfTheTable) {
    struct Case {
        double longitude;
        std::string_view degrees, sign;
    };
    // Degrees are cut, not rounded: 29.999 shows 29 and stays in the first sign, and 359.99 shows
    // 359 instead of 360. A sign begins exactly on its boundary, so 30 already belongs to the
    // second.
    const std::vector<Case> cases = {
        {0.4, " 0", "白羊宮"},
        {359.99, " 359", "双魚宮"},
        {29.999, " 29", "白羊宮"},
        {30, " 30", "金牛宮"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.longitude);
        reading::ReadingPlan plan = TodayPlan();
        plan.passes[0].chart.longitudes[sky::Sun] = c.longitude;  // the first row of the table
        plan.passes[1].chart.longitudes[sky::Sun] = c.longitude;
        const std::string doc = ComposeDocument(plan, 0);
        const std::string row = "<tr><td>太　陽</td><td>" + std::string(c.degrees) + "</td><td>" +
                                std::string(c.sign) + "</td></tr>";
        EXPECT_NE(doc.find(row), std::string::npos) << row;
    }
}

TEST(ComposeDocument, NegativeScoresKeepTheirMinusSign) {
    reading::ReadingPlan plan = CompatibilityPlan();
    plan.passes[0].chart.longitudes = All(0);
    plan.passes[1].chart.longitudes = All(90);  // every pair square: 0 points
    const std::string doc = ComposeDocument(plan, 0);
    // Zero still takes the leading blank, while in a negative score the minus sign fills that
    // place. With no points each section falls to -100, and the grand total, on a scale of its
    // own, to -179.
    EXPECT_EQ(Count(doc, "　小計 0補正ポイントｘ"), 10u);
    EXPECT_EQ(Count(doc, "、小計点-100点<br>"), 10u);
    EXPECT_NE(doc.find("　総合計 0補正ポイント、総合点-179点<br>"), std::string::npos);
    EXPECT_NE(doc.find("( 0ポイントｘ 10)<br>"), std::string::npos);
}

TEST(ComposeDocument, TypedTextsAreEscapedAndTheMarkupIsNot) {
    reading::ReadingPlan plan = CompatibilityPlan();
    plan.firstLabel = "<b>&'";
    plan.secondLabel = "\"x\"";
    // A year that is no number can be printed because the line takes its weekday from the chart,
    // here 4 for 木, and does not work it out from the date.
    plan.passes[0].values = Texts("<i>", "1", "2", "3", "4");
    const std::string doc = ComposeDocument(plan, 0);
    EXPECT_TRUE(doc.starts_with("<html>　&lt;b&gt;&amp;&#39;と&quot;x&quot;との星のめぐり合わせ"));
    EXPECT_NE(doc.find("<td colspan=3>&lt;b&gt;&amp;&#39;</td>"), std::string::npos);
    EXPECT_NE(doc.find("<td colspan=3>&quot;x&quot;</td>"), std::string::npos);
    EXPECT_NE(doc.find("　&lt;b&gt;&amp;&#39;  &lt;i&gt;年1月2日(木) 3時4分 <br>"),
              std::string::npos);
    EXPECT_EQ(doc.find("<b>"), std::string::npos);
    EXPECT_EQ(doc.find("<i>"), std::string::npos);
    // The document's own markup uses single quotes or none, so any double quote left in it would
    // have come from the second label unescaped.
    EXPECT_EQ(doc.find('"'), std::string::npos);
    // The same count as for plain labels, which shows that escaping was applied to the typed parts
    // and left the document's own tags alone.
    EXPECT_EQ(Count(doc, "<span "), 122u);
    EXPECT_EQ(Count(doc, "&lt;b&gt;&amp;&#39;の性格と&quot;x&quot;の感情についての関係は、"), 1u);
}

TEST(DateLine, WritesEachFieldAsHeld) {
    constexpr sky::Language kJa = sky::Language::Japanese, kEn = sky::Language::English;
    struct Case {
        const char* what;
        reading::ChartValues values;
        // Days counted from 19 August 1982, a Thursday. Only the remainder by 7 matters for the
        // weekday: 9651 leaves 5, which is Tuesday, 2828 leaves 0, Thursday, and 6344 leaves 2,
        // Saturday. The printed date plays no part, so a line with an empty month still has its
        // weekday.
        double daysFromEpoch;
        sky::Language language;
        std::string_view line;
    };
    const std::vector<Case> cases = {
        {"texts of today's sky", Texts("2009", "1", "20", "12", "30"), 9651, kJa,
         "2009年1月20日(火) 12時30分 "},
        {"a typed leading zero", Texts("2009", "01", "20", "9", "05"), 9651, kEn,
         "2009年01月20日(Tue) 9時05分 "},
        {"numbers of a person", Numbers(1990, 5, 17, 8, 30), 2828, kEn,
         "1990年5月17日(Thu) 8時30分 "},
        {"a fractional number", Numbers(2000, 1, 1, 12.5, 0), 6344, kJa,
         "2000年1月1日(土) 12.5時0分 "},
        {"an empty month",
         {Value::number(2000), Value(), Value::number(1), Value(), Value()},
         6344,
         kJa,
         "2000年月1日(土) 時分 "},
        {"the epoch is a Thursday", Numbers(1982, 8, 19, 0, 0), 0, kJa,
         "1982年8月19日(木) 0時0分 "},
        {"in English", Numbers(1982, 8, 19, 0, 0), 0, kEn, "1982年8月19日(Thu) 0時0分 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DateLine(c.values, sky::Weekday(c.daysFromEpoch), c.language), c.line);
    }
}

TEST(ComposeDocument, WeekdayFollowsTheLanguageColumn) {
    reading::ReadingPlan plan = TodayPlan();
    // Only the second pass is changed, and the date line follows it: a single reading takes its
    // printed weekday from passes[1], although passes[0] still says Tuesday.
    plan.passes[1].chart.weekday = 4;
    EXPECT_NE(ComposeDocument(plan, 0).find("20日(木) 12時"), std::string::npos);
    EXPECT_NE(ComposeDocument(plan, 1).find("20日(Thu) 12時"), std::string::npos);
}

TEST(ComposeDocument, FromPlannedReadings) {
    // Runs the planner and the composer together, where the tests above build their plans by hand.
    // It checks that labels and birth data reach the document from the right records.
    reading::Today today = {"2009", "1", "20", "12", "30"};
    reading::RecordStore store;
    store.labels[2] = "A<2>";
    store.labels[5] = "B/5";
    for (int r = 1; r <= 6; ++r)
        store.birthNumbers[r] = {std::nullopt, 1980.0 + r, 2.0 * r, 1.0 * r, 10.0, 5.0};

    reading::Selection today0;
    today0.chosenRecord = 0;
    const auto single = reading::PlanReading(today0, today, store, sky::Zone{});
    ASSERT_TRUE(single.ok());
    const auto& singlePlan = *single;
    const std::string one = ComposeDocument(singlePlan, 0);
    EXPECT_TRUE(
        one.starts_with("<html>　今日の星回りの星のめぐり合わせ<br><table>　  "
                        "2009年1月20日(火) 12時30分 <br><table><tr>"));
    EXPECT_EQ(Count(one, "<span "), 112u);
    EXPECT_EQ(ReportFileName(singlePlan), "今日の星回り.htm");

    reading::Selection pair;
    pair.compatibilityRequested = true;
    // One partner is given as typed text and the other as a number; both must lead to their
    // record.
    pair.firstPartner = Value::text("2");
    pair.secondPartner = 5;
    const auto compat = reading::PlanReading(pair, today, store, sky::Zone{});
    ASSERT_TRUE(compat.ok());
    const auto& compatPlan = *compat;
    const std::string two = ComposeDocument(compatPlan, 1);
    EXPECT_TRUE(
        two.starts_with("<html>　A&lt;2&gt;とB/5との星のめぐり合わせ<br><table>"
                        "　A&lt;2&gt;  1982年4月2日(Fri) 10時5分 <br>"
                        "　B/51985年10月5日(Sat) 10時5分 <br><br>"));
    EXPECT_EQ(Count(two, "<span "), 122u);
    // The same labels are treated differently by use: the document writes < as an entity, while
    // the file name replaces < > and / with full-width characters.
    EXPECT_EQ(ReportFileName(compatPlan), "A＜2＞とB／5との相性.htm");
}

// A date is read as typed and counts on: the document of 30 February is that of 2 March but
// for the date as typed, and a record of zeros (never filled in) is the day 0 of year 0's
// January, a Friday.
TEST(ComposeDocument, DaysCountOnAsTyped) {
    const struct {
        double typed[3], same[3];
        std::string typedLine, sameLine;
    } cases[] = {
        {{2023, 2, 30}, {2023, 3, 2}, "2023年2月30日(木) 9時5分 ", "2023年3月2日(木) 9時5分 "},
        {{2023, 4, 31}, {2023, 5, 1}, "2023年4月31日(月) 9時5分 ", "2023年5月1日(月) 9時5分 "},
        {{0, 0, 0}, {0, 1, 0}, "0年0月0日(金) 9時5分 ", "0年1月0日(金) 9時5分 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typedLine);
        std::string documents[2];
        for (int k = 0; k < 2; ++k) {
            const double* date = k == 0 ? c.typed : c.same;
            reading::RecordStore store;
            store.labels[4] = "四郎";
            store.birthNumbers[4] = {std::nullopt, date[0], date[1], date[2], 9.0, 5.0};
            reading::Selection person;
            person.chosenRecord = 4;
            // Today's date is left blank, since the chosen record supplies the whole date.
            const auto plan = reading::PlanReading(person, {}, store, sky::Zone{9, 0});
            ASSERT_TRUE(plan.ok()) << static_cast<int>(plan.failure().code);
            documents[k] = ComposeDocument(*plan, 0);
        }
        // Must stop the test on failure: replace() called with the position of a text that was not
        // found would throw.
        ASSERT_NE(documents[0].find(c.typedLine), std::string::npos);
        std::string counted = documents[0];
        // With the one date line exchanged, the two documents must agree byte for byte. That also
        // compares planets, points and comments, so the sky too must be that of the counted-on
        // day.
        counted.replace(counted.find(c.typedLine), c.typedLine.size(), c.sameLine);
        EXPECT_TRUE(SameText(counted, documents[1]));
    }
}

TEST(EscapeHtml, FiveCharacters) {
    EXPECT_EQ(EscapeHtml("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&#39;f");
    // The full-width blank and other multi-byte characters pass through unchanged.
    EXPECT_EQ(EscapeHtml("山田　太郎"), "山田　太郎");
    EXPECT_EQ(EscapeHtml(""), "");
}

}  // namespace
}  // namespace revo::report
