/*
 * Checks that code page 437 text converts to UTF-8 and back without loss, and that input with no
 * counterpart in the page gives an empty optional instead of a substitute.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace kiertola {
namespace {

TEST(Cp437, FinnishLettersHaveTheirPcBytes) {
    constexpr auto text = cp437("äöÄÖ");
    EXPECT_EQ(std::string_view(text), "\x84\x94\x8E\x99");
    EXPECT_EQ(Cp437ToUtf8("\x84\x94\x8E\x99"), "äöÄÖ");
}

TEST(Cp437, EveryByteRoundTripsThroughUtf8) {
    std::set<char32_t> seen;
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Cp437ToUtf8(byte);
        const auto back = Utf8ToCp437(utf8);
        // Bytes 1..31 and 127 show as their glyphs; the glyph converts back to the byte.
        ASSERT_TRUE(back.has_value()) << b;
        EXPECT_EQ(*back, byte) << b;
        // insert reports false for a repeated code point; two bytes sharing one could not both
        // convert back.
        EXPECT_TRUE(seen.insert(kCp437ToUnicode[static_cast<std::size_t>(b)]).second) << "duplicate at " << b;
    }
}

TEST(Cp437, ControlsKeepTheirBytesWhenAsked) {
    EXPECT_EQ(Cp437ToUtf8("a\r\n\a", true), "a\r\n\a");
    EXPECT_EQ(*Utf8ToCp437("a\r\n"), "a\r\n");
}

TEST(Cp437, CharactersOutsideTheCodePageAreRefused) {
    EXPECT_FALSE(Utf8ToCp437("€").has_value());
    // The page has the sharp s, ß, and the look-alike Greek beta must not pass for it.
    EXPECT_FALSE(Utf8ToCp437("β").has_value());
    EXPECT_FALSE(Utf8ToCp437("\xC3").has_value());  // cut UTF-8 sequence
    EXPECT_FALSE(Utf8ToCp437("\xFF").has_value());
}

}  // namespace
}  // namespace kiertola
