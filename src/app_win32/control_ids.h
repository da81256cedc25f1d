// The control IDs of the Windows program's main window, for tests and tools that find a
// control (GetDlgItem) by what it stands for. Each control also has its window text: a button
// its caption, a box first its name from session/layout.h (yearBox3) until the program fills
// it. The IDs stay as they are: tools outside the program rely on them.
#pragma once

#include "session/layout.h"

namespace revo::app_win32 {

// The main window's class name (FindWindowW) and its caption is the program's (kCaption).
inline constexpr const wchar_t* kMainWindowClass = L"RevororerMainWindow";

inline constexpr int kGridHeaderId = 1000;
// The record buttons 0 .. 6: 1010 .. 1016.
inline constexpr int kFirstRecordButtonId = 1010;
// Record r's box of field f (label 0, year 1 .. minute 5): 1100 + 10 * r + f (yearBox3 is 1131).
inline constexpr int kFirstBoxId = 1100;
inline constexpr int kCompatibilityButtonId = 1200;
inline constexpr int kFirstPartnerId = 1201;
inline constexpr int kSecondPartnerId = 1202;
inline constexpr int kReportButtonId = 1203;

// The commands of the chart's menu and keys (WM_COMMAND).
inline constexpr int kSaveChartCommand = 1300;
inline constexpr int kPrintChartCommand = 1301;
inline constexpr int kCopyChartCommand = 1302;
inline constexpr int kOpenFolderCommand = 1303;
inline constexpr int kSettingsCommand = 1304;  // 設定…, also Ctrl+,

constexpr int RecordButtonId(int record) {
    return kFirstRecordButtonId + record;
}
constexpr int BoxId(session::Box box) {
    return kFirstBoxId + 10 * box.record + static_cast<int>(box.field);
}
constexpr int PartnerId(session::Partner partner) {
    return partner == session::Partner::First ? kFirstPartnerId : kSecondPartnerId;
}

// The ID of one of the window's controls.
constexpr int ControlId(const session::Control& control) {
    switch (control.kind) {
        case session::Control::Kind::Header:
            return kGridHeaderId;
        case session::Control::Kind::RecordButton:
            return RecordButtonId(control.record);
        case session::Control::Kind::Box:
            return BoxId(control.box);
        case session::Control::Kind::CompatibilityButton:
            return kCompatibilityButtonId;
        case session::Control::Kind::Partner:
            return PartnerId(control.partner);
        case session::Control::Kind::ReportButton:
            return kReportButtonId;
    }
    return 0;
}

}  // namespace revo::app_win32
