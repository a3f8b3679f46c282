/*
 * Builds fill-in-the-word questions and keeps the player's place and score among them. begin_game
 * chooses between the large bank and the built-in groups, then start_level fills trials from that
 * choice; start_warm_up and bring_back put missed words into the same list. Wrong options come in
 * two kinds: near ones from the answer's own group and far ones with another last syllable. The
 * record of sentences asked and met is shared by levels, warm-ups and returning questions, and
 * begin_game resets it. The draws all go through one random source, so their order is part of the
 * result for a given seed.
 */
#include "content/levels.hpp"

#include "base/utf8.hpp"

#include <algorithm>
#include <set>

namespace {

// Works on code points because a syllable takes several bytes in UTF-8. An empty word gives U'\0'.
char32_t last_syllable(std::string_view word)
{
    const std::u32string syllables = to_code_points(word);
    return syllables.empty() ? U'\0' : syllables.back();
}

bool contains(const std::vector<std::string>& words, std::string_view word)
{
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Only the first SLOT is replaced, and a sentence without one comes back unchanged.
std::string fill_slot(std::string_view sentence, std::string_view filling)
{
    std::string text(sentence);
    const auto slot = text.find(SLOT);
    if (slot != std::string::npos) {
        text.replace(slot, SLOT.size(), filling);
    }
    return text;
}

} // namespace

LevelManager::LevelManager() : LevelManager(std::make_unique<SeededRandom>()) {}

int large_bank_band(int level_index)
{
    return level_index <= 5 ? 1 : level_index <= 12 ? 2 : 3;
}

// Sorts the bank's words into tables once, so that a draw needs no filtering. The bank is held by
// reference and must outlive this object.
LevelManager::LevelManager(std::unique_ptr<RandomSource> random_source, const SentenceBank& large_bank)
    : large(large_bank), random(std::move(random_source))
{
    for (int syllables = 2; syllables <= 3; ++syllables) {
        for (int band = 1; band <= 3; ++band) {
            // Three syllables and band 2, for example, land in choices[1][1]; choice_of does the
            // same subtraction.
            BankChoice& choice = choices[static_cast<std::size_t>(syllables - 2)][static_cast<std::size_t>(band - 1)];
            for (const std::size_t group : large.groups_of(syllables)) {
                std::vector<std::size_t> within;
                for (const std::size_t word : large.groups[group].words) {
                    // Bands add up: a band-1 word enters all three tables of its length, a band-3
                    // word only the last.
                    if (large.words[word].band <= band) {
                        within.push_back(word);
                        choice.words.push_back(word);
                    }
                }
                // Groups with no word in the band are left out, so a group drawn from the table
                // has at least one word to draw.
                if (!within.empty()) {
                    choice.groups.push_back(std::move(within));
                }
            }
        }
    }
}

// Values outside the tables are clamped to the nearest entry: band 5 reads band 3, and four
// syllables read three.
const LevelManager::BankChoice& LevelManager::choice_of(int syllables, int band) const
{
    return choices[static_cast<std::size_t>(std::clamp(syllables, 2, 3) - 2)]
                  [static_cast<std::size_t>(std::clamp(band, 1, 3) - 1)];
}

void LevelManager::begin_game(const SentencePlan& plan)
{
    // Two-syllable groups are required because start_large_level falls back on them. A bank that
    // failed to parse has none, and the game then uses the built-in groups.
    use_large = plan.large_bank && !large.groups_of(2).empty();
    met.clear();
    const std::vector<std::uint32_t>& keys = plan.history.keys();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Keys come oldest first, so of three keys the oldest gets 1 and the newest 3. Zero stays
        // free for sentences never met, which fresh_sentence relies on.
        met[keys[i]] = i + 1;
    }
    // Sized to the bank so that mark_asked can record by index. While it is empty, mark_asked does
    // nothing and fresh_sentence takes every sentence as not yet asked.
    asked.assign(large.sentences.size(), false);
}

void LevelManager::mark_asked(std::size_t sentence)
{
    if (sentence < asked.size()) {
        asked[sentence] = true;
    }
}

// Keeps the candidates tied for the lowest recency in one pass. With recencies 4, 0, 2, 0 the
// first is dropped for the second, the third is passed over and the fourth joins, so the draw is
// between two. The choice is not recorded here; the caller has to mark it as asked.
std::optional<std::size_t> LevelManager::fresh_sentence(std::size_t word)
{
    std::vector<std::size_t> oldest;
    std::size_t oldest_recency = 0;
    for (const std::size_t sentence : large.words[word].sentences) {
        if (sentence < asked.size() && asked[sentence]) {
            continue;
        }
        const auto found = met.find(large.sentences[sentence].key);
        const std::size_t recency = found == met.end() ? 0 : found->second;
        // The empty check lets the first candidate in whatever its recency, since oldest_recency
        // starts at 0 and nothing is lower.
        if (oldest.empty() || recency < oldest_recency) {
            oldest = {sentence};
            oldest_recency = recency;
        } else if (recency == oldest_recency) {
            oldest.push_back(sentence);
        }
    }
    if (oldest.empty()) {
        return std::nullopt;
    }
    return oldest[random->choice_index(oldest.size())];
}

