#pragma once

#include <array>
#include <span>
#include <string_view>

// The whole content of the game: Korean sentences, each with one slot "{}",
// and the word that belongs in the slot. Words of a group share their last
// syllable, so once their front is covered they all look alike, and the particle
// after the slot agrees with every word of the group.

struct WordEntry {
    std::string_view sentence;
    std::string_view word;
};

using WordGroup = std::span<const WordEntry>;

inline constexpr std::string_view SLOT = "{}";

// Two-syllable words: 16 groups, 73 entries. Three-syllable words: 5 groups, 19 entries.
extern const std::array<WordGroup, 16> GROUPS_2;
extern const std::array<WordGroup, 5> GROUPS_3;

// The words of each bank in bank order: group by group, entry by entry.
extern const std::array<std::string_view, 73> ALL_WORDS_2;
extern const std::array<std::string_view, 19> ALL_WORDS_3;
