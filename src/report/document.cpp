// The reading document: one HTML text in Japanese, built by appending, in the order in which the
// reading produces its values. Its markup is written exactly as the reading document has always
// been written (tags left open included); only the texts that the user typed (labels, and the
// date fields of today's sky as they stand in the grid) are escaped on the way in.
#include <charconv>
#include <cmath>
#include <string>

#include "report/report.h"
#include "report/scoring.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::report {

namespace {

constexpr std::string_view kDots = "・・・・・・・・・・";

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

// The date fields with the texts that the user typed escaped for the document.
reading::ChartValues EscapedValues(const reading::ChartValues& values) {
    reading::ChartValues out = values;
    for (auto& v : out)
        if (v.isText()) v = Value::text(EscapeHtml(v.storedText()));
    return out;
}

// The signed number text of a whole number: the same text as SignedNumber, without the general
// number formatting for the hundreds of small whole numbers of a document.
std::string Signed(double n) {
    if (n != std::floor(n) || std::fabs(n) >= 1e15) return SignedNumber(n);
    char buf[24];
    buf[0] = ' ';
    const auto whole = static_cast<long long>(n);
    char* const start = whole < 0 ? buf : buf + 1;
    const auto end = std::to_chars(start, buf + sizeof buf, whole).ptr;
    return std::string(buf, end);
}

std::string DegreesText(double longitude) {
    return Signed(std::floor(longitude));
}

class Document {
  public:
    Document(const reading::ReadingPlan& plan, int je)
        : plan_(plan),
          je_(je),
          compat_(plan.compatibility),
          a_(EscapeHtml(plan.firstLabel)),
          b_(compat_ ? EscapeHtml(plan.secondLabel) : std::string()) {
        out_.reserve(compat_ ? 48 * 1024 : 40 * 1024);
    }

    std::string compose() {
        const sky::Longitudes& chart1 = plan_.passes[0].chart.GeoLong;
        const sky::Longitudes& chart2 = plan_.passes[1].chart.GeoLong;

        // 1. Heading.
        put("<html>　", a_);
        if (compat_) put("と", b_, "と");
        put("の星のめぐり合わせ<br><table>");

        // 2. Date block.
        const std::string current = dateLine(plan_.passes[1]);
        if (compat_) {
            const std::string kept = dateLine(plan_.passes[0]) + "<br>";
            put("　", a_, "  ", kept);
            put("　", b_, current, "<br><br>");
        } else {
            put("　", b_, "  ", current, "<br>");
        }

        // 3, 4. The table and its header.
        put("<table><tr>");
        put("<td colspan=3>", a_, "</td>");
        if (compat_) put("<td>", kDots, "</td><td colspan=3>", b_, "</td>");
        put("</tr>");

        // 5. One row per body.
        for (int p = 1; p <= 10; ++p) {
            const int b = sky::ReportOrder[p];
            put("<tr><td>", sky::PlanetTbl(0, b), "</td><td>", DegreesText(chart1[b]));
            put("</td><td>", sky::SignTbl(0, sky::SignOf(chart1[b])));
            if (compat_) {
                put("</td><td>", kDots, "</td><td>", sky::PlanetTbl(0, b), "       ");
                put(DegreesText(chart2[b]), "</td><td>", sky::SignTbl(0, sky::SignOf(chart2[b])));
            }
            put("</td></tr>");
        }

        // 6, 7. The note and the Sun signs.
        put(kInterpretationNote);
        sunSign(a_, chart1[sky::Sun]);
        if (compat_) sunSign(b_, chart2[sky::Sun]);

        // 8. The analysis.
        const Comparison c = Compare(plan_);
        const std::string_view bName = compat_ ? std::string_view("の") : std::string_view();
        for (const RowResult& row : c.rows) {
            const std::string_view theme = sky::PlanetTbl(2, row.body);
            const std::string name = Trim(sky::PlanetTbl(0, row.body));
            put("<br>", kBlackSpan, "◎ ", a_, "の", theme, "について(", name, ")<br><br>");
            for (const PairResult& pair : row.pairs) {
                put(pair.grade.span, "　", a_, "の", theme, "と");
                if (compat_) put(b_, bName);
                put(sky::PlanetTbl(2, pair.body), "についての関係は、", pair.word,
                    pair.grade.sentence);
                put("(", Signed(pair.grade.points), "ポイントｘ", Signed(pair.innerWeight),
                    ")<br>");
            }
            put("<br>", kBlackSpan, "　", a_, "の", theme, "について(", name, ")　小計");
            put(Signed(row.subtotal), compat_ ? "補正ポイントｘ" : "ポイントｘ",
                Signed(row.weight));
            put("、小計点", Signed(row.score), "点<br>");
            put("　(野次馬コメント)　", row.comment, "<br>");
        }

        // 9, 10. The total and its comment.
        put("<br>", kBlackSpan, "　総合計", Signed(c.grandTotal),
            compat_ ? "補正ポイント、総合点" : "ポイント、総合点");
        put(Signed(c.score), "点<br>");
        put("　(野次馬コメント)　", c.comment, "<br>");

        // 11..15. The fixed texts and the link.
        put(kBlackSpan, kClosingRemark, kBodiesReference, kSignCompatibility);
        put("\r\n<a href=", kAstrologyArticle, ">wiki 西洋占星術</a>");
        return std::move(out_);
    }

  private:
    template <typename... Parts>
    void put(const Parts&... parts) {
        (out_.append(std::string_view(parts)), ...);
    }

    std::string dateLine(const reading::PassPlan& pass) const {
        return DateLineOfWeekday(EscapedValues(pass.values), pass.chart.weekday, je_);
    }

    void sunSign(const std::string& label, double sunLongitude) {
        const int s = sky::SignOf(sunLongitude);
        put("　", label, "の星座は", sky::SignTbl(0, s), sky::SignTbl(1, s), "で、", label);
        put("の性格は、", sky::SignTbl(2, s), "<br><br>");
    }

    const reading::ReadingPlan& plan_;
    int je_;
    bool compat_;
    std::string a_, b_;
    std::string out_;
};

}  // namespace

std::string EscapeHtml(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        switch (ch) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += ch;
        }
    }
    return out;
}

std::string DateLineOfWeekday(const reading::ChartValues& values, int weekday, int je) {
    std::string line;
    line.reserve(64);
    line += values[0].toText();
    line += "年";
    line += values[1].toText();
    line += "月";
    line += values[2].toText();
    line += "日(";
    line += sky::WeekdayTbl(sky::NameColumn(je), weekday);
    line += ") ";
    line += values[3].toText();
    line += "時";
    line += values[4].toText();
    line += "分 ";
    return line;
}

std::string DateLine(const reading::ChartValues& values, double Di, int je) {
    return DateLineOfWeekday(values, sky::Weekday(Di), je);
}

std::string ComposeDocument(const reading::ReadingPlan& plan, int je) {
    return Document(plan, je).compose();
}

}  // namespace revo::report
