#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The large bank (content/sentences.tsv, compiled in): many sentences for
// each word, each word with a familiarity band. Its words form groups by
// syllable count and last syllable, as the seed's bank does, so a covered
// word looks like every word of its group and the particle after the slot
// agrees with all of them.

struct BankSentence {
    std::string_view word;
    std::string_view sentence; // holds SLOT once
    int band = 1;              // 1: heard every week, 2: common, 3: familiar but rarer
    std::uint32_t key = 0;     // names the sentence in a player's history; see sentence_key()
};

struct BankWord {
    std::string_view text;
    int band = 1;
    std::size_t group = 0;              // index into SentenceBank::groups
    std::vector<std::size_t> sentences; // indexes into SentenceBank::sentences
};

// Words of one syllable count with one last syllable.
struct BankGroup {
    int syllables = 2;
    std::vector<std::size_t> words; // indexes into SentenceBank::words, in file order
};

struct SentenceBank {
    std::vector<BankSentence> sentences;
    std::vector<BankWord> words;
    std::vector<BankGroup> groups;
    // Lines of the file that were not a word, a sentence and a band (a test
    // fails on any; the game passes them over).
    std::vector<std::size_t> rejected_lines;

    // The groups of two- or three-syllable words, in file order.
    [[nodiscard]] std::vector<std::size_t> groups_of(int syllables) const;
    [[nodiscard]] std::ptrdiff_t find_word(std::string_view word) const;
};

// A sentence's name that stays the same while other lines of the file change:
// a 32-bit FNV-1a hash of its text, never 0.
[[nodiscard]] std::uint32_t sentence_key(std::string_view sentence);

// Reads the bank's tab-separated text: a header naming at least the columns
// word, sentence and band, then a line per sentence.
[[nodiscard]] SentenceBank parse_sentence_bank(std::string_view tsv);

// The bank compiled into the game, read once, and the file's text it was read from.
[[nodiscard]] const SentenceBank& large_bank();
[[nodiscard]] std::string_view large_bank_text();
