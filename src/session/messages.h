// The messages of the window's behaviour, in one place. Japanese, short, and each says what to
// do; every one is shown with the program's caption.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ports.h"
#include "reading/reading.h"
#include "report/report.h"
#include "sky/sky.h"
#include "store/record_file.h"
#include "store/settings_file.h"

namespace revo::session {

// 相性診断 with a partner that is not a number requests nothing: the user mends the selector
// and presses again.
extern const char* const kFirstPartnerNotANumber;
extern const char* const kSecondPartnerNotANumber;

// The settings file asks for the precise sky, and this program has no ephemeris (the Windows
// program), or its library is not installed (Linux): the classic sky is used.
extern const char* const kPreciseSkyNotBuiltIn;

// The system's words for a failure as a message quotes them: where the system had none and gave
// the bare number of its code (the Windows program's ports do), that number as an error's.
std::string SystemReasonText(const std::string& systemWords);
// The window could not be made, with the system's reason.
std::string WindowNotCreatedMessage(const std::string& reason);

// Another Revororer♪ window already works in the program folder.
std::string FolderInUseMessage(const std::string& folder);
// The lock of the program folder cannot be taken for another reason than a running program:
// what stands in the way (`lockPath`), the system's reason (`error`, an errno value; 0 when the
// path is no regular file) and what to do: remove what stands in the way where this user may
// (`removable`), else have it removed by one who may. `systemReason`, where the system gave its
// own words (the Windows program's FormatMessageW), says the reason instead of strerror's text.
std::string FolderLockFailedMessage(const std::string& folder, const std::string& lockPath,
                                    int error, bool removable,
                                    const std::string& systemReason = {});

// Why the precise sky has no chart of an instant, with the library's own words where it gave
// them.
std::string PreciseSkyMessage(const sky::SkyFailure& failure);
// A reading that cannot be made: what to fix, in which record and box.
std::string RefusalMessage(const reading::Refusal& refusal);

// The user's words for a write that failed: what went wrong (for a failed system call its
// errno value said in the user's terms, where there are such) and the system's own reason in
// brackets.
std::string WriteFailureReason(const WriteFailure& failure);

// The record file gave no records, or was not saved: what happened and what to do.
std::string RecordFileMessage(const store::RecordFileFailure& failure);
// What a save that kept the old file as astrodata.dat.bak tells; none when it kept nothing.
std::optional<std::string> RecordFileNotice(const store::Saved& saved);
// The records edited before a close could not be saved: why, and whether to close without
// them (はい) or go back to the window (いいえ).
std::string CloseWithoutSavingQuestion(const store::RecordFileFailure& failure);

// The settings were not written into rovovira.dat: what happened; nothing changed.
std::string SettingsFileMessage(const store::SettingsFileFailure& failure);
// What a save of the settings that kept the old file as rovovira.dat.bak tells; none when it
// kept nothing.
std::optional<std::string> SettingsFileNotice(const store::SettingsSaved& saved);

// A reading's document at `path` that was not written.
std::string ReportFailedMessage(const std::string& path, const report::ReportFailure& failure);
// What a written document tells, in this order: a file kept under another name, a link
// replaced, a browser that could not be asked.
std::vector<std::string> ReportNotices(const report::ReportWritten& written);
// No browser could show the document written at this path.
std::string NoBrowserMessage(const std::string& path);
// The page: the browser kept the document written at this path from opening in a new tab (a
// blocked pop-up); the notice's link (kOpenDocumentText) opens it.
std::string PopUpBlockedMessage(const std::string& path);
inline constexpr const char* kOpenDocumentText = "htm文書を開く";
// The page's フォルダーを開く where the browser lets it choose no folder: the records stay in the
// browser's own folder, and the record file can be exported and imported.
extern const char* const kRecordsInBrowserText;
// The browser gives the page no folder of its own (no origin-private file system, or it is
// refused, as in some private windows): nothing can be read or kept, so the page does not start.
extern const char* const kNoBrowserFolderText;
inline constexpr const char* kExportRecordsText = "astrodata.datを書き出す";
inline constexpr const char* kImportRecordsText = "astrodata.datを読み込む";
// A file imported as the record file that could not be written there.
std::string ImportFailedMessage(const WriteFailure& failure);
// No file manager could show the program folder.
std::string NoFileManagerMessage(const std::string& folder);

// The chart's actions, offered on the drawing after a reading.
inline constexpr const char* kSaveChartText = "図を保存…";
inline constexpr const char* kPrintChartText = "印刷…";
inline constexpr const char* kCopyChartText = "図をコピー";
// The drawing's menu after them: the program folder in the file manager.
inline constexpr const char* kOpenFolderText = "フォルダーを開く";

// The titles of the chart's dialogs, and the file types its save offers.
inline constexpr const char* kSaveChartTitle = "図を保存";
inline constexpr const char* kPrintChartTitle = "印刷";
inline constexpr const char* kPngFileType = "PNG 画像 (*.png)";
inline constexpr const char* kSvgFileType = "SVG 画像 (*.svg)";

// The question before a chart replaces the file at `path`.
std::string ReplaceQuestion(const std::string& path);
// A chart that was not saved at `path`: the write's failure, or none when no image could be
// made of it.
std::string ChartNotSavedMessage(const std::string& path,
                                 const std::optional<WriteFailure>& failure);
// A chart that was not printed: on the printer (an empty `file`) or into that file.
std::string ChartNotPrintedMessage(const std::string& file);
// A chart that could not be put on the clipboard, with the system's reason.
std::string ChartNotCopiedMessage(const std::string& reason);
// What the program's module of the chart's print and SVG was needed for.
enum class ChartOutputUse { Print, Svg };
// That module could not be loaded from `file` (`reason`: the system's words): the chart is
// neither printed nor saved as SVG, and the user is told what to do.
std::string ChartOutputMissingMessage(ChartOutputUse use, const std::string& file,
                                      const std::string& reason);

// 設定…: the item that opens the settings dialog, the dialog's title and its controls' texts.
inline constexpr const char* kSettingsText = "設定…";
inline constexpr const char* kSettingsTitle = "設定";
inline constexpr const char* kNamesGroupText = "天体・星座・曜日の名前";
inline constexpr const char* kJapaneseNamesText = "日本語";
inline constexpr const char* kEnglishNamesText = "English";
inline constexpr const char* kZoneGroupText = "時差（入力する日時のタイムゾーン）";
inline constexpr const char* kZoneSignName = "時差の向き（+は東、-は西）";
inline constexpr const char* kZoneHoursName = "時差の時間";
inline constexpr const char* kZoneMinutesName = "時差の分";
inline constexpr const char* kPreciseSkyText = "精密暦（Swiss Ephemeris）で星の位置を求める";
inline constexpr const char* kSettingsNote =
    "設定はrovovira.datに保存され、次の占いから使われます。";
// Shown under the precise sky's choice when the ephemeris gives no positions.
inline constexpr const char* kNoEphemerisText =
    "精密暦（Swiss Ephemeris）で星の位置を求められないため、精密暦は選べません。";
// Shown there by a program built without it (the Windows program), or, on Linux, without its
// library installed.
#ifdef _WIN32
inline constexpr const char* kPreciseSkyNotInThisProgramText =
    "この版のプログラムには精密暦（Swiss Ephemeris）が組み込まれていないため、精密暦は選べません。";
#else
inline constexpr const char* kPreciseSkyNotInThisProgramText =
    "精密暦（Swiss Ephemeris）のライブラリlibsweが見つからないため、精密暦は選べません。"
    "パッケージlibswe2.0を入れると選べます。";
#endif
// The settings dialog's buttons where the window names them itself.
inline constexpr const char* kOkText = "OK";
// A question's buttons where the window names them itself (the page).
inline constexpr const char* kYesText = "はい";
inline constexpr const char* kNoText = "いいえ";
inline constexpr const char* kCancelText = "キャンセル";

}  // namespace revo::session
