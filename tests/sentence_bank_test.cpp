// The large bank as the game reads it (the file's bytes compiled in), checked
// line by line, and the game it makes with "많은 문장으로 연습" on.

#include "base/utf8.hpp"
#include "content/levels.hpp"
#include "content/sentence_bank.hpp"
#include "content/sentence_history.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// The range of precomposed Hangul syllables in Unicode; single consonants and vowels lie outside
// it and do not count.
bool is_syllable(char32_t c)
{
    return c >= 0xAC00 && c <= 0xD7A3;
}

// The final consonant of a syllable: 0 for none, 8 for ㄹ.
int final_consonant(char32_t syllable)
{
    // Unicode orders the syllables so that the final consonant changes fastest, with 28 choices
    // including none. For 장, 0xC7A5 - 0xAC00 = 7077 and 7077 % 28 = 21, a consonant; for 시 the
    // remainder is 0. The argument has to be a syllable, as below 0xAC00 the subtraction wraps
    // around.
    return static_cast<int>((syllable - 0xAC00) % 28);
}

bool starts_with(std::u32string_view text, std::u32string_view prefix)
{
    // substr stops at the end of the text, so a text shorter than the prefix simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// What is wrong with the particle right after the slot, if anything: its form
// after a consonant differs from its form after a vowel.
std::optional<std::string> particle_problem(std::u32string_view word, std::u32string_view after)
{
    // Needs a word that is not empty and ends in a syllable; bank_problems checks this before it
    // calls.
    const int last = final_consonant(word.back());
    const bool consonant = last != 0;
    // The particle runs to the first space or full stop. If neither is found both searches give
    // npos, and the whole rest is taken. It is empty when a space follows the slot directly, as in
    // "{} 굴뚝에서", and then there is nothing to disagree.
    std::u32string_view particle = after.substr(0, std::min(after.find(U' '), after.find(U'.')));
    if (particle.empty()) {
        return std::nullopt;
    }
    // 으로 after a consonant other than ㄹ, 로 after a vowel or ㄹ.
    if (starts_with(particle, U"으로") && (!consonant || last == 8)) {
        return "으로 after a vowel or ㄹ";
    }
    // 공장 ends in consonant 21, neither 0 nor 8, so 공장로 is faulted, while 교실로 passes because 실 ends
    // in 8.
    if (starts_with(particle, U"로") && consonant && last != 8) {
        return "로 after a consonant";
    }
    struct Pair {
        std::u32string_view after_consonant;
        std::u32string_view after_vowel;
    };
    for (const auto& [with_consonant, with_vowel] :
         {Pair{U"이나", U"나"}, Pair{U"이랑", U"랑"}, Pair{U"이며", U"며"}, Pair{U"이라", U"라"}, Pair{U"과", U"와"},
          Pair{U"은", U"는"}, Pair{U"을", U"를"}}) {
        // A match on the start is enough here, so a particle with more attached is caught too.
        if (!consonant && starts_with(particle, with_consonant)) {
            return to_utf8(with_consonant) + " after a vowel";
        }
        // A vowel form counts as wrong when it is the whole particle, because longer text may
        // merely begin with the same syllable. 를 and 와 are faulted even with more text behind
        // them.
        if (consonant && starts_with(particle, with_vowel) &&
            (with_vowel.size() > 1 || particle.size() == 1 || with_vowel == U"를" || with_vowel == U"와")) {
            return to_utf8(with_vowel) + " after a consonant";
        }
    }
    // 이 alone is the subject's particle; 입니다, 이었습니다 ... follow either.
    if (!consonant && particle == U"이") {
        return "이 after a vowel";
    }
    // As with 이, only 가 standing alone is judged; anything longer that begins with it passes.
    if (consonant && particle == U"가") {
        return "가 after a consonant";
    }
    return std::nullopt;
}

std::vector<std::string_view> split(std::string_view text, char separator)
{
    // Empty parts are kept, so there is always one part more than there are separators: "a\n"
    // gives "a" and "", and empty text gives one empty part. Callers can therefore use front()
    // unchecked. The parts are views into the text, which has to outlive them.
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) {
            return parts;
        }
        text.remove_prefix(at + 1);
    }
}