// Takes the sentence as given, without checking that it is fresh, and marks it as asked. The band
// limits only the far options.
Trial LevelManager::build_large_trial(std::size_t word, std::size_t sentence, int band, const LevelConfig& config)
{
    const BankWord& answer_word = large.words[word];
    const std::string answer(answer_word.text);
    const int syllables = static_cast<int>(code_point_count(answer));
    const char32_t answer_ending = last_syllable(answer);

    std::vector<std::string_view> near_candidates;
    // Mates share the answer's length and last syllable, so the covered word fits them too. They
    // are taken from the whole group, whatever their band.
    for (const std::size_t mate : large.groups[answer_word.group].words) {
        if (mate != word) {
            near_candidates.push_back(large.words[mate].text);
        }
    }
    std::vector<std::string> options = answer_and_near(answer, std::move(near_candidates), config);

    // Far options are drawn one by one from the words the level may ask, not
    // from a shuffled copy of them all: the large bank has hundreds.
    const std::vector<std::size_t>& far_words = choice_of(syllables, band).words;
    // The limit on tries ends the loop when too few words qualify, and the question then has fewer
    // options. With 300 words it gives up after 19200 draws.
    for (std::size_t tries = 0;
         options.size() < static_cast<std::size_t>(OPTION_COUNT) && !far_words.empty() && tries < 64 * far_words.size();
         ++tries) {
        const std::string_view candidate = large.words[far_words[random->choice_index(far_words.size())]].text;
        // A repeated draw is refused, and so is a word with the answer's last syllable, since that
        // would be a near option beyond the number the level asks for.
        if (!contains(options, candidate) && last_syllable(candidate) != answer_ending) {
            options.emplace_back(candidate);
        }
    }

    // The answer stands first until here, so without this shuffle its position would give it away.
    random->shuffle(options);
    const BankSentence& asked_sentence = large.sentences[sentence];
    // Covering all but one syllable leaves the last one visible: a three-syllable answer shows two
    // marks and its ending.
    Trial trial(fill_slot(asked_sentence.sentence, _mask(answer, syllables - 1)), answer, std::move(options));
    trial.sentence_key = asked_sentence.key;
    mark_asked(sentence);
    return trial;
}

// Draws until the level is full, starting over with a new length, group and word whenever a draw
// is refused. It adds to trials, which start_level has emptied.
void LevelManager::start_large_level(const LevelConfig& config, int level_index)
{
    const int band = large_bank_band(level_index);
    std::vector<std::size_t> used_words;
    // A game asks each sentence once; should a level ever run out of fresh
    // ones, it asks again rather than not at all.
    bool fresh_only = true;
    for (std::size_t attempts = 0; trials.size() < static_cast<std::size_t>(TRIALS_PER_LEVEL); ++attempts) {
        if (attempts == 10000) {
            fresh_only = false;
        }
        const bool long_word = random->fraction() < config.long_ratio;
        const BankChoice* choice = &choice_of(long_word ? 3 : 2, band);
        // A band may hold no three-syllable words, and an index cannot be drawn from an empty
        // list.
        if (choice->groups.empty()) {
            choice = &choice_of(2, band);
        }
        // The group is drawn before the word, so groups are equally likely and words are not:
        // among ten groups, a word in a group of two has a chance of 1 in 20, and one in a group
        // of eight 1 in 80.
        const std::vector<std::size_t>& group = choice->groups[random->choice_index(choice->groups.size())];
        const std::size_t word = group[random->choice_index(group.size())];
        if (std::find(used_words.begin(), used_words.end(), word) != used_words.end()) {
            continue;
        }
        std::optional<std::size_t> sentence = fresh_sentence(word);
        // Past the attempt limit a word with no fresh sentence repeats any of its own, without
        // regard to recency. The list is never empty, because the parser adds a word together with
        // its first sentence.
        if (!sentence && !fresh_only) {
            const std::vector<std::size_t>& all = large.words[word].sentences;
            sentence = all[random->choice_index(all.size())];
        }
        if (!sentence) {
            continue;
        }
        used_words.push_back(word);
        trials.push_back(build_large_trial(word, *sentence, band, config));
    }
}

