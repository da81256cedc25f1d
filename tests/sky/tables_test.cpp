/*
 * Checks the fixed tables behind a chart: names and texts by language and index, the orbital
 * constants, and the mapping from longitude to sign. Lookups must return the exact text inside a
 * table's range and an empty one outside it, so callers can pass an unchecked index. Constants are
 * compared exactly, because a change in the last digit would shift computed results.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "sky/tables.h"

namespace revo::sky {
namespace {

constexpr Language kJa = Language::Japanese;
constexpr Language kEn = Language::English;

// Both texts are views and own nothing, so the lookups must return text that outlives the array of
// cases.
struct TextCase {
    const char* what;
    std::string_view got;
    std::string_view expected;
};

// Padding is part of the names: the Moon's ends in an ASCII blank after two wide ones, which is
// easily lost in editing and is therefore checked again below.
TEST(TablesTest, TextsAreTheProgramsOwn) {
    const TextCase cases[] = {
        {"Earth", BodyName(kJa, Earth), "地球"},
        {"Mercury", BodyName(kJa, Mercury), "水\u3000星"},  // ideographic space between the two
        {"Uranus", BodyName(kJa, Uranus), "天王星"},
        {"Moon", BodyName(kJa, Moon), "月\u3000\u3000 "},  // two ideographic spaces, one ASCII
        {"Sun in English", BodyName(kEn, Sun), "Sun"},
        {"Moon in English", BodyName(kEn, Moon), "Moon"},
        {"Saturn's theme", BodyTheme(Saturn), "仕事や学業についての努力"},
        {"Moon's theme", BodyTheme(Moon), "感情"},
        {"sign 1", SignName(kJa, 1), "白羊宮"},
        {"sign 12", SignName(kJa, 12), "双魚宮"},
        {"sign 8 in Latin", SignName(kEn, 8), "Scorpius"},
        {"sign 10 in Latin", SignName(kEn, 10), "Capricornus"},
        {"sign 9 in Latin", SignName(kEn, 9), "Sagittarius"},
        {"Sunday", WeekdayName(kJa, 0), "日"},
        {"Thursday", WeekdayName(kJa, 4), "木"},
        {"Saturday in English", WeekdayName(kEn, 6), "Sat"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(BodyName(kJa, Moon).back(), ' ');
    EXPECT_TRUE(SignCharacter(4).starts_with("保護本能に富み"));
    EXPECT_TRUE(SignCharacter(12).ends_with("持続力に欠けるのが特徴です。"));
}

// The valid ranges differ: signs run from 1 to 12, weekdays from 0 to 6, and bodies end at 10.
// Earth has a name but no theme, so its theme is empty although the index is valid.
TEST(TablesTest, IndicesOutsideTheTablesGiveAnEmptyText) {
    const auto kNoLanguage = static_cast<Language>(2);
    const auto kNegativeLanguage = static_cast<Language>(-1);
    const TextCase cases[] = {
        {"body, no language", BodyName(kNegativeLanguage, 1), ""},
        {"body, third language", BodyName(kNoLanguage, 1), ""},
        {"body 11", BodyName(kJa, 11), ""},
        {"body -1", BodyName(kJa, -1), ""},
        {"Earth's theme", BodyTheme(Earth), ""},
        {"theme 11", BodyTheme(11), ""},
        {"sign 0", SignName(kJa, 0), ""},
        {"sign 13", SignName(kJa, 13), ""},
        {"sign, third language", SignName(kNoLanguage, 5), ""},
        {"sign -2", SignName(kJa, -2), ""},
        {"character of sign 0", SignCharacter(0), ""},
        {"character of sign 13", SignCharacter(13), ""},
        {"weekday, third language", WeekdayName(kNoLanguage, 0), ""},
        {"weekday 7", WeekdayName(kJa, 7), ""},
        {"weekday -1", WeekdayName(kJa, -1), ""},
    };
    for (const TextCase& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

// Only 0 selects Japanese; the other settings tried, including a negative one, fall back to
// English.
TEST(TablesTest, LanguageOfTheSetting) {
    EXPECT_EQ(NameLanguage(0), Language::Japanese);
    for (int setting : {1, 2, 7, -1})
        EXPECT_EQ(NameLanguage(setting), Language::English) << setting;
}

TEST(TablesTest, ConstantsAndElements) {
    EXPECT_EQ(kProgramPi, 3.14159265359);
    // The program's pi has eleven decimals and must not be replaced by the exact double, or the
    // results would change slightly.
    EXPECT_NE(kProgramPi, std::acos(-1.0));
    EXPECT_EQ(kReadingOrder[1], Sun);
    EXPECT_EQ(kReadingOrder[2], Moon);  // the Moon right after the Sun

    // The two years in tropical years, formed at run time.
    volatile double one = 1;
    // Reading a volatile keeps the compiler from working out the quotient in advance, so the
    // stored constant is compared with run-time arithmetic to the last bit. The value is about
    // 1.0000387.
    EXPECT_EQ(kSiderealYear, one / 25868 + 1);
    // The parentheses fix the order of the additions, since floating-point sums can differ when
    // regrouped.
    EXPECT_EQ(kAnomalisticYear, one / 18000 + (one / 25868 + 1));

    volatile double numerator = 1.1;  // the quotient formed at run time
    const OrbitalElements& el = MeanElements();
    EXPECT_EQ(el.semiMajorAxis[10], numerator / 400);
    EXPECT_EQ(el.periodYears[10], 0.0754418590789);
    EXPECT_EQ(el.inclination[Moon], 5.129835);
    EXPECT_EQ(el.semiMajorAxis[3], 1);
    EXPECT_EQ(el.eccentricity[9], 0.24901);
    EXPECT_EQ(el.periodYears[9], 248.6449);
}

// Each sign covers 30 degrees including its lower edge, after folding into the circle: 180 gives
// 7, -30 becomes 330 and gives 12, and 725 becomes 5 and gives 1. NaN and infinity give 0, for
// which SignName returns an empty text.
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