// Figures for the size checks on the compiled-in bank. A group is the words with the same number
// of syllables and the same last syllable; groups_of_four counts the groups with at least four
// words, not the words in them.
struct BankFigures {
    std::size_t sentences = 0;
    std::size_t words = 0;
    std::size_t band_one_words = 0;
    std::size_t band_one_words_in_three = 0;
    std::map<int, std::size_t> groups_of_four; // by syllable count
};

// Every fault of the file, one line each ("line 12: ..."), and its figures.
std::vector<std::string> bank_problems(std::string_view tsv, BankFigures* figures = nullptr)
{
    // Works in two passes: the first judges each line and collects the bands of each word, the
    // second judges words and groups, which can only be done once all lines are read. A line left
    // early with continue adds nothing to the second pass or the figures.
    std::vector<std::string> problems;
    const auto problem = [&problems](std::size_t line, const std::string& what) {
        problems.push_back("line " + std::to_string(line) + ": " + what);
    };
    if (tsv.find('\r') != std::string_view::npos) {
        problems.emplace_back("CR in the file: lines end in LF alone");
    }
    const std::vector<std::string_view> lines = split(tsv, '\n');
    const std::vector<std::string_view> header = split(lines.front(), '\t');
    // Columns after the third may have any name. Without a proper header the rows cannot be
    // judged, so the function returns here and leaves figures untouched.
    if (header.size() < 3 || header[0] != "word" || header[1] != "sentence" || header[2] != "band") {
        problems.emplace_back("line 1: the header starts word, sentence, band");
        return problems;
    }
    // The first map remembers where a sentence was first seen; the second holds one band per
    // sentence of a word, so the length of its list is also the word's sentence count.
    std::map<std::string, std::size_t> first_line_of;
    std::map<std::string, std::vector<int>> bands_of;
    for (std::size_t n = 2; n <= lines.size(); ++n) {
        const std::string_view line = lines[n - 1];
        if (line.empty()) {
            // A file ending in a line feed splits into one last empty part, which is allowed; an
            // empty line anywhere else is a fault.
            if (n != lines.size()) {
                problem(n, "empty line");
            }
            continue;
        }
        const std::vector<std::string_view> columns = split(line, '\t');
        // The header has at least three columns, so a row with the same number can be read at
        // indices 0 to 2 below.
        if (columns.size() != header.size()) {
            problem(n, std::to_string(columns.size()) + " columns, the header has " + std::to_string(header.size()));
            continue;
        }
        const std::u32string word = to_code_points(columns[0]);
        const std::u32string sentence = to_code_points(columns[1]);
        // Lengths are in code points, so 시장 counts as 2 and not as its six bytes. Later steps rely
        // on this check: they take the word's last syllable for the particle and for the group.
        if ((word.size() != 2 && word.size() != 3) || !std::all_of(word.begin(), word.end(), is_syllable)) {
            problem(n, "the word is not two or three Hangul syllables");
            continue;
        }
        const std::size_t slot = sentence.find(U"{}");
        // The second search starts behind the first slot. With no slot or two there is no single
        // place to put the word, so the line is left here.
        if (slot == std::u32string::npos || sentence.find(U"{}", slot + 2) != std::u32string::npos) {
            problem(n, "the sentence holds its slot {} not exactly once");
            continue;
        }
        // The spelling and length checks look at the sentence with its word filled in, so spaces
        // beside the slot and the word's own syllables count as well.
        std::u32string filled = sentence;
        filled.replace(slot, 2, word);
        // The last character has to be the full stop and is left out of the syllable-or-space
        // test; the one before it must not be a space. A fault here does not end the line's
        // checks, so one line can report several problems.
        if (filled.back() != U'.' ||
            !std::all_of(filled.begin(), filled.end() - 1, [](char32_t c) { return is_syllable(c) || c == U' '; }) ||
            filled.find(U"  ") != std::u32string::npos || filled.front() == U' ' || filled[filled.size() - 2] == U' ') {
            problem(n, "not Hangul and single spaces ending in one full stop");
        }
        // Spaces and the full stop do not count: 시장에 갔습니다. has 3 + 4 = 7 syllables and is too
        // short.
        const auto syllables = static_cast<std::size_t>(std::count_if(filled.begin(), filled.end(), is_syllable));
        if (syllables < 10 || syllables > 40) {
            problem(n, std::to_string(syllables) + " syllables, not 10 to 40");
        }
        if (const auto wrong = particle_problem(word, std::u32string_view(sentence).substr(slot + 2))) {
            problem(n, "the particle after the slot disagrees with " + std::string(columns[0]) + ": " + *wrong);
        }
        // Exactly one character from 1 to 3; this makes the subtraction of '0' below give the band
        // as a number.
        if (columns[2].size() != 1 || columns[2][0] < '1' || columns[2][0] > '3') {
            problem(n, "band " + std::string(columns[2]) + " is not 1, 2 or 3");
            continue;
        }
        // try_emplace leaves an existing entry alone, so each repeat is reported against the line
        // that had the sentence first. The text is compared with its slot still open, so the same
        // sentence given to another word is a repeat too.
        const auto [earlier, first] = first_line_of.try_emplace(std::string(columns[1]), n);
        if (!first) {
            problem(n, "the same sentence as line " + std::to_string(earlier->second));
        }
        bands_of[std::string(columns[0])].push_back(columns[2][0] - '0');
    }
    BankFigures counted;
    // The key is the syllable count and the last syllable: 시장, 공장, 통장 and 사장 all fall under 2 and
    // 장.
    std::map<std::pair<std::size_t, char32_t>, std::size_t> group_sizes;
    for (const auto& [word, bands] : bands_of) {
        counted.sentences += bands.size();
        // A missed word comes back in another sentence, which takes at least two.
        if (bands.size() < 2) {
            problems.push_back(word + ": one sentence only");
        }
        if (std::any_of(bands.begin(), bands.end(), [&](int band) { return band != bands.front(); })) {
            problems.push_back(word + ": more than one band");
        }
        if (bands.front() == 1) {
            ++counted.band_one_words;
            counted.band_one_words_in_three += bands.size() >= 3 ? 1 : 0;
        }
        const std::u32string syllables = to_code_points(word);
        // Each word stands once in bands_of, so a group counts different words however many
        // sentences they have.
        ++group_sizes[{syllables.size(), syllables.back()}];
    }
    counted.words = bands_of.size();
    for (const auto& [group, size] : group_sizes) {
        // From the seventh level on a question offers three other words with the answer's length
        // and last syllable, so a group needs four words to supply one.
        if (size < 4) {
            problems.push_back("the group of " + std::to_string(group.first) + "-syllable words ending in " +
                               to_utf8(std::u32string(1, group.second)) + " has " + std::to_string(size) + " words");
        } else {
            ++counted.groups_of_four[static_cast<int>(group.first)];
        }
    }
    if (figures) {
        *figures = counted;
    }
    return problems;
}

