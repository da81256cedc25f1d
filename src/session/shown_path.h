// A path as a message shows it: short enough that no message box grows beyond the screen.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ports.h"

namespace revo::session {

// The most characters of a path that a message shows, and of its file name. A message box
// breaks its lines at blanks and between kanji, not inside a run of Latin letters: 120 of them
// take some 830 pixels, which a screen of 1024 holds (200 took 1415).
inline constexpr std::size_t kShownPathLength = 120;
inline constexpr std::size_t kShownNameLength = 60;

namespace shown_path_detail {

// Where each character of UTF-8 text starts; a byte that starts no well-formed character
// counts as one character.
inline std::size_t CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || at + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) return 1;
    return length;
}

}  // namespace shown_path_detail

// The path as it is when it has at most kShownPathLength characters. A longer one (a folder
// of four thousand bytes) keeps its start and its file name with 「…」 between, kShownPathLength
// characters in all; a file name longer than kShownNameLength keeps only its end. Characters
// are never cut in two.
inline std::string ShownPath(std::string_view path) {
    std::vector<std::size_t> starts;  // where each character starts
    for (std::size_t at = 0; at < path.size(); at += shown_path_detail::CharacterLength(path, at))
        starts.push_back(at);
    const std::size_t count = starts.size();
    if (count <= kShownPathLength) return std::string(path);

    // The file name, with the separator before it, is kept whole when it is short enough.
    const std::size_t separator = path.find_last_of(kPathSeparators);
    std::size_t tailFrom = count - kShownNameLength;  // in characters
    if (separator != std::string_view::npos) {
        std::size_t nameFrom = 0;
        while (nameFrom < count && starts[nameFrom] < separator) ++nameFrom;
        if (count - nameFrom <= kShownNameLength) tailFrom = nameFrom;
    }
    const std::size_t headCount = kShownPathLength - 1 - (count - tailFrom);
    std::string out(path.substr(0, starts[headCount]));
    out += "…";
    out += path.substr(starts[tailFrom]);
    return out;
}

}  // namespace revo::session
