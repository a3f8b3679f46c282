/*
 * Converts text between UTF-8 bytes and code points in both directions. Decoding takes a length
 * and first bits from the lead byte, shifts in six bits for each continuation byte, then checks
 * the finished value. Malformed input never stops either direction: what cannot be represented
 * turns into the replacement character. Counting runs the full decoder, so a broken sequence
 * counts as one.
 */
#include "base/utf8.hpp"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

bool is_continuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Length and initial bits of a sequence led by `lead`; 0 for a byte that cannot lead.
std::size_t sequence_length(unsigned char lead, char32_t& bits)
{
    if (lead < 0x80) {
        bits = lead;
        return 1;
    }
    // C0 and C1 are left out because they could only start overlong forms of values below 0x80.
    if (lead >= 0xC2 && lead <= 0xDF) {
        bits = lead & 0x1F;
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        bits = lead & 0x0F;
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        bits = lead & 0x07;
        return 4;
    }
    return 0;
}

bool is_shortest_form(char32_t value, std::size_t length)
{
    // Indexed by sequence length. E0 82 80 decodes to 0x80 with length 3, below 0x800, so it is
    // refused.
    constexpr char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    return value >= smallest[length];
}

} // namespace

std::u32string to_code_points(std::string_view utf8)
{
    std::u32string out;
    // Enough for any input, since each pass consumes at least one byte and adds one code point.
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t value = 0;
        const std::size_t length = sequence_length(static_cast<unsigned char>(utf8[i]), value);
        std::size_t taken = 1;
        bool valid = length > 0;
        // A broken sequence is replaced as a whole, up to the byte that breaks it.
        for (std::size_t k = 1; valid && k < length; ++k) {
            valid = i + k < utf8.size() && is_continuation(static_cast<unsigned char>(utf8[i + k]));
            if (valid) {
                value = (value << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
                taken = k + 1;
            }
        }
        valid = valid && is_shortest_form(value, length) && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF);
        out.push_back(valid ? value : REPLACEMENT);
        // After a break only the matched bytes are skipped: EA B0 41 gives one replacement, and 41
        // is then decoded as its own letter.
        i += valid ? length : taken;
    }
    return out;
}

std::string to_utf8(std::u32string_view code_points)
{
    std::string out;
    out.reserve(code_points.size() * 3);
    for (char32_t c : code_points) {
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            c = REPLACEMENT;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::size_t code_point_count(std::string_view utf8)
{
    return to_code_points(utf8).size();
}