// Four words ending in 장, two sentences each: a bank the checks pass.
constexpr std::string_view SMALL_BANK = "word\tsentence\tband\ttopic\n"
                                        "시장\t{}에 가서 싱싱한 고등어를 두 마리 샀습니다.\t1\tmarket\n"
                                        "시장\t설을 앞두고 {}에 사람이 북적입니다.\t1\tmarket\n"
                                        "공장\t아버지는 젊어서 신발 {}에서 일하셨습니다.\t1\tmemories\n"
                                        "공장\t{} 굴뚝에서 하얀 연기가 올라갑니다.\t1\tneighbours\n"
                                        "통장\t은행에 가서 {}에 용돈을 넣었습니다.\t1\tmarket\n"
                                        "통장\t{}을 정리하니 이번 달 전기료가 찍혀 있습니다.\t1\thome\n"
                                        "사장\t그 가게 {}님은 늘 친절하십니다.\t1\tmarket\n"
                                        "사장\t빵집 {}이 갓 구운 빵을 진열대에 놓습니다.\t1\tmarket\n";

TEST(SentenceBankFile, EveryLineOfTheCompiledInBankPassesEveryCheck)
{
    BankFigures figures;
    const std::vector<std::string> problems = bank_problems(large_bank_text(), &figures);
    // ADD_FAILURE does not stop the test, so one run lists every problem in the bank.
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
    EXPECT_GE(figures.sentences, 1500U);
    EXPECT_GE(figures.words, 600U);
    EXPECT_GE(figures.groups_of_four[2], 120U);
    EXPECT_GE(figures.groups_of_four[3], 30U);
    // Multiplying both sides keeps the comparison in whole numbers: 600 words need at least 240 in
    // band 1.
    EXPECT_GE(figures.band_one_words * 10, figures.words * 4) << "at least 40 % of the words in band 1";
    EXPECT_GT(figures.band_one_words_in_three * 2, figures.band_one_words) << "most band-1 words in 3 sentences";
    // The game reads every line the checks read.
    EXPECT_TRUE(large_bank().rejected_lines.empty());
    EXPECT_EQ(large_bank().sentences.size(), figures.sentences);
    // The history stores keys and not sentences, so two sentences with one key would be taken for
    // each other.
    std::set<std::uint32_t> keys;
    for (const BankSentence& sentence : large_bank().sentences) {
        EXPECT_TRUE(keys.insert(sentence.key).second) << "two sentences share a key: " << sentence.sentence;
    }
}

