// The standard codec (the page's, and the Linux program's) against the system's own table for the
// whole of code page 932: every code point written, every byte and every pair of bytes read. Under
// Wine this holds its tables, made from Python's codec, to the Windows program's; on Linux to ICU's
// (through Qt), but for the few places where ICU's table is not Microsoft's.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "codepage/cp932.h"
#include "value/value.h"
#ifdef _WIN32
#include "support/system_ports.h"
#else
#include "codec/icu_cp932.h"
#endif

namespace revo {
namespace {

#ifdef _WIN32
using SystemTable = testing::SystemCodec;
constexpr bool kWindows = true;
#else
using SystemTable = testing::IcuCp932Codec;
constexpr bool kWindows = false;
#endif

std::string Utf8Of(char32_t c) {
    std::string out;
    AppendUtf8(out, c);
    return out;
}

// ICU's table (Linux's) swaps the control codes 0x1A, 0x1C and 0x7F and has no
// character for the byte 0x80; Windows's, and the standard codec's, read them as themselves.
const std::set<char32_t> kIcuControlCodes = {0x1A, 0x1C, 0x7F, 0x80};
bool IcuDiffers(unsigned byte) {
    return !kWindows && kIcuControlCodes.count(byte) != 0;
}

TEST(Cp932Table, WritesEveryCharacterAsTheSystemDoes) {
    SystemTable system;
    codepage::Cp932Codec standard;
    int held = 0;
    int differences = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;  // no character
        if (IcuDiffers(c)) continue;
        const bool can = standard.canEncode(c);
        held += can ? 1 : 0;
        if (can != system.canEncode(c)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(c) << ": "
                          << (can ? "held" : "not held") << " by the standard codec only";
            if (++differences > 20) return;
        }
        // Beyond the basic plane no character is held: its references need no further test.
        if (c >= 0x10000) continue;
        const std::string text = Utf8Of(c);
        if (standard.encode(text) != system.encode(text)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned long>(c)
                          << " is written otherwise";
            if (++differences > 20) return;
        }
    }
    EXPECT_GT(held, 9000);  // the table is there at all
}

TEST(Cp932Table, ReadsEveryByteAndPairAsTheSystemDoes) {
    SystemTable system;
    codepage::Cp932Codec standard;
    int differences = 0;
    for (unsigned first = 0; first < 0x100; ++first) {
        if (IcuDiffers(first)) continue;
        const std::string one(1, static_cast<char>(first));
        EXPECT_EQ(standard.decode(one), system.decode(one)) << std::hex << first;
        for (unsigned second = 0; second < 0x100; ++second) {
            if (IcuDiffers(second)) continue;
            const std::string two{static_cast<char>(first), static_cast<char>(second)};
            if (standard.decode(two) != system.decode(two)) {
                ADD_FAILURE() << "the bytes " << std::hex << first << " " << second
                              << " are read otherwise";
                if (++differences > 20) return;
            }
        }
    }
}

}  // namespace
}  // namespace revo
