#include "codepage/cp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "value/value.h"

namespace revo::codepage {

namespace {

#include "codepage/cp932_table.inc"

// A character and its bytes (one byte, or the lead byte times 256 plus the trail byte).
struct EncodedCharacter {
    char16_t codePoint;
    std::uint16_t bytes;
};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kSubstitute = 0x1A;  // a byte that stands alone and is no character

constexpr bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
constexpr bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

constexpr int kLeadsBeforeE0 = 0x9F - 0x81 + 1;
constexpr int kTrailsBelow80 = 0x7E - 0x40 + 1;

// The character of a lead byte and a trail byte; 0 when the pair is none.
char32_t PairCharacter(unsigned char lead, unsigned char trail) {
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + kLeadsBeforeE0;
    const int column = trail <= 0x7E ? trail - 0x40 : trail - 0x80 + kTrailsBelow80;
    return kPairCharacters[row][column];
}

// The character of a byte alone; 0 when it is none (or a lead byte).
char32_t SingleByteCharacter(unsigned char b) {
    if (b <= 0x80) return b;
    if (b >= 0xA1 && b <= 0xDF) return 0xFF61 + (b - 0xA1);
    return 0;
}

// Which of a character's places is written, lowest first, as Windows chooses: JIS X 0208's (and
// the user-defined area's, and a single byte), then NEC's row 13, then the IBM extensions, then
// NEC's selection of the IBM extensions (lead bytes 0xED and 0xEE).
int Preference(unsigned bytes) {
    const unsigned lead = bytes >> 8;
    if (lead == 0x87) return 1;
    if (lead >= 0xFA && lead <= 0xFC) return 2;
    if (lead == 0xED || lead == 0xEE) return 3;
    return 0;
}

// Every character above U+007F that code page 932 holds, by code point, with the bytes it is
// written as: made once from the table of the pairs. A character with several places gets the
// one Windows writes; the places are laid out by code point as they are found, which is quicker
// than sorting them (the table is made while the record file is read at start-up).
const std::vector<EncodedCharacter>& EncodedCharacters() {
    static const std::vector<EncodedCharacter> table = [] {
        // The place kept for each code point so far (0 for none).
        std::vector<std::uint16_t> place(0x10000, 0);
        const auto offer = [&](char32_t c, unsigned bytes) {
            std::uint16_t& kept = place[c];
            if (kept == 0 || Preference(bytes) < Preference(kept) ||
                (Preference(bytes) == Preference(kept) && bytes < kept))
                kept = static_cast<std::uint16_t>(bytes);
        };
        offer(0x80, 0x80);
        for (unsigned b = 0xA1; b <= 0xDF; ++b)
            offer(SingleByteCharacter(static_cast<unsigned char>(b)), b);
        std::size_t count = 0;
        for (int row = 0; row < static_cast<int>(std::size(kPairCharacters)); ++row) {
            const unsigned lead = row < kLeadsBeforeE0 ? 0x81 + row : 0xE0 + row - kLeadsBeforeE0;
            for (int column = 0; column < static_cast<int>(std::size(kPairCharacters[row]));
                 ++column) {
                const unsigned trail =
                    column < kTrailsBelow80 ? 0x40 + column : 0x80 + column - kTrailsBelow80;
                if (const char16_t c = kPairCharacters[row][column]; c != 0) {
                    offer(c, lead << 8 | trail);
                    ++count;
                }
            }
        }
        std::vector<EncodedCharacter> all;
        all.reserve(count + 0x60);
        for (std::size_t c = 0x80; c < place.size(); ++c)
            if (place[c] != 0) all.push_back({static_cast<char16_t>(c), place[c]});
        return all;
    }();
    return table;
}

// The next character of UTF-8 text from `at`, which it moves past it; a byte that starts no
// well-formed character is U+FFFD, as the other builds' conversions read it.
char32_t NextCharacter(std::string_view text, std::size_t& at) {
    const auto first = static_cast<unsigned char>(text[at]);
    if (first < 0x80) {
        ++at;
        return first;
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2, c = first & 0x1F, least = 0x80;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3, c = first & 0x0F, least = 0x800;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4, c = first & 0x07, least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    std::size_t i = 1;
    for (; i < length && at + i < text.size(); ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) break;
        c = (c << 6) | (next & 0x3F);
    }
    if (i < length || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        at += i;
        return kReplacement;
    }
    at += length;
    return c;
}

}  // namespace

std::optional<unsigned> Cp932BytesOf(char32_t codePoint) {
    if (codePoint < 0x80) return static_cast<unsigned>(codePoint);
    if (codePoint > 0xFFFF) return std::nullopt;
    const std::vector<EncodedCharacter>& table = EncodedCharacters();
    const auto found =
        std::lower_bound(table.begin(), table.end(), codePoint,
                         [](const EncodedCharacter& e, char32_t c) { return e.codePoint < c; });
    if (found == table.end() || found->codePoint != codePoint) return std::nullopt;
    return found->bytes;
}

std::string Cp932Codec::decode(std::string_view cp932) {
    std::string out;
    out.reserve(cp932.size() * 3 / 2);
    for (std::size_t i = 0; i < cp932.size();) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        if (IsLeadByte(b) && i + 1 < cp932.size() &&
            IsTrailByte(static_cast<unsigned char>(cp932[i + 1]))) {
            const char32_t c = PairCharacter(b, static_cast<unsigned char>(cp932[i + 1]));
            AppendUtf8(out, c != 0 ? c : kReplacement);
            i += 2;
            continue;
        }
        const char32_t c = SingleByteCharacter(b);
        AppendUtf8(out, c != 0 || b == 0 ? c : kSubstitute);
        ++i;
    }
    return out;
}

std::string Cp932Codec::encode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCharacter(utf8, i);
        const std::optional<unsigned> bytes = Cp932BytesOf(c);
        if (!bytes) {
            out += "&#" + std::to_string(static_cast<unsigned long>(c)) + ";";
        } else if (*bytes > 0xFF) {
            out += static_cast<char>(*bytes >> 8);
            out += static_cast<char>(*bytes & 0xFF);
        } else {
            out += static_cast<char>(*bytes);
        }
    }
    return out;
}

bool Cp932Codec::canEncode(char32_t codePoint) {
    return Cp932BytesOf(codePoint).has_value();
}

}  // namespace revo::codepage
