/*
 * Lays out a modal settings window control by control, then turns what its controls show back into
 * a form. ShowSettingsDialog puts a DialogState on its stack and hands its address to Procedure,
 * which keeps it in the window's DWLP_USER slot and calls Build once, on WM_INITDIALOG. From then
 * on the controls hold the user's entries: the state's form is only the starting point and is not
 * updated. On OK, FormShownBy reads the controls afresh, ChoiceOf converts the result and the
 * caller's function decides whether the window may close.
 */
#include "app_win32/settings_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app_win32/ui_font.h"
#include "session/messages.h"
#include "win32/carried_pointer.h"
#include "win32/wide_text.h"

namespace revo::app_win32 {

namespace {

// What the dialog procedure needs; given with WM_INITDIALOG.
struct DialogState {
    // Borrowed from the caller and never deleted here; the controls go on using it until the
    // dialog is gone.
    HFONT font;
    session::SettingsForm form;
    const ApplySettings* apply;
    // Stands in until WM_INITDIALOG asks for the window's real resolution, which has to happen
    // before Build scales anything.
    int dpi = 96;
};

// A place at 96 dots per inch: left, top, width, height.
struct Place {
    int x, y, w, h;
};

constexpr int kDialogWidth = 400;

HWND Make(HWND dialog, const DialogState& state, const wchar_t* cls, const std::string& text,
          DWORD style, Place at, int id) {
    // Scales from 96 dots per inch with rounding: 12 becomes 18 at 144.
    const auto scaled = [&](int v) { return MulDiv(v, state.dpi, 96); };
    // A child window's id goes where a menu's handle would: Win32's way of naming it.
    const auto menuId = reinterpret_cast<HMENU>(  // NOLINT(performance-no-int-to-ptr)
        static_cast<INT_PTR>(id));
    HWND control = CreateWindowExW(0, cls, win32::WideOf(text).c_str(),
                                   WS_CHILD | WS_VISIBLE | style, scaled(at.x), scaled(at.y),
                                   scaled(at.w), scaled(at.h), dialog, menuId, nullptr, nullptr);
    // A new control starts with the system font, so each one has to be given the dialog's; with a
    // null font it keeps the system's.
    if (control && state.font)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    return control;
}

void SetNumber(HWND dialog, int id, int value, bool twoDigits) {
    const std::string text = twoDigits ? session::MinutesText(value) : std::to_string(value);
    SetDlgItemTextW(dialog, id, win32::WideOf(text).c_str());
}

// Empty or unreadable text counts as 0. The cap of 1000 keeps the cast to int in range; it is no
// check of hours or minutes, so a typed 99 comes back as 99.
int NumberOf(HWND dialog, int id) {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
    return ok ? static_cast<int>(std::min<UINT>(value, 1000)) : 0;
}

// Places the controls from top to bottom, with y as the running top edge in units of 96 dots per
// inch. The order of the calls is also the order in which Tab visits the controls. WS_GROUP on a
// control starts a new group for the arrow keys, so the two language buttons exclude each other
// and nothing else.
void Build(HWND dialog, DialogState& state) {
    const session::SettingsForm& form = state.form;
    const int m = 12, inner = kDialogWidth - 2 * m;
    int y = 10;
    Make(dialog, state, L"BUTTON", session::kNamesGroupText, BS_GROUPBOX, {m, y, inner, 52}, -1);
    Make(dialog, state, L"BUTTON", session::kJapaneseNamesText,
         BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, {m + 12, y + 22, 110, 22}, kJapaneseNamesId);
    Make(dialog, state, L"BUTTON", session::kEnglishNamesText, BS_AUTORADIOBUTTON,
         {m + 130, y + 22, 110, 22}, kEnglishNamesId);
    CheckRadioButton(dialog, kJapaneseNamesId, kEnglishNamesId,
                     form.japanese ? kJapaneseNamesId : kEnglishNamesId);
    y += 62;

    // The zone as it reads, GMT+9:00: a sign, the hours and the minutes of the offset east.
    Make(dialog, state, L"BUTTON", session::kZoneGroupText, BS_GROUPBOX, {m, y, inner, 58}, -1);
    Make(dialog, state, L"STATIC", "GMT", SS_LEFT, {m + 12, y + 28, 36, 20}, -1);
    // The height of 120 includes the opened list; the closed box is only as tall as its font
    // needs.
    HWND sign =
        Make(dialog, state, L"COMBOBOX", "", CBS_DROPDOWNLIST | WS_GROUP | WS_TABSTOP | WS_VSCROLL,
             {m + 50, y + 24, 52, 120}, kZoneSignId);
    // FormShownBy relies on this order: index 0 is east, index 1 is west.
    SendMessageW(sign, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"+"));
    SendMessageW(sign, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"-"));
    SendMessageW(sign, CB_SETCURSEL, form.west ? 1 : 0, 0);
    const struct {
        int id, left, value, most;
        bool twoDigits;
    } numbers[] = {{kZoneHoursId, m + 110, form.hours, 23, false},
                   {kZoneMinutesId, m + 196, form.minutes, 59, true}};
    for (const auto& n : numbers) {
        HWND edit = Make(dialog, state, L"EDIT", "", WS_BORDER | ES_NUMBER | WS_TABSTOP | WS_GROUP,
                         {n.left, y + 24, 50, 24}, n.id);
        SendMessageW(edit, EM_LIMITTEXT, 2, 0);
        SetNumber(dialog, n.id, n.value, n.twoDigits);
        // The arrows' id is the field's plus 100, which WM_NOTIFY subtracts again. They need no
        // place of their own, since UDM_SETBUDDY puts them at the right edge inside the field.
        HWND arrows = Make(dialog, state, UPDOWN_CLASSW, "", UDS_ALIGNRIGHT | UDS_ARROWKEYS,
                           {0, 0, 0, 0}, n.id + 100);
        SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
        // The range goes before the position, which is held within it. An up-down control starts
        // with a range of 100 down to 0, in which the up arrow would count downwards.
        SendMessageW(arrows, UDM_SETRANGE32, 0, n.most);
        SendMessageW(arrows, UDM_SETPOS32, 0, n.value);
    }
    Make(dialog, state, L"STATIC", ":", SS_CENTER, {m + 176, y + 28, 16, 20}, -1);
    y += 68;

