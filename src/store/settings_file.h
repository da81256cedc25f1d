// The optional settings file rovovira.dat in the program folder: found and read at start-up,
// written by the settings dialog. It holds up to seven numbers, separated by commas or line
// ends in any mix, in this order:
//   1. the label angle of record 0, in radians (shown in degrees in its label box)
//   2. the label angle of record 1, in radians
//   3. the number shown in record 2's label box
//   4. the language of the names: 0 Japanese, any other value English and Latin
//   5. the hours of the time zone of the dates the user types (signed)
//   6. its minutes
//   7. 1 for the precise sky (optional; any other value, or none, keeps the model)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "reading/settings.h"

namespace revo::store {

inline constexpr const char* kSettingsFileName = "rovovira.dat";
// Only this much of the start of rovovira.dat is read; its seven values lie far within it.
inline constexpr std::size_t kSettingsReadLimit = std::size_t{64} * 1024;

// Reads the values of the file's text (already decoded). A file that ends early keeps the
// defaults of the missing values; a value that is not a number keeps its default.
reading::Settings ParseSettings(std::string_view utf8);

// The settings of `folder`/rovovira.dat (exact letter case), or the defaults without it.
reading::Settings LoadSettings(const ProgramFolder& folder);

// The text of the file's bytes as LoadSettings reads them: CP932, or UTF-8 after a byte-order
// mark (which is skipped).
std::string DecodeSettingsFile(std::string_view bytes, TextCodec& codec);

// Whether the text reads wholly as the format: at most seven values, each a finite number. Any
// other text (a value that is no number, an empty field, more values, bytes that are no
// character) gives values too, but a rewrite would not carry all of it over.
bool SettingsTextInFormat(std::string_view utf8);

// The text of rovovira.dat with the dialog's choice (UTF-8; the caller encodes it to CP932):
// one line of comma-separated values ending in CR LF. The first three values keep their text
// from the file's present text (empty when there is none); those it lacks are written as the
// defaults. The seventh value is written only for the precise sky.
std::string ComposeSettingsFile(std::string_view presentUtf8,
                                const reading::SettingsChoice& choice);

inline constexpr const char* kKeptSettingsFileName = "rovovira.dat.bak";

// Why the settings were not saved; rovovira.dat is then as it was.
enum class SettingsFileCode {
    NotAFile,    // a folder or something else that is no regular file under the name
    Unreadable,  // the file there cannot be read, so nothing may replace it
    KeepFailed,  // the file could not be kept as rovovira.dat.bak (the cause)
    SaveFailed   // the write failed (the cause)
};
using SettingsFileFailure = Failure<SettingsFileCode, WriteFailure>;

// A save that was made, and whether it kept the file that was there as rovovira.dat.bak.
struct SettingsSaved {
    bool kept = false;
    std::string foundAs;  // the name a file kept under another letter case was stored under
    bool operator==(const SettingsSaved&) const = default;
};

// Writes the choice into `folder`/rovovira.dat, through the folder's safe write. A file there
// that does not read wholly as the format, or that the name reaches under another letter case
// (which the write would remove), is kept as rovovira.dat.bak first; when that fails, or when
// the file cannot be read, nothing is written.
Outcome<SettingsSaved, SettingsFileFailure> SaveSettings(const ProgramFolder& folder,
                                                         const reading::SettingsChoice& choice);

}  // namespace revo::store
