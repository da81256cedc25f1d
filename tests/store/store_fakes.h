// An in-memory stand-in for the code page, record builders and the record file's failures and
// saves as a test expects and shows them, for the record-file tests.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ports.h"
#include "reading/reading.h"
#include "store/record_file.h"
#include "support/fake_files.h"
#include "support/outcomes.h"

namespace revo::testing {

// Texts stay UTF-8 on both sides. Like CP932 it cannot hold characters beyond the BMP, nor
// U+00E9 (é); encode writes those as "&#N;" as the real code page does.
class Utf8Codec : public TextCodec {
  public:
    std::string decode(std::string_view bytes) override { return std::string(bytes); }
    std::string encode(std::string_view utf8) override;
    bool canEncode(char32_t cp) override { return cp < 0x10000 && cp != 0xE9; }
};

inline std::string Utf8Codec::encode(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (i + len > utf8.size()) {
            out.append(utf8.substr(i));
            break;
        }
        char32_t cp = len == 1 ? lead : lead & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        if (canEncode(cp))
            out.append(utf8.substr(i, len));
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(cp)) + ";";
        i += len;
    }
    return out;
}

// Builds expected records: the five cells year..minute and the label of record r.
using Cells = std::array<std::optional<double>, 5>;
inline constexpr std::nullopt_t kEmpty = std::nullopt;
inline void SetRecord(reading::RecordStore& s, int r, const Cells& cells, std::string label) {
    for (int f = 1; f <= 5; ++f) s.birthNumbers[r][f] = cells[f - 1];
    s.labels[r] = std::move(label);
}

// The failure the record file returns: its code and the file it names.
inline store::RecordFileFailure RecordFileFailed(store::RecordFileCode code,
                                                 std::string name = {}) {
    store::RecordFileFailure failure;
    failure.code = code;
    failure.name = std::move(name);
    return failure;
}
// The failure of a save that the failed write of the disk led to.
inline store::RecordFileFailure RecordFileFailed(store::RecordFileCode code, WriteFailure cause) {
    store::RecordFileFailure failure = RecordFileFailed(code);
    failure.cause = std::move(cause);
    return failure;
}

// A save that was made and kept the old file for this reason (under this name).
inline store::Saved SavedKeeping(store::Kept kept, std::string foundAs = {}) {
    return store::Saved{kept, std::move(foundAs)};
}

}  // namespace revo::testing

namespace revo::store {

inline void PrintTo(const Saved& saved, std::ostream* os) {
    *os << "{kept " << static_cast<int>(saved.kept);
    if (!saved.foundAs.empty()) *os << ", found as \"" << saved.foundAs << '"';
    *os << '}';
}

}  // namespace revo::store

namespace revo::reading {

// Shows a record store in test failures, one record a line.
inline void PrintTo(const RecordStore& s, std::ostream* os) {
    for (int r = 1; r <= 6; ++r) {
        *os << "\n  " << r << ":";
        for (int f = 1; f <= 5; ++f) {
            if (s.birthNumbers[r][f])
                *os << " " << *s.birthNumbers[r][f];
            else
                *os << " -";
        }
        *os << " \"" << s.labels[r] << "\"";
    }
}

}  // namespace revo::reading
