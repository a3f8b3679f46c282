#pragma once

#include "base/constants.hpp"
#include "content/level_provider.hpp"
#include "content/random_source.hpp"
#include "content/sentence_bank.hpp"
#include "content/word_bank.hpp"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// This game's level provider: each level draws TRIALS_PER_LEVEL sentences from
// the word bank and covers the front of each answer, at the level's difficulty.
class LevelManager final : public LevelProvider {
public:
    // Draws from an unseeded source, so every run differs.
    LevelManager();
    explicit LevelManager(std::unique_ptr<RandomSource> random_source, const SentenceBank& large = large_bank());

    void start_level(int level_index) override;
    [[nodiscard]] const Trial* get_current_trial() const override;
    bool check_answer(int option_index) override;
    bool next_trial() override;
    [[nodiscard]] bool is_last_level() const override;
    void next_level() override;
    [[nodiscard]] LevelInfo get_level_info() const override;
    [[nodiscard]] int current_level() const override { return current_level_index; }
    [[nodiscard]] const Trial* current_trial() const override;
    void bring_back(const std::vector<Trial>& missed) override;
    bool start_warm_up(const std::vector<MissedWord>& words) override;
    void begin_game(const SentencePlan& plan) override;

    [[nodiscard]] static int get_total_levels() { return TOTAL_LEVELS; }

    // BLANK_MARK for each of the first hide_count syllables, then the rest of the word.
    [[nodiscard]] static std::string _mask(std::string_view word, int hide_count);

    // One question: the entry's sentence with its word covered, the word and
    // OPTION_COUNT - 1 wrong options (near ones from its group, far ones from the rest).
    [[nodiscard]] Trial _build_trial(WordGroup group, const WordEntry& entry,
                                     std::span<const std::string_view> all_words, int hide_count,
                                     const LevelConfig& config);

private:
    // The answer and its near options: as many of its group mates, drawn at
    // random, as the level's configuration asks and OPTION_COUNT allows.
    [[nodiscard]] std::vector<std::string> answer_and_near(const std::string& answer,
                                                           std::vector<std::string_view> near_candidates,
                                                           const LevelConfig& config);
    // The same question with its options in another order (unless it has one option only).
    [[nodiscard]] Trial reordered(const Trial& trial);

    // The large bank's words by syllable count (2 or 3) and the highest band
    // a level may ask: groups with such a word, and every such word.
    struct BankChoice {
        std::vector<std::vector<std::size_t>> groups; // words of each group within the band
        std::vector<std::size_t> words;
    };
    [[nodiscard]] const BankChoice& choice_of(int syllables, int band) const;
    void start_large_level(const LevelConfig& config, int level_index);
    // The word's sentence not yet asked in this game that the player met least
    // recently (ties drawn at random); nullopt when every one was asked.
    [[nodiscard]] std::optional<std::size_t> fresh_sentence(std::size_t word);
    [[nodiscard]] Trial build_large_trial(std::size_t word, std::size_t sentence, int band, const LevelConfig& config);
    // A large-bank question again, in another sentence of its word where one is left.
    [[nodiscard]] Trial in_another_sentence(const Trial& trial);
    void mark_asked(std::size_t sentence);

    const SentenceBank& large;
    std::array<std::array<BankChoice, 3>, 2> choices; // [syllables - 2][band - 1]
    bool use_large = false;
    std::unordered_map<std::uint32_t, std::size_t> met; // sentence key -> recency
    std::vector<bool> asked;                            // by sentence, in this game

    std::unique_ptr<RandomSource> random;
    bool warm_up = false;
    int current_level_index = 0;
    int current_trial_index = 0;
    int score = 0;
    std::vector<Trial> trials;
};

// The highest familiarity band the large bank asks at a level (0-based):
// levels 1 to 6 ask band-1 words, 7 to 13 bands 1 and 2, 14 to 20 any band.
[[nodiscard]] int large_bank_band(int level_index);
