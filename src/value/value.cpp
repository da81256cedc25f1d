/*
 * Turns values and typed texts into numbers, and numbers back into texts. Reading has two steps:
 * AsciiForms folds full-width characters to ASCII, then ScanNumber takes one number from the
 * front; LeadingNumber ignores whatever follows it, WholeNumber refuses any remainder. Writing
 * rests on PlainNumber, to which the signed and window forms add blanks. The free functions share
 * no changing state, so they may be called in any order.
 */
#include "value/value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace revo {

// The text stays empty here, as text() leaves the number at 0, so the member-wise comparison of
// two values depends only on the kind and on what was given.
Value Value::number(double n) {
    Value v;
    v.kind_ = Kind::Number;
    v.number_ = n;
    return v;
}

Value Value::text(std::string utf8) {
    Value v;
    v.kind_ = Kind::Text;
    v.text_ = std::move(utf8);
    return v;
}

// A text goes through WholeNumber, so "12 kg" gives no number where LeadingNumber would give 12. A
// text beyond the range of a double, such as "1E999", gives infinity.
std::optional<double> Value::toNumber() const {
    switch (kind_) {
        case Kind::Nothing:
            return 0.0;
        case Kind::Number:
            return number_;
        case Kind::Text:
            return WholeNumber(text_);
    }
    return std::nullopt;
}

std::string Value::toText() const {
    switch (kind_) {
        case Kind::Nothing:
            return {};
        case Kind::Number:
            return PlainNumber(number_);
        case Kind::Text:
            return text_;
    }
    return {};
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The base check at the end is what stops an octal number: in base 8 both '8' and 'a' give -1.
int DigitValue(char c, int base) {
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    return d >= 0 && d < base ? d : -1;
}

// Reads one number from the start of `s`. Gives the number and how many characters it took;
// taken == 0 when no digit was read.
struct Scan {
    double value = 0;
    std::size_t taken = 0;
};

// Skips no blanks; the callers remove them first. A sign belongs to the decimal form alone, so
// "-&H10" reads no digit and takes nothing.
Scan ScanNumber(std::string_view s) {
    std::size_t i = 0;
    if (s.size() >= 2 && s[0] == '&' &&
        (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        const int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        double v = 0;
        i = 2;
        std::size_t digits = 0;
        for (; i < s.size(); ++i) {
            int d = DigitValue(s[i], base);
            if (d < 0) break;
            // Built in a double, so a long run of digits loses precision instead of wrapping
            // round: &HFF is 15 * 16 + 15 = 255.
            v = v * base + d;
            ++digits;
        }
        // The count includes the two prefix characters, so "&O18" gives 1 with taken 3, while a
        // bare "&H" takes nothing.
        return digits ? Scan{v, i} : Scan{};
    }

    std::string text;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) text += s[i++];
    std::size_t digits = 0;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) text += s[i];
    if (i < s.size() && s[i] == '.') {
        text += s[i++];
        for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) text += s[i];
    }
    // Digits on one side of the point are enough: ".5" and "5." are numbers, "." and a lone sign
    // are not.
    if (digits == 0) return {};
    // An exponent counts only when digits follow it.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        std::size_t j = i + 1;
        // strtod knows no 'd' exponent, so either letter is written as 'e' and "1d3" gives 1000. i
        // stays before the letter until a digit is found: "5E+" reads as 5 with taken 1.
        std::string exponent = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exponent += s[j++];
        std::size_t expDigits = 0;
        for (; j < s.size() && IsDigit(s[j]); ++j, ++expDigits) exponent += s[j];
        if (expDigits) {
            text += exponent;
            i = j;
        }
    }
    return {std::strtod(text.c_str(), nullptr), i};
}

constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr std::string_view kMinusSign = "\xE2\x88\x92";  // U+2212

}  // namespace

std::string AsciiForms(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::string_view rest = utf8.substr(i);
        const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(rest[k]); };
        if (rest.size() >= 3 && byte(0) == 0xEF && (byte(1) == 0xBC || byte(1) == 0xBD) &&
            byte(2) >= 0x80 && byte(2) <= 0xBF) {
            // U+FF00 + the low six bits, + 0x40 in the second row: U+FF01 .. U+FF5E.
            const int cp = 0xFF00 + ((byte(1) - 0xBC) << 6) + (byte(2) - 0x80);
            // EF BD 81 gives 0xFF41, which less 0xFEE0 is 0x61, 'a'. Code points from U+FF5F on,
            // the half-width katakana among them, fall through and are copied as they are.
            if (cp >= 0xFF01 && cp <= 0xFF5E) {
                out += static_cast<char>(cp - 0xFEE0);
                i += 3;
                continue;
            }
        }
        if (rest.starts_with(kIdeographicSpace)) {
            out += ' ';
            i += kIdeographicSpace.size();
            continue;
        }
        if (rest.starts_with(kMinusSign)) {
            out += '-';
            i += kMinusSign.size();
            continue;
        }
        // Other characters pass byte by byte. A UTF-8 lead byte does not occur inside a character,
        // so the comparisons above cannot match in the middle of one.
        out += rest[0];
        ++i;
    }
    return out;
}

std::string AsciiDigits(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // U+FF0B .. U+FF19 are EF BC 8B .. EF BC 99 in UTF-8.
        if (utf8.substr(i, 2) == "\xEF\xBC" && i + 2 < utf8.size()) {
            const auto last = static_cast<unsigned char>(utf8[i + 2]);
            const bool digit = last >= 0x90 && last <= 0x99;
            const bool sign = last == 0x8B || last == 0x8D || last == 0x8E;  // ＋ － ．
            if (digit || sign) {
                // The third byte less 0x60 is the ASCII code: 0x90 gives 0x30, '0', and 0x8D gives
                // 0x2D, '-'.
                out += static_cast<char>(last - 0x60);
                i += 3;
                continue;
            }
        }
        out += utf8[i++];
    }
    return out;
}

