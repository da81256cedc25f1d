#include "value/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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
        {"1,5", 1},     {"3\r4", 3},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.expected) << c.text;
}

// What a Japanese input method types counts as its ASCII form, for the leading number (the
// number boxes, record file fields) and the whole number (selectors, record 0, rovovira.dat).
TEST(NumberRules, FullWidthFormsCountAsTheirAsciiForms) {
    const struct {
        const char* text;
        double leading;
        std::optional<double> whole;
    } cases[] = {
        {"１９９０", 1990, 1990},
        {"１９９０年", 1990, std::nullopt},
        {"－５", -5, -5},
        {"＋７", 7, 7},
        {"\u22123", -3, -3},  // the minus sign
        {"１２．５", 12.5, 12.5},
        {"．５", 0.5, 0.5},
        {"１Ｅ３", 1000, 1000},
        {"２ｅ－１", 0.2, 0.2},
        {"＆Ｈ１Ｆ", 31, 31},
        {"\u3000１９８５", 1985, 1985},    // a leading ideographic space
        {"\u3000５\u3000", 5, 5},          // blanks at both ends
        {"１\u3000２", 12, std::nullopt},  // an inner blank, as "1 2"
        {"1９9０", 1990, 1990},            // mixed widths
        {"０１", 1, 1},
        {"\u3000", 0, std::nullopt},
        {"ａｂｃ", 0, std::nullopt},
        {"一九九〇", 0, std::nullopt},  // kanji numerals are no digits
        {"ー５", 0, std::nullopt},      // the long-vowel mark is no minus
        {"１，５", 1, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(LeadingNumber(c.text), c.leading) << c.text;
        EXPECT_EQ(WholeNumber(c.text), c.whole) << c.text;
    }
}

TEST(NumberRules, AsciiFormsLeaveEveryOtherTextAsItIs) {
    // ASCII, kanji and kana, and cut or neighbouring sequences of the full-width block.
    for (const char* text : {"", "1990", " 1 2\t", "abc", "花子", "今日の星回り", "\xEF\xBC",
                             "\xEF\xBC\x80", "\xEF\xBD\x9F", "\xEF\xBF\xA5", "\xE3\x80"})
        EXPECT_EQ(AsciiForms(text), text) << text;
    EXPECT_EQ(AsciiForms("月\u3000\u3000 "), "月   ");
    EXPECT_EQ(AsciiForms("Ａ～！"), "A~!");
}

// A committed number box shows the digits, signs and points of an input method in ASCII, and
// nothing else changes.
TEST(NumberRules, AsciiDigitsTurnOnlyDigitsSignsAndPoints) {
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"１９９０", "1990"},
        {"０１２３４５６７８９", "0123456789"},
        {"－５", "-5"},
        {"＋３０", "+30"},
        {"１２．５", "12.5"},
        {"1９9０", "1990"},               // mixed widths
        {"１９９０年５月", "1990年5月"},  // kanji stay
        {"\u3000１２", "\u300012"},       // the ideographic space stays
        {"１Ｅ３", "1Ｅ3"},               // full-width letters stay
        {"＆Ｈ１Ｆ", "＆Ｈ1Ｆ"},
        {"１，５", "1，5"},      // the full-width comma is no point
        {"\u22123", "\u22123"},  // the minus sign is not full width
        {"ー５", "ー5"},         // nor is the long-vowel mark a minus
        {"一九九〇", "一九九〇"},
        {"", ""},
        {" 1990", " 1990"},
        // The neighbours of the block and cut sequences.
        {"\xEF\xBC\x8A\xEF\xBC\x8C\xEF\xBC\x8F\xEF\xBC\x9A",
         "\xEF\xBC\x8A\xEF\xBC\x8C\xEF\xBC\x8F\xEF\xBC\x9A"},
        {"1\xEF\xBC", "1\xEF\xBC"},
        {"\xEF\xBD\x90", "\xEF\xBD\x90"},  // ｐ, in the block's second row
    };
    for (const auto& c : cases) EXPECT_EQ(AsciiDigits(c.typed), c.shown) << c.typed;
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

// What the record file can hold: a number whose plain text reads back as the same text.
TEST(NumberTexts, NumbersThatKeepTheirPlainText) {
    const struct {
        double n;
        bool keeps;
    } cases[] = {
        {1990, true},
        {-12.5, true},
        {0, true},
        {1.0 / 3, true},
        {1e300, true},                               // 1E+300 reads back
        {123456789012345678.0, true},                // 1.23456789012346E+17
        {1e-300, true},                              // 1E-300
        {5e-324, true},                              // the smallest, 4.94065645841247E-324
        {1.7e308, true},                             // 1.7E+308
        {std::numeric_limits<double>::max(), true},  // written cut, 1.79769313486231E+308
        {std::numeric_limits<double>::infinity(), false},
        {-std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const auto& c : cases) EXPECT_EQ(KeepsItsPlainText(c.n), c.keeps) << c.n;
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

TEST(AppendUtf8, EveryLengthOfSequence) {
    const struct {
        char32_t cp;
        const char* utf8;
    } cases[] = {
        {U'A', "A"},
        {0x7F, "\x7f"},
        {0x80, "\xc2\x80"},
        {U'é', "é"},
        {0x7FF, "\xdf\xbf"},
        {0x800, "\xe0\xa0\x80"},
        {U'♪', "♪"},
        {0xFFFD, "\xef\xbf\xbd"},
        {0x10000, "\xf0\x90\x80\x80"},
        {U'𠮷', "𠮷"},  // beyond the Basic Multilingual Plane
        {0x10FFFF, "\xf4\x8f\xbf\xbf"},
    };
    for (const auto& c : cases) {
        std::string out = "x";
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, std::string("x") + c.utf8) << static_cast<unsigned long>(c.cp);
    }
}

}  // namespace
}  // namespace revo
