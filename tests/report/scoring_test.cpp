/*
 * Checks the arithmetic that turns the longitudes of two charts into points, words and verdicts.
 * The early tests pin single steps: the separation of two longitudes selects a grade and a kind,
 * the kind and a sign select a word, and a position supplies the weight that multiplies the
 * points. The later tests run Compare on made-up plans, where those steps combine into pair
 * scores, row subtotals and a weighted grand total. Scores are floored to whole numbers and
 * compared exactly, so a changed boundary, weight or divisor shows up in several tests at once.
 */
#include "report/scoring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sky/tables.h"

namespace revo::report {
namespace {

// The opening tags are compared as exact text, so spacing and digits count. In the grade table
// below, red goes with 70 points or more and grows stronger as they rise, black with 50, and blue
// with 30 or fewer.
constexpr std::string_view kRed256 = "<span style='color:RGB(256,0,0)'>";
constexpr std::string_view kRed191 = "<span style='color:RGB(191,0,0)'>";
constexpr std::string_view kBlack = "<span style='color:RGB(0,0,0)'>";
constexpr std::string_view kRed106 = "<span style='color:RGB(106,0,0)'>";
constexpr std::string_view kBlue130 = "<span style='color:RGB(0,0,130)'>";
constexpr std::string_view kBlue256 = "<span style='color:RGB(0,0,256)'>";

// The bottom rung of the ladder: scores below 10, with no lower limit, so negative scores land
// here too.
constexpr std::string_view kLastComment = "重たい十字架や、たかが星占い、気にすんな。<br>";
// The top rung: 90 and above, with no upper limit.
constexpr std::string_view kFirstComment = "もうあり得へんほど絶好調おーー。<br>";

// A separation on a zone boundary belongs to the earlier row of both the grades and the kinds.
struct BoundaryCase {
    // In degrees from 0 to 180, the shorter arc that Separation returns.
    double separation;
    int points;
    // 1 is favourable, 2 adverse, and 3 the zone past 45 and up to 75 degrees; KindWord takes the
    // same number.
    int kind;
    std::string_view span;
    std::string_view sentence;
};

TEST(AspectGrade, BoundariesBelongToTheEarlierRow) {
    // Kinds change only at 45, 75, 105 and 135, while the grade changes there and at eight more
    // boundaries. So 15 and 45 are both kind 1 although the points drop from 80 to 50.
    const std::vector<BoundaryCase> cases = {
        {0, 100, 1, kRed256, "お互いに強調して特に良好です。"},
        {5, 100, 1, kRed256, "お互いに強調して特に良好です。"},
        {15, 80, 1, kRed191, "お互いに強調して良好です。"},
        {45, 50, 1, kBlack, "強調している面もありますが良好とまでは行きません。"},
        {75, 70, 3, kRed106, "ほどよく良好です。"},
        {85, 30, 2, kBlue130, "平行線をたどる傾向がありマイナス面が現れやすくなっています。"},
        {95, 0, 2, kBlue256, "平行線をたどる傾向がありマイナス面が特に現れやすくなっています。"},
        {105, 30, 2, kBlue130, "平行線をたどる傾向がありマイナス面が現れやすくなっています。"},
        {115, 80, 1, kRed191, "なかなか良好です。"},
        {125, 100, 1, kRed256, "特に良好です。"},
        {135, 80, 1, kRed191, "なかなか良好です。"},
        {165, 50, 2, kBlack, "対立点もありますがマイナス面までは行きません。"},
        {175, 30, 2, kBlue130, "対立点が多くマイナス面が強調し合っています。"},
        {180, 0, 2, kBlue256, "対立点が多くマイナス面が特に強調し合っています。"},
        // Just past a boundary: the later row.
        {5.001, 80, 1, kRed191, "お互いに強調して良好です。"},
        {45.001, 70, 3, kRed106, "ほどよく良好です。"},
        {75.001, 30, 2, kBlue130, "平行線をたどる傾向がありマイナス面が現れやすくなっています。"},
        {105.001, 80, 1, kRed191, "なかなか良好です。"},
        {135.001, 50, 2, kBlack, "対立点もありますがマイナス面までは行きません。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separation);
        const Grade g = AspectGrade(c.separation);
        EXPECT_EQ(g.points, c.points);
        EXPECT_EQ(g.span, c.span);
        EXPECT_EQ(g.sentence, c.sentence);
        // The kind comes from a separate lookup and has to switch at the same instant as the
        // grade: 45 gives 50 points and kind 1, 45.001 gives 70 points and kind 3.
        EXPECT_EQ(AspectKind(c.separation), c.kind);
    }
}

TEST(Separation, TakesTheShorterWayRound) {
    struct Case {
        double first, second, separation;
    };
    // d is first minus second, brought within -180 to 180 by one full turn, and then loses its
    // sign: 350 - 10 = 340, 340 - 360 = -20, giving 20. Exactly half a turn has to stay 180 from
    // either side.
    const std::vector<Case> cases = {
        {10, 190, 180},  // d = -180
        {190, 10, 180},  // d = 180
        {350, 10, 20},   // d = 340 becomes -20
        {10, 350, 20},   // d = -340 becomes 20
        {100, 220, 120}, {0, 0, 0}, {359.5, 0.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + " against " + std::to_string(c.second));
        EXPECT_DOUBLE_EQ(Separation(c.first, c.second), c.separation);
    }
    // The opposition: adverse, no points, the strongest adverse verdict.
    EXPECT_EQ(AspectKind(Separation(10, 190)), 2);
    // Swapping the arguments must not matter: d is 180 here and -180 in the next check, and both
    // reach the last row of the grades.
    EXPECT_EQ(AspectGrade(Separation(190, 10)).points, 0);
    EXPECT_EQ(AspectGrade(Separation(10, 190)).sentence,
              "対立点が多くマイナス面が特に強調し合っています。");
    // 350 against 10: on the conjunction side.
    EXPECT_EQ(AspectKind(Separation(350, 10)), 1);
    // 20 degrees lies past 15 and within 45, hence 50 points.
    EXPECT_EQ(AspectGrade(Separation(350, 10)).points, 50);
}

TEST(KindWord, FollowsTheSignGroupOfTheLongitude) {
    // Words by sign 1..12 for each kind.
    const std::vector<std::string_view> favourable = {
        "情熱的で", "現実的で",     "社交的で", "優しさの点で", "情熱的で", "現実的で",
        "社交的で", "優しさの点で", "情熱的で", "現実的で",     "社交的で", "優しさの点で"};
    // The favourable words repeat every four signs, the adverse ones every three and those of kind
    // 3 every two, so the same longitude falls into a different group for each kind.
    const std::vector<std::string_view> adverse = {
        "意見が異なり", "意固地で", "一貫性がなく", "意見が異なり", "意固地で", "一貫性がなく",
        "意見が異なり", "意固地で", "一貫性がなく", "意見が異なり", "意固地で", "一貫性がなく"};
    for (int s = 1; s <= 12; ++s) {
        SCOPED_TRACE("sign " + std::to_string(s));
        // The start, middle and very end of a sign. Unlike the grade zones, a sign owns its lower
        // edge: 30.0 is already sign 2, while 29.999 is still sign 1.
        for (double into : {0.0, 15.0, 29.999}) {
            const double l = 30.0 * (s - 1) + into;
            EXPECT_EQ(KindWord(1, l), favourable[s - 1]);
            EXPECT_EQ(KindWord(2, l), adverse[s - 1]);
            EXPECT_EQ(KindWord(3, l), s % 2 == 1 ? "活動的で" : "心情的で");
        }
    }
}

TEST(BodyWeight, BelongsToThePositionAndAddsUpTo57) {
    // Indexed by place in the reading order, where 1 is the Sun and 2 the Moon, not by the body's
    // own number.
    const std::vector<int> weights = {10, 8, 6, 6, 5, 5, 5, 4, 4, 4};
    int sum = 0;
    for (int p = 1; p <= 10; ++p) {
        EXPECT_EQ(BodyWeight(p), weights[p - 1]) << "position " << p;
        sum += BodyWeight(p);
    }
    // The grand totals further down rest on this sum: when all ten rows have the same subtotal,
    // the total is 57 times that subtotal.
    EXPECT_EQ(sum, 57);
}

TEST(PairScore, CompatibilityCorrectsEveryProductDownwards) {
    struct Case {
        int points, weight;
        double single, compatibility;
    };
    // The corrected score is floor(points x weight x (52 - weight) / 52), so a heavier position
    // loses a larger share: weight 10 keeps 42/52 and weight 4 keeps 48/52. The floor is taken per
    // pair, before any adding up.
    const std::vector<Case> cases = {
        {100, 10, 1000, 807},                     // floor(1000 * 42 / 52)
        {100, 8, 800, 676},                       // floor(800 * 44 / 52)
        {100, 6, 600, 530},                       // floor(600 * 46 / 52)
        {100, 5, 500, 451},                       // floor(500 * 47 / 52)
        {100, 4, 400, 369},                       // floor(400 * 48 / 52)
        {50, 10, 500, 403},   {30, 4, 120, 110},  // floor(120 * 48 / 52) = floor(110.77)
        {0, 10, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.points) + " x " + std::to_string(c.weight));
        EXPECT_EQ(PairScore(c.points, c.weight, false), c.single);
        EXPECT_EQ(PairScore(c.points, c.weight, true), c.compatibility);
    }
}

// One row for either score function: the sum passed in, the score expected, and the comment that
// this score, not the sum, selects.
struct ScoreCase {
    double sum;
    double score;
    std::string_view comment;
};

TEST(SubtotalScore, StepsOfEighteenFrom1800) {
    // The score is floor((sum - 1800) / 18), not limited to 0..100: 5300 gives 3500 / 18 = 194.4,
    // so 194, and an empty sum gives -100.
    const std::vector<ScoreCase> cases = {
        {1800, 0, kLastComment},
        {1979, 9, kLastComment},  // floor(9.94)
        {1980, 10, "もう最悪うーー。<br>"},
        {0, -100, kLastComment},
        {1584, -12, kLastComment},
        {5300, 194, kFirstComment},  // the largest of a single reading
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(SubtotalScore(c.sum), c.score);
        EXPECT_EQ(OnlookerComment(SubtotalScore(c.sum)), c.comment);
    }
}

TEST(OverallScore, StepsOfSevenHundredFrom125000) {
    // The score is floor((sum - 125000) / 700). 187999 gives 89.998, so 89, and misses the top
    // comment by one unit of the sum. Negative results must round down as well: cutting off the
    // fraction would turn -178.57 into -178.
    const std::vector<ScoreCase> cases = {
        {125000, 0, kLastComment},
        {188000, 90, kFirstComment},
        {0, -179, kLastComment},  // floor(-178.57)
        {187999, 89, "もおー、最高や。<br>"},
        {289000, 234, kFirstComment},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(OverallScore(c.sum), c.score);
        EXPECT_EQ(OnlookerComment(OverallScore(c.sum)), c.comment);
    }
}

TEST(OnlookerComment, LadderEdges) {
    // Both sides of each threshold are listed. A rung includes its lower bound: 80 still earns the
    // better comment, 79 the next one down.
    const std::vector<std::pair<double, std::string_view>> cases = {
        {10000, kFirstComment},
        {90, kFirstComment},
        {89, "もおー、最高や。<br>"},
        {80, "もおー、最高や。<br>"},
        {79, "おっしゃ、がんがんいくで。<br>"},
        {70, "おっしゃ、がんがんいくで。<br>"},
        {69, "いい調子や。<br>"},
        {60, "いい調子や。<br>"},
        {59, "まあ、ぼちぼちでんな。<br>"},
        {50, "まあ、ぼちぼちでんな。<br>"},
        {49, "たまには、めぐり合わせが悪いこともありまっせ。<br>"},
        {40, "たまには、めぐり合わせが悪いこともありまっせ。<br>"},
        {39, "あきまへんわ。<br>"},
        {30, "あきまへんわ。<br>"},
        {29, "もうあきまへんわ。<br>"},
        {20, "もうあきまへんわ。<br>"},
        {19, "もう最悪うーー。<br>"},
        {10, "もう最悪うーー。<br>"},
        {9, kLastComment},
        {0, kLastComment},
        {-179, kLastComment},
        {-10000, kLastComment},
    };
    for (const auto& [score, comment] : cases) EXPECT_EQ(OnlookerComment(score), comment) << score;
}

// A plan with the given longitudes for chart 1 and chart 2 (bodies 1..10).
reading::ReadingPlan Plan(bool compatibility, const sky::Longitudes& chart1,
                          const sky::Longitudes& chart2) {
    reading::ReadingPlan plan;
    plan.compatibility = compatibility;
    // In a compatibility reading pass 0 supplies the outer body of each row and pass 1 the inner
    // bodies it is compared with; a single reading takes both from pass 1.
    plan.passes[0].chart.longitudes = chart1;
    plan.passes[1].chart.longitudes = chart2;
    return plan;
}

sky::Longitudes All(double l) {
    // Value-initialised, so an element the loop does not reach is zero and two results for the
    // same longitude compare equal as a whole.
    sky::Longitudes g{};
    for (int b = sky::Mercury; b <= sky::Moon; ++b) g[b] = l;
    return g;
}

TEST(Compare, CompatibilitySunAgainstSunAtTheSameLongitude) {
    sky::Longitudes a = All(0), b = All(0);
    // Everything else far from the Suns, so only the Sun pair matters here.
    a[sky::Sun] = 200;
    b[sky::Sun] = 200;
    const Comparison c = Compare(Plan(true, a, b));
    // A compatibility row keeps its own body, since the two Suns belong to different charts; that
    // puts the Sun first in its own row.
    const PairResult& sunSun = c.rows[0].pairs[0];
    EXPECT_EQ(c.rows[0].body, sky::Sun);
    EXPECT_EQ(sunSun.body, sky::Sun);
    EXPECT_EQ(sunSun.separation, 0);
    EXPECT_EQ(sunSun.grade.points, 100);
    // 100 points x weight 10 = 1000, corrected to floor(1000 x 42 / 52) = floor(807.69).
    EXPECT_EQ(sunSun.score, 807);
}

TEST(Compare, SingleReadingSunAt100MoonAt220InBothRows) {
    sky::Longitudes g = All(10);
    g[sky::Sun] = 100;
    g[sky::Moon] = 220;
    const Comparison c = Compare(Plan(false, g, g));

    const RowResult& sunRow = c.rows[0];
    // Stops the test here if the rows are out of order, because the pair checks below would then
    // describe another body.
    ASSERT_EQ(sunRow.body, sky::Sun);
    const PairResult& moonInSunRow = sunRow.pairs[0];  // the Moon is inner position 2
    // Positions are not renumbered when the row's own body is left out: index 0 holds position 2,
    // and the weight is looked up by that position.
    EXPECT_EQ(moonInSunRow.innerPosition, 2);
    EXPECT_EQ(moonInSunRow.body, sky::Moon);
    EXPECT_DOUBLE_EQ(moonInSunRow.separation, 120);
    EXPECT_EQ(moonInSunRow.kind, 1);
    EXPECT_EQ(moonInSunRow.grade.span, kRed256);
    EXPECT_EQ(moonInSunRow.grade.points, 100);
    EXPECT_EQ(moonInSunRow.grade.sentence, "特に良好です。");
    EXPECT_EQ(moonInSunRow.word, "優しさの点で");  // the Sun in sign 4
    // The inner body supplies the weight: 100 x 8 for the Moon here, but 100 x 10 for the Sun in
    // the mirrored pair below. A single reading applies no correction.
    EXPECT_EQ(moonInSunRow.score, 800);

    const RowResult& moonRow = c.rows[1];
    ASSERT_EQ(moonRow.body, sky::Moon);
    const PairResult& sunInMoonRow = moonRow.pairs[0];  // the Sun is inner position 1
    EXPECT_EQ(sunInMoonRow.body, sky::Sun);
    EXPECT_DOUBLE_EQ(sunInMoonRow.separation, 120);
    EXPECT_EQ(sunInMoonRow.grade.points, 100);
    EXPECT_EQ(sunInMoonRow.word, "優しさの点で");  // the Moon in sign 8
    EXPECT_EQ(sunInMoonRow.score, 1000);
}

TEST(Compare, PairsOfEachRowFollowTheReadingOrder) {
    // The reading order differs from the numbering of the bodies, which runs from Mercury to Moon.
    // It governs the rows as well as the pairs inside each row.
    const std::vector<int> order = {sky::Sun,     sky::Moon, sky::Jupiter, sky::Venus,
                                    sky::Mercury, sky::Mars, sky::Saturn,  sky::Uranus,
                                    sky::Neptune, sky::Pluto};
    for (bool compat : {false, true}) {
        SCOPED_TRACE(compat ? "compatibility" : "single");
        const Comparison c = Compare(Plan(compat, All(40), All(40)));
        int pairs = 0;
        for (int p = 0; p < 10; ++p) {
            const RowResult& row = c.rows[p];
            EXPECT_EQ(row.body, order[p]);
            std::vector<int> expected;
            for (int b : order)
                if (compat || b != row.body) expected.push_back(b);
            std::vector<int> got;
            for (const auto& pair : row.pairs) got.push_back(pair.body);
            EXPECT_EQ(got, expected) << "row " << p + 1;
            pairs += static_cast<int>(row.pairs.size());
        }
        // Ten rows of ten pairs, or of nine when each row leaves out its own body. A single
        // reading therefore scores every pair of bodies twice, once from each side.
        EXPECT_EQ(pairs, compat ? 100 : 90);
    }
}

TEST(Compare, WordFollowsTheOuterBodyOfTheFirstChart) {
    // Chart 1 in sign 1 (fire), chart 2 in sign 2 (earth); 22 degrees apart.
    const Comparison c = Compare(Plan(true, All(10), All(32)));
    for (const auto& row : c.rows)
        for (const auto& pair : row.pairs) {
            // 22 degrees is kind 1, and longitude 10 in sign 1 selects the word; the inner body's
            // 32 would have selected the word of sign 2.
            EXPECT_EQ(pair.word, "情熱的で");
            EXPECT_DOUBLE_EQ(pair.separation, 22);
        }
    // The reverse direction reads the other chart's sign.
    const Comparison back = Compare(Plan(true, All(32), All(10)));
    EXPECT_EQ(back.rows[0].pairs[0].word, "現実的で");
}

TEST(Compare, SingleReadingComparesTheSecondPassSky) {
    // Chart 1 differs from chart 2 (as it never does in a real single reading): the sky of the
    // second pass is the one compared with itself.
    const Comparison c = Compare(Plan(false, All(0), All(100)));
    EXPECT_EQ(c.first, All(100));
    EXPECT_EQ(c.second, All(100));
    // Comparing the two passes with each other would give 100 here instead of 0.
    EXPECT_EQ(c.rows[0].pairs[0].separation, 0);
    // Longitude 100 is in sign 4; the first chart's 0 would have given the word of sign 1.
    EXPECT_EQ(c.rows[0].pairs[0].word, "優しさの点で");
}

TEST(Compare, SumsAndScores) {
    // Single reading, every body at one longitude: every pair 100 points; a row's subtotal is
    // 100 times the weights of the other nine positions.
    const Comparison single = Compare(Plan(false, All(100), All(100)));
    // Row 1 leaves out its own weight of 10: 100 x (57 - 10) = 4700, which scores floor(2900 / 18)
    // = 161. Lighter outer bodies leave more weight in the row, so the subtotals rise down the
    // list.
    const std::vector<double> subtotals = {4700, 4900, 5100, 5100, 5200,
                                           5200, 5200, 5300, 5300, 5300};
    const std::vector<double> scores = {161, 172, 183, 183, 188, 188, 188, 194, 194, 194};
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(single.rows[p].subtotal, subtotals[p]) << "row " << p + 1;
        EXPECT_EQ(single.rows[p].score, scores[p]) << "row " << p + 1;
        EXPECT_EQ(single.rows[p].comment, kFirstComment);
    }
    // Each subtotal times the weight of its row: 10 x 4700 + 8 x 4900 + 6 x 2 x 5100 + 5 x 3 x
    // 5200 + 4 x 3 x 5300.
    EXPECT_EQ(single.grandTotal, 289000);
    EXPECT_EQ(single.score, 234);

