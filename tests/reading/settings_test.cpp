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

}  // namespace
}  // namespace revo::reading