    HWND precise = Make(dialog, state, L"BUTTON", session::kPreciseSkyText,
                        BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, {m, y, inner, 22}, kPreciseSkyId);
    SendMessageW(precise, BM_SETCHECK, form.preciseSky ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(precise, form.preciseSkyEnabled ? TRUE : FALSE);
    y += 26;
    // The reason takes 44 more units, so everything below it moves down: y ends at 298 with it and
    // at 254 without.
    if (!form.preciseSkyEnabled) {
        Make(dialog, state, L"STATIC", form.preciseSkyReason, SS_LEFT, {m + 16, y, inner - 16, 40},
             kPreciseSkyReasonId);
        y += 44;
    }
    Make(dialog, state, L"STATIC", session::kSettingsNote, SS_LEFT, {m, y, inner, 40}, -1);
    y += 48;
    Make(dialog, state, L"BUTTON", session::kOkText, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP,
         {kDialogWidth - m - 188, y, 90, 28}, IDOK);
    Make(dialog, state, L"BUTTON", session::kCancelText, BS_PUSHBUTTON | WS_TABSTOP,
         {kDialogWidth - m - 90, y, 90, 28}, IDCANCEL);
    y += 40;

    // The client area around the controls, the dialog over the middle of its owner.
    RECT frame{0, 0, MulDiv(kDialogWidth, state.dpi, 96), MulDiv(y, state.dpi, 96)};
    // Grows the client size by the caption and borders. The frame's left and top become negative,
    // so the outer size has to be taken as differences.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    RECT owner{};
    HWND parent = GetWindow(dialog, GW_OWNER);
    // Without an owner the dialog is centred in the screen's work area instead.
    if (!parent || !GetWindowRect(parent, &owner))
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    SetWindowPos(dialog, nullptr, owner.left + (owner.right - owner.left - w) / 2,
                 owner.top + (owner.bottom - owner.top - h) / 2, w, h, SWP_NOZORDER);
    SetWindowTextW(dialog, win32::WideOf(session::kSettingsTitle).c_str());
}

INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer.
    auto* state = win32::CarriedPointer<DialogState*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG: {
            state = win32::CarriedPointer<DialogState*>(lParam);
            SetWindowLongPtrW(dialog, DWLP_USER, lParam);
            state->dpi = DpiOfWindow(dialog);
            Build(dialog, *state);
            // The keyboard starts on the chosen language: an arrow key chooses the other one,
            // Return confirms.
            SetFocus(GetDlgItem(dialog, state->form.japanese ? kJapaneseNamesId : kEnglishNamesId));
            // FALSE tells the system that the focus is already set; TRUE would move it to the
            // first control that takes the keyboard.
            return FALSE;
        }
        case WM_NOTIFY: {
            const auto* header = win32::CarriedPointer<const NMHDR*>(lParam);
            if (header->code != UDN_DELTAPOS) break;
            // NMUPDOWN begins with the NMHDR, so the same pointer can be read as the larger
            // structure once the code is known.
            const auto* change = win32::CarriedPointer<const NMUPDOWN*>(lParam);
            const int id = static_cast<int>(header->idFrom) - 100;
            const int most = id == kZoneHoursId ? 23 : 59;
            // Counts from the field's text, not from the arrows' own position, which does not
            // follow typed digits. A typed 75 in the minutes with a step of +1 gives 76, held to
            // 59.
            const int value = std::clamp(NumberOf(dialog, id) + change->iDelta, 0, most);
            SetNumber(dialog, id, value, id == kZoneMinutesId);
            SendMessageW(header->hwndFrom, UDM_SETPOS32, 0, value);
            // A dialog procedure's return value only says that the message was handled; the answer
            // to the notification goes in this slot. TRUE stops the control from making the step
            // itself.
            SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);  // the value is set here
            return TRUE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDOK: {
                    const session::SettingsForm form = FormShownBy(dialog);
                    // An empty function counts as success, and the dialog closes as after OK. When
                    // the function returns false the dialog stays open with the user's entries
                    // untouched.
                    if (state && state->apply && *state->apply &&
                        !(*state->apply)(session::ChoiceOf(form)))
                        return TRUE;  // not written; the user has been told why
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                // Escape and the caption's close button arrive here too, as the dialog manager
                // turns both into IDCANCEL.
                case IDCANCEL:
                    EndDialog(dialog, IDCANCEL);
                    return TRUE;
                default:
                    break;
            }
            break;
        default:
            break;
    }
    return FALSE;
}

}  // namespace

