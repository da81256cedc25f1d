// The reading document: one HTML text in Japanese, built by appending, in the order in which the
// reading produces its values. Its markup is written exactly as files in this format hold it
// (tags left open included), so that every document stays byte-equal to its documented format;
// only the texts that the user typed (labels, and the date fields of today's sky as they stand
// in the grid) are escaped on the way in.
#include <charconv>
#include <cmath>
#include <string>

#include "report/report.h"
#include "report/scoring.h"
#include "sky/tables.h"
#include "value/value.h"

namespace revo::report {

namespace {

// Ten katakana middle dots: the column between the two charts of a compatibility reading.
constexpr std::string_view kDots = "・・・・・・・・・・";

// After the table of positions, which it closes: the reminder that what follows is symbolic.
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

// A longitude in the table: its whole degrees, cut (not rounded).
std::string DegreesText(double longitude) {
    return Signed(std::floor(longitude));
}

std::string_view SignNameOf(double longitude) {
    return sky::SignName(sky::Language::Japanese, sky::SignOf(longitude));
}

// Composes one document by appending its parts in order, each part from the values that the
// reading has produced when it comes to that part.
class Document {
  public:
    Document(const reading::ReadingPlan& plan, sky::Language language)
        : plan_(plan),
          language_(language),
          compat_(plan.compatibility),
          firstLabel_(EscapeHtml(plan.firstLabel)),
          secondLabel_(compat_ ? EscapeHtml(plan.secondLabel) : std::string()) {
        out_.reserve(compat_ ? 48 * 1024 : 40 * 1024);
    }

    std::string compose() {
        heading();
        dates();
        positions();
        put(kInterpretationNote);
        sunSigns();
        analysis();
        closingTexts();
        return std::move(out_);
    }

  private:
    template <typename... Parts>
    void put(const Parts&... parts) {
        (out_.append(std::string_view(parts)), ...);
    }

    const sky::Longitudes& chart(int pass) const { return plan_.passes[pass - 1].chart.longitudes; }

    std::string dateLine(const reading::PassPlan& pass) const {
        return DateLine(EscapedValues(pass.values), pass.chart.weekday, language_);
    }

    // The title: whose stars meet, one label or both partners joined by "と". The opening
    // <table> tag is part of the documented title line; only the positions' table is closed.
    void heading() {
        put("<html>　", firstLabel_);
        if (compat_) put("と", secondLabel_, "と");
        put("の星のめぐり合わせ<br><table>");
    }

    // The date and time of each chart. A single reading shows its one date after the (empty)
    // second label and two blanks; a compatibility reading names each partner before its
    // date, the second without blanks between label and date, as files in this format do.
    void dates() {
        const std::string current = dateLine(plan_.passes[1]);
        if (compat_) {
            put("　", firstLabel_, "  ", dateLine(plan_.passes[0]), "<br>");
            put("　", secondLabel_, current, "<br><br>");
        } else {
            put("　", secondLabel_, "  ", current, "<br>");
        }
    }

    // The table of positions: the labels over their columns, then one row per body in the
    // reading order with its whole degrees and its sign. In a compatibility reading a column
    // of dots parts the two charts, and the second chart's body name and degrees share a cell.
    void positions() {
        put("<table><tr>");
        put("<td colspan=3>", firstLabel_, "</td>");
        if (compat_) put("<td>", kDots, "</td><td colspan=3>", secondLabel_, "</td>");
        put("</tr>");
        for (int p = 1; p <= 10; ++p) {
            const int b = sky::kReadingOrder[p];
            const std::string_view name = sky::BodyName(sky::Language::Japanese, b);
            put("<tr><td>", name, "</td><td>", DegreesText(chart(1)[b]));
            put("</td><td>", SignNameOf(chart(1)[b]));
            if (compat_) {
                put("</td><td>", kDots, "</td><td>", name, "       ");
                put(DegreesText(chart(2)[b]), "</td><td>", SignNameOf(chart(2)[b]));
            }
            put("</td></tr>");
        }
    }

