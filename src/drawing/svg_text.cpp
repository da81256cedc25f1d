/*
 * Escapes a text for SVG in one pass over its bytes, copying what needs no replacement.
 */
#include "drawing/svg_text.h"

namespace revo::drawing {

std::string SvgEscaped(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    // Bytewise is enough for UTF-8: every byte of a multi-byte character is 0x80 or above, so it
    // matches no case and, compared as unsigned, passes the control test unchanged.
    for (const char c : utf8) {
        switch (c) {
            // An ampersand that already begins an entity is escaped again, so a text must pass
            // through here only once.
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                // XML holds no control characters but tab, line feed and carriage return.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')
                    out += "&#xFFFD;";
                else
                    out += c;
        }
    }
    return out;
}

}  // namespace revo::drawing
