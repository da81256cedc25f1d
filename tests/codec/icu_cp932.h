// Code page 932 through ICU's converter for it ("windows-31j", Qt's QStringConverter): the system's
// own table on Linux, which the standard codec's tables are held to.
#pragma once

#include <string>
#include <string_view>

#include "platform/ports.h"

namespace revo::testing {

// Bytes that are no CP932 character become U+FFFD; characters CP932 cannot hold become "&#N;" (N
// the decimal code point); text that is not valid UTF-8 is read with U+FFFD for each bad sequence.
class IcuCp932Codec final : public TextCodec {
  public:
    std::string decode(std::string_view cp932) override;
    std::string encode(std::string_view utf8) override;
    bool canEncode(char32_t codePoint) override;
};

}  // namespace revo::testing
