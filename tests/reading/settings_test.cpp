// The texts the program shows for the settings values.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "reading/settings.h"
#include "sky/tables.h"

namespace revo::reading {
namespace {

using sky::kProgramPi;

TEST(SettingsTextsTest, BoxTexts) {
    EXPECT_EQ(SettingsBoxTexts(Settings{}), (std::array<std::string, 3>{"90", "0", "20"}));
    Settings s;
    s.record0LabelAngle = 0;
    s.record1LabelAngle = kProgramPi / 4;
    s.record2LabelNumber = 12.5;
    EXPECT_EQ(SettingsBoxTexts(s), (std::array<std::string, 3>{"0", "45", "12.5"}));
}

TEST(SettingsTextsTest, ZoneTexts) {
    EXPECT_EQ(ZoneSignText(9), "+");
    EXPECT_EQ(ZoneSignText(0), "-");
    EXPECT_EQ(ZoneSignText(-0.5), "-");
    EXPECT_EQ(ZoneMinutesText(0), "00");
    EXPECT_EQ(ZoneMinutesText(30), " 30");
    EXPECT_EQ(ZoneMinutesText(-30), "-30");
    EXPECT_EQ(ZoneMinutesText(7.5), " 7.5");
}

// An offset the dialog shows (minutes east of Greenwich) and the hours and minutes the settings
// file stores for it; they give the offset back, and the caption's sign is the file's rule.
TEST(SettingsTextsTest, ZoneOffsetsAndTheValuesThatStoreThem) {
    struct Case {
        int offset;
        double hours, minutes;
        const char* sign;
    };
    const Case cases[] = {
        {540, 9, 0, "+"},      {570, 9, 30, "+"},   {-210, -3, 30, "-"}, {-300, -5, 0, "-"},
        {0, 0, 0, "-"},        {30, 0, -30, "-"},   {-30, 0, 30, "-"},   {345, 5, 45, "+"},
        {-1439, -23, 59, "-"}, {1439, 23, 59, "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        const sky::Zone zone = ZoneOfOffset(c.offset);
        EXPECT_EQ(zone.hours, c.hours);
        EXPECT_EQ(zone.minutes, c.minutes);
        EXPECT_EQ(ZoneOffsetMinutes(zone.hours, zone.minutes), c.offset);
        EXPECT_EQ(ZoneSignText(zone.hours), c.sign);
    }
    // A zone the file gives in its own form: 0 hours and 30 minutes lie west.
    EXPECT_EQ(ZoneOffsetMinutes(0, 30), -30);
    EXPECT_EQ(ZoneOffsetMinutes(-3, 30), -210);
}

TEST(SettingsTextsTest, AChoiceChangesOnlyWhatTheDialogChooses) {
    Settings s;
    s.record2LabelNumber = 35;
    const SettingsChoice choice{0, -3, 30, true};
    const Settings chosen = WithChoice(s, choice);
    EXPECT_EQ(ChoiceOf(chosen), choice);
    EXPECT_EQ(chosen.record0LabelAngle, s.record0LabelAngle);
    EXPECT_EQ(chosen.record1LabelAngle, s.record1LabelAngle);
    EXPECT_EQ(chosen.record2LabelNumber, 35);
    EXPECT_EQ(ChoiceOf(Settings{}), (SettingsChoice{1, 9, 0, false}));
}

}  // namespace
}  // namespace revo::reading
