// Code page 932 as the program's files hold it, through each codec of the build: the system's
// own table (ICU's through Qt on Linux, the system's under Wine) and the standard one (the
// Linux program's and the page's, and the only one of the web build). Where the two systems' tables
// differ, each table's expectation is written out; the standard codec follows Windows's. Bytes are
// written as escapes, so the encoding of this source file does not matter for them.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "codepage/cp932.h"
#ifdef _WIN32
#include "support/system_ports.h"
#elif !defined(__EMSCRIPTEN__)
#include "codec/icu_cp932.h"
#endif

namespace revo {
namespace {

// A codec of the build, and whether it follows Windows's table where Linux's differs.
struct StandardCodec {
    codepage::Cp932Codec codec;
    static constexpr bool kWindowsTable = true;
};
#ifndef __EMSCRIPTEN__
struct SystemCodec {
#ifdef _WIN32
    testing::SystemCodec codec;
    static constexpr bool kWindowsTable = true;
#else
    testing::IcuCp932Codec codec;
    static constexpr bool kWindowsTable = false;
#endif
};
using Codecs = ::testing::Types<SystemCodec, StandardCodec>;
#else
using Codecs = ::testing::Types<StandardCodec>;
#endif

template <typename Tested>
class Cp932 : public ::testing::Test {
  protected:
    Tested tested_;
    TextCodec& codec = tested_.codec;
    static constexpr bool kWindowsTable = Tested::kWindowsTable;
};

class CodecNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, StandardCodec> ? "Standard" : "System";
    }
};
TYPED_TEST_SUITE(Cp932, Codecs, CodecNames);

