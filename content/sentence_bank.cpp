/*
 * Turns tab-separated text into sentences, words and groups that refer to one another by index.
 * Parsing is a single pass in which a word and its group are created at the word's first valid
 * line, and later lines only add sentences. The bank's strings are views into the parsed text, not
 * copies, so that text must outlive the bank. large_bank meets this by reading an array compiled
 * into the program.
 */
#include "content/sentence_bank.hpp"

#include "base/utf8.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

// Defined in the source the build generates from content/sentences.tsv.
extern const unsigned char jogakmal_sentence_bank[];
extern const std::size_t jogakmal_sentence_bank_size;

namespace {

// Empty fields are kept, so a line's column count can be compared with the header's: two
// separators in a row give an empty part between them. Even an empty line gives one part.
std::vector<std::string_view> split(std::string_view line, char separator)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = line.find(separator);
        parts.push_back(line.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        line.remove_prefix(at + 1);
    }
}

bool is_bank_word(std::string_view word)
{
    const std::u32string syllables = to_code_points(word);
    // The range is Unicode's block of whole Hangul syllables, in which one code point is one
    // syllable. Counting code points as syllables elsewhere depends on this check.
    return (syllables.size() == 2 || syllables.size() == 3) &&
           std::all_of(syllables.begin(), syllables.end(), [](char32_t c) { return c >= 0xAC00 && c <= 0xD7A3; });
}

std::ptrdiff_t column_of(const std::vector<std::string_view>& header, std::string_view name)
{
    const auto found = std::find(header.begin(), header.end(), name);
    return found == header.end() ? -1 : found - header.begin();
}

} // namespace

std::uint32_t sentence_key(std::string_view sentence)
{
    std::uint32_t hash = 2166136261U;
    for (const char c : sentence) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the keys between platforms. The unsigned product wraps at 32 bits, as the
        // hash requires.
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619U;
    }
    // Zero is kept free because SentenceHistory::note ignores it and LevelManager reads it as a
    // question from outside the large bank.
    return hash == 0 ? 1 : hash;
}

SentenceBank parse_sentence_bank(std::string_view tsv)
{
    SentenceBank bank;
    std::vector<std::string_view> lines = split(tsv, '\n');
    if (lines.empty()) {
        return bank;
    }
    const std::vector<std::string_view> header = split(lines.front(), '\t');
    const std::ptrdiff_t word_column = column_of(header, "word");
    const std::ptrdiff_t sentence_column = column_of(header, "sentence");
    const std::ptrdiff_t band_column = column_of(header, "band");
    if (word_column < 0 || sentence_column < 0 || band_column < 0) {
        return bank;
    }
    std::map<std::string_view, std::size_t> word_index;
    std::map<std::pair<int, std::u32string>, std::size_t> group_index;
    for (std::size_t n = 1; n < lines.size(); ++n) {
        if (lines[n].empty()) {
            continue;
        }
        const std::vector<std::string_view> columns = split(lines[n], '\t');
        if (columns.size() != header.size()) {
            bank.rejected_lines.push_back(n + 1);
            continue;
        }
        const std::string_view word = columns[static_cast<std::size_t>(word_column)];
        const std::string_view sentence = columns[static_cast<std::size_t>(sentence_column)];
        const std::string_view band = columns[static_cast<std::size_t>(band_column)];
        const std::size_t slot = sentence.find("{}");
        // The slot must occur exactly once, since only the first is ever filled. The band must be
        // a single digit from 1 to 3, which also keeps it within LevelManager's tables.
        if (!is_bank_word(word) || slot == std::string_view::npos || sentence.find("{}", slot + 2) != sentence.npos ||
            band.size() != 1 || band[0] < '1' || band[0] > '3') {
            bank.rejected_lines.push_back(n + 1);
            continue;
        }
        const int band_number = band[0] - '0';
        // The size before the push is the index the new word is about to get, so the word must be
        // pushed before another line is read.
        auto [at, added] = word_index.try_emplace(word, bank.words.size());
        if (added) {
            const std::u32string syllables = to_code_points(word);
            // The length is part of the key, so words of two and three syllables with the same
            // ending form separate groups.
            const auto group_key =
                std::make_pair(static_cast<int>(syllables.size()), syllables.substr(syllables.size() - 1));
            auto [group, new_group] = group_index.try_emplace(group_key, bank.groups.size());
            if (new_group) {
                bank.groups.push_back({group_key.first, {}});
            }
            bank.groups[group->second].words.push_back(at->second);
            bank.words.push_back({word, band_number, group->second, {}});
        }
        bank.words[at->second].sentences.push_back(bank.sentences.size());
        // The band comes from the word's first valid line; a different band on a later line has no
        // effect.
        bank.sentences.push_back({word, sentence, bank.words[at->second].band, sentence_key(sentence)});
    }
    return bank;
}

std::vector<std::size_t> SentenceBank::groups_of(int syllables) const
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].syllables == syllables) {
            found.push_back(i);
        }
    }
    return found;
}

// Searches the words one by one and gives -1 when the word is not in the bank, so check the sign
// before using the result as an index.
std::ptrdiff_t SentenceBank::find_word(std::string_view word) const
{
    const auto found = std::find_if(words.begin(), words.end(), [&](const BankWord& w) { return w.text == word; });
    return found == words.end() ? -1 : found - words.begin();
}

std::string_view large_bank_text()
{
    return {reinterpret_cast<const char*>(jogakmal_sentence_bank), jogakmal_sentence_bank_size};
}

const SentenceBank& large_bank()
{
    // Read once; the text it points into lives as long as the program.
    static const SentenceBank bank = parse_sentence_bank(large_bank_text());
    return bank;
}
