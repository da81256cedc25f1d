/*
 * Builds the main window's controls once, as one list in focus order, and finds single controls in
 * it by position. MakeControls fixes the order, and the index constants below it repeat that order
 * as numbers, so whoever adds, removes or moves a control must change both. The list is made on
 * the first call of WindowControls and is then shared by the lookups. The chart's actions form a
 * separate list, built the same way.
 */
#include "session/layout.h"

#include "session/messages.h"

#include <array>
#include <cstddef>

namespace revo::session {

namespace {

// The left edges and widths of the year, month, day, hour and minute columns.
constexpr std::array<double, 5> kNumberColumnLeft = {1560, 2160, 2520, 2880, 3240};
// Each box reaches 15 twips into the next column: the year box ends at 1560 + 615 = 2175, while
// the month begins at 2160.
constexpr double kYearWidth = 615, kNumberWidth = 375;
// Rows are 240 twips apart, so a box 270 high overlaps the row below by 30.
constexpr double kLabelLeft = 480, kLabelWidth = 1095, kBoxHeight = 270;
constexpr double kRecordButtonWidth = 495, kButtonHeight = 255;

// The words of the boxes' names, label first and then the five numbers.
constexpr std::array<const char*, 6> kBoxWords = {"label", "year", "month",
                                                  "day",   "hour", "minute"};
// The names a screen reader says for the grid's columns.
constexpr std::array<const char*, 6> kColumnNames = {"分類", "年", "月", "日", "時", "分"};

// The shared beginning of the spoken names, as in 記録 3 の年 and 記録 3 を選ぶ.
std::string RecordWords(int record) {
    return "記録 " + std::to_string(record);
}

// The order of the push_back calls is both the focus order and the basis of the index arithmetic
// in BoxControl, RecordButtonControl and PartnerControl. The list comes to 1 + 7 * 7 + 1 + 2 + 1 =
// 54 controls.
std::vector<Control> MakeControls() {
    std::vector<Control> controls;
    Control header;
    header.kind = Control::Kind::Header;
    header.place = {0, 0, 3615, 255};
    header.text = kGridHeaderText;
    header.name = kGridHeaderName;
    header.accessibleName = "記録の見出し";
    controls.push_back(header);

    // Record 6 has its top at 240 + 6 * 240 = 1680 and its boxes end at 1950, above the controls
    // that start at 2040.
    for (int r = 0; r <= 6; ++r) {
        Control button;
        button.kind = Control::Kind::RecordButton;
        button.record = r;
        button.place = {0, RowTop(r), kRecordButtonWidth, kButtonHeight};
        button.text = std::to_string(r);
        button.name = RecordButtonControlName(r);
        button.accessibleName =
            r == 0 ? "記録 0（今日の星回り）を選ぶ" : RecordWords(r) + " を選ぶ";
        controls.push_back(button);
        // The field's value doubles as an index into kBoxWords and kColumnNames, so its order must
        // match theirs.
        for (int f = reading::kLabel; f <= reading::kMinute; ++f) {
            Control box;
            box.kind = Control::Kind::Box;
            box.record = r;
            box.box = {r, static_cast<reading::Field>(f)};
            if (f == reading::kLabel) {
                box.place = {kLabelLeft, RowTop(r), kLabelWidth, kBoxHeight};
            } else {
                // The label has no entry in kNumberColumnLeft, so the index is one less than the
                // field: the minute, field 5, takes entry 4, which is 3240.
                box.place = {kNumberColumnLeft.at(static_cast<std::size_t>(f - 1)), RowTop(r),
                             f == reading::kYear ? kYearWidth : kNumberWidth, kBoxHeight};
            }
            box.name = BoxControlName(box.box);
            box.text = box.name;
            box.accessibleName =
                RecordWords(r) + " の" + kColumnNames.at(static_cast<std::size_t>(f));
            controls.push_back(box);
        }
    }

    Control compatibility;
    compatibility.kind = Control::Kind::CompatibilityButton;
    compatibility.place = {0, 2040, 975, kButtonHeight};
    compatibility.text = kCompatibilityText;
    compatibility.name = kCompatibilityButtonName;
    compatibility.accessibleName = kCompatibilityText;
    compatibility.accessibleDescription = "1人目と2人目の記録を、次のhtm文書出力で比べます";
    controls.push_back(compatibility);

    for (const Partner partner : {Partner::First, Partner::Second}) {
        Control selector;
        selector.kind = Control::Kind::Partner;
        selector.partner = partner;
        selector.place = {partner == Partner::First ? 1080.0 : 1800.0, 2040, 615, 300};
        selector.name = PartnerControlName(partner);
        selector.accessibleName = partner == Partner::First ? "相性診断の1人目" : "相性診断の2人目";
        // Built from accessibleName, which therefore has to be set first.
        selector.accessibleDescription = selector.accessibleName + "の記録の番号（0から6）";
        controls.push_back(selector);
    }

    Control report;
    report.kind = Control::Kind::ReportButton;
    report.place = {0, 2400, 1575, 375};
    report.text = kReportText;
    report.name = kReportButtonName;
    report.accessibleName = kReportText;
    report.accessibleDescription = "占いの結果をhtm文書に書き、ブラウザーで開きます";
    controls.push_back(report);
    return controls;
}

// Where each kind of control stands in WindowControls().
constexpr std::size_t kFirstRecordControl = 1;
constexpr std::size_t kControlsPerRecord = 7;  // the button, the label box, five numbers
// 1 + 7 * 7 + 1 = 51. The last 1 steps over the compatibility button at 50; the second partner is
// at 52 and the report button at 53.
constexpr std::size_t kFirstPartnerControl = kFirstRecordControl + 7 * kControlsPerRecord + 1;

}  // namespace

// The gaps are ideographic spaces (U+3000), written as escapes so that their number can be seen
// and counted.
const char* const kGridHeaderText =
    "番号\u3000\u3000分類\u3000\u3000\u3000\u3000\u3000\u3000年\u3000\u3000\u3000月\u3000\u3000日"
    "\u3000\u3000時\u3000分";

std::string RecordButtonControlName(int record) {
    return "recordButton" + std::to_string(record);
}

std::string BoxControlName(Box box) {
    return std::string(kBoxWords.at(static_cast<std::size_t>(box.field))) + "Box" +
           std::to_string(box.record);
}

std::string PartnerControlName(Partner partner) {
    return partner == Partner::First ? "firstPartner" : "secondPartner";
}

// The list is built on the first call and not changed afterwards, so references to its controls
// stay valid until the program ends.
const std::vector<Control>& WindowControls() {
    static const std::vector<Control> controls = MakeControls();
    return controls;
}

// For a kind with several controls this gives the first in focus order, such as record 0's button.
const Control& ControlOfKind(Control::Kind kind) {
    for (const Control& control : WindowControls())
        if (control.kind == kind) return control;
    return WindowControls().front();  // every kind is there
}

// The year box of record 3 is at 1 + 3 * 7 + 1 + 1 = 24. The record must be 0 to 6: at() checks
// only the ends of the whole list, so a label box asked for with record 7 would land on 51, the
// first partner.
const Control& BoxControl(Box box) {
    return WindowControls().at(kFirstRecordControl +
                               static_cast<std::size_t>(box.record) * kControlsPerRecord + 1 +
                               static_cast<std::size_t>(box.field));
}

// A record's button opens its group of seven, so record 6 is at 1 + 6 * 7 = 43. The same range of
// 0 to 6 applies.
const Control& RecordButtonControl(int record) {
    return WindowControls().at(kFirstRecordControl +
                               static_cast<std::size_t>(record) * kControlsPerRecord);
}

// Relies on MakeControls adding the first partner directly before the second.
const Control& PartnerControl(Partner partner) {
    return WindowControls().at(kFirstPartnerControl + (partner == Partner::First ? 0 : 1));
}

const std::vector<ChartAction>& ChartActions() {
    static const std::vector<ChartAction> actions = {
        {ChartAction::Kind::Save, "saveChart", kSaveChartText, 'S'},
        {ChartAction::Kind::Print, "printChart", kPrintChartText, 'P'},
        {ChartAction::Kind::Copy, "copyChart", kCopyChartText, 'C'},
    };
    return actions;
}

}  // namespace revo::session