    // The character of the Sun's sign: of the one chart, or of each partner.
    void sunSigns() {
        sunSign(firstLabel_, chart(1)[sky::Sun]);
        if (compat_) sunSign(secondLabel_, chart(2)[sky::Sun]);
    }

    void sunSign(const std::string& label, double sunLongitude) {
        const int s = sky::SignOf(sunLongitude);
        put("　", label, "の星座は", sky::SignName(sky::Language::Japanese, s),
            sky::SignName(sky::Language::English, s), "で、", label);
        put("の性格は、", sky::SignCharacter(s), "<br><br>");
    }

    // Every scored pair, body by body: a heading, one coloured line per pair, the subtotal with
    // its score and the onlooker's comment; then the grand total and its comment. The pair
    // lines show the grade's own points, which "ポイントｘ" multiplies by the inner weight in
    // both kinds of reading; the sums of a compatibility reading are corrected ("補正").
    void analysis() {
        const Comparison c = Compare(plan_);
        for (const RowResult& row : c.rows) outerBody(row);
        put("<br>", kBlackSpan, "　総合計", Signed(c.grandTotal),
            compat_ ? "補正ポイント、総合点" : "ポイント、総合点");
        put(Signed(c.score), "点<br>");
        comment(c.comment);
    }

    void outerBody(const RowResult& row) {
        const std::string_view theme = sky::BodyTheme(row.body);
        // The name between the brackets without its filler blanks ("月", "太　陽").
        const std::string name = Trim(sky::BodyName(sky::Language::Japanese, row.body));
        put("<br>", kBlackSpan, "◎ ", firstLabel_, "の", theme, "について(", name, ")<br><br>");
        for (const PairResult& pair : row.pairs) {
            put(pair.grade.span, "　", firstLabel_, "の", theme, "と");
            if (compat_) put(secondLabel_, "の");
            put(sky::BodyTheme(pair.body), "についての関係は、", pair.word, pair.grade.sentence);
            put("(", Signed(pair.grade.points), "ポイントｘ", Signed(pair.innerWeight), ")<br>");
        }
        put("<br>", kBlackSpan, "　", firstLabel_, "の", theme, "について(", name, ")　小計");
        put(Signed(row.subtotal), compat_ ? "補正ポイントｘ" : "ポイントｘ", Signed(row.weight));
        put("、小計点", Signed(row.score), "点<br>");
        comment(row.comment);
    }

    // The comment ends in its own break tag; the line adds one more.
    void comment(std::string_view text) { put("　(野次馬コメント)　", text, "<br>"); }

    // The fixed texts after the analysis, in black: the closing remark, what each body stands
    // for and which signs go together; then the link to the encyclopedia article, after the
    // document's one line break (CR LF), where files in this format have it.
    void closingTexts() {
        put(kBlackSpan, kClosingRemark, kBodiesReference, kSignCompatibility);
        put("\r\n<a href=", kAstrologyArticle, ">wiki 西洋占星術</a>");
    }

    const reading::ReadingPlan& plan_;
    sky::Language language_;  // of the weekdays
    bool compat_;
    std::string firstLabel_, secondLabel_;  // escaped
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

std::string DateLine(const reading::ChartValues& values, int weekday, sky::Language language) {
    std::string line;
    line.reserve(64);
    line += values[0].toText();
    line += "年";
    line += values[1].toText();
    line += "月";
    line += values[2].toText();
    line += "日(";
    line += sky::WeekdayName(language, weekday);
    line += ") ";
    line += values[3].toText();
    line += "時";
    line += values[4].toText();
    line += "分 ";
    return line;
}

std::string ComposeDocument(const reading::ReadingPlan& plan, int languageSetting) {
    return Document(plan, sky::NameLanguage(languageSetting)).compose();
}

}  // namespace revo::report
