/*
 * Pins down the word bank's content: the order and size of the groups, the shared length and
 * ending inside a group, and the form of the example sentences. Group checks read GROUPS_2 and
 * GROUPS_3 directly, while whole_bank() joins both for checks that cross group borders. Texts are
 * split into code points first, because one Hangul syllable takes three bytes in UTF-8.
 */
#include "base/utf8.hpp"
#include "content/word_bank.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The range holds the precomposed syllables, so a lone consonant or vowel letter fails the test.
bool is_hangul_syllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

template <std::size_t G> std::vector<std::size_t> group_sizes(const std::array<WordGroup, G>& groups)
{
    std::vector<std::size_t> sizes;
    for (const WordGroup& group : groups) {
        sizes.push_back(group.size());
    }
    return sizes;
}

template <std::size_t G> std::u32string last_syllables(const std::array<WordGroup, G>& groups)
{
    std::u32string endings;
    for (const WordGroup& group : groups) {
        // The first word can speak for its group because another test holds the rest to the same
        // ending. An empty group would break front().
        endings += to_code_points(group.front().word).back();
    }
    return endings;
}

std::vector<WordEntry> whole_bank()
{
    std::vector<WordEntry> entries;
    for (const WordGroup& group : GROUPS_2) {
        entries.insert(entries.end(), group.begin(), group.end());
    }
    for (const WordGroup& group : GROUPS_3) {
        entries.insert(entries.end(), group.begin(), group.end());
    }
    return entries;
}

TEST(WordBank, HasItsGroupsInBankOrder)
{
    EXPECT_EQ(group_sizes(GROUPS_2), (std::vector<std::size_t>{6, 5, 6, 4, 6, 4, 4, 5, 5, 4, 4, 4, 4, 4, 4, 4}));
    EXPECT_EQ(group_sizes(GROUPS_3), (std::vector<std::size_t>{4, 4, 4, 4, 3}));
    EXPECT_EQ(to_utf8(last_syllables(GROUPS_2)), "수문구원기장차물리금산방개불지실");
    EXPECT_EQ(to_utf8(last_syllables(GROUPS_3)), "락지리무니");

    EXPECT_EQ(ALL_WORDS_2.front(), "세수");
    EXPECT_EQ(ALL_WORDS_2.back(), "온실");
    EXPECT_EQ(ALL_WORDS_3.front(), "손가락");
    EXPECT_EQ(ALL_WORDS_3.back(), "주머니");
    // The sizes above add up to 73 two-syllable and 19 three-syllable words; a new word changes
    // both its group's size and this total.
    EXPECT_EQ(whole_bank().size(), 92U);
}

TEST(WordBank, WordsOfAGroupShareLengthAndLastSyllable)
{
    const auto check = [](const auto& groups, std::size_t syllable_count) {
        for (const WordGroup& group : groups) {
            const char32_t ending = to_code_points(group.front().word).back();
            for (const WordEntry& entry : group) {
                const std::u32string syllables = to_code_points(entry.word);
                EXPECT_EQ(syllables.size(), syllable_count) << entry.word;
                EXPECT_EQ(syllables.back(), ending) << entry.word;
                for (const char32_t s : syllables) {
                    EXPECT_TRUE(is_hangul_syllable(s)) << entry.word;
                }
            }
        }
    };
    check(GROUPS_2, 2);
    check(GROUPS_3, 3);
}

TEST(WordBank, WordsAndSentencesAreDistinct)
{
    std::set<std::string_view> words;
    std::set<std::string_view> sentences;
    for (const WordEntry& entry : whole_bank()) {
        EXPECT_TRUE(words.insert(entry.word).second) << "repeated word " << entry.word;
        EXPECT_TRUE(sentences.insert(entry.sentence).second) << "repeated sentence " << entry.sentence;
    }
}

TEST(WordBank, EverySentenceHasOneSlotAndPlainText)
{
    int starting_with_slot = 0;
    for (const WordEntry& entry : whole_bank()) {
        const std::string_view s = entry.sentence;
        const auto slot = s.find(SLOT);
        // An assertion that stops the test: replace() below would throw on npos.
        ASSERT_NE(slot, std::string_view::npos) << s;
        starting_with_slot += slot == 0 ? 1 : 0;

        std::string filled(s);
        // Only the first slot is filled, so a brace still present afterwards gives away a second
        // one.
        filled.replace(slot, SLOT.size(), entry.word);
        EXPECT_EQ(filled.find_first_of("{}"), std::string::npos) << "more than one slot: " << s;

        const std::u32string text = to_code_points(filled);
        EXPECT_EQ(text.back(), U'.') << s;
        EXPECT_NE(text.front(), U' ') << s;
        // The loop stops before the last character, the full stop checked above, which also keeps
        // text[i + 1] in range.
        for (std::size_t i = 0; i + 1 < text.size(); ++i) {
            EXPECT_TRUE(is_hangul_syllable(text[i]) || text[i] == U' ') << s;
            EXPECT_FALSE(text[i] == U' ' && text[i + 1] == U' ') << "double space: " << s;
        }
    }
    EXPECT_EQ(starting_with_slot, 12);
}

} // namespace
