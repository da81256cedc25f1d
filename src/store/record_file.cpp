// The record file astrodata.dat: reading and writing its text, and loading and saving it in the
// program folder.
#include "store/record_file.h"

#include <cstddef>
#include <cstdint>

#include "value/value.h"

namespace revo::store {
namespace {

constexpr int kRecords = 6;
// What the code page gives for bytes that are no CP932 character (U+FFFD).
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";
constexpr int kNumberFields = 5;

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}
bool EndsField(char c) {
    return c == ',' || IsLineEnd(c);
}

struct Field {
    std::string_view text;
    bool quoted = false;
    bool closed = false;  // ended by its closing quote or a separator, not by the end of the text
    // Where the text needed to read the field back, closed as it is, ends: after the closing
    // quote, or after the separator.
    std::size_t end = 0;
};

// Splits the text into fields: separated by commas or line ends (CR LF, LF or CR) in any mix,
// blanks and tabs before a field skipped; a quoted field runs to the next double quote and the
// rest up to the separator is skipped; any other field runs to the separator without its
// trailing blanks.
class FieldReader {
  public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The next field, or none when the text has ended.
    std::optional<Field> next() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
        if (pos_ >= text_.size()) return std::nullopt;
        Field field;
        if (text_[pos_] == '"') {
            field.quoted = true;
            const std::size_t close = text_.find('"', pos_ + 1);
            if (close == std::string_view::npos) {  // an open quote takes the rest of the file
                field.text = text_.substr(pos_ + 1);
                pos_ = text_.size();
                field.end = pos_;
                return field;
            }
            field.text = text_.substr(pos_ + 1, close - pos_ - 1);
            field.closed = true;
            pos_ = close + 1;
            field.end = pos_;
            while (pos_ < text_.size() && !EndsField(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !EndsField(text_[pos_])) ++pos_;
            std::string_view text = text_.substr(start, pos_ - start);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            field.text = text;
            field.closed = pos_ < text_.size();
            field.end = field.closed ? pos_ + 1 : pos_;
        }
        skipSeparator();
        return field;
    }

  private:
    void skipSeparator() {
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_++];
        if (c == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsScalarValue(std::uint32_t cp) {
    return cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
}

// The length of the well-formed UTF-8 sequence at s[i] and its code point; 0 when the bytes
// there do not form one.
std::size_t Utf8At(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t len = 0;
    std::uint32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2, cp = lead & 0x1F, min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3, cp = lead & 0x0F, min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4, cp = lead & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    return cp >= min && IsScalarValue(cp) ? len : 0;
}

// The text of bytes that are meant as UTF-8: each byte that starts no well-formed character
// becomes U+FFFD.
std::string WellFormedUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = Utf8At(bytes, i, cp);
        if (len == 0) {
            out += kReplacementCharacter;
            ++i;
        } else {
            out.append(bytes.substr(i, len));
            i += len;
        }
    }
    return out;
}

// A label as the file holds it: a double quote as "&#34;", a character the codec cannot encode
// as "&#N;". Bytes that are not UTF-8 are passed on unchanged.
std::string LabelForFile(std::string_view label, TextCodec& codec) {
    std::string out;
    out.reserve(label.size());
    for (std::size_t i = 0; i < label.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = Utf8At(label, i, cp);
        if (len == 0) {
            out.push_back(label[i++]);
            continue;
        }
        if (cp == '"' || !codec.canEncode(static_cast<char32_t>(cp))) {
            out += "&#" + std::to_string(cp) + ";";
        } else {
            out.append(label.substr(i, len));
        }
        i += len;
    }
    return out;
}

// The length of the reference "&#N;" at text[i] in the form LabelForFile writes (decimal, no
// leading zeros, a Unicode character) and its N; 0 when there is none.
std::size_t ReferenceAt(std::string_view text, std::size_t i, std::uint32_t& cp) {
    if (text.substr(i, 2) != "&#") return 0;
    const std::size_t first = i + 2;
    std::size_t j = first;
    cp = 0;
    while (j < text.size() && j - first < 8 && text[j] >= '0' && text[j] <= '9')
        cp = cp * 10 + static_cast<std::uint32_t>(text[j++] - '0');
    const std::size_t digits = j - first;
    if (digits == 0 || digits > 7 || (digits > 1 && text[first] == '0')) return 0;
    if (j >= text.size() || text[j] != ';' || !IsScalarValue(cp)) return 0;
    return j + 1 - i;
}

// The reverse of LabelForFile: "&#34;" and the references to characters the codec cannot
// encode are turned back; every other text stays.
std::string LabelFromFile(std::string_view text, TextCodec& codec) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = ReferenceAt(text, i, cp);
        if (len > 0 && (cp == '"' || !codec.canEncode(static_cast<char32_t>(cp)))) {
            AppendUtf8(out, static_cast<char32_t>(cp));
            i += len;
        } else {
            out.push_back(text[i++]);
        }
    }
    return out;
}

