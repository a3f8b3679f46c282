#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Which of the large bank's sentences a player met, oldest first, so that the
// next game asks those met least recently first. Small and bounded: past
// LONGEST_SENTENCE_HISTORY the oldest go, and count as never met again.
inline constexpr std::size_t LONGEST_SENTENCE_HISTORY = 2000;

class SentenceHistory {
public:
    // The sentence was asked now: it becomes the most recent.
    void note(std::uint32_t key);
    // 0 for a sentence never met (or forgotten), higher for one met more recently.
    [[nodiscard]] std::size_t recency(std::uint32_t key) const;
    [[nodiscard]] const std::vector<std::uint32_t>& keys() const { return order; }

    friend bool operator==(const SentenceHistory&, const SentenceHistory&) = default;

private:
    std::vector<std::uint32_t> order; // oldest first, each key once
};

// As the file holds it: a key in eight hex digits a line, oldest first.
[[nodiscard]] std::string sentence_history_text(const SentenceHistory& history);
// A damaged line is passed over: a damaged file costs only the order.
[[nodiscard]] SentenceHistory parse_sentence_history(std::string_view text);