TEST(SentenceBankFile, EachKindOfBrokenLineIsNamedWithItsLineNumber)
{
    struct Case {
        std::string_view row; // a ninth line after SMALL_BANK's eight
        std::string_view problem;
    };
    const Case cases[] = {
        {"시장\t{}에 가서 배추를 샀습니다.", "line 10: 2 columns, the header has 4"},
        {"시장\t장날이라 일찍 나가서 배추를 샀습니다.\t1\tmarket",
         "line 10: the sentence holds its slot {} not exactly once"},
        {"시장\t{}에 가서 {}를 샀습니다.\t1\tmarket", "line 10: the sentence holds its slot {} not exactly once"},
        {"장\t{}에 가서 싱싱한 배추를 샀습니다.\t1\tmarket", "line 10: the word is not two or three Hangul syllables"},
        {"시장\t{}에 가서, 배추를 샀습니다.\t1\tmarket",
         "line 10: not Hangul and single spaces ending in one full stop"},
        {"시장\t{}에 갔습니다.\t1\tmarket", "line 10: 7 syllables, not 10 to 40"},
        {"시장\t아침 일찍 {}를 한 바퀴 둘러보고 왔습니다.\t1\tmarket",
         "line 10: the particle after the slot disagrees with 시장: 를 after a consonant"},
        {"사장\t오늘은 {}가 직접 가게 문을 여셨습니다.\t1\tmarket",
         "line 10: the particle after the slot disagrees with 사장: 가 after a consonant"},
        {"시장\t장 보러 {}로 가는 길에 눈이 왔습니다.\t1\tmarket",
         "line 10: the particle after the slot disagrees with 시장: 로 after a consonant"},
        {"시장\t{}에 가서 싱싱한 배추를 한 포기 샀습니다.\t4\tmarket", "line 10: band 4 is not 1, 2 or 3"},
        {"시장\t설을 앞두고 {}에 사람이 북적입니다.\t1\tmarket", "line 10: the same sentence as line 3"},
        {"시장\t{}에 가서 싱싱한 배추를 한 포기 샀습니다.\t2\tmarket", "시장: more than one band"},
        {"공원\t아침마다 {}을 한 바퀴 천천히 걷습니다.\t1\thome", "공원: one sentence only"},
        {"공원\t아침마다 {}을 한 바퀴 천천히 걷습니다.\t1\thome",
         "the group of 2-syllable words ending in 원 has 1 words"},
    };
    // The small bank must have no problems itself, or the cases below would not show what the
    // added row causes. The message is evaluated only on failure, so front() is never called on an
    // empty list.
    EXPECT_TRUE(bank_problems(SMALL_BANK).empty()) << bank_problems(SMALL_BANK).front();
    for (const Case& c : cases) {
        const std::string bank = std::string(SMALL_BANK) + std::string(c.row) + "\n";
        const std::vector<std::string> problems = bank_problems(bank);
        // The expected text is looked for anywhere in the list, since one row can break several
        // rules.
        EXPECT_NE(std::find(problems.begin(), problems.end(), c.problem), problems.end())
            << c.row << "\n  first problem: " << (problems.empty() ? "none" : problems.front());
    }
    EXPECT_FALSE(bank_problems("word\tsentence\tband\n시장\t{}에서 배추 한 포기를 샀습니다.\t1\r\n").empty());
}

