// Scoring of a reading: every pair of bodies is graded by the angle between them, the grades are
// weighted and summed into a subtotal per body and a grand total, and every sum is turned into a
// score with an onlooker's comment.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "reading/reading.h"
#include "sky/sky.h"

namespace revo::report {

// Angle between two longitudes (degrees, each in [0, 360)), 0..180.
double Separation(double first, double second);

// Kind of a separation: 1 favourable (conjunction side, trine), 2 adverse (square, opposition),
// 3 mildly favourable (sextile). A boundary belongs to the earlier zone.
int AspectKind(double separation);

// The characterising word of a kind, from the sign of the outer body's longitude in the first set.
std::string_view KindWord(int kind, double longitude);

// The colour tags that open the lines of the document: the pair lines by their grade (reds for
// the favourable grades, black for the middling ones, blues for the adverse ones), and the
// headings and sums in black. They are opening tags only, never closed, and a component of 256
// stands where a browser reads 255: the documents stay byte-equal to their documented format.
inline constexpr std::string_view kBestSpan = "<span style='color:RGB(256,0,0)'>";
inline constexpr std::string_view kGoodSpan = "<span style='color:RGB(191,0,0)'>";
inline constexpr std::string_view kBlackSpan = "<span style='color:RGB(0,0,0)'>";
inline constexpr std::string_view kFairSpan = "<span style='color:RGB(106,0,0)'>";
inline constexpr std::string_view kPoorSpan = "<span style='color:RGB(0,0,130)'>";
inline constexpr std::string_view kWorstSpan = "<span style='color:RGB(0,0,256)'>";

// The grade of a separation: the colour tag that opens the pair line, its points and its verdict.
struct Grade {
    std::string_view span;
    int points = 0;
    std::string_view sentence;
};
Grade AspectGrade(double separation);

// Weight of a position 1..10 of the reading order (10 for the Sun .. 4 for the outer planets):
// it belongs to the position, not to the body number.
int BodyWeight(int position);

// Points times the inner weight; a compatibility reading corrects each product by
// (52 - weight) / 52, rounded down.
double PairScore(int points, int innerWeight, bool compatibility);

double SubtotalScore(double subtotal);   // floor((subtotal - 1800) / 18)
double OverallScore(double grandTotal);  // floor((grandTotal - 125000) / 700)

// The onlooker's comment on a score; it ends in "<br>".
std::string_view OnlookerComment(double score);

// One graded pair: outer body i of the first set against inner body j of the second.
struct PairResult {
    int innerPosition = 0;  // 1..10 in the reading order
    int body = 0;           // j
    int innerWeight = 0;
    double separation = 0;
    int kind = 0;
    std::string_view word;
    Grade grade;
    double score = 0;  // the pair score added to the subtotal
};

// The pairs of one outer body and their sums.
struct RowResult {
    int body = 0;  // i
    int weight = 0;
    std::vector<PairResult> pairs;  // 9 in a single reading, 10 in a compatibility reading
    double subtotal = 0;
    double score = 0;
    std::string_view comment;
};

struct Comparison {
    sky::Longitudes first{};         // the longitudes of the outer bodies
    sky::Longitudes second{};        // those of the inner bodies
    std::array<RowResult, 10> rows;  // in the reading order
    double grandTotal = 0;
    double score = 0;
    std::string_view comment;
};

// The comparison of a reading: chart 1 against chart 2 in a compatibility reading, every body
// meeting every body (100 pairs); the sky of the second pass against itself in a single
// reading, every body meeting every other body (90 ordered pairs, so each pair is graded once
// from each side).
Comparison Compare(const reading::ReadingPlan& plan);

}  // namespace revo::report
