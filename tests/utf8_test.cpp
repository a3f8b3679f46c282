/*
 * Decodes UTF-8 to code points and encodes it back, checking that Hangul, symbols and emoji
 * survive the round trip. Broken input has to decode to U+FFFD without swallowing the valid
 * characters beside it.
 */
#include "base/utf8.hpp"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, CountsSyllablesNotBytes)
{
    EXPECT_EQ(code_point_count("손가락"), 3U);
    EXPECT_EQ(std::string("손가락").size(), 9U);
    EXPECT_EQ(to_utf8(to_code_points("○수 a·")), "○수 a·");
    EXPECT_EQ(to_utf8(U"\U0001F600"), "\xF0\x9F\x98\x80");
}

TEST(Utf8, MalformedBytesBecomeReplacementCharacters)
{
    // The number of U+FFFD varies with the fault: C0 AF gives two, one per byte, while the
    // surrogate ED A0 80 gives one for its three bytes. In EC 86 41 the 41 is kept as A.
    const struct {
        std::string bytes;
        std::u32string expected;
    } cases[] = {
        {"\xEC\x86", U"\uFFFD"}, // cut-off syllable
        {"a\xFF"
         "b",
         U"a\uFFFD"
         "b"},                         // byte that never starts a sequence
        {"\xC0\xAF", U"\uFFFD\uFFFD"}, // overlong form
        {"\xED\xA0\x80", U"\uFFFD"},   // surrogate
        {"\xEC\x86\x41", U"\uFFFD"
                         "A"}, // sequence interrupted
    };
    for (const auto& c : cases) {
        const std::u32string decoded = to_code_points(c.bytes);
        EXPECT_EQ(decoded.size(), c.expected.size()) << c.bytes;
        EXPECT_EQ(to_utf8(decoded), to_utf8(c.expected)) << c.bytes;
    }
}

} // namespace
