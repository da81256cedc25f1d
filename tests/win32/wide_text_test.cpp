/*
 * Checks the conversions between UTF-8 and UTF-16 in both directions, with malformed input too.
 */
#include "win32/wide_text.h"

#include <gtest/gtest.h>

namespace revo::win32 {
namespace {

TEST(WideText, RoundTripsJapaneseAndCharactersBeyondTheBasicPlane) {
    const std::string cases[] = {"",
                                 "astrodata.dat",
                                 "今日の星回り.htm",
                                 "花子とAとの相性",
                                 "\xF0\x9F\x8C\x99 moon",
                                 "Revororer\xE2\x99\xAA"};
    // The moon, U+1F319, is four bytes in UTF-8 and the surrogate pair D83C DF19 in UTF-16.
    for (const std::string& text : cases) EXPECT_EQ(Utf8Of(WideOf(text)), text) << text;
    EXPECT_EQ(WideOf("\xE2\x99\xAA"), std::wstring(L"\u266a"));
}

TEST(WideText, BytesThatAreNotUtf8BecomeTheReplacementCharacter) {
    // The literal is split because "\xFFb" would read b as another hex digit.
    EXPECT_EQ(WideOf("a\xFF"
                     "b"),
              std::wstring(L"a\uFFFDb"));
    EXPECT_EQ(Utf8Of(std::wstring(L"x") + wchar_t(0xD800)), "x\xEF\xBF\xBD");
}

}  // namespace
}  // namespace revo::win32
