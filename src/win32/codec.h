// Windows code page 932 through the system's own conversion tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::win32 {

// Code page 932 (Shift_JIS with the NEC and IBM extensions), by MultiByteToWideChar and
// WideCharToMultiByte. Bytes that are no CP932 character are read as the Linux program's codec
// reads them: a lead byte with a byte that may follow it as one U+FFFD, any other byte alone as
// U+001A. A character CP932 cannot hold, or whose bytes would read back as another character,
// is written as "&#N;" (N the decimal code point).
class Cp932Codec final : public TextCodec {
  public:
    std::string decode(std::string_view cp932) override;
    std::string encode(std::string_view utf8) override;
    bool canEncode(char32_t codePoint) override;
};

}  // namespace revo::win32
