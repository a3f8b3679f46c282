#pragma once

#include "content/level_provider.hpp"
#include "log/session_records.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What "missed words come back" keeps for a player between sessions, beside
// their log: the words still missed, and each session's comebacks for the
// records. Kept whole after every answer that changes it, so a crash loses
// nothing.

// A session opens with at most this many of the words still missed.
inline constexpr std::size_t WARM_UP_QUESTIONS = 6;
// Sessions whose comebacks are kept; the oldest go first.
inline constexpr std::size_t KEPT_TALLIES = 1000;

struct ReviewBook {
    std::vector<MissedWord> missed;   // oldest first, one entry a word
    std::vector<ReviewTally> tallies; // oldest first

    // Missed now: to the end of the line (once, at its latest level).
    void note_missed(const std::string& word, int level);
    // Right now: no longer missed.
    void note_right(std::string_view word);
    // The session's tally, begun at its first comeback.
    ReviewTally& tally_of(LocalSeconds session_start);
    // The words a session opens with: the oldest still missed.
    [[nodiscard]] std::vector<MissedWord> warm_up() const;

    friend bool operator==(const ReviewBook&, const ReviewBook&) = default;
};

// What a copy of the game changed since `base` (what it last read or kept),
// made over `theirs` (what the file holds now, another copy's changes with
// it): two copies on one player lose neither's missed words.
[[nodiscard]] ReviewBook merged_review_book(const ReviewBook& base, const ReviewBook& ours, const ReviewBook& theirs);

// "missed=<level from 1>,<word>" and "session=<start>,<came back>,<right again>" lines.
[[nodiscard]] std::string review_book_text(const ReviewBook& book);
// Lines that are not whole or not ours are passed over; a damaged file loses
// only what it no longer says.
[[nodiscard]] ReviewBook parse_review_book(std::string_view text);
