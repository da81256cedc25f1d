// The program's texts and paths are UTF-8; the Win32 calls take UTF-16. These convert between
// the two.
#pragma once

#include <string>
#include <string_view>

namespace revo::win32 {

// UTF-16 of UTF-8 text; a byte sequence that is not UTF-8 becomes U+FFFD.
std::wstring WideOf(std::string_view utf8);
// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string Utf8Of(std::wstring_view wide);

}  // namespace revo::win32