// Reads the controls alone, without the DialogState, so it needs only the window handle. The
// reason text is not filled in, and the numbers are as typed, not held to 23 or 59.
session::SettingsForm FormShownBy(HWND dialog) {
    session::SettingsForm form;
    form.japanese = IsDlgButtonChecked(dialog, kJapaneseNamesId) == BST_CHECKED;
    // No selection gives CB_ERR, which counts as east.
    form.west = SendDlgItemMessageW(dialog, kZoneSignId, CB_GETCURSEL, 0, 0) == 1;
    form.hours = NumberOf(dialog, kZoneHoursId);
    form.minutes = NumberOf(dialog, kZoneMinutesId);
    HWND precise = GetDlgItem(dialog, kPreciseSkyId);
    form.preciseSky = IsDlgButtonChecked(dialog, kPreciseSkyId) == BST_CHECKED;
    form.preciseSkyEnabled = precise && IsWindowEnabled(precise);
    return form;
}

bool ShowSettingsDialog(HWND owner, HFONT font, const reading::SettingsChoice& current,
                        const session::PreciseSkyOffer& offer, const ApplySettings& apply) {
    // An empty template: a captioned modal frame whose controls Build makes.
    alignas(DWORD) std::uint8_t memory[sizeof(DLGTEMPLATE) + 3 * sizeof(WORD)] = {};
    auto* layout = reinterpret_cast<DLGTEMPLATE*>(memory);
    layout->style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
    layout->cdit = 0;
    // The state and the function it points to may live on the caller's side of the stack because
    // the next call returns only after the dialog has closed.
    DialogState state{font, session::FormOf(current, offer), &apply};
    const INT_PTR result = DialogBoxIndirectParamW(
        win32::CarriedPointer<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE)), layout, owner,
        Procedure, reinterpret_cast<LPARAM>(&state));
    // A dialog that could not be created gives 0 or -1, so failure reads the same as cancelling.
    return result == IDOK;
}

}  // namespace revo::app_win32
