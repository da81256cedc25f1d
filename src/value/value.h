// The loosely typed value of the window: nothing, a number or a text, and the number rules
// that every module shares (leading number, number texts, trimming, rounding).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace revo {

class Value {
  public:
    enum class Kind { Nothing, Number, Text };

    Value() = default;
    static Value number(double n);
    static Value text(std::string utf8);

    Kind kind() const { return kind_; }
    bool isText() const { return kind_ == Kind::Text; }

    // The stored text (only for Kind::Text).
    const std::string& storedText() const { return text_; }

    // The value used in arithmetic: nothing gives 0, a number itself, a text that is wholly a
    // number (blanks around it allowed) that number; any other text gives no number.
    std::optional<double> toNumber() const;

    // The value written where a text is needed: nothing gives "", a number its plain text,
    // a text itself.
    std::string toText() const;

    bool operator==(const Value&) const = default;

  private:
    Kind kind_ = Kind::Nothing;
    double number_ = 0;
    std::string text_;
};

// A text as the number rules read it: the full-width forms that a Japanese input method types
// (U+FF01 .. U+FF5E: "１９９０", "－５", "．", "Ｅ") become their ASCII characters, the
// minus sign U+2212 becomes "-" and the ideographic space U+3000 a blank. Every other
// character stays as it is, so a text of ASCII characters is returned unchanged.
std::string AsciiForms(std::string_view utf8);

// A number box's text as it is shown once committed: the full-width digits (U+FF10 .. U+FF19),
// plus (U+FF0B), minus (U+FF0D) and full stop (U+FF0E) that a Japanese input method types
// become their ASCII characters, so "１９９０" fits a year's box as 1990. Every other
// character, full-width letters and the ideographic space among them, stays as typed.
std::string AsciiDigits(std::string_view utf8);

// Leading number of a text: blanks, tabs and line feeds anywhere are skipped; an optional sign,
// digits with at most one ".", an optional exponent; "&H" hexadecimal and "&O" octal whole
// numbers; reading stops at the first other character; 0 when no digit is read. Full-width
// characters count as their ASCII forms (AsciiForms).
double LeadingNumber(std::string_view utf8);

// The number a text stands for when the whole text is one number (blanks at both ends allowed);
// no number otherwise (the empty text included). Full-width characters count as their ASCII
// forms (AsciiForms).
std::optional<double> WholeNumber(std::string_view utf8);

// True when the plain text of n reads back as a number with the same plain text: what the
// record file can hold. Infinity, NaN and numbers whose 15-digit text overflows (1.8E+308) do
// not.
bool KeepsItsPlainText(double n);

// Plain number text: the shortest decimal text of at most 15 significant digits
// (2009, 12.5, 0.1, -3). Fifteen digits, not the seventeen that would name every double, is the
// number text of the record file, the documents and the wheel's caption; with more, 0.1 + 0.2
// would be written 0.30000000000000004 and the files would no longer be byte-equal to their
// documented format.
std::string PlainNumber(double n);
// Signed number text: one blank before a number that is zero or positive (" 123", "-12").
std::string SignedNumber(double n);
// Window number text: the signed text followed by one blank (" 9 ").
std::string WindowNumber(double n);
// A value written in the window number format: numbers as WindowNumber, texts unchanged,
// nothing as the empty text.
std::string WindowText(const Value& v);

// Appends the UTF-8 form of the code point cp (up to U+10FFFF, beyond the Basic Multilingual
// Plane included).
void AppendUtf8(std::string& out, char32_t cp);

// Removes the blank (U+0020) and the ideographic space (U+3000) from both ends.
std::string Trim(std::string_view utf8);

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4, -0.5 -> -0). This is
// how a month, a table index, a weekday and the left operand of a remainder become whole
// numbers; rounding halves away from zero instead would read month 2.5 as March and move the
// day counts, weekdays and texts of the documents away from their documented values.
double RoundHalfEven(double x);
// The largest whole number not above x (-0.25 gives -1).
double Floor(double x);
// Remainder of two whole numbers after rounding both half to even; takes the sign of the left
// operand. A right operand that rounds to 0, or an operand that is not finite, gives 0.
long long Remainder(double left, double right);

}  // namespace revo
