#include "session/layout.h"

#include <array>
#include <cstddef>

namespace revo::session {

namespace {

// The left edges and widths of the year, month, day, hour and minute columns.
constexpr std::array<double, 5> kNumberColumnLeft = {1560, 2160, 2520, 2880, 3240};
constexpr double kYearWidth = 615, kNumberWidth = 375;
constexpr double kLabelLeft = 480, kLabelWidth = 1095, kBoxHeight = 270;
constexpr double kRecordButtonWidth = 495, kButtonHeight = 255;

// The words of the boxes' names, label first and then the five numbers.
constexpr std::array<const char*, 6> kBoxWords = {"label", "year", "month",
                                                  "day",   "hour", "minute"};

std::vector<Control> MakeControls() {
    std::vector<Control> controls;
    Control header;
    header.kind = Control::Kind::Header;
    header.place = {0, 0, 3615, 255};
    header.text = kGridHeaderText;
    header.name = kGridHeaderName;
    controls.push_back(header);

    for (int r = 0; r <= 6; ++r) {
        Control button;
        button.kind = Control::Kind::RecordButton;
        button.record = r;
        button.place = {0, RowTop(r), kRecordButtonWidth, kButtonHeight};
        button.text = std::to_string(r);
        button.name = RecordButtonName(r);
        controls.push_back(button);
        for (int f = reading::kLabel; f <= reading::kMinute; ++f) {
            Control box;
            box.kind = Control::Kind::Box;
            box.record = r;
            box.box = {r, static_cast<reading::Field>(f)};
            if (f == reading::kLabel) {
                box.place = {kLabelLeft, RowTop(r), kLabelWidth, kBoxHeight};
            } else {
                box.place = {kNumberColumnLeft.at(static_cast<std::size_t>(f - 1)), RowTop(r),
                             f == reading::kYear ? kYearWidth : kNumberWidth, kBoxHeight};
            }
            box.name = BoxName(box.box);
            box.text = box.name;
            controls.push_back(box);
        }
    }

    Control compatibility;
    compatibility.kind = Control::Kind::CompatibilityButton;
    compatibility.place = {0, 2040, 975, kButtonHeight};
    compatibility.text = kCompatibilityText;
    compatibility.name = kCompatibilityButtonName;
    controls.push_back(compatibility);

    for (const Partner partner : {Partner::First, Partner::Second}) {
        Control selector;
        selector.kind = Control::Kind::Partner;
        selector.partner = partner;
        selector.place = {partner == Partner::First ? 1080.0 : 1800.0, 2040, 615, 300};
        selector.name = PartnerName(partner);
        controls.push_back(selector);
    }

    Control report;
    report.kind = Control::Kind::ReportButton;
    report.place = {0, 2400, 1575, 375};
    report.text = kReportText;
    report.name = kReportButtonName;
    controls.push_back(report);
    return controls;
}

// Where each kind of control stands in WindowControls().
constexpr std::size_t kFirstRecordControl = 1;
constexpr std::size_t kControlsPerRecord = 7;  // the button, the label box, five numbers
constexpr std::size_t kFirstPartnerControl = kFirstRecordControl + 7 * kControlsPerRecord + 1;

}  // namespace

const char* const kGridHeaderText =
    "番号\u3000\u3000分類\u3000\u3000\u3000\u3000\u3000\u3000年\u3000\u3000\u3000月\u3000\u3000日"
    "\u3000\u3000時\u3000分";

std::string RecordButtonName(int record) {
    return "recordButton" + std::to_string(record);
}

std::string BoxName(Box box) {
    return std::string(kBoxWords.at(static_cast<std::size_t>(box.field))) + "Box" +
           std::to_string(box.record);
}

std::string PartnerName(Partner partner) {
    return partner == Partner::First ? "firstPartner" : "secondPartner";
}

const std::vector<Control>& WindowControls() {
    static const std::vector<Control> controls = MakeControls();
    return controls;
}

const Control& ControlOfKind(Control::Kind kind) {
    for (const Control& control : WindowControls())
        if (control.kind == kind) return control;
    return WindowControls().front();  // every kind is there
}

const Control& BoxControl(Box box) {
    return WindowControls().at(kFirstRecordControl +
                               static_cast<std::size_t>(box.record) * kControlsPerRecord + 1 +
                               static_cast<std::size_t>(box.field));
}

const Control& RecordButtonControl(int record) {
    return WindowControls().at(kFirstRecordControl +
                               static_cast<std::size_t>(record) * kControlsPerRecord);
}

const Control& PartnerControl(Partner partner) {
    return WindowControls().at(kFirstPartnerControl + (partner == Partner::First ? 0 : 1));
}

}  // namespace revo::session