    // Compatibility reading, every pair square (0 points): the lowest scores.
    const Comparison compat = Compare(Plan(true, All(0), All(90)));
    for (const auto& row : compat.rows) {
        EXPECT_EQ(row.subtotal, 0);
        EXPECT_EQ(row.score, -100);
        EXPECT_EQ(row.comment, kLastComment);
    }
    EXPECT_EQ(compat.grandTotal, 0);
    EXPECT_EQ(compat.score, -179);

    // Compatibility reading, every pair 22 degrees apart (50 points, corrected):
    // 403 + 338 + 2 x 265 + 3 x 225 + 3 x 184 = 2498 per row.
    const Comparison mid = Compare(Plan(true, All(10), All(32)));
    for (const auto& row : mid.rows) {
        EXPECT_EQ(row.subtotal, 2498);
        // floor((2498 - 1800) / 18) = floor(38.8).
        EXPECT_EQ(row.score, 38);
        EXPECT_EQ(row.comment, "あきまへんわ。<br>");
    }
    EXPECT_EQ(mid.grandTotal, 2498 * 57);
    // 2498 x 57 = 142386, and floor(17386 / 700) = 24. The overall comment follows this score, so
    // it can sit on a different rung from the comments of the rows.
    EXPECT_EQ(mid.score, 24);
    EXPECT_EQ(mid.comment, "もうあきまへんわ。<br>");
}

TEST(Compare, GrandTotalWeighsEachRowByItsOuterPosition) {
    // Only the Sun of chart 2 meets anything favourably: chart 1 all at 0, chart 2's Sun at 0 and
    // the rest at 90. Each row has one pair of 100 points against the Sun (807 corrected), so
    // the grand total is 807 x 57.
    sky::Longitudes b = All(90);
    b[sky::Sun] = 0;
    const Comparison c = Compare(Plan(true, All(0), b));
    // The Sun of chart 2 is inner position 1 in every row, so the same 1000 is corrected to 807
    // whatever the outer body; the outer weight enters only in the grand total.
    for (const auto& row : c.rows) EXPECT_EQ(row.subtotal, 807);
    EXPECT_EQ(c.grandTotal, 807 * 57);

    // Only chart 1's Moon meets anything: its row alone scores, weighed by 8.
    sky::Longitudes a = All(90);
    a[sky::Moon] = 0;
    const Comparison m = Compare(Plan(true, a, All(0)));
    // Row index 1 is the Moon's. All ten inner bodies are at separation 0 from it, so the row adds
    // up the corrected 100-point score of each weight: 5003.
    EXPECT_EQ(m.rows[1].subtotal, 807 + 676 + 2 * 530 + 3 * 451 + 3 * 369);
    // The other nine rows are square to chart 2 and add nothing, leaving 5003 x 8 = 40024.
    EXPECT_EQ(m.grandTotal, m.rows[1].subtotal * 8);
}

}  // namespace
}  // namespace revo::report
