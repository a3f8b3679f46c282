#pragma once

#include "base/constants.hpp"
#include "content/level_provider.hpp"
#include "content/random_source.hpp"
#include "content/word_bank.hpp"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// This game's level provider: each level draws TRIALS_PER_LEVEL sentences from
// the word bank and covers the front of each answer, at the level's difficulty.
class LevelManager final : public LevelProvider {
public:
    // Draws from an unseeded source, so every run differs.
    LevelManager();
    explicit LevelManager(std::unique_ptr<RandomSource> random_source);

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

    [[nodiscard]] static int get_total_levels() { return TOTAL_LEVELS; }

    // BLANK_MARK for each of the first hide_count syllables, then the rest of the word.
    [[nodiscard]] static std::string _mask(std::string_view word, int hide_count);

    // One question: the entry's sentence with its word covered, the word and
    // OPTION_COUNT - 1 wrong options (near ones from its group, far ones from the rest).
    [[nodiscard]] Trial _build_trial(WordGroup group, const WordEntry& entry,
                                     std::span<const std::string_view> all_words, int hide_count,
                                     const LevelConfig& config);

private:
    // The same question with its options in another order (unless it has one option only).
    [[nodiscard]] Trial reordered(const Trial& trial);

    std::unique_ptr<RandomSource> random;
    bool warm_up = false;
    int current_level_index = 0;
    int current_trial_index = 0;
    int score = 0;
    std::vector<Trial> trials;
};
