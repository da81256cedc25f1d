#include "win32/codec.h"

#include <windows.h>

#include <climits>
#include <string>

#include "win32/wide_text.h"

namespace revo::win32 {

namespace {

constexpr UINT kCp932 = 932;

bool IsLeadByte(unsigned char b) {
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
bool IsTrailByte(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// The UTF-16 of CP932 bytes; none when a byte sequence is no character of the code page.
bool Decoded(std::string_view cp932, std::wstring& wide) {
    wide.clear();
    if (cp932.empty()) return true;
    if (cp932.size() > INT_MAX) return false;
    const int size = static_cast<int>(cp932.size());
    const int length =
        MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, cp932.data(), size, nullptr, 0);
    if (length <= 0) return false;
    wide.resize(static_cast<std::size_t>(length));
    return MultiByteToWideChar(kCp932, MB_ERR_INVALID_CHARS, cp932.data(), size, wide.data(),
                               length) == length;
}

// The CP932 bytes of UTF-16 text; none when the code page has no bytes of its own for a
// character (no best fit: ∥ is not written as the bytes of another character).
bool Encoded(std::wstring_view wide, std::string& bytes) {
    bytes.clear();
    if (wide.empty()) return true;
    if (wide.size() > INT_MAX) return false;
    const int size = static_cast<int>(wide.size());
    BOOL usedDefault = FALSE;
    const int length = WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr,
                                           0, nullptr, &usedDefault);
    if (length <= 0 || usedDefault) return false;
    bytes.resize(static_cast<std::size_t>(length));
    usedDefault = FALSE;
    return WideCharToMultiByte(kCp932, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(),
                               length, nullptr, &usedDefault) == length &&
           !usedDefault;
}

// The text's CP932 bytes, only when they read back as exactly this text: a character that the
// table writes as the bytes of another (its NEC or IBM twin, say) reads back as that one.
bool EncodedFaithfully(std::wstring_view wide, std::string& bytes) {
    std::wstring back;
    return Encoded(wide, bytes) && Decoded(bytes, back) && back == wide;
}

}  // namespace

std::string Cp932Codec::decode(std::string_view cp932) {
    std::wstring wide;
    if (Decoded(cp932, wide)) return Utf8Of(wide);

    // Some bytes are no character: one at a time, a lead byte with the byte after it when that
    // byte may follow one. A pair that is no character becomes U+FFFD, a single byte that is
    // none U+001A, as the Linux program's codec has them.
    std::wstring out;
    out.reserve(cp932.size());
    for (std::size_t i = 0; i < cp932.size();) {
        const auto b = static_cast<unsigned char>(cp932[i]);
        const bool pair = IsLeadByte(b) && i + 1 < cp932.size() &&
                          IsTrailByte(static_cast<unsigned char>(cp932[i + 1]));
        const std::size_t length = pair ? 2 : 1;
        std::wstring one;
        if (Decoded(cp932.substr(i, length), one)) {
            out += one;
        } else {
            out += pair ? L'\uFFFD' : L'\x1A';
        }
        i += length;
    }
    return Utf8Of(out);
}

std::string Cp932Codec::encode(std::string_view utf8) {
    const std::wstring text = WideOf(utf8);
    std::string whole;
    if (EncodedFaithfully(text, whole)) return whole;

    // Some character has no CP932 form: character by character (a surrogate pair is one), those
    // as numeric character references.
    std::string out;
    out.reserve(utf8.size() + 16);
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t codePoint = text[i];
        if (IS_HIGH_SURROGATE(text[i]) && i + 1 < text.size() && IS_LOW_SURROGATE(text[i + 1])) {
            codePoint = 0x10000 + ((static_cast<char32_t>(text[i]) - 0xD800) << 10) +
                        (static_cast<char32_t>(text[i + 1]) - 0xDC00);
            length = 2;
        }
        std::string bytes;
        if (EncodedFaithfully(std::wstring_view(text).substr(i, length), bytes)) {
            out += bytes;
        } else {
            out += "&#" + std::to_string(static_cast<unsigned long>(codePoint)) + ";";
        }
        i += length;
    }
    return out;
}

bool Cp932Codec::canEncode(char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return false;
    std::wstring text;
    if (codePoint >= 0x10000) {
        text += static_cast<wchar_t>(0xD800 + ((codePoint - 0x10000) >> 10));
        text += static_cast<wchar_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
    } else {
        text += static_cast<wchar_t>(codePoint);
    }
    std::string bytes;
    return EncodedFaithfully(text, bytes) && !bytes.empty();
}

}  // namespace revo::win32