// Both ways: the text's bytes, and the bytes' text.
TYPED_TEST(Cp932, EncodesAndDecodesTheSameBytes) {
    struct Case {
        const char* what;
        std::string utf8, cp932;
    };
    const std::vector<Case> cases = {
        {"ascii", "1985,5,3,14,30,\"A\"\r\n", "1985,5,3,14,30,\"A\"\r\n"},
        // The backslash and the tilde stay themselves (no yen sign, no overline).
        {"backslash_tilde", "\\~", "\\~"},
        {"japanese", "今日の星回り", "\x8D\xA1\x93\xFA\x82\xCC\x90\xAF\x89\xF1\x82\xE8"},
        {"halfwidth_kana", "ｱｲｳﾟ", "\xB1\xB2\xB3\xDF"},
        // NEC row 13 and the IBM extensions: not in plain Shift_JIS.
        {"nec_ibm", "①㈱髙", "\x87\x40\x87\x8A\xFB\xFC"},
        {"nec_row13", "Ⅰ№℡∵", "\x87\x54\x87\x82\x87\x84\x81\xE6"},
        {"ibm_extension", "ⅰ纊黑￤", "\xFA\x40\xFA\x5C\xFC\x4B\xFA\x55"},
        // Code page 932's own mappings, where it differs from JIS X 0208 Shift_JIS.
        {"wave_dash_minus", "～－", "\x81\x60\x81\x7C"},
        {"parallel_not_bar", "∥￢―", "\x81\x61\x81\xCA\x81\x5C"},
        {"cent_pound", "￠￡", "\x81\x91\x81\x92"},
        // The user-defined area is Unicode's private use area.
        {"user_defined", "\uE000\uE757", "\xF0\x40\xF9\xFC"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(this->codec.encode(c.utf8), c.cp932);
        EXPECT_EQ(this->codec.decode(c.cp932), c.utf8);
    }
}

TYPED_TEST(Cp932, ReadsEitherFormOfADuplicateAndWritesOne) {
    TextCodec& codec = this->codec;
    struct Case {
        const char* what;
        std::string read, utf8, written;
    };
    const std::vector<Case> cases = {
        {"NEC-selected IBM kanji", "\xED\x40", "纊", "\xFA\x5C"},
        {"NEC-selected IBM broken bar", "\xEE\xFA", "￤", "\xFA\x55"},
        {"NEC approximately equal", "\x87\x90", "≒", "\x81\xE0"},
        {"NEC because", "\x87\x9A", "∵", "\x81\xE6"},
        {"IBM not sign", "\xFA\x54", "￢", "\x81\xCA"},
        {"IBM roman numeral", "\xFA\x4A", "Ⅰ", "\x87\x54"},
        {"NEC-selected small roman numeral", "\xEE\xEF", "ⅰ", "\xFA\x40"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(codec.decode(c.read), c.utf8);
        EXPECT_EQ(codec.encode(c.utf8), c.written);
    }
}

TYPED_TEST(Cp932, WritesCharactersItCannotHoldAsReferences) {
    TextCodec& codec = this->codec;
    struct Case {
        std::string utf8, cp932;
    };
    const std::vector<Case> cases = {
        {"a𠮷b", "a&#134071;b"},                 // a surrogate pair is one character
        {"😀", "&#128512;"},                      // emoji
        {"星😀星", "\x90\xAF&#128512;\x90\xAF"},  // the rest keeps its bytes
        {"①😀😀", "\x87\x40&#128512;&#128512;"},
        // A similar character is never written in their place: JIS's wave dash, double bar and
        // minus, Latin-1's not sign, broken bar, cent, pound and yen, the overline, the em dash.
        {"〜‖−", "&#12316;&#8214;&#8722;"},
        {"\u00AC\u00A6\u00A2\u00A3\u00A5", "&#172;&#166;&#162;&#163;&#165;"},
        {"\u203E\u2014\u00A0", "&#8254;&#8212;&#160;"},
        // The encoder of the Linux build would write U+F86F (private use) as the bytes of №,
        // which read back as №.
        {"\uF86F", "&#63599;"},
        {"№\uF86F", "\x87\x82&#63599;"},
        {"\uFFFD", "&#65533;"},
        // A byte order mark typed or pasted at the start of a label is a character like any
        // other: written as its reference, at the start too.
        {"\uFEFF花子", "&#65279;\x89\xD4\x8E\x71"},
        {"a\uFEFF", "a&#65279;"},
    };
    for (const auto& c : cases) EXPECT_EQ(codec.encode(c.utf8), c.cp932) << c.utf8;
}

// Bytes that are no character: a lead byte with a byte that may follow it is one U+FFFD; a
// byte that stands alone (a lead byte before a byte that cannot follow it, or at the end) is
// U+001A, and what follows it is read on its own.
TYPED_TEST(Cp932, DecodesBadBytesAsReplacementCharacters) {
    TextCodec& codec = this->codec;
    struct Case {
        const char* what;
        std::string cp932, utf8;
    };
    const std::vector<Case> cases = {
        {"unassigned pair",
         "A\x82\x41"
         "B",
         "A\uFFFD"
         "B"},
        {"unassigned rows", "\x85\x40\xEB\x40\xEF\x40", "\uFFFD\uFFFD\uFFFD"},
        {"lead byte at the end", "A\x82", "A\x1A"},
        {"lead byte before a line end", "\x82\r\n", "\x1A\r\n"},
        {"lead byte before a blank", "\x82 ", "\x1A "},
        {"lead byte before a lead byte", "\x82\x82\xA0", "\uFF42\x1A"},
        {"lead byte before no trail byte", "\x82\xFD", "\x1A\x1A"},
        // Wine's table has no character for these bytes, as the Linux one; Windows's own may
        // read them as private use characters.
        {"single bytes without a character", "\xA0\xFD\xFE\xFF", "\x1A\x1A\x1A\x1A"},
    };
    for (const auto& c : cases) EXPECT_EQ(codec.decode(c.cp932), c.utf8) << c.what;
}

// Where the two systems' tables differ. ICU's table for code page 932 (Linux's) swaps
// three control codes as IBM's code pages do and has no character for the byte 0x80; Windows
// (and the standard codec) reads 0x1A, 0x7F and 0x80 as U+001A, U+007F and U+0080. Each codec
// reads back what it wrote.
TYPED_TEST(Cp932, ControlCodesAndByte80FollowTheSystemsTable) {
    TextCodec& codec = this->codec;
    struct Case {
        const char* what;
        std::string cp932, linuxUtf8, windowsUtf8;
    };
    const std::vector<Case> cases = {
        {"0x1A", "\x1A", "\x1C", "\x1A"},
        {"0x1C", "\x1C", "\x7F", "\x1C"},
        {"0x7F", "\x7F", "\x1A", "\x7F"},
        {"0x80", "\x80", "\x1A", "\xC2\x80"},
        {"lead byte before 0x7F", "\x82\x7F", "\x1A\x1A", "\x1A\x7F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& utf8 = this->kWindowsTable ? c.windowsUtf8 : c.linuxUtf8;
        EXPECT_EQ(codec.decode(c.cp932), utf8);
    }
    for (const char* control : {"\x1A", "\x1C", "\x7F"})
        EXPECT_EQ(codec.decode(codec.encode(control)), control);
    EXPECT_EQ(codec.encode("\xC2\x80"),
              this->kWindowsTable ? std::string("\x80") : std::string("&#128;"));
    EXPECT_EQ(codec.canEncode(0x80), this->kWindowsTable);
}

TYPED_TEST(Cp932, CanEncode) {
    TextCodec& codec = this->codec;
    EXPECT_TRUE(codec.canEncode(U'A'));
    EXPECT_TRUE(codec.canEncode(U'あ'));
    EXPECT_TRUE(codec.canEncode(U'①'));
    EXPECT_TRUE(codec.canEncode(U'髙'));
    EXPECT_TRUE(codec.canEncode(U'～'));
    EXPECT_TRUE(codec.canEncode(0xE000));  // the user-defined area
    EXPECT_FALSE(codec.canEncode(U'〜'));  // JIS's wave dash: CP932 has the fullwidth tilde
    EXPECT_FALSE(codec.canEncode(0x00AC));
    EXPECT_FALSE(codec.canEncode(U'𠮷'));
    EXPECT_FALSE(codec.canEncode(U'😀'));
    EXPECT_FALSE(codec.canEncode(0xF86F));    // its bytes would read back as №
    EXPECT_FALSE(codec.canEncode(0xD800));    // a lone surrogate is no character
    EXPECT_FALSE(codec.canEncode(0x110000));  // beyond Unicode
}

}  // namespace
}  // namespace revo
