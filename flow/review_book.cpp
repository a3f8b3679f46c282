/*
 * Holds a player's missed words and per-session tallies, turns them into "key=value" lines and
 * back, and merges two copies that have drifted apart. Parsing and merging make their changes
 * through `note_missed`, `note_right` and `tally_of`, so a book that was read or merged keeps one
 * entry a word and at most one tally per start time. Position in both vectors carries meaning: the
 * front is the oldest, which `warm_up` serves first and `tally_of` drops first.
 */
#include "flow/review_book.hpp"

#include "base/constants.hpp"
#include "base/utf8.hpp"
#include "flow/settings.hpp"
#include "log/shared_session_logger.hpp"

#include <algorithm>
#include <charconv>

namespace {

// No word of the bank comes near this; a longer one is not ours.
constexpr std::size_t LONGEST_WORD_BYTES = 64;

bool read_number(std::string_view text, long long& out)
{
    // `from_chars` stops at the first character that is no digit, so the `end` check turns away
    // "12x"; it also accepts a minus sign, hence `out >= 0`. `out` may have been written even when
    // the result is false.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && out >= 0;
}

// The fields of a value split at its commas.
std::vector<std::string_view> fields_of(std::string_view value)
{
    // Empty fields are kept: "a,,b" gives three and an empty value gives one, so a caller can rely
    // on the count. The views point into the text behind `value`.
    std::vector<std::string_view> fields;
    while (true) {
        const std::size_t comma = value.find(',');
        fields.push_back(value.substr(0, comma));
        if (comma == std::string_view::npos) {
            return fields;
        }
        value.remove_prefix(comma + 1);
    }
}

// The cast matters where `char` is signed: the bytes of Korean letters would be negative there and
// fall below 0x20.
bool is_word(std::string_view word)
{
    // Malformed UTF-8 decodes to U+FFFD, which no word of ours holds.
    return !word.empty() && word.size() <= LONGEST_WORD_BYTES &&
           to_code_points(word).find(U'\uFFFD') == std::u32string::npos &&
           std::none_of(word.begin(), word.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ','; });
}

} // namespace

void ReviewBook::note_missed(const std::string& word, int level)
{
    // Removing the old entry first keeps the word unique and moves it to the back with its new
    // level.
    note_right(word);
    missed.push_back({word, level});
}

void ReviewBook::note_right(std::string_view word)
{
    std::erase_if(missed, [&](const MissedWord& kept) { return kept.word == word; });
}

ReviewTally& ReviewBook::tally_of(LocalSeconds session_start)
{
    const auto found = std::find_if(tallies.begin(), tallies.end(),
                                    [&](const ReviewTally& tally) { return tally.started_at == session_start; });
    if (found != tallies.end()) {
        return *found;
    }
    // Making room before appending keeps the size within KEPT_TALLIES. The returned reference
    // holds only until a later call adds or drops a tally.
    if (tallies.size() >= KEPT_TALLIES) {
        tallies.erase(tallies.begin());
    }
    return tallies.emplace_back(ReviewTally{session_start, 0, 0});
}

ReviewBook merged_review_book(const ReviewBook& base, const ReviewBook& ours, const ReviewBook& theirs)
{
    const auto find_word = [](const std::vector<MissedWord>& words, const std::string& word) {
        return std::find_if(words.begin(), words.end(), [&](const MissedWord& kept) { return kept.word == word; });
    };
    // With base {A, B}, ours {B, C} and theirs {A, B, D}, A is taken out, B is unchanged and C
    // goes to the end, giving {B, D, C}.
    ReviewBook merged = theirs;
    // Answered right here since: no longer missed.
    for (const MissedWord& was : base.missed) {
        if (find_word(ours.missed, was.word) == ours.missed.end()) {
            merged.note_right(was.word);
        }
    }
    // Missed here since (or again, at another level): at the end of the line.
    for (const MissedWord& now : ours.missed) {
        const auto before = find_word(base.missed, now.word);
        if (before == base.missed.end() || !(*before == now)) {
            merged.note_missed(now.word, now.level);
        }
    }
    // A session's tally belongs to the copy that played it.
    for (const ReviewTally& tally : ours.tallies) {
        // The whole tally is compared, so one whose counts moved on since `base` also replaces
        // theirs.
        if (std::find(base.tallies.begin(), base.tallies.end(), tally) == base.tallies.end()) {
            merged.tally_of(tally.started_at) = tally;
        }
    }
    // `tally_of` appends, so an early session of ours may stand behind later ones of theirs until
    // this sort.
    std::stable_sort(merged.tallies.begin(), merged.tallies.end(),
                     [](const ReviewTally& a, const ReviewTally& b) { return a.started_at < b.started_at; });
    return merged;
}

std::vector<MissedWord> ReviewBook::warm_up() const
{
    const auto count = std::min(missed.size(), WARM_UP_QUESTIONS);
    return {missed.begin(), missed.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::string review_book_text(const ReviewBook& book)
{
    std::string text;
    for (const MissedWord& word : book.missed) {
        // Levels count from 0 in memory and from 1 in the file; parsing subtracts the 1 again.
        text += "missed=" + std::to_string(word.level + 1) + ',' + word.word + '\n';
    }
    for (const ReviewTally& tally : book.tallies) {
        text += "session=" + format_local_time(tally.started_at) + ',' + std::to_string(tally.came_back) + ',' +
                std::to_string(tally.right_again) + '\n';
    }
    return text;
}

ReviewBook parse_review_book(std::string_view text)
{
    ReviewBook book;
    for (const auto& [key, value] : key_value_lines(text)) {
        if (key == "missed") {
            const std::size_t comma = value.find(',');
            long long level = 0;
            // The test for a missing comma must come first, and the range is checked before the
            // level is narrowed to `int`. A second comma stays in the word, where `is_word`
            // rejects it.
            if (comma != std::string_view::npos && read_number(value.substr(0, comma), level) && level >= 1 &&
                level <= TOTAL_LEVELS && is_word(value.substr(comma + 1))) {
                book.note_missed(std::string(value.substr(comma + 1)), static_cast<int>(level - 1));
            }
        } else if (key == "session") {
            const std::vector<std::string_view> fields = fields_of(value);
            ReviewTally tally;
            // The field count guards the indexing that follows. A line that fails halfway leaves
            // the book untouched, as only the local `tally` was filled.
            if (fields.size() == 3 && parse_local_time(fields[0], tally.started_at) &&
                read_number(fields[1], tally.came_back) && read_number(fields[2], tally.right_again) &&
                tally.right_again <= tally.came_back) {
                book.tally_of(tally.started_at) = tally;
            }
        }
    }
    return book;
}