// The blanks go before the scan, so "1 2 . 5" reads as 12.5. A carriage return is kept and ends
// the number.
double LeadingNumber(std::string_view utf8) {
    std::string packed;
    packed.reserve(utf8.size());
    for (char c : AsciiForms(utf8))
        if (c != ' ' && c != '\t' && c != '\n') packed += c;
    return ScanNumber(packed).value;
}

std::optional<double> WholeNumber(std::string_view text) {
    const std::string ascii = AsciiForms(text);
    const std::string_view utf8(ascii);
    auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = utf8.size();
    while (b < e && isBlank(utf8[b])) ++b;
    while (e > b && isBlank(utf8[e - 1])) --e;
    std::string_view body = utf8.substr(b, e - b);
    if (body.empty()) return std::nullopt;
    Scan scan = ScanNumber(body);
    // Blanks inside the body are not skipped, so "1 2" (1 of 3 characters taken) is refused just
    // as "12a" (2 of 3) is.
    if (scan.taken == 0 || scan.taken != body.size()) return std::nullopt;
    return scan.value;
}

// Compares texts, not numbers: 1/3 is written 0.333333333333333, which reads back as a slightly
// different double but gives the same text, so it passes.
bool KeepsItsPlainText(double n) {
    if (!std::isfinite(n)) return false;
    const std::string text = PlainNumber(n);
    const std::optional<double> back = WholeNumber(text);
    return back && std::isfinite(*back) && PlainNumber(*back) == text;
}

std::string PlainNumber(double n) {
    if (n == 0) return "0";  // also -0
    if (std::isnan(n)) return "NaN";
    if (std::isinf(n)) return n > 0 ? "Infinity" : "-Infinity";
    char buf[40];
    // %g drops trailing zeros and changes to an exponent from 1E+15 upwards and below 0.0001.
    std::snprintf(buf, sizeof buf, "%.15g", n);
    std::string s = buf;
    if (!std::isfinite(std::strtod(buf, nullptr))) {
        // Next to the largest number, rounding to 15 digits leaves the range of numbers, and the
        // text would read back as infinity: the digits after the fifteenth are cut instead.
        std::snprintf(buf, sizeof buf, "%.20e", n);
        s = buf;
        const std::size_t point = s.find('.'), exponent = s.find('e');
        // Counting from the point allows for a minus sign. The largest double would round up to
        // 1.79769313486232E+308, out of range; cut, it is 1.79769313486231E+308.
        std::string digits = s.substr(0, point + 15);  // sign, digit, point, 14 digits
        while (digits.back() == '0') digits.pop_back();
        if (digits.back() == '.') digits.pop_back();
        s = digits + s.substr(exponent);
    }
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

// The sign is taken from the text, so -0, which PlainNumber writes as "0", gets the blank too.
std::string SignedNumber(double n) {
    std::string plain = PlainNumber(n);
    return plain[0] == '-' ? plain : " " + plain;
}

std::string WindowNumber(double n) {
    return SignedNumber(n) + " ";
}

std::string WindowText(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Number:
            return WindowNumber(*v.toNumber());
        case Value::Kind::Text:
            return v.storedText();
        case Value::Kind::Nothing:
            break;
    }
    return {};
}

std::string Trim(std::string_view utf8) {
    // Each pass takes off one blank of either kind, so mixed runs go as well. Tabs and line ends
    // stay, unlike in WholeNumber.
    for (;;) {
        if (!utf8.empty() && utf8.front() == ' ') {
            utf8.remove_prefix(1);
        } else if (utf8.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
            utf8.remove_prefix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    // At this end the size check has to come first: with fewer than three bytes left the
    // subtraction would wrap round and substr would throw.
    for (;;) {
        if (!utf8.empty() && utf8.back() == ' ') {
            utf8.remove_suffix(1);
        } else if (utf8.size() >= kIdeographicSpace.size() &&
                   utf8.substr(utf8.size() - kIdeographicSpace.size()) == kIdeographicSpace) {
            utf8.remove_suffix(kIdeographicSpace.size());
        } else {
            break;
        }
    }
    return std::string(utf8);
}

// The lead byte's high bits tell the length, and each byte after it carries six bits on top of
// 0x80: U+3000 becomes E3 80 80.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

double RoundHalfEven(double x) {
    if (!std::isfinite(x)) return x;
    double r = std::round(x);  // halves away from zero
    // For a tie, x / 2 ends in .25 or .75 and so rounds without a tie of its own: 2.5 gives 2 *
    // round(1.25) = 2, 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(x - std::trunc(x)) == 0.5) r = 2.0 * std::round(x / 2.0);
    return r;
}

double Floor(double x) {
    return std::floor(x);
}

long long Remainder(double left, double right) {
    const double l = RoundHalfEven(left), r = RoundHalfEven(right);
    // Needed before the cast below: fmod would give NaN for a zero divisor, and NaN converts to no
    // whole number.
    if (!std::isfinite(l) || !std::isfinite(r) || r == 0) return 0;
    // For -7.5 and 3 the left operand rounds to -8, and the result is -2.
    const double m = std::fmod(l, r);  // the sign of the left operand
    return static_cast<long long>(m);
}

}  // namespace revo
