// The reading document: scoring of two skies, the Japanese HTML text, its file and the browser.
#pragma once

#include <string>
#include <string_view>

#include "platform/ports.h"
#include "reading/reading.h"
#include "sky/tables.h"

namespace revo::report {

// The link at the end of every document: the encyclopedia article on Western astrology
// (西洋占星術, percent-encoded in UTF-8).
inline constexpr std::string_view kAstrologyArticle =
    "https://ja.wikipedia.org/wiki/%E8%A5%BF%E6%B4%8B%E5%8D%A0%E6%98%9F%E8%A1%93";

// A text that the user typed, made safe to stand inside the document: & < > " ' become
// &amp; &lt; &gt; &quot; &#39;; everything else stays as it is.
std::string EscapeHtml(std::string_view text);

// A label made safe to stand inside a file name, so that the name never names another folder.
// The characters that a file name cannot hold on Windows or POSIX become visible stand-ins:
// \ / : * ? " < > | their full-width forms ＼ ／ ： ＊ ？ ＂ ＜ ＞ ｜; the control characters
// U+0000..U+001F the control pictures U+2400..U+241F, and U+007F the picture U+2421.
std::string FileNamePart(std::string_view label);

// Whether the system reads some file names as devices rather than files of the folder: on
// Windows a document named AUX.の運勢.htm would be the device AUX.
#ifdef _WIN32
inline constexpr bool kDeviceNamesReserved = true;
#else
inline constexpr bool kDeviceNamesReserved = false;
#endif

// The name as it is, unless Windows reads it as a device: CON, PRN, AUX, NUL, COM1..COM9,
// LPT1..LPT9 or COM¹²³, LPT¹²³, in any letter case, alone or followed by blanks, dots or an
// extension ("aux", "AUX.", "Con .txt", "nul.の運勢.htm"). The device's letters and digits then
// take their full-width forms, as the characters that no file name can hold do
// (ＡＵＸ.の運勢.htm, ｃｏｍ１ .txt, ＣＯＭ¹.txt).
std::string WithoutDeviceName(std::string_view name);

// The date line of a pass, its weekday 0..6 (0 = Sunday) named in the given language:
// 2009年1月20日(火) 12時30分 followed by one blank. Each field is written as held: a number in
// its plain text, a typed text as typed, nothing as nothing.
std::string DateLine(const reading::ChartValues& values, int weekday, sky::Language language);

// The whole document of a reading (both kinds), composed from its plan.
// The language setting (0 Japanese, any other value English) names the weekdays.
std::string ComposeDocument(const reading::ReadingPlan& plan, int languageSetting);

// The file name of a reading's document, without folder ("今日の星回り.htm", "山田の運勢.htm",
// "AとBとの相性.htm"); characters that a file name cannot hold are replaced by visible
// stand-ins so the name stays inside the folder, and where the system reserves device names
// (kDeviceNamesReserved) a name that would be one is changed by WithoutDeviceName.
std::string ReportFileName(const reading::ReadingPlan& plan);

// The name under which a file found under another letter case is kept: its own name followed
// by ".bak".
std::string KeptNameOf(const std::string& storedName);

// Why a reading's document was not written.
enum class ReportCode {
    NoName,         // the reading has no file name
    NameNotUsable,  // the name would leave the folder (the name)
    KeepFailed,     // the file found under another letter case (the name) could not be kept
    NotWritten      // the write failed (the cause)
};
using ReportFailure = Failure<ReportCode, WriteFailure>;

// A document that was written, and what the user should be told of it.
struct ReportWritten {
    std::string path;           // where it was written
    std::string foundAs;        // a file the name reached under another letter case, kept first;
                                // empty when none
    bool linkReplaced = false;  // the name was a link, which the document replaced
    bool browserAsked = true;   // a browser was asked to show it
};

// Writes the document to folder/name (a double quote, the document in CP932, a double quote,
// CR LF) and asks the browser to show it. A link of that name is replaced by the document, and
// what it points to is never written; a file that the name reaches under another letter case
// (on a case-insensitive disk) is first kept under KeptNameOf its name.
Outcome<ReportWritten, ReportFailure> WriteReport(const ProgramFolder& folder,
                                                  const std::string& name,
                                                  const std::string& document, Browser& browser);

}  // namespace revo::report