// How many bytes of a record file its 36 fields take (all when it ends before). Found on the
// bytes themselves: the separators, the quote and the blanks are never part of a character of
// CP932 or UTF-8, so the fields end at the same places in the bytes as in their text.
std::size_t RecordsLength(std::string_view bytes) {
    FieldReader reader(bytes);
    std::optional<Field> field;
    for (int n = 0; n < kRecords * (kNumberFields + 1); ++n) {
        field = reader.next();
        if (!field) return bytes.size();
    }
    return field->end;
}

bool IsHalfWidthKatakana(std::uint32_t cp) {
    return cp >= 0xFF61 && cp <= 0xFF9F;  // ｡ ｢ ｣ ､ ･ ｦ .. ﾝ ﾞ ﾟ
}
bool IsAsciiLetter(std::uint32_t cp) {
    return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

// Whether a text reads as words of half-width katakana (ﾏｷ, ﾔﾏﾀﾞ ﾊﾅｺ) among ASCII: no other
// character beyond ASCII, and no half-width katakana beside a Latin letter. UTF-8 read as CP932
// is not such a text: every character beyond ASCII gives a half-width katakana beside a kanji
// (田中 reads 逕ｰ荳ｭ) or, in a Latin name, beside its letters (Jürgen reads Jﾃｼrgen).
bool IsHalfWidthKatakanaText(std::string_view utf8) {
    std::uint32_t before = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = Utf8At(utf8, i, cp);
        if (len == 0 || (cp >= 0x80 && !IsHalfWidthKatakana(cp))) return false;
        if ((IsHalfWidthKatakana(cp) && IsAsciiLetter(before)) ||
            (IsAsciiLetter(cp) && IsHalfWidthKatakana(before)))
            return false;
        before = cp;
        i += len;
    }
    return true;
}

std::optional<double> NumberCell(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (auto whole = WholeNumber(text)) return whole;
    return LeadingNumber(text);
}

}  // namespace

reading::RecordStore ParseRecordFile(std::string_view utf8, TextCodec& codec, bool* complete) {
    reading::RecordStore records;
    if (complete) *complete = false;
    FieldReader reader(utf8);
    for (int r = 1; r <= kRecords; ++r) {
        for (int f = 1; f <= kNumberFields; ++f) {
            const auto field = reader.next();
            if (!field) return records;
            records.birthNumbers[r][f] = NumberCell(field->text);
        }
        const auto field = reader.next();
        if (!field) return records;
        records.labels[r] = LabelFromFile(field->text, codec);
        if (complete && r == kRecords) *complete = field->closed;
    }
    return records;
}

std::string FormatRecordFile(const reading::RecordStore& records, TextCodec& codec) {
    std::string out;
    for (int r = 1; r <= kRecords; ++r) {
        for (int f = 1; f <= kNumberFields; ++f) {
            if (const auto& cell = records.birthNumbers[r][f]) out += PlainNumber(*cell);
            out += ',';
        }
        out += '"';
        out += LabelForFile(records.labels[r], codec);
        out += "\"\r\n";
    }
    return out;
}

std::string EmptyRecordFile(TextCodec& codec) {
    return codec.encode(FormatRecordFile(reading::RecordStore{}, codec));
}

std::string DecodeRecordFile(std::string_view file, TextCodec& codec) {
    // A UTF-8 file read up to a limit that cuts a character in two is UTF-8 all the same.
    const std::string_view bytes = file.substr(0, RecordsLength(file));
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") return WellFormedUtf8(bytes.substr(3));
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        std::uint32_t cp = 0;
        const std::size_t len = Utf8At(bytes, i, cp);
        if (len == 0) return codec.decode(bytes);
        beyondAscii = beyondAscii || len > 1;
        i += len;
    }
    if (!beyondAscii) return codec.decode(bytes);
    // Well-formed UTF-8 beyond ASCII: UTF-8, unless the bytes are also all CP932 characters
    // (they decode without U+FFFD and encode back to themselves) and read so as labels typed in
    // half-width katakana, the one kind of CP932 text that is often well-formed UTF-8 too.
    std::string cp932 = codec.decode(bytes);
    if (cp932.find(kReplacementCharacter) == std::string::npos && codec.encode(cp932) == bytes &&
        IsHalfWidthKatakanaText(cp932))
        return cp932;
    return std::string(bytes);
}

namespace {

RecordFileFailure Refused(RecordFileCode code, std::string name = {}) {
    RecordFileFailure failure;
    failure.code = code;
    failure.name = std::move(name);
    return failure;
}

RecordFileFailure Refused(RecordFileCode code, WriteFailure cause) {
    RecordFileFailure failure = Refused(code);
    failure.cause = std::move(cause);
    return failure;
}

// A rewrite in place that was cut short leaves the new bytes followed by blanks up to the old
// size; the reader stops before them, so they count for nothing.
std::string_view WithoutTrailingBlanks(std::string_view bytes) {
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
    return bytes;
}

// Whether two states of the file hold the same, blanks at the end aside.
bool SameContent(const FileStart& a, const FileStart& b) {
    if (a.whole() && b.whole())
        return WithoutTrailingBlanks(a.bytes) == WithoutTrailingBlanks(b.bytes);
    return a.size == b.size && a.bytes == b.bytes;
}

}  // namespace

