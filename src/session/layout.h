// The controls of the main window as every window of the program lays them out: where each lies
// in twips of the client area, what it shows first, the name by which tests and tools find it,
// and the order in which the keyboard focus moves through them. Standard C++, so the window over
// Qt and the one over Win32 place the same controls at the same places.
#pragma once

#include <string>
#include <vector>

#include "session/view.h"

namespace revo::session {

// One control of the window.
struct Control {
    enum class Kind {
        Header,               // the grid's column names; takes no focus
        RecordButton,         // chooses `record` for the next single reading
        Box,                  // a box of the grid: `box`
        CompatibilityButton,  // 相性診断
        Partner,              // a partner selector: `partner`
        ReportButton,         // htm文書出力
    };
    Kind kind = Kind::Header;
    int record = 0;                    // RecordButton
    Box box;                           // Box
    Partner partner = Partner::First;  // Partner
    TwipsRect place;
    std::string text;  // the caption, or the text a box or selector shows first
    std::string name;  // stable and in the product's terms: recordButton3, yearBox3, firstPartner
    // What a screen reader says for it: its place in the grid or its task (「記録 3 の年」,
    // 「相性診断の1人目」), and for the reading's controls what they do.
    std::string accessibleName;
    std::string accessibleDescription;
};

// The header's text: the column names 番号, 分類, 年, 月, 日, 時, 分 over their columns.
extern const char* const kGridHeaderText;
inline constexpr const char* kCompatibilityText = "相性診断";
inline constexpr const char* kReportText = "htm文書出力";

// The names of the controls. The boxes are labelBox3, yearBox3, monthBox3, dayBox3, hourBox3 and
// minuteBox3; the record buttons recordButton0 .. recordButton6.
std::string RecordButtonControlName(int record);
std::string BoxControlName(Box box);
std::string PartnerControlName(Partner partner);
inline constexpr const char* kCompatibilityButtonName = "compatibilityButton";
inline constexpr const char* kReportButtonName = "reportButton";
inline constexpr const char* kGridHeaderName = "gridHeader";

// The top of record r's row of the grid, in twips.
constexpr double RowTop(int record) {
    return 240.0 + 240.0 * record;
}

// Every control of the window, in the order the keyboard focus follows them: the header, then
// the grid row by row (the record's button, its label box and its five number boxes), then
// 相性診断, the two partners and htm文書出力. A box first shows its own name, until start-up or
// the record file replaces it; the selectors list 0 .. 6.
const std::vector<Control>& WindowControls();

// The first control of a kind: the header, 相性診断, htm文書出力 (the one of its kind).
const Control& ControlOfKind(Control::Kind kind);
// The control of a box, a record button or a partner (one of WindowControls()).
const Control& BoxControl(Box box);
const Control& RecordButtonControl(int record);
const Control& PartnerControl(Partner partner);

// The chart's actions, offered on the drawing's right-click menu and on their keys (Ctrl and
// `key`), in this order: 図を保存…, 印刷…, 図をコピー. Each is disabled until a reading has drawn a
// wheel (View::enableChartActions); the menu then offers フォルダーを開く and 設定….
struct ChartAction {
    enum class Kind { Save, Print, Copy };
    Kind kind = Kind::Save;
    const char* name = "";  // saveChart, printChart, copyChart
    const char* text = "";  // kSaveChartText, kPrintChartText, kCopyChartText
    char key = 'S';         // with Ctrl: S, P, C
};
const std::vector<ChartAction>& ChartActions();

}  // namespace revo::session
