// The record file astrodata.dat: reading and writing its text, and loading and saving it in the
// program folder.
#include "store/record_file.h"

#include <cstddef>
#include <cstdint>

#include "value/value.h"

namespace revo::store {
namespace {

constexpr int kRecords = 6;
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
                return field;
            }
            field.text = text_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            while (pos_ < text_.size() && !EndsField(text_[pos_])) ++pos_;
        } else {
            const std::size_t start = pos_;
            while (pos_ < text_.size() && !EndsField(text_[pos_])) ++pos_;
            std::string_view text = text_.substr(start, pos_ - start);
            while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
            field.text = text;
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

std::optional<double> NumberCell(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (auto whole = WholeNumber(text)) return whole;
    return LeadingNumber(text);
}

}  // namespace

reading::RecordStore ParseRecordFile(std::string_view utf8, TextCodec& codec) {
    reading::RecordStore records;
    FieldReader reader(utf8);
    for (int r = 1; r <= kRecords; ++r) {
        for (int f = 1; f <= kNumberFields; ++f) {
            const auto field = reader.next();
            if (!field) return records;
            records.BirthData[r][f] = NumberCell(field->text);
        }
        const auto field = reader.next();
        if (!field) return records;
        records.RecordLabel[r] = LabelFromFile(field->text, codec);
    }
    return records;
}

std::string FormatRecordFile(const reading::RecordStore& records, TextCodec& codec) {
    std::string out;
    for (int r = 1; r <= kRecords; ++r) {
        for (int f = 1; f <= kNumberFields; ++f) {
            if (const auto& cell = records.BirthData[r][f]) out += PlainNumber(*cell);
            out += ',';
        }
        out += '"';
        out += LabelForFile(records.RecordLabel[r], codec);
        out += "\"\r\n";
    }
    return out;
}

std::optional<reading::RecordStore> LoadRecords(const std::string& folder, FileSystem& fs,
                                                TextCodec& codec, MessageBox& box) {
    if (!fs.hasExactName(folder, kRecordFileName)) {
        box.show(kMissingMessage, kCaption);
        return std::nullopt;
    }
    const auto bytes = fs.readBytes(InFolder(folder, kRecordFileName));
    if (!bytes) {
        box.show(
            "astrodata.datを読み込めませんでした。ファイルを読み取れるか確かめて、"
            "プログラムを起動し直してください。",
            kCaption);
        return std::nullopt;
    }
    return ParseRecordFile(codec.decode(*bytes), codec);
}

bool SaveRecords(const std::string& folder, const reading::RecordStore& records, FileSystem& fs,
                 TextCodec& codec, MessageBox& box) {
    const std::string bytes = codec.encode(FormatRecordFile(records, codec));
    const WriteOutcome outcome = fs.writeBytesAtomic(InFolder(folder, kRecordFileName), bytes);
    if (!outcome.ok) {
        box.show(kSaveFailedMessage + outcome.reason, kCaption);
        return false;
    }
    return true;
}

}  // namespace revo::store