Outcome<reading::RecordStore, RecordFileFailure> RecordFile::load() {
    last_.reset();
    attempted_.reset();
    foreign_ = false;
    refused_ = false;
    const auto refuse = [this](RecordFileCode code) {
        refused_ = true;
        return Refused(code);
    };
    // Only the name in exactly this letter case counts; a file that the name reaches under
    // another one is kept by the first save instead.
    const FolderEntry entry = folder_.find(kRecordFileName);
    if (!entry.listed || entry.kind == EntryKind::None) return Refused(RecordFileCode::Missing);
    if (entry.kind == EntryKind::Folder) return refuse(RecordFileCode::IsFolder);
    if (entry.kind == EntryKind::Other) return refuse(RecordFileCode::IsOther);

    // A link is read through.
    auto start = folder_.readStart(kRecordFileName, kRecordFileReadLimit);
    if (!start) return refuse(RecordFileCode::Unreadable);

    bool complete = false;
    reading::RecordStore records = ParseRecordFile(DecodeRecordFile(start->bytes, folder_.codec()),
                                                   folder_.codec(), &complete);
    // A file larger than what is read counts only when its six records end within it.
    if (!start->whole() && !complete) return refuse(RecordFileCode::TooLarge);

    foreign_ =
        !start->whole() || folder_.codec().encode(FormatRecordFile(records, folder_.codec())) !=
                               WithoutTrailingBlanks(start->bytes);
    last_ = std::move(start);
    return records;
}

// Whether the file is as this program last read or wrote it, or as the last failed save may
// have left it.
bool RecordFile::known(const FileStart& now) const {
    return (last_ && SameContent(now, *last_)) || (attempted_ && SameContent(now, *attempted_));
}

// Whether the file there must be kept before it is replaced, and why; a failure when it must
// not be replaced at all.
Outcome<Saved, RecordFileFailure> RecordFile::keepBeforeSaving() {
    const FolderEntry entry = folder_.find(kRecordFileName);
    switch (entry.kind) {
        case EntryKind::None:
            return Saved{};  // nothing there to lose
        case EntryKind::Folder:
        case EntryKind::Other:
            if (entry.listed) return Refused(RecordFileCode::NotAFileAnyMore);
            return Refused(RecordFileCode::NotAFileUnderOtherCase, entry.storedName);
        case EntryKind::File:
            break;
    }
    const auto now = folder_.readStart(kRecordFileName, kRecordFileReadLimit);
    if (!now) return Refused(RecordFileCode::NotReplaced);
    if (!entry.listed) return Saved{Kept::OtherCase, entry.storedName};
    // The save replaces the link itself, so what it points to goes into the kept copy.
    if (entry.link) return Saved{Kept::Link, {}};
    if (!known(*now)) return Saved{Kept::Changed, {}};
    return Saved{foreign_ ? Kept::Foreign : Kept::No, {}};
}

Outcome<Saved, RecordFileFailure> RecordFile::save(const reading::RecordStore& records) {
    return saveBytes(folder_.codec().encode(FormatRecordFile(records, folder_.codec())));
}

Outcome<bool, RecordFileFailure> RecordFile::createEmpty() {
    // A file under another letter case, a folder, a pipe or a dangling link of this name is not
    // replaced here: the activation tells about it as about any other.
    if (folder_.find(kRecordFileName).kind != EntryKind::None) return false;
    auto saved = saveBytes(EmptyRecordFile(folder_.codec()));
    if (!saved) return std::move(saved).failure();
    return true;
}

Outcome<Saved, RecordFileFailure> RecordFile::saveBytes(std::string bytes) {
    if (refused_) return Refused(RecordFileCode::NotReplaced);
    auto saved = keepBeforeSaving();
    if (!saved) return saved;
    if (saved->kept != Kept::No) {
        WriteOutcome kept = folder_.keepCopy(kRecordFileName, kKeptFileName);
        if (!kept) return Refused(RecordFileCode::KeepFailed, std::move(kept).failure());
    }

    const auto size = static_cast<std::uint64_t>(bytes.size());
    WriteOutcome written = folder_.writeBytes(kRecordFileName, bytes);
    if (!written) {
        // The file holds the old bytes or, from a rewrite in place, these: neither is another
        // program's change.
        attempted_ = FileStart{std::move(bytes), size};
        return Refused(RecordFileCode::SaveFailed, std::move(written).failure());
    }
    last_ = FileStart{std::move(bytes), size};
    attempted_.reset();
    foreign_ = false;
    return saved;
}

}  // namespace revo::store
