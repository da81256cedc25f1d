// astrodata.dat: the six person records, one line each: five numbers and a quoted label.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"
#include "reading/reading.h"

namespace revo::store {

inline constexpr const char* kRecordFileName = "astrodata.dat";
inline constexpr const char* kMissingMessage = "astrodata.datがありません";
// The start of the message of a failed save; the reason follows.
inline constexpr const char* kSaveFailedMessage = "記録をastrodata.datに保存できませんでした。";

// Reads the decoded text of a record file: 36 fields (six records of year, month, day, hour,
// minute, label); anything after them is ignored; a file that ends early leaves the rest
// empty. A number field that is not a number keeps its leading number (0 when there is none).
// In a label, "&#34;" becomes a double quote and "&#N;" becomes character N when `codec`
// cannot encode that character (the forms that FormatRecordFile writes); every other text is
// kept as it is. Never fails.
reading::RecordStore ParseRecordFile(std::string_view utf8, TextCodec& codec);
// The text of the file for these records (UTF-8; the caller encodes it to CP932). A double
// quote in a label is written as "&#34;" and a character that `codec` cannot encode as "&#N;",
// so every label reads back unchanged; labels without either keep the plain format.
std::string FormatRecordFile(const reading::RecordStore& records, TextCodec& codec);

// Load at activation: the records of `folder`/astrodata.dat, or none (after showing the
// missing-file message) when the folder holds no file of exactly that name, or none (after a
// message that says so) when the file cannot be read.
std::optional<reading::RecordStore> LoadRecords(const std::string& folder, FileSystem& fs,
                                                TextCodec& codec, MessageBox& box);
// Save after a reading: all six records. On failure a Japanese message is shown and false
// returned; the old file stays as it was.
bool SaveRecords(const std::string& folder, const reading::RecordStore& records, FileSystem& fs,
                 TextCodec& codec, MessageBox& box);

}  // namespace revo::store