TEST(SentenceBankFile, TheGameReadsGroupsBandsAndKeysAndPassesOverWhatItCannotRead)
{
    const std::string text = std::string(SMALL_BANK) + "운동장\t{}에서 손자가 공을 찹니다.\t1\thome\n" +
                             "장\t{}에 갑니다.\t1\tmarket\n" + "시장\t{}\t9\tmarket\n";
    const SentenceBank bank = parse_sentence_bank(text);
    EXPECT_EQ(bank.rejected_lines, (std::vector<std::size_t>{11, 12}));
    ASSERT_EQ(bank.groups.size(), 2U);
    EXPECT_EQ(bank.groups_of(2), (std::vector<std::size_t>{0}));
    EXPECT_EQ(bank.groups_of(3), (std::vector<std::size_t>{1}));
    ASSERT_EQ(bank.words.size(), 5U);
    EXPECT_EQ(bank.words[0].text, "시장");
    // Words and sentences keep the order of the file, so the first word owns sentences 0 and 1.
    // Its group is the two-syllable one, and 운동장 opens the second.
    EXPECT_EQ(bank.words[0].sentences, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(bank.words[static_cast<std::size_t>(bank.find_word("운동장"))].group, 1U);
    // The key is made from the sentence with its slot open, not from the filled-in text.
    EXPECT_EQ(bank.sentences[1].key, sentence_key("설을 앞두고 {}에 사람이 북적입니다."));
    EXPECT_NE(bank.sentences[0].key, bank.sentences[1].key);
}

TEST(SentenceHistory, KeepsTheOrderBoundedAndPassesOverDamagedLines)
{
    SentenceHistory history;
    history.note(0x0000002a);
    history.note(0xdeadbeef);
    history.note(0x0000002a); // met again: now the most recent
    // Oldest first, one key a line as eight lower-case hexadecimal digits. Noting a key again
    // moves it to the end instead of adding a second entry. Recency counts from the oldest, so the
    // newest of two gives 2, and 0 means never met.
    EXPECT_EQ(sentence_history_text(history), "deadbeef\n0000002a\n");
    EXPECT_EQ(history.recency(0x0000002a), 2U);
    EXPECT_EQ(history.recency(0x12345678), 0U);

    // A carriage return before the line feed is accepted, while xyz and the five-digit 12345 are
    // passed over; the two good keys keep their order, so the result equals the history above.
    const SentenceHistory read = parse_sentence_history("deadbeef\r\nxyz\n0000002a\n12345\n\0\0\0\n0000002");
    EXPECT_EQ(read, history);

    SentenceHistory full;
    // Five keys more than fit are noted, so 1 to 5 drop out and 6 becomes the oldest.
    for (std::uint32_t key = 1; key <= LONGEST_SENTENCE_HISTORY + 5; ++key) {
        full.note(key);
    }
    EXPECT_EQ(full.keys().size(), LONGEST_SENTENCE_HISTORY);
    EXPECT_EQ(full.keys().front(), 6U) << "the oldest go first";
}

// A whole game of the large bank, as the flow plays it.
std::vector<Trial> play_game(LevelManager& levels, const SentenceHistory& history)
{
    // The plan has to be given before the first level starts. Each level then has a current trial
    // at once, so it is copied before next_trial moves on, and next_trial returns false when the
    // level is over.
    levels.begin_game({true, history});
    std::vector<Trial> asked;
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        levels.start_level(level);
        do {
            asked.push_back(*levels.get_current_trial());
        } while (levels.next_trial());
    }
    return asked;
}

