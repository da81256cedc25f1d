// The format of rovovira.dat: the values it gives, and the zone texts the program shows for them.
#include <gtest/gtest.h>

#include <string>

#include "reading/settings.h"
#include "sky/tables.h"
#include "store/settings_file.h"

namespace revo::store {
namespace {

using reading::DhText;
using reading::DmText;
using reading::Settings;
using sky::p0;

struct SettingsCase {
    const char* name;
    const char* file;
    double b1Degrees, b2Degrees, b3;
    int je;
    double Dho, Dmi;
    bool precise;
    const char* Dh;
    const char* Dm;
};

class ParseSettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(ParseSettingsTest, ValuesAndTexts) {
    const SettingsCase& c = GetParam();
    const Settings s = ParseSettings(c.file);
    EXPECT_NEAR(s.b1 * 180 / p0, c.b1Degrees, 1e-9);
    EXPECT_NEAR(s.b2 * 180 / p0, c.b2Degrees, 1e-9);
    EXPECT_EQ(s.b3, c.b3);
    EXPECT_EQ(s.je, c.je);
    EXPECT_EQ(s.Dho, c.Dho);
    EXPECT_EQ(s.Dmi, c.Dmi);
    EXPECT_EQ(s.precise, c.precise);
    EXPECT_EQ(DhText(s.Dho), c.Dh);
    EXPECT_EQ(DmText(s.Dmi), c.Dm);
    EXPECT_EQ(s.zone().Dho, c.Dho);
    EXPECT_EQ(s.zone().Dmi, c.Dmi);
}

// b1 and b2 are written in radians; 1.5707963267949 is 90 degrees in the program's pi.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseSettingsTest,
    testing::Values(
        SettingsCase{"NoFile", "", 90, 0, 20, 1, 9, 0, false, "+", "00"},
        SettingsCase{"OnePerLine", "0\n0\n20\n0\n0\n30", 0, 0, 20, 0, 0, 30, false, "-", " 30"},
        SettingsCase{"OneLineWithCommas", "0,0,20,1,-5,0", 0, 0, 20, 1, -5, 0, false, "-", "00"},
        SettingsCase{"CrLfLines", "0\r\n0\r\n35\r\n0\r\n5\r\n45\r\n", 0, 0, 35, 0, 5, 45, false,
                     "+", " 45"},
        SettingsCase{"MixedSeparatorsBlanksAndTabs", "0, 0\n\t20 ,0\n  -3,\t30", 0, 0, 20, 0, -3,
                     30, false, "-", " 30"},
        SettingsCase{"NegativeMinutes", "0,0,20,1,2,-30", 0, 0, 20, 1, 2, -30, false, "+", "-30"},
        SettingsCase{"CommaAtLineEnd", "0,0,20,\n0,-3,30,\n", 0, 0, 20, 0, -3, 30, false, "-",
                     " 30"},
        SettingsCase{"BlankLineGivesNoValue", "0\n\n0\n20\n  \n0\n0\n30\n\n", 0, 0, 20, 0, 0, 30,
                     false, "-", " 30"},
        SettingsCase{"EndsEarly", "0\n0\n15", 0, 0, 15, 1, 9, 0, false, "+", "00"},
        SettingsCase{"ValueNotANumber", "0,0,20,abc,5,x30", 0, 0, 20, 1, 5, 0, false, "+", "00"},
        SettingsCase{"EmptyField", ",0,20,0,5,0", 90, 0, 20, 0, 5, 0, false, "+", "00"},
        SettingsCase{"ValueTooLarge", "0,0,20,0,1e999,0", 0, 0, 20, 0, 9, 0, false, "+", "00"},
        SettingsCase{"RadiansShownInDegrees", "1.5707963267949,3.14159265359,7", 90, 180, 7, 1, 9,
                     0, false, "+", "00"},
        SettingsCase{"LanguageSevenCountsAsOne", "0,0,20,7,9,0", 0, 0, 20, 1, 9, 0, false, "+",
                     "00"},
        SettingsCase{"LanguageHalfRoundsToEven", "0,0,20,0.5,9,0", 0, 0, 20, 0, 9, 0, false, "+",
                     "00"},
        SettingsCase{"LanguageOneAndAHalfIsTwoSoOne", "0,0,20,1.5,9,0", 0, 0, 20, 1, 9, 0, false,
                     "+", "00"},
        SettingsCase{"LanguageNegativeCountsAsOne", "0,0,20,-1,9,0", 0, 0, 20, 1, 9, 0, false, "+",
                     "00"},
        SettingsCase{"SeventhValueOneIsThePreciseSky", "0,0,20,1,9,0,1", 0, 0, 20, 1, 9, 0, true,
                     "+", "00"},
        SettingsCase{"SeventhValueOnItsOwnLine", "0\n0\n20\n1\n9\n0\n1\n", 0, 0, 20, 1, 9, 0, true,
                     "+", "00"},
        SettingsCase{"SeventhValueTwoKeepsTheModel", "0,0,20,1,9,0,2", 0, 0, 20, 1, 9, 0, false,
                     "+", "00"},
        SettingsCase{"SeventhValueTextKeepsTheModel", "0,0,20,1,9,0,abc", 0, 0, 20, 1, 9, 0, false,
                     "+", "00"},
        SettingsCase{"AfterTheSeventhNothingCounts", "0,0,20,1,9,0,0,1,1", 0, 0, 20, 1, 9, 0, false,
                     "+", "00"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace revo::store
