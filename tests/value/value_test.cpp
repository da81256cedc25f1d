#include "value/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace revo {
namespace {

struct TextCase {
    const char* text;
    double expected;
};

TEST(LeadingNumber, ReadsTheNumberAtTheStartOfAText) {
    const TextCase cases[] = {
        {"1990", 1990}, {"1990年", 1990}, {"abc", 0},    {"", 0},          {" 1 2", 12},
        {"\t3\n4", 34}, {"&H1F", 31},     {"&h1f", 31},  {"&O17", 15},     {"&H", 0},
        {"&O9", 0},     {"1e3x", 1000},   {"1E+2", 100}, {"2.5e-1", 0.25}, {"1e", 1},
        {"1e+", 1},     {"-12", -12},     {"+7", 7},     {"- 5", -5},      {"--5", 0},
        {"1.2.3", 1.2}, {".5", 0.5},      {"5.", 5},     {" 1985", 1985},  {"12:30", 12},
        {"1,5", 1},     {"０１", 0},      {"3\r4", 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

TEST(LeadingNumber, OverflowGivesInfinityForTheCallerToRefuse) {
    EXPECT_TRUE(std::isinf(LeadingNumber("1e999")));
}

TEST(WholeNumber, OnlyATextThatIsWhollyANumber) {
    const struct {
        const char* text;
        std::optional<double> expected;
    } cases[] = {
        {"2009", 2009},
        {" 9 ", 9},
        {"05", 5},
        {"-3.5", -3.5},
        {"&H10", 16},
        {"1e3", 1000},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"1990年", std::nullopt},
        {"1 2", std::nullopt},
        {"1e", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(WholeNumber(c.text), c.expected) << c.text;
}

TEST(Value, NumberForArithmetic) {
    EXPECT_EQ(Value().toNumber(), 0.0);
    EXPECT_EQ(Value::number(-2.5).toNumber(), -2.5);
    EXPECT_EQ(Value::text(" 12 ").toNumber(), 12.0);
    EXPECT_EQ(Value::text("abc").toNumber(), std::nullopt);
    EXPECT_EQ(Value::text("").toNumber(), std::nullopt);
}

TEST(Value, TextWhereATextIsNeeded) {
    EXPECT_EQ(Value().toText(), "");
    EXPECT_EQ(Value::number(2009).toText(), "2009");
    EXPECT_EQ(Value::text("05").toText(), "05");
}

TEST(NumberTexts, PlainSignedAndWindowForms) {
    const struct {
        double n;
        const char* plain;
        const char* signedText;
        const char* window;
    } cases[] = {
        {2009, "2009", " 2009", " 2009 "},
        {12.5, "12.5", " 12.5", " 12.5 "},
        {0.1, "0.1", " 0.1", " 0.1 "},
        {0.1 + 0.2, "0.3", " 0.3", " 0.3 "},
        {0, "0", " 0", " 0 "},
        {-0.0, "0", " 0", " 0 "},
        {-12, "-12", "-12", "-12 "},
        {123.4, "123.4", " 123.4", " 123.4 "},
        {1.0 / 3, "0.333333333333333", " 0.333333333333333", " 0.333333333333333 "},
        {123456789012345678.0, "1.23456789012346E+17", " 1.23456789012346E+17",
         " 1.23456789012346E+17 "},
        // Rounded to 15 digits these would read back as infinity; their digits are cut.
        {std::numeric_limits<double>::max(), "1.79769313486231E+308", " 1.79769313486231E+308",
         " 1.79769313486231E+308 "},
        {-std::nextafter(std::numeric_limits<double>::max(), 0.0), "-1.79769313486231E+308",
         "-1.79769313486231E+308", "-1.79769313486231E+308 "},
        {1.79769313486231e308, "1.79769313486231E+308", " 1.79769313486231E+308",
         " 1.79769313486231E+308 "},
        {1e308, "1E+308", " 1E+308", " 1E+308 "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlainNumber(c.n), c.plain) << c.n;
        EXPECT_TRUE(std::isfinite(LeadingNumber(PlainNumber(c.n)))) << c.n;
        EXPECT_EQ(SignedNumber(c.n), c.signedText) << c.n;
        EXPECT_EQ(WindowNumber(c.n), c.window) << c.n;
    }
}

TEST(NumberTexts, WindowTextOfAValue) {
    EXPECT_EQ(WindowText(Value::number(9)), " 9 ");
    EXPECT_EQ(WindowText(Value::text("2009")), "2009");
    EXPECT_EQ(WindowText(Value()), "");
}

TEST(Trim, RemovesBlanksAndIdeographicSpacesAtBothEnds) {
    EXPECT_EQ(Trim("月　　 "), "月");
    EXPECT_EQ(Trim("太　陽"), "太　陽");
    EXPECT_EQ(Trim("  7  "), "7");
    EXPECT_EQ(Trim("　 a b 　"), "a b");
    EXPECT_EQ(Trim("\t7"), "\t7");
    EXPECT_EQ(Trim("　"), "");
    EXPECT_EQ(Trim(""), "");
}

TEST(Rounding, HalvesGoToEven) {
    const std::pair<double, double> cases[] = {{0.5, 0},  {1.5, 2},      {2.5, 2},      {3.5, 4},
                                               {-0.5, 0}, {-1.5, -2},    {-2.5, -2},    {2.4, 2},
                                               {2.6, 3},  {999.5, 1000}, {1000.5, 1000}};
    for (auto [x, r] : cases) EXPECT_EQ(RoundHalfEven(x), r) << x;
}

TEST(Rounding, FloorGoesTowardMinusInfinity) {
    EXPECT_EQ(Floor(-0.25), -1);
    EXPECT_EQ(Floor(2.75), 2);
    EXPECT_EQ(Floor(-3), -3);
}

TEST(Remainder, TakesTheSignOfTheLeftOperandAfterRounding) {
    const struct {
        double l, r;
        long long m;
    } cases[] = {{8, 4, 0},   {7, 4, 3},   {-7, 4, -3}, {7, -4, 3},
                 {2.5, 2, 0}, {3.5, 3, 1}, {12, 3, 0},  {5, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(Remainder(c.l, c.r), c.m) << c.l << " mod " << c.r;
    EXPECT_EQ(Remainder(std::numeric_limits<double>::infinity(), 3), 0);
}

}  // namespace
}  // namespace revo
