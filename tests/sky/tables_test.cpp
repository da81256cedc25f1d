#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "sky/tables.h"

namespace revo::sky {
namespace {

struct TextCase {
    const char* table;
    int column;
    int index;
    std::string_view expected;
};

std::string_view Lookup(const TextCase& c) {
    std::string_view table = c.table;
    if (table == "planet") return PlanetTbl(c.column, c.index);
    if (table == "sign") return SignTbl(c.column, c.index);
    return WeekdayTbl(c.column, c.index);
}

TEST(TablesTest, TextsAreTheProgramsOwn) {
    const TextCase cases[] = {
        {"planet", 0, 0, "地球"},
        {"planet", 0, 1, "水\u3000星"},  // ideographic space between the characters
        {"planet", 0, 7, "天王星"},
        {"planet", 0, 10, "月\u3000\u3000 "},  // two ideographic spaces and one ASCII space
        {"planet", 1, 3, "Sun"},
        {"planet", 1, 10, "Moon"},
        {"planet", 2, 6, "仕事や学業についての努力"},
        {"planet", 2, 10, "感情"},
        {"sign", 0, 1, "白羊宮"},
        {"sign", 0, 12, "双魚宮"},
        {"sign", 1, 8, "Scorpius"},
        {"sign", 1, 10, "Capricornus"},
        {"sign", 1, 9, "Sagittarius"},
        {"weekday", 0, 0, "日"},
        {"weekday", 0, 4, "木"},
        {"weekday", 1, 6, "Sat"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Lookup(c), c.expected) << c.table << "(" << c.column << ", " << c.index << ")";
    }
    EXPECT_EQ(PlanetTbl(0, Moon).back(), ' ');
    EXPECT_TRUE(SignTbl(2, 4).starts_with("保護本能に富み"));
    EXPECT_TRUE(SignTbl(2, 12).ends_with("持続力に欠けるのが特徴です。"));
}

TEST(TablesTest, IndicesOutsideTheTablesGiveAnEmptyText) {
    const TextCase cases[] = {
        {"planet", -1, 1, ""}, {"planet", 3, 1, ""},  {"planet", 0, 11, ""}, {"planet", 0, -1, ""},
        {"planet", 2, 0, ""},  {"sign", 0, 0, ""},    {"sign", 0, 13, ""},   {"sign", 3, 5, ""},
        {"sign", 0, -2, ""},   {"weekday", 2, 0, ""}, {"weekday", 0, 7, ""}, {"weekday", 0, -1, ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Lookup(c), "") << c.table << "(" << c.column << ", " << c.index << ")";
    }
}

TEST(TablesTest, ConstantsAndElements) {
    EXPECT_EQ(p0, 3.14159265359);
    EXPECT_NE(p0, std::acos(-1.0));
    EXPECT_EQ(ReportOrder[1], Sun);
    EXPECT_EQ(ReportOrder[2], Moon);  // the Moon right after the Sun

    volatile double numerator = 1.1;  // the quotient formed at run time
    const Elements& el = StartElements();
    EXPECT_EQ(el.SemiAxis[10], numerator / 400);
    EXPECT_EQ(el.PeriodYears[10], 0.0754418590789);
    EXPECT_EQ(el.Incl[Moon], 5.129835);
    EXPECT_EQ(el.SemiAxis[3], 1);
    EXPECT_EQ(el.Eccen[9], 0.24901);
    EXPECT_EQ(el.PeriodYears[9], 248.6449);
}

TEST(TablesTest, SignOfALongitude) {
    const struct {
        double longitude;
        int sign;
    } cases[] = {
        {0, 1},
        {-0.0, 1},
        {29.999999, 1},
        {30, 2},
        {180, 7},
        {359.9999999999, 12},
        {330, 12},
        {360, 1},
        {-30, 12},
        {725, 1},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(SignOf(c.longitude), c.sign) << c.longitude;
}

}  // namespace
}  // namespace revo::sky
