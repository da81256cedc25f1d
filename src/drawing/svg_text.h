// Texts of the chart saved as SVG.
#pragma once

#include <string>
#include <string_view>

namespace revo::drawing {

// The text as SVG character data or an attribute's value: the markup characters as entities,
// and a control character that XML cannot hold (all but tab, line feed and carriage return, as a
// label pasted from elsewhere may bring) as U+FFFD, so that the file stays well-formed.
std::string SvgEscaped(std::string_view utf8);

}  // namespace revo::drawing
