/*
 * Keeps a bounded list of sentence keys in the order they were last met, and converts it to and
 * from text. Parsing feeds each key through note, so duplicates, zero keys and excess length in
 * the text are handled as they are in play.
 */
#include "content/sentence_history.hpp"

#include <algorithm>
#include <charconv>

void SentenceHistory::note(std::uint32_t key)
{
    if (key == 0) {
        return;
    }
    // A known key moves to the end instead of appearing twice: noting A in A, B, C gives B, C, A.
    const auto found = std::find(order.begin(), order.end(), key);
    if (found != order.end()) {
        order.erase(found);
    }
    order.push_back(key);
    if (order.size() > LONGEST_SENTENCE_HISTORY) {
        order.erase(order.begin(),
                    order.begin() + static_cast<std::ptrdiff_t>(order.size() - LONGEST_SENTENCE_HISTORY));
    }
}

std::size_t SentenceHistory::recency(std::uint32_t key) const
{
    const auto found = std::find(order.begin(), order.end(), key);
    return found == order.end() ? 0 : static_cast<std::size_t>(found - order.begin()) + 1;
}

std::string sentence_history_text(const SentenceHistory& history)
{
    std::string text;
    text.reserve(history.keys().size() * 9);
    for (const std::uint32_t key : history.keys()) {
        char digits[8];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, key, 16);
        (void)error;
        // to_chars writes no leading zeros, so they are added first: 1f becomes 0000001f.
        text.append(static_cast<std::size_t>(8 - (end - digits)), '0').append(digits, end).push_back('\n');
    }
    return text;
}

SentenceHistory parse_sentence_history(std::string_view text)
{
    SentenceHistory history;
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        std::uint32_t key = 0;
        const auto [stop, error] = std::from_chars(line.data(), line.data() + line.size(), key, 16);
        // The length check also drops the empty piece between the two characters of a CRLF line
        // end.
        if (line.size() == 8 && error == std::errc() && stop == line.data() + line.size()) {
            history.note(key);
        }
    }
    return history;
}