const BankWord& word_of(const Trial& trial)
{
    // The answer must be a word of the large bank, since the result of find_word is used as an
    // index without a check.
    return large_bank().words[static_cast<std::size_t>(large_bank().find_word(trial.answer))];
}

TEST(LargeBankGames, AskEverySentenceOnceBandsByLevelAndOptionsAsTheSeedsAre)
{
    // A fixed seed makes the game the same on every run, so a failure can be repeated.
    LevelManager levels(std::make_unique<SeededRandom>(2026));
    const std::vector<Trial> game = play_game(levels, {});
    ASSERT_EQ(game.size(), static_cast<std::size_t>(TOTAL_LEVELS * TRIALS_PER_LEVEL));
    std::set<std::uint32_t> sentences;
    for (std::size_t i = 0; i < game.size(); ++i) {
        const Trial& trial = game[i];
        // Trials are stored level after level, so the division gives the level counted from 0:
        // levels 0 to 5 allow band 1 only, 6 to 12 up to band 2, and later ones band 3. The
        // messages add 1.
        const int level = static_cast<int>(i) / TRIALS_PER_LEVEL;
        EXPECT_TRUE(sentences.insert(trial.sentence_key).second) << "asked twice: " << trial.prompt;
        const BankWord& word = word_of(trial);
        EXPECT_LE(word.band, level <= 5 ? 1 : level <= 12 ? 2 : 3) << trial.answer << " at level " << level + 1;

        const std::u32string answer = to_code_points(trial.answer);
        if (level < 12) {
            EXPECT_EQ(answer.size(), 2U) << "no long words before level 13";
        }
        EXPECT_NE(trial.prompt.find(LevelManager::_mask(trial.answer, static_cast<int>(answer.size()) - 1)),
                  std::string::npos);
        EXPECT_EQ(trial.prompt.find("{}"), std::string::npos);

        ASSERT_EQ(trial.options.size(), static_cast<std::size_t>(OPTION_COUNT));
        EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(), trial.options.size());
        EXPECT_EQ(trial.options.at(static_cast<std::size_t>(trial.correct_index)), trial.answer);
        // Counts the wrong options that share the answer's last syllable: one in each question of
        // the first six levels, three after that.
        int near = 0;
        for (const std::string& option : trial.options) {
            const std::u32string letters = to_code_points(option);
            EXPECT_EQ(letters.size(), answer.size()) << option;
            near += option != trial.answer && letters.back() == answer.back() ? 1 : 0;
        }
        EXPECT_EQ(near, level <= 5 ? 1 : 3) << trial.prompt;
    }
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        // Only words within one level have to differ; a word may return in a later level with
        // another sentence.
        std::set<std::string> answers;
        for (int q = 0; q < TRIALS_PER_LEVEL; ++q) {
            EXPECT_TRUE(answers.insert(game[static_cast<std::size_t>(level * TRIALS_PER_LEVEL + q)].answer).second)
                << "a word twice in level " << level + 1;
        }
    }
}

