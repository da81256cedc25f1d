// What the fuzz targets share: a check that ends the run with the reason, so that libFuzzer
// keeps the input that broke a promise, and the promises about text and settings that more than
// one target checks.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reading/settings.h"

namespace revo::fuzz {

// Ends the run: libFuzzer reports the abort as a crash and writes the input out.
[[noreturn]] inline void Fail(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "\n*** broken promise: %.*s\n", static_cast<int>(what.size()),
                 what.data());
    if (!detail.empty())
        std::fprintf(stderr, "*** %.*s\n", static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void Check(bool ok, std::string_view what, std::string_view detail = {}) {
    if (!ok) Fail(what, detail);
}

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing above
// U+10FFFF, no sequence cut off at the end). Written apart from the record file's own reading of
// UTF-8 on purpose: the targets judge that reading with it.
inline bool IsUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t len = 0;
        std::uint32_t cp = 0, min = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            len = 2, cp = lead & 0x1F, min = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            len = 3, cp = lead & 0x0F, min = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            len = 4, cp = lead & 0x07, min = 0x10000;
        } else {
            return false;
        }
        if (i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (next & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// Whatever the file held, the settings are numbers the program can compute with: every value
// finite, the language column 0 or 1.
inline void CheckSettingsUsable(const reading::Settings& s) {
    Check(std::isfinite(s.record0LabelAngle) && std::isfinite(s.record1LabelAngle) &&
              std::isfinite(s.record2LabelNumber) && std::isfinite(s.zoneHours) &&
              std::isfinite(s.zoneMinutes),
          "a settings value is not finite");
    Check(s.language == 0 || s.language == 1, "the language column is neither 0 nor 1");
}

}  // namespace revo::fuzz
