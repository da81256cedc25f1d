// astrodata.dat: the six person records, one line each: five numbers and a quoted label.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ports.h"
#include "reading/reading.h"

namespace revo::store {

inline constexpr const char* kRecordFileName = "astrodata.dat";

// Reads the decoded text of a record file: 36 fields (six records of year, month, day, hour,
// minute, label); anything after them is ignored; a file that ends early leaves the rest
// empty. A number field that is not a number keeps its leading number (0 when there is none).
// In a label, "&#34;" becomes a double quote and "&#N;" becomes character N when `codec`
// cannot encode that character (the forms that FormatRecordFile writes); every other text is
// kept as it is. Never fails. With `complete`, tells whether all 36 fields were read and the
// last one was closed (by its quote, a comma or a line end) before the text ended.
reading::RecordStore ParseRecordFile(std::string_view utf8, TextCodec& codec,
                                     bool* complete = nullptr);
// The text of the file for these records (UTF-8; the caller encodes it to CP932). A double
// quote in a label is written as "&#34;" and a character that `codec` cannot encode as "&#N;",
// so every label reads back unchanged; labels without either keep the plain format.
std::string FormatRecordFile(const reading::RecordStore& records, TextCodec& codec);

// The bytes of a record file of six empty records (five empty numbers and an empty label each),
// as a save of records that nothing has filled writes them: what a program folder that the
// program makes for itself starts with.
std::string EmptyRecordFile(TextCodec& codec);

// The text of a record file's six records: its bytes up to the end of the 36th field (all of
// them when the file ends before), in UTF-8 when they are well-formed UTF-8 with at least one
// character beyond ASCII or begin with the UTF-8 byte-order mark (which is skipped; a byte after
// it that starts no UTF-8 character becomes U+FFFD), and in CP932 otherwise. Bytes that are
// well-formed UTF-8 and all CP932 characters as well are CP932 only when they read there as
// half-width katakana among ASCII, never beside a Latin letter (ﾏｷ, CF B7, is also the UTF-8 of
// Ϸ): so a UTF-8 file of 田中 or Jürgen, saved by another editor, shows its labels, and a file
// of half-width katakana that this program saved reads back as saved. What follows the records
// has no say, so a file read only up to a limit is judged alike wherever the limit cuts it.
std::string DecodeRecordFile(std::string_view bytes, TextCodec& codec);

// At most this much of a record file is read; a file whose 36 fields end within it is read
// whatever its size, any other larger file is refused.
inline constexpr std::size_t kRecordFileReadLimit = std::size_t{1} << 20;

inline constexpr const char* kKeptFileName = "astrodata.dat.bak";

// Why the record file gives no records, or was not saved.
enum class RecordFileCode {
    // load()
    Missing,     // no file of exactly this name
    IsFolder,    // a folder of this name
    IsOther,     // something else that is no regular file (a pipe)
    Unreadable,  // the file cannot be read
    TooLarge,    // larger than what is read, and its six records do not end within it
    // save()
    NotReplaced,             // the file could not be read (at activation or now): never replaced
    NotAFileAnyMore,         // the name now leads to something that is no regular file
    NotAFileUnderOtherCase,  // so does the name found under another letter case (the name)
    KeepFailed,              // the file could not be kept as astrodata.dat.bak (the cause)
    SaveFailed               // the write failed (the cause); the file is as it was
};
using RecordFileFailure = Failure<RecordFileCode, WriteFailure>;

// Why a save kept the file that was there as astrodata.dat.bak before replacing it.
enum class Kept {
    No,        // nothing kept
    Changed,   // another program changed it since it was read
    Foreign,   // it held what a save would not write back
    Link,      // the name was a link: what it pointed to is kept, the link replaced
    OtherCase  // the name reached a file stored under another letter case
};
// A save that was made, and what it kept.
struct Saved {
    Kept kept = Kept::No;
    std::string foundAs;  // OtherCase: the name the folder stores the file under
    bool operator==(const Saved&) const = default;
};

// astrodata.dat of one program folder: read at activation, rewritten after every reading.
// Between the two it keeps what the file held safe: a file this program cannot read is never
// replaced, and a file that holds what a save would not write back (changed by another
// program since it was read, bytes that are not CP932, a UTF-8 file, anything beyond the six
// records), a link (which the save replaces by a regular file) and a file that the name
// reaches under another letter case (on a case-insensitive disk) are kept as astrodata.dat.bak
// before the first save replaces them. Blanks after the six records, which a rewrite in place
// that was cut short leaves, count for nothing.
class RecordFile {
  public:
    explicit RecordFile(const ProgramFolder& folder) : folder_(folder) {}

    // The records of the file, or why there are none: no file of exactly this name (Missing,
    // also when the name reaches ASTRODATA.DAT on a case-insensitive disk), something else of
    // this name (a folder, a pipe), or a file that cannot be read in full. In the last two
    // cases save() never replaces it.
    Outcome<reading::RecordStore, RecordFileFailure> load();
    // Writes all six records, and says what it kept first; or why nothing was saved, and the
    // file on the disk is then as it was.
    Outcome<Saved, RecordFileFailure> save(const reading::RecordStore& records);
    // Writes six empty records (EmptyRecordFile) as a save writes them, when the name reaches
    // nothing in the folder under any letter case; true when it wrote them, false when
    // something was there, which is then left as it is.
    Outcome<bool, RecordFileFailure> createEmpty();

    // The file could not be read at activation, so no save replaces it.
    bool refused() const { return refused_; }

  private:
    Outcome<Saved, RecordFileFailure> keepBeforeSaving();
    Outcome<Saved, RecordFileFailure> saveBytes(std::string bytes);
    bool known(const FileStart& now) const;

    const ProgramFolder& folder_;
    std::optional<FileStart> last_;  // the file as this program last read or wrote it
    // The bytes of the last save that failed: a rewrite in place may have left them.
    std::optional<FileStart> attempted_;
    bool foreign_ = false;  // it holds what a save would not write back
    bool refused_ = false;
};

}  // namespace revo::store