std::string LevelManager::_mask(std::string_view word, int hide_count)
{
    const std::u32string syllables = to_code_points(word);
    // A negative count hides nothing. The number of marks follows the count even past the word's
    // end, where no syllable is left to append.
    const auto hidden = static_cast<std::size_t>(std::max(hide_count, 0));
    std::string covered;
    for (std::size_t i = 0; i < hidden; ++i) {
        covered += BLANK_MARK;
    }
    if (hidden < syllables.size()) {
        covered += to_utf8(std::u32string_view(syllables).substr(hidden));
    }
    return covered;
}

// The answer is put at index 0 and the callers shuffle later. The smallest of three limits decides
// the near options: with near_count 3, OPTION_COUNT 4 and two mates, two are added.
std::vector<std::string> LevelManager::answer_and_near(const std::string& answer,
                                                       std::vector<std::string_view> near_candidates,
                                                       const LevelConfig& config)
{
    random->shuffle(near_candidates);
    const auto near_options = std::min({static_cast<std::size_t>(std::max(config.near_count, 0)),
                                        static_cast<std::size_t>(OPTION_COUNT - 1), near_candidates.size()});
    std::vector<std::string> options{answer};
    for (std::size_t i = 0; i < near_options; ++i) {
        options.emplace_back(near_candidates[i]);
    }
    return options;
}

// The counterpart of build_large_trial for the built-in groups. It sets no sentence_key and marks
// nothing as asked, as those records cover the large bank only.
Trial LevelManager::_build_trial(WordGroup group, const WordEntry& entry, std::span<const std::string_view> all_words,
                                 int hide_count, const LevelConfig& config)
{
    const std::string answer(entry.word);

    std::vector<std::string_view> near_candidates;
    for (const WordEntry& mate : group) {
        if (mate.word != entry.word) {
            near_candidates.push_back(mate.word);
        }
    }
    std::vector<std::string> options = answer_and_near(answer, std::move(near_candidates), config);

    const char32_t answer_ending = last_syllable(answer);
    std::vector<std::string_view> far_pool;
    for (const std::string_view word : all_words) {
        // Near options already chosen are skipped, as are the remaining words with the answer's
        // ending, so near_count alone decides how many options share it.
        if (!contains(options, word) && last_syllable(word) != answer_ending) {
            far_pool.push_back(word);
        }
    }
    // Drawn even when no far option is needed, so the draws keep their order.
    random->shuffle(far_pool);
    for (std::size_t i = 0; options.size() < static_cast<std::size_t>(OPTION_COUNT) && i < far_pool.size(); ++i) {
        options.emplace_back(far_pool[i]);
    }

    random->shuffle(options);
    return Trial(fill_slot(entry.sentence, _mask(answer, hide_count)), answer, std::move(options));
}

void LevelManager::start_level(int level_index)
{
    warm_up = false;
    current_level_index = level_index;
    current_trial_index = 0;
    score = 0;
    const LevelConfig config = get_level_config(level_index);

    // Pointers handed out by current_trial point into this vector and do not survive the refill.
    trials.clear();
    if (use_large) {
        start_large_level(config, level_index);
        return;
    }
    std::set<std::string_view> used_answers;
    while (trials.size() < static_cast<std::size_t>(TRIALS_PER_LEVEL)) {
        const bool long_word = random->fraction() < config.long_ratio;
        const std::span<const WordGroup> bank = long_word ? std::span<const WordGroup>(GROUPS_3) : GROUPS_2;
        const std::span<const std::string_view> all_words =
            long_word ? std::span<const std::string_view>(ALL_WORDS_3) : ALL_WORDS_2;
        // Either length keeps exactly its last syllable visible.
        const int hide_count = long_word ? 2 : 1;

        const WordGroup group = bank[random->choice_index(bank.size())];
        const WordEntry& entry = group[random->choice_index(group.size())];
        // An answer appears once a level; insert reports a repeat through second.
        if (!used_answers.insert(entry.word).second) {
            continue; // the next attempt draws its bank anew
        }
        trials.push_back(_build_trial(group, entry, all_words, hide_count, config));
    }
}

const Trial* LevelManager::current_trial() const
{
    if (trials.empty()) {
        return nullptr;
    }
    // After the level's last trial the position runs one past the end; that trial stays current.
    const auto position = std::min(static_cast<std::size_t>(current_trial_index), trials.size() - 1);
    return &trials[position];
}

const Trial* LevelManager::get_current_trial() const
{
    return current_trial();
}

bool LevelManager::check_answer(int option_index)
{
    const Trial* trial = current_trial();
    // correct_index can be -1 when reordered finds no answer among the options, so a negative
    // option_index must not be allowed to match it.
    const bool correct = trial != nullptr && option_index >= 0 && option_index == trial->correct_index;
    if (correct) {
        ++score;
    }
    return correct;
}

