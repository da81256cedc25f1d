// 設定… on Windows: the settings dialog of the Linux program, built in code over the session's
// form (session/settings_form.h). Modal over the window; OK hands the choice to `apply`, which
// writes rovovira.dat (Session::applySettings) and leaves the dialog open when it could not;
// Escape and キャンセル close it and write nothing.
#pragma once

#include <windows.h>

#include <functional>

#include "reading/settings.h"
#include "session/settings_form.h"

namespace revo::app_win32 {

// The dialog's controls (GetDlgItem), for tests and tools; OK and キャンセル are IDOK and
// IDCANCEL.
inline constexpr int kJapaneseNamesId = 1400;
inline constexpr int kEnglishNamesId = 1401;
inline constexpr int kZoneSignId = 1402;
inline constexpr int kZoneHoursId = 1403;
inline constexpr int kZoneMinutesId = 1404;
inline constexpr int kPreciseSkyId = 1405;
inline constexpr int kPreciseSkyReasonId = 1406;

using ApplySettings = std::function<bool(const reading::SettingsChoice&)>;

// Shows the dialog in the window's typeface `font` and returns when it is closed: true after OK
// (the choice applied), false after Escape or キャンセル.
bool ShowSettingsDialog(HWND owner, HFONT font, const reading::SettingsChoice& current,
                        const session::PreciseSkyOffer& offer, const ApplySettings& apply);

// The form the open dialog shows now (a test reads it while the dialog is up).
session::SettingsForm FormShownBy(HWND dialog);

}  // namespace revo::app_win32
