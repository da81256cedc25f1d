// The format of rovovira.dat: the values it gives, and the zone texts the program shows for them.
#include <gtest/gtest.h>

#include <string>

#include "reading/settings.h"
#include "sky/tables.h"
#include "store/settings_file.h"

namespace revo::store {
namespace {

using reading::Settings;
using reading::ZoneMinutesText;
using reading::ZoneSignText;
using sky::kProgramPi;

// What a file gives; a case names only the values that differ from those without a file.
struct SettingsCase {
    // Becomes the last part of the generated test's name, through the lambda at the end of the
    // suite. GoogleTest allows only letters, digits and underscores there, and no two cases may
    // share a name.
    const char* name;
    // The text itself, handed straight to ParseSettings, so no folder or code page takes part. An
    // empty text stands for no file.
    const char* file;
    // The two label angles in degrees, the number of record 2's label box.
    double record0Degrees = 90, record1Degrees = 0, record2Number = 20;
    // The file's number is rounded, a half going to the even neighbour, and then 0 stays 0 and the
    // other values tried count as 1: 0.5 gives 0, 1.5 becomes 2 and so 1, and 7 and -1 give 1.
    int language = 1;
    // A value that cannot be read leaves the default in its own place and does not shift those
    // after it: 1e999 is too large for a double and leaves 9 hours, while "abc" as the language
    // still lets the 5 behind it be the hours.
    double zoneHours = 9, zoneMinutes = 0;
    // Set by a seventh value of 1; a 2, a text or no seventh value leaves it false. In
    // "0,0,20,1,9,0,0,1,1" the seventh is 0, and the ones after it do not count.
    bool precise = false;
    // How the zone is shown: its sign and its minutes.
    const char* zoneSign = "+";
    // Zero is "00", a positive number has a blank in front (" 30") and a negative one its sign
    // ("-30").
    const char* zoneMinutesText = "00";
};

class ParseSettingsTest : public testing::TestWithParam<SettingsCase> {};

// The checks are all EXPECT, so one wrong value does not hide the rest; a value read from the
// wrong place shows up as several failures together.
TEST_P(ParseSettingsTest, ValuesAndTexts) {
    const SettingsCase& c = GetParam();
    // Commas and line ends both separate values, and blanks and tabs around them are ignored. A
    // comma at a line end separates once, not twice, and a blank line gives no value. An empty
    // field does hold its place: ",0,20,0,5,0" leaves the first angle at 90 degrees and still
    // reads 5 hours.
    const Settings s = ParseSettings(c.file);
    // Settings keep the angle in radians. The conversion uses the program's own pi, and the
    // tolerance absorbs the rounding of the digits in the file.
    EXPECT_NEAR(s.record0LabelAngle * 180 / kProgramPi, c.record0Degrees, 1e-9);
    EXPECT_NEAR(s.record1LabelAngle * 180 / kProgramPi, c.record1Degrees, 1e-9);
    EXPECT_EQ(s.record2LabelNumber, c.record2Number);
    EXPECT_EQ(s.language, c.language);
    EXPECT_EQ(s.zoneHours, c.zoneHours);
    EXPECT_EQ(s.zoneMinutes, c.zoneMinutes);
    EXPECT_EQ(s.preciseSky, c.precise);
    // The sign follows the hours alone and is "+" only above zero: 0 hours and 30 minutes show
    // "-", 2 hours and -30 minutes show "+".
    EXPECT_EQ(ZoneSignText(s.zoneHours), c.zoneSign);
    EXPECT_EQ(ZoneMinutesText(s.zoneMinutes), c.zoneMinutesText);
    // zone() hands out the same two numbers together; they must arrive unswapped and with their
    // signs, also when these differ, as in 2 and -30.
    EXPECT_EQ(s.zone().hours, c.zoneHours);
    EXPECT_EQ(s.zone().minutes, c.zoneMinutes);
}

// The two label angles are written in radians; 1.5707963267949 is 90 degrees in the program's pi.
INSTANTIATE_TEST_SUITE_P(
    Files, ParseSettingsTest,
    testing::Values(
        SettingsCase{.name = "NoFile", .file = ""},
        SettingsCase{.name = "OnePerLine",
                     .file = "0\n0\n20\n0\n0\n30",
                     .record0Degrees = 0,
                     .language = 0,
                     .zoneHours = 0,
                     .zoneMinutes = 30,
                     .zoneSign = "-",
                     .zoneMinutesText = " 30"},
        SettingsCase{.name = "OneLineWithCommas",
                     .file = "0,0,20,1,-5,0",
                     .record0Degrees = 0,
                     .zoneHours = -5,
                     .zoneSign = "-"},
        SettingsCase{.name = "CrLfLines",
                     .file = "0\r\n0\r\n35\r\n0\r\n5\r\n45\r\n",
                     .record0Degrees = 0,
                     .record2Number = 35,
                     .language = 0,
                     .zoneHours = 5,
                     .zoneMinutes = 45,
                     .zoneMinutesText = " 45"},
        SettingsCase{.name = "MixedSeparatorsBlanksAndTabs",
                     .file = "0, 0\n\t20 ,0\n  -3,\t30",
                     .record0Degrees = 0,
                     .language = 0,
                     .zoneHours = -3,
                     .zoneMinutes = 30,
                     .zoneSign = "-",
                     .zoneMinutesText = " 30"},
        SettingsCase{.name = "NegativeMinutes",
                     .file = "0,0,20,1,2,-30",
                     .record0Degrees = 0,
                     .zoneHours = 2,
                     .zoneMinutes = -30,
                     .zoneMinutesText = "-30"},
        SettingsCase{.name = "CommaAtLineEnd",
                     .file = "0,0,20,\n0,-3,30,\n",
                     .record0Degrees = 0,
                     .language = 0,
                     .zoneHours = -3,
                     .zoneMinutes = 30,
                     .zoneSign = "-",
                     .zoneMinutesText = " 30"},
        SettingsCase{.name = "BlankLineGivesNoValue",
                     .file = "0\n\n0\n20\n  \n0\n0\n30\n\n",
                     .record0Degrees = 0,
                     .language = 0,
                     .zoneHours = 0,
                     .zoneMinutes = 30,
                     .zoneSign = "-",
                     .zoneMinutesText = " 30"},
        SettingsCase{
            .name = "EndsEarly", .file = "0\n0\n15", .record0Degrees = 0, .record2Number = 15},
        SettingsCase{.name = "ValueNotANumber",
                     .file = "0,0,20,abc,5,x30",
                     .record0Degrees = 0,
                     .zoneHours = 5},
        SettingsCase{.name = "EmptyField", .file = ",0,20,0,5,0", .language = 0, .zoneHours = 5},
        SettingsCase{.name = "ValueTooLarge",
                     .file = "0,0,20,0,1e999,0",
                     .record0Degrees = 0,
                     .language = 0},
        SettingsCase{.name = "RadiansShownInDegrees",
                     .file = "1.5707963267949,3.14159265359,7",
                     .record1Degrees = 180,
                     .record2Number = 7},
        SettingsCase{
            .name = "LanguageSevenCountsAsOne", .file = "0,0,20,7,9,0", .record0Degrees = 0},
        SettingsCase{.name = "LanguageHalfRoundsToEven",
                     .file = "0,0,20,0.5,9,0",
                     .record0Degrees = 0,
                     .language = 0},
        SettingsCase{
            .name = "LanguageOneAndAHalfIsTwoSoOne", .file = "0,0,20,1.5,9,0", .record0Degrees = 0},
        SettingsCase{
            .name = "LanguageNegativeCountsAsOne", .file = "0,0,20,-1,9,0", .record0Degrees = 0},
        SettingsCase{.name = "SeventhValueOneIsThePreciseSky",
                     .file = "0,0,20,1,9,0,1",
                     .record0Degrees = 0,
                     .precise = true},
        SettingsCase{.name = "SeventhValueOnItsOwnLine",
                     .file = "0\n0\n20\n1\n9\n0\n1\n",
                     .record0Degrees = 0,
                     .precise = true},
        SettingsCase{
            .name = "SeventhValueTwoKeepsTheModel", .file = "0,0,20,1,9,0,2", .record0Degrees = 0},
        SettingsCase{.name = "SeventhValueTextKeepsTheModel",
                     .file = "0,0,20,1,9,0,abc",
                     .record0Degrees = 0},
        SettingsCase{.name = "AfterTheSeventhNothingCounts",
                     .file = "0,0,20,1,9,0,0,1,1",
                     .record0Degrees = 0}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return info.param.name; });

}  // namespace
}  // namespace revo::store
