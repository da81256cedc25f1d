// Texts of the chart's SVG file: every label, however it was typed or pasted, leaves the file
// well-formed.
#include <gtest/gtest.h>

#include <string>

#include "drawing/svg_text.h"

namespace revo::drawing {
namespace {

TEST(SvgText, MarkupAndControlCharactersLeaveTheFileWellFormed) {
    const struct {
        std::string text, escaped;
    } cases[] = {
        {"花子 惑星黄経配置", "花子 惑星黄経配置"},
        {"A&B <x> \"q\"", "A&amp;B &lt;x&gt; &quot;q&quot;"},
        {"it's", "it's"},  // an apostrophe is no markup in character data or a quoted value
        {"a\tb\nc\rd", "a\tb\nc\rd"},
        {std::string("a\x01") + "b\x1F" + "c", "a&#xFFFD;b&#xFFFD;c"},
        {std::string(1, '\0'), "&#xFFFD;"},
        {"\x7F", "\x7F"},
    };
    for (const auto& c : cases) EXPECT_EQ(SvgEscaped(c.text), c.escaped) << c.text;
}

}  // namespace
}  // namespace revo::drawing
