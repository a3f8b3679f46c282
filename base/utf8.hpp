#pragma once

#include <string>
#include <string_view>

// Korean text is handled by code points: every Hangul syllable is one code point
// but three UTF-8 bytes, so cutting or comparing bytes would split syllables.

// Decodes UTF-8; a malformed sequence becomes U+FFFD instead of being dropped.
[[nodiscard]] std::u32string to_code_points(std::string_view utf8);
[[nodiscard]] std::string to_utf8(std::u32string_view code_points);
[[nodiscard]] std::size_t code_point_count(std::string_view utf8);
