// The layout both windows share: every control once, found by its box, button or partner, with
// a name of its own, and the keyboard focus moving through the grid row by row.
#include "session/layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace revo::session {
namespace {

using Kind = Control::Kind;

// Looks up controls by record, box, partner and kind, and checks that each lookup returns the
// control that was asked for and not a neighbour.
TEST(LayoutTest, EachControlIsFoundByWhatItStandsFor) {
    for (int r = 0; r <= 6; ++r) {
        EXPECT_EQ(RecordButtonControl(r).kind, Kind::RecordButton);
        EXPECT_EQ(RecordButtonControl(r).record, r);
        EXPECT_EQ(RecordButtonControl(r).text, std::to_string(r));
        // The fields from kLabel to kMinute must have consecutive values, since the loop counts
        // through them as numbers and casts back. They are six, which with the record button makes
        // seven controls in a row.
        for (int f = reading::kLabel; f <= reading::kMinute; ++f) {
            const Box box{r, static_cast<reading::Field>(f)};
            const Control& control = BoxControl(box);
            EXPECT_EQ(control.kind, Kind::Box);
            EXPECT_EQ(control.box, box);
            EXPECT_EQ(control.place.top, RowTop(r));
            // A box shows its own name until start-up or the record file fills it.
            EXPECT_EQ(control.text, control.name);
        }
    }
    // Fixed names show the pattern: the field, then "Box", then the record number.
    EXPECT_EQ(BoxControl({3, reading::kYear}).name, "yearBox3");
    EXPECT_EQ(BoxControl({6, reading::kLabel}).name, "labelBox6");
    for (const Partner partner : {Partner::First, Partner::Second}) {
        EXPECT_EQ(PartnerControl(partner).kind, Kind::Partner);
        EXPECT_EQ(PartnerControl(partner).partner, partner);
    }
    // The parentheses are needed: without them the preprocessor would split the macro's arguments
    // at the commas inside the braces.
    EXPECT_EQ(PartnerControl(Partner::Second).place, (TwipsRect{1800, 2040, 615, 300}));
    EXPECT_EQ(ControlOfKind(Kind::ReportButton).text, "htm文書出力");
    EXPECT_EQ(ControlOfKind(Kind::ReportButton).place, (TwipsRect{0, 2400, 1575, 375}));
    EXPECT_EQ(ControlOfKind(Kind::CompatibilityButton).text, "相性診断");
}

TEST(LayoutTest, ScreenReadersHearEachControlsPlaceOrTask) {
    for (const Control& control : WindowControls())
        EXPECT_FALSE(control.accessibleName.empty()) << control.name;
    EXPECT_EQ(BoxControl({3, reading::kYear}).accessibleName, "記録 3 の年");
    EXPECT_EQ(BoxControl({0, reading::kLabel}).accessibleName, "記録 0 の分類");
    EXPECT_EQ(BoxControl({6, reading::kMinute}).accessibleName, "記録 6 の分");
    // Record 0 is the only one whose button also says what it holds, today's stars; the other
    // buttons give just their number.
    EXPECT_EQ(RecordButtonControl(0).accessibleName, "記録 0（今日の星回り）を選ぶ");
    EXPECT_EQ(RecordButtonControl(4).accessibleName, "記録 4 を選ぶ");
    EXPECT_EQ(PartnerControl(Partner::Second).accessibleName, "相性診断の2人目");
    EXPECT_EQ(PartnerControl(Partner::Second).accessibleDescription,
              "相性診断の2人目の記録の番号（0から6）");
}

TEST(LayoutTest, FocusFollowsTheGridRowByRowThenTheReadingControls) {
    const auto& controls = WindowControls();
    // One header, seven rows of seven, and four controls for the readings: 54 in all. A fatal
    // check, because the fixed indexes below go up to 53.
    ASSERT_EQ(controls.size(), 1u + 7 * 7 + 4);
    std::set<std::string> names;
    // insert reports false for a name that is already in the set, so a duplicate fails at once.
    for (const Control& control : controls) EXPECT_TRUE(names.insert(control.name).second);

    EXPECT_EQ(controls.front().kind, Kind::Header);
    // Lies above any row with a top of 0 or more, so the first record button passes the
    // comparison.
    double lastTop = -1;
    // Starts after the header, which also makes controls[i - 1] valid in the first round.
    for (std::size_t i = 1; i < 1 + 7 * 7; ++i) {
        // Within a row the focus moves to the right; the next row lies lower.
        const Control& control = controls[i];
        const Control& before = controls[i - 1];
        // A record button opens a row: it must lie lower than the row before and sets the top that
        // the six boxes after it have to share. A box that came first would be compared with -1
        // and fail.
        if (control.kind == Kind::RecordButton) {
            EXPECT_GT(control.place.top, lastTop);
            lastTop = control.place.top;
        } else {
            EXPECT_EQ(control.kind, Kind::Box);
            EXPECT_EQ(control.place.top, lastTop);
            EXPECT_GT(control.place.left, before.place.left);
        }
    }
    // The grid ends at index 49, so the reading controls start at 50.
    EXPECT_EQ(controls[50].kind, Kind::CompatibilityButton);
    EXPECT_EQ(controls[51].partner, Partner::First);
    EXPECT_EQ(controls[52].partner, Partner::Second);
    EXPECT_EQ(controls[53].kind, Kind::ReportButton);
}

}  // namespace
}  // namespace revo::session