bool LevelManager::next_trial()
{
    // The position moves even past the last trial. current_trial then holds on to that last one,
    // and bring_back can still set the position to questions it appends.
    ++current_trial_index;
    return current_trial_index < static_cast<int>(trials.size());
}

bool LevelManager::is_last_level() const
{
    return current_level_index >= TOTAL_LEVELS - 1;
}

// Moves the number only; the trials stay those of the old level until start_level draws new ones.
void LevelManager::next_level()
{
    ++current_level_index;
}

LevelInfo LevelManager::get_level_info() const
{
    return {current_level_index + 1, current_trial_index + 1, static_cast<int>(trials.size()), score, warm_up};
}

Trial LevelManager::reordered(const Trial& trial)
{
    Trial again = trial;
    again.comeback = true;
    if (again.options.size() < 2) {
        return again;
    }
    // A fresh draw may give the old order back; then the options turn by one.
    random->shuffle(again.options);
    // With distinct options a turn by one always changes the order: A B C becomes B C A.
    if (again.options == trial.options) {
        std::rotate(again.options.begin(), again.options.begin() + 1, again.options.end());
    }
    // The answer has moved with the shuffle, so its index is looked up again.
    const auto found = std::find(again.options.begin(), again.options.end(), again.answer);
    again.correct_index = found == again.options.end() ? -1 : static_cast<int>(found - again.options.begin());
    return again;
}

void LevelManager::bring_back(const std::vector<Trial>& missed)
{
    if (missed.empty()) {
        return;
    }
    // The old size is the index of the first question appended: after ten trials, two missed ones
    // become 10 and 11, and play goes on at 10.
    const auto first = static_cast<int>(trials.size());
    for (const Trial& trial : missed) {
        trials.push_back(in_another_sentence(trial));
    }
    current_trial_index = first;
}

Trial LevelManager::in_another_sentence(const Trial& trial)
{
    Trial again = reordered(trial);
    // A key of 0 marks a question that did not come from the large bank, so there is no other
    // sentence to look for.
    const std::ptrdiff_t word = trial.sentence_key == 0 ? -1 : large.find_word(trial.answer);
    if (word < 0) {
        return again;
    }
    if (const std::optional<std::size_t> sentence = fresh_sentence(static_cast<std::size_t>(word))) {
        const BankSentence& other = large.sentences[*sentence];
        // Prompt and key change together so that the key keeps naming the sentence shown. Answer
        // and options stay as reordered left them; with no fresh sentence, the old prompt stays
        // too.
        again.prompt =
            fill_slot(other.sentence, _mask(trial.answer, static_cast<int>(code_point_count(trial.answer)) - 1));
        again.sentence_key = other.key;
        mark_asked(*sentence);
    }
    return again;
}

bool LevelManager::start_warm_up(const std::vector<MissedWord>& words)
{
    // Collected apart from trials, so that when no word yields a question the current trials,
    // position and score stay as they are.
    std::vector<Trial> warm;
    for (const MissedWord& missed : words) {
        const int level = std::clamp(missed.level, 0, TOTAL_LEVELS - 1);
        if (const std::ptrdiff_t word = use_large ? large.find_word(missed.word) : -1; word >= 0) {
            if (const std::optional<std::size_t> sentence = fresh_sentence(static_cast<std::size_t>(word))) {
                Trial trial = build_large_trial(static_cast<std::size_t>(word), *sentence, large_bank_band(level),
                                                get_level_config(level));
                trial.comeback = true;
                warm.push_back(std::move(trial));
            }
            // A word found in the large bank with all its sentences asked is left out rather than
            // looked up in the built-in groups.
            continue;
        }
        const bool long_word = to_code_points(missed.word).size() > 2;
        const std::span<const WordGroup> bank = long_word ? std::span<const WordGroup>(GROUPS_3) : GROUPS_2;
        const std::span<const std::string_view> all_words =
            long_word ? std::span<const std::string_view>(ALL_WORDS_3) : ALL_WORDS_2;
        for (const WordGroup group : bank) {
            const auto entry = std::find_if(group.begin(), group.end(),
                                            [&](const WordEntry& candidate) { return candidate.word == missed.word; });
            if (entry != group.end()) {
                Trial trial = _build_trial(group, *entry, all_words, long_word ? 2 : 1, get_level_config(level));
                trial.comeback = true;
                warm.push_back(std::move(trial));
                break;
            }
        }
    }
    if (warm.empty()) {
        return false;
    }
    trials = std::move(warm);
    warm_up = true;
    current_trial_index = 0;
    score = 0;
    return true;
}
