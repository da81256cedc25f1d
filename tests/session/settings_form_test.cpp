// The settings dialog's logic, as both windows show it: the zone as it reads, what a file's
// values show, what OK gives to write, and the precise sky where it cannot be chosen.
#include "session/settings_form.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "session/messages.h"
#include "sky/precise.h"

namespace revo::session {
namespace {

using reading::SettingsChoice;

constexpr PreciseSkyOffer kOffered{true, true};

// FormOf splits a signed offset into a west flag and hours and minutes without sign, and ChoiceOf
// joins them again. The offset that comes back is the same only for values the form can show; the
// others come back in the nearest form it has, as the last column tells.
TEST(SettingsForm, ShowsTheZoneAsItReadsAndGivesTheSameOffsetBack) {
    struct Case {
        const char* name;
        // In order: the language (0 is Japanese, 1 English), the zone's hours and minutes, and
        // whether the precise sky is chosen.
        SettingsChoice current;
        bool japanese, west;
        int hours, minutes;
        // Differs from current where the form had to change a value: 5.5 hours show as 5:30 and
        // come back as 5 and 30, and 30 hours stop at 23:59.
        SettingsChoice back;
    };
    // Not a number has no nearest value to stop at, so the form falls back to 9:00 east.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<Case> cases = {
        {"defaults", {1, 9, 0, false}, false, false, 9, 0, {1, 9, 0, false}},
        {"west with minutes", {0, -3, 30, true}, true, true, 3, 30, {0, -3, 30, true}},
        {"no hours: the minutes lie west", {0, 0, 30, false}, true, true, 0, 30, {0, 0, 30, false}},
        {"no hours, minutes east", {1, 0, -30, false}, false, false, 0, 30, {1, 0, -30, false}},
        {"hours with a fraction", {1, 5.5, 0, false}, false, false, 5, 30, {1, 5, 30, false}},
        {"Greenwich", {1, 0, 0, false}, false, false, 0, 0, {1, 0, 0, false}},
        {"beyond a day east", {1, 30, 0, false}, false, false, 23, 59, {1, 23, 59, false}},
        {"beyond a day west", {1, -30, 0, false}, false, true, 23, 59, {1, -23, 59, false}},
        {"no number", {1, nan, 0, false}, false, false, 9, 0, {1, 9, 0, false}},
        {"another language counts as English",
         {7, 9, 0, false},
         false,
         false,
         9,
         0,
         {1, 9, 0, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsForm form = FormOf(c.current, kOffered);
        EXPECT_EQ(form.japanese, c.japanese);
        EXPECT_EQ(form.west, c.west);
        EXPECT_EQ(form.hours, c.hours);
        EXPECT_EQ(form.minutes, c.minutes);
        EXPECT_EQ(ChoiceOf(form), c.back);
    }
}

// The fields are set by hand here, so the limits must be kept by ChoiceOf itself and not only by
// FormOf.
TEST(SettingsForm, WhatOkGivesKeepsTheHoursAndMinutesInTheirRanges) {
    SettingsForm form;
    form.japanese = true;
    form.hours = 30;
    form.minutes = 75;
    EXPECT_EQ(ChoiceOf(form), (SettingsChoice{0, 23, 59, false}));
    form.west = true;
    form.hours = -4;
    form.minutes = 15;
    // The hours stop at 0, which can carry no sign, so the minutes alone tell the side: positive
    // is west, and 15 minutes east would be -15.
    EXPECT_EQ(ChoiceOf(form), (SettingsChoice{0, 0, 15, false}));  // 15 minutes west
    EXPECT_EQ(MinutesText(5), "05");
    EXPECT_EQ(MinutesText(59), "59");
}

TEST(SettingsForm, ThePreciseSkyIsOfferedOnlyWhereItCanBeHadAndSaysWhyNot) {
    struct Case {
        const char* name;
        PreciseSkyOffer offer;
        bool enabled;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"built in and answering", {true, true}, true, ""},
        {"built in, no ephemeris", {true, false}, false, kNoEphemerisText},
        {"not built in", {false, false}, false, kPreciseSkyNotInThisProgramText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a saved choice that asks for the precise sky, so a cleared box can
        // only come from the offer.
        SettingsForm form = FormOf({1, 9, 0, true}, c.offer);
        EXPECT_EQ(form.preciseSkyEnabled, c.enabled);
        EXPECT_EQ(form.preciseSky, c.enabled);
        EXPECT_EQ(form.preciseSkyReason, c.reason);
        // A disabled choice is never written, whatever the box shows.
        form.preciseSky = true;
        EXPECT_EQ(ChoiceOf(form).preciseSky, c.enabled);
    }
    // Holds in a program built with or without the library, since both sides are asked of the same
    // build.
    EXPECT_EQ(ThisProgramsPreciseSky().builtIn, sky::PreciseSkyBuiltIn());
}

}  // namespace
}  // namespace revo::session
