/*
 * Grades the angles between two sets of ten longitudes and sums them into scores. For each outer
 * body, the separation from an inner body gives a kind, a word and a grade, and the grade's points
 * times the inner weight make the pair score. Pair scores add up to the row's subtotal, and
 * subtotals times the outer weights to the grand total. Row scores are a by-product: the grand
 * total is built from the subtotals, not from them.
 */
#include "report/scoring.h"

#include <cmath>

#include "sky/tables.h"

namespace revo::report {

// With both inputs in [0, 360) the difference stays within one turn, so a single correction is
// enough: 350 and 10 give 340, then -20, then 20.
double Separation(double first, double second) {
    double d = first - second;
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return std::fabs(d);
}

// The bounds 45, 75, 105 and 135 are also row bounds in kGrades, so each grade row lies within one
// kind. Moving a bound in only one place would pair a word with a verdict of another kind.
int AspectKind(double separation) {
    if (separation <= 45) return 1;
    if (separation <= 75) return 3;
    if (separation <= 105) return 2;
    if (separation <= 135) return 1;
    return 2;
}

std::string_view KindWord(int kind, double longitude) {
    // By the remainder of the sign number: s mod 4 for kind 1 (the four elements), s mod 3 for
    // kind 2 (cardinal, fixed, mutable), s mod 2 for kind 3 (odd and even signs).
    static constexpr std::array<std::string_view, 4> kFavourable = {"優しさの点で", "情熱的で",
                                                                    "現実的で", "社交的で"};
    static constexpr std::array<std::string_view, 3> kAdverse = {"一貫性がなく", "意見が異なり",
                                                                 "意固地で"};
    static constexpr std::array<std::string_view, 2> kMild = {"心情的で", "活動的で"};
    const int s = sky::SignOf(longitude);  // 1..12
    switch (kind) {
        case 1:
            // Remainder 0 is the last sign of a cycle, not the first: signs 4, 8 and 12 take entry
            // 0, sign 1 takes entry 1.
            return kFavourable[s % 4];
        case 2:
            return kAdverse[s % 3];
        case 3:
            return kMild[s % 2];
        default:
            return {};
    }
}

namespace {

struct GradeRow {
    double high;
    Grade grade;
};

// Tried in order; a row matches when the separation is at most its upper bound (the lower bound
// is the previous row's upper bound, which the previous row has already taken).
constexpr std::array<GradeRow, 13> kGrades = {{
    {5, {kBestSpan, 100, "お互いに強調して特に良好です。"}},
    {15, {kGoodSpan, 80, "お互いに強調して良好です。"}},
    {45, {kBlackSpan, 50, "強調している面もありますが良好とまでは行きません。"}},
    {75, {kFairSpan, 70, "ほどよく良好です。"}},
    {85, {kPoorSpan, 30, "平行線をたどる傾向がありマイナス面が現れやすくなっています。"}},
    {95, {kWorstSpan, 0, "平行線をたどる傾向がありマイナス面が特に現れやすくなっています。"}},
    {105, {kPoorSpan, 30, "平行線をたどる傾向がありマイナス面が現れやすくなっています。"}},
    {115, {kGoodSpan, 80, "なかなか良好です。"}},
    {125, {kBestSpan, 100, "特に良好です。"}},
    {135, {kGoodSpan, 80, "なかなか良好です。"}},
    {165, {kBlackSpan, 50, "対立点もありますがマイナス面までは行きません。"}},
    {175, {kPoorSpan, 30, "対立点が多くマイナス面が強調し合っています。"}},
    {180, {kWorstSpan, 0, "対立点が多くマイナス面が特に強調し合っています。"}},
}};

}  // namespace

Grade AspectGrade(double separation) {
    for (const auto& row : kGrades)
        if (separation <= row.high) return row.grade;
    // Reached only by a separation above 180 or one that is not a number.
    return kGrades.back().grade;
}

int BodyWeight(int position) {
    if (position <= 1) return 10;
    if (position == 2) return 8;
    if (position <= 4) return 6;
    if (position <= 7) return 5;
    return 4;
}

double PairScore(int points, int innerWeight, bool compatibility) {
    const double product = static_cast<double>(points) * innerWeight;
    if (!compatibility) return product;
    // Each pair is rounded down before it is summed, so the subtotal stays whole: 100 points at
    // weight 10 give 1000 * 42 / 52 = 807.69, stored as 807.
    return std::floor(product * (52 - innerWeight) / 52);
}

double SubtotalScore(double subtotal) {
    // A subtotal of 1800 scores 0 and 3600 scores 100. Nothing is clamped: 1790 gives -1, and
    // scores above 100 can occur.
    return std::floor((subtotal - 1800) / 18);
}

double OverallScore(double grandTotal) {
    // Likewise unclamped: 125000 scores 0 and 195000 scores 100.
    return std::floor((grandTotal - 125000) / 700);
}

std::string_view OnlookerComment(double score) {
    // The thresholds must stay in descending order, since the first one reached wins; negative
    // scores fall through to the last text.
    if (score >= 90) return "もうあり得へんほど絶好調おーー。<br>";
    if (score >= 80) return "もおー、最高や。<br>";
    if (score >= 70) return "おっしゃ、がんがんいくで。<br>";
    if (score >= 60) return "いい調子や。<br>";
    if (score >= 50) return "まあ、ぼちぼちでんな。<br>";
    if (score >= 40) return "たまには、めぐり合わせが悪いこともありまっせ。<br>";
    if (score >= 30) return "あきまへんわ。<br>";
    if (score >= 20) return "もうあきまへんわ。<br>";
    if (score >= 10) return "もう最悪うーー。<br>";
    return "重たい十字架や、たかが星占い、気にすんな。<br>";
}

namespace {

Comparison CompareSets(const sky::Longitudes& first, const sky::Longitudes& second,
                       bool compatibility) {
    Comparison c;
    c.first = first;
    c.second = second;
    for (int p = 1; p <= 10; ++p) {
        RowResult& row = c.rows[p - 1];
        row.body = sky::kReadingOrder[p];
        row.weight = BodyWeight(p);
        row.pairs.reserve(10);
        const double outer = c.first[row.body];
        for (int q = 1; q <= 10; ++q) {
            const int j = sky::kReadingOrder[q];
            // Here both sets are the same sky, so a body would meet itself at separation 0 and
            // always collect the full 100 points.
            if (!compatibility && j == row.body) continue;
            PairResult pair;
            pair.innerPosition = q;
            pair.body = j;
            pair.innerWeight = BodyWeight(q);
            pair.separation = Separation(outer, c.second[j]);
            pair.kind = AspectKind(pair.separation);
            // The word follows the outer body's sign alone, so pairs of the same kind within a row
            // share it.
            pair.word = KindWord(pair.kind, outer);
            pair.grade = AspectGrade(pair.separation);
            pair.score = PairScore(pair.grade.points, pair.innerWeight, compatibility);
            row.subtotal += pair.score;
            row.pairs.push_back(pair);
        }
        row.score = SubtotalScore(row.subtotal);
        row.comment = OnlookerComment(row.score);
        c.grandTotal += row.subtotal * row.weight;
    }
    c.score = OverallScore(c.grandTotal);
    c.comment = OnlookerComment(c.score);
    return c;
}

}  // namespace

Comparison Compare(const reading::ReadingPlan& plan) {
    // The second set is always the sky of pass 2; the first set is chart 1 in a compatibility
    // reading and the same sky of pass 2 in a single reading.
    const sky::Longitudes& second = plan.passes[1].chart.longitudes;
    // Both branches are existing objects, so the reference binds without a copy; CompareSets then
    // copies the longitudes into the result.
    const sky::Longitudes& first = plan.compatibility ? plan.passes[0].chart.longitudes : second;
    return CompareSets(first, second, plan.compatibility);
}

}  // namespace revo::report
