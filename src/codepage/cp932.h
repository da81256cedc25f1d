// Code page 932 in standard C++: the program in the browser's codec, with the same bytes as the
// Windows program's (the system's own tables there).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::codepage {

// Code page 932 (Shift_JIS with the NEC and IBM extensions and the user-defined area) from a
// table of its byte pairs made of Microsoft's (make_cp932_table.py). A character with two places
// (NEC's and IBM's) is read from either and written in the one Windows writes. Bytes that are no
// character are read as the other builds read them: a lead byte with a byte that may follow it as
// one U+FFFD, any other byte alone as U+001A. A character CP932 cannot hold is written as "&#N;" (N
// the decimal code point).
class Cp932Codec final : public TextCodec {
  public:
    std::string decode(std::string_view cp932) override;
    std::string encode(std::string_view utf8) override;
    bool canEncode(char32_t codePoint) override;
};

// The bytes of one character: one byte below 0x100, else the lead byte times 256 plus the trail
// byte; none when CP932 cannot hold it.
std::optional<unsigned> Cp932BytesOf(char32_t codePoint);

}  // namespace revo::codepage
