// Windows code page 932 through the system's own conversion tables.
#pragma once

#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::win32 {

// Code page 932 (Shift_JIS with the NEC and IBM extensions), by MultiByteToWideChar and
// WideCharToMultiByte. Observably as the Linux program's codec: bytes that are no CP932
// character become U+FFFD, one for a lead byte with the byte after it when that byte may
// follow a lead byte, else one for the lead byte alone; a character CP932 cannot hold, or
// whose bytes would read back as another character, becomes "&#N;".
class Cp932Codec final : public TextCodec {
  public:
    std::string decode(std::string_view cp932) override;
    std::string encode(std::string_view utf8) override;
    bool canEncode(char32_t codePoint) override;
};

}  // namespace revo::win32