TEST(LargeBankGames, TheSecondAndThirdGameOfAPlayerAskMostlySentencesNotMetBefore)
{
    LevelManager levels(std::make_unique<SeededRandom>(7));
    SentenceHistory history;
    std::set<std::uint32_t> met;
    for (int game_number = 1; game_number <= 3; ++game_number) {
        std::size_t again = 0;
        const std::vector<Trial> game = play_game(levels, history);
        for (const Trial& trial : game) {
            // met holds only earlier games here, because this game's keys are added after the
            // loop. The first game therefore finds none, and a later game of 120 questions, for
            // example, may repeat at most 12.
            again += met.count(trial.sentence_key);
            history.note(trial.sentence_key);
        }
        for (const Trial& trial : game) {
            met.insert(trial.sentence_key);
        }
        // Early levels ask band-1 words only, whose sentences run out first.
        EXPECT_LE(again * 10, game.size()) << "game " << game_number << ": " << again << " sentences met before";
    }
}

TEST(LargeBankGames, MissedWordsComeBackInAnotherSentence)
{
    LevelManager levels(std::make_unique<SeededRandom>(11));
    levels.begin_game({true, {}});
    levels.start_level(8);
    // A copy, because the trial is still compared after the level has been played out and the
    // missed one brought back.
    const Trial missed = *levels.get_current_trial();
    while (levels.next_trial()) {
    }
    levels.bring_back({missed});
    const Trial* again = levels.get_current_trial();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->comeback);
    EXPECT_EQ(again->answer, missed.answer);
    EXPECT_NE(again->sentence_key, missed.sentence_key);
    EXPECT_NE(again->prompt, missed.prompt);
    // Compared as multisets: the comeback offers the same words, but their order may differ, so
    // the correct index is checked separately.
    EXPECT_EQ(std::multiset<std::string>(again->options.begin(), again->options.end()),
              std::multiset<std::string>(missed.options.begin(), missed.options.end()));
    EXPECT_EQ(again->options.at(static_cast<std::size_t>(again->correct_index)), missed.answer);

    // The next session's warm-up: the word in a sentence the player met least recently.
    SentenceHistory history;
    // Noted in the order they were asked, which leaves the missed sentence as the one met longest
    // ago.
    history.note(missed.sentence_key);
    history.note(again->sentence_key);
    levels.begin_game({true, history});
    ASSERT_TRUE(levels.start_warm_up({{missed.answer, 8}, {"없는말", 3}}));
    const LevelInfo info = levels.get_level_info();
    EXPECT_EQ(info.total_questions, 1) << "a word the banks lack is passed over";
    const Trial* warm = levels.get_current_trial();
    EXPECT_EQ(warm->answer, missed.answer);
    // With three or more sentences at least one is unmet and has to be chosen. With only two both
    // have been met, so the older one returns.
    if (word_of(missed).sentences.size() > 2) {
        EXPECT_NE(warm->sentence_key, missed.sentence_key);
        EXPECT_NE(warm->sentence_key, again->sentence_key);
    } else {
        EXPECT_EQ(warm->sentence_key, missed.sentence_key) << "the one met longest ago";
    }
}

TEST(LargeBankGames, OffTheSeedsBankIsAskedAsBefore)
{
    LevelManager seed(std::make_unique<SeededRandom>(5));
    // Both managers draw from equal seeds, but only this one is given a plan. One extra random
    // draw on its account would shift its questions away from the other's.
    LevelManager planned(std::make_unique<SeededRandom>(5));
    planned.begin_game({false, {}});
    for (int level = 0; level < TOTAL_LEVELS; ++level) {
        seed.start_level(level);
        planned.start_level(level);
        do {
            EXPECT_EQ(planned.get_current_trial()->prompt, seed.get_current_trial()->prompt);
            EXPECT_EQ(planned.get_current_trial()->options, seed.get_current_trial()->options);
            // Key 0 marks a trial that does not come from the large bank.
            EXPECT_EQ(planned.get_current_trial()->sentence_key, 0U);
        } while (seed.next_trial() && planned.next_trial());
    }
}

} // namespace
