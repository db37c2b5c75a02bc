/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions, and the case, trim and
 * padding helpers that work on single-byte text.
 */
#include <gtest/gtest.h>

#include "platform/runtime/encoding.h"

namespace rt = tessaly::rt;

namespace {

TEST(Encoding, EveryByteSurvivesARoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap before 256. The string also holds
    // a zero byte and the codes Windows-1252 leaves undefined.
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(rt::utf8_to_cp1252(rt::cp1252_to_utf8(all)), all);
}

TEST(Encoding, MapsTheWindowsCharacters) {
    EXPECT_EQ(rt::cp1252_to_utf8("\x80"), "\xE2\x82\xAC");        // euro sign
    EXPECT_EQ(rt::cp1252_to_utf8("caf\xE9"), "caf\xC3\xA9");      // e acute
    EXPECT_EQ(rt::cp1252_to_utf8("\x93q\x94"), "\xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_EQ(rt::utf8_to_cp1252("\xE2\x80\x94"), "\x97");        // em dash
}

TEST(Encoding, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(rt::utf8_to_cp1252("\xE4\xB8\xAD"), "?");           // a CJK character
    EXPECT_EQ(rt::utf8_to_cp1252("\xF0\x9F\x98\x80!"), "?!");     // an emoji
    EXPECT_EQ(rt::utf8_to_cp1252("a\xFFz"), "a?z");
    EXPECT_EQ(rt::utf8_to_cp1252("a\xC3"), "a?");                 // cut short
    // A well-formed character gives one question mark whatever its length, but here each of the
    // two invalid bytes gives its own.
    EXPECT_EQ(rt::utf8_to_cp1252("\xC0\xAF"), "??");              // overlong
}

TEST(Encoding, CaseAndTrimHelpers) {
    EXPECT_EQ(rt::ucase("alm01 caf\xE9 \x9A"), "ALM01 CAF\xC9 \x8A");
    // D7 is the multiplication sign, which has no lower case though it sits among the capitals.
    EXPECT_EQ(rt::lcase("ALM01 \xC9\xD7"), "alm01 \xE9\xD7");
    EXPECT_TRUE(rt::equal_nocase("Part1GMBLS.dat", "part1gmbls.DAT"));
    EXPECT_FALSE(rt::equal_nocase("a", "ab"));
    EXPECT_EQ(rt::trim("  a b  "), "a b");
    EXPECT_EQ(rt::ltrim("  a "), "a ");
    EXPECT_EQ(rt::rtrim("  a "), "  a");
    EXPECT_EQ(rt::trim("   "), "");
    EXPECT_EQ(rt::fixed_width("abc", 5), "abc  ");
    EXPECT_EQ(rt::fixed_width("abcdef", 4), "abcd");
    std::string line = "x";
    rt::append_fixed_width(line, "abcdef", 4);
    rt::append_fixed_width(line, "", 2);
    // Four characters of "abcdef" are kept, then the empty value becomes two spaces.
    EXPECT_EQ(line, "xabcd  ");
}

}  // namespace
