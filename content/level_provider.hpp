#pragma once

#include "content/sentence_history.hpp"

#include <cstdint>
#include <string>
#include <vector>

// The seam between the choice engine and the content: one question (`Trial`),
// the level info the engine shows, optional study screens, and the operations
// that any level provider offers. The engine never looks past this header.

// One question. The provider builds it; the engine only reads it. The optional
// members (pictures, study text) are empty when a provider does not use them.
struct Trial {
    std::string prompt;
    std::vector<std::string> options;
    int correct_index = 0;
    std::string answer; // read by the provider only

    std::string image;
    std::vector<std::string> images;
    std::vector<std::string> option_images;
    std::string study_text;
    // A question missed before and brought back (in its level, or in a
    // session's warm-up): it counts as an answer, not towards the level's score.
    bool comeback = false;
    // The large bank's name of the sentence asked (sentence_key); 0 for the seed's bank.
    std::uint32_t sentence_key = 0;

    Trial() = default;
    // The correct index is the position of the first option equal to the answer
    // (-1, never a valid answer, if the options lack it).
    Trial(std::string prompt_text, std::string answer_text, std::vector<std::string> option_texts);

    // The sentence with the covered syllables uncovered: the right option's
    // leading syllables in place of the marks. The prompt as it is when there
    // is no mark or no right option.
    [[nodiscard]] std::string prompt_with_answer() const;
};

struct LevelInfo {
    int level = 1;           // 1-based
    int question = 1;        // 1-based within the level
    int total_questions = 0; // trials in the level
    int score = 0;           // correct answers in the level so far
    // The questions on show are a session's warm-up, before its first level.
    bool warm_up = false;

    friend bool operator==(const LevelInfo&, const LevelInfo&) = default;
};

// A word answered wrong, kept to come back: the answer and the level (0-based)
// whose question it was.
struct MissedWord {
    std::string word;
    int level = 0;

    friend bool operator==(const MissedWord&, const MissedWord&) = default;
};

// Where a game's sentences come from: the seed's bank, or the large one, whose
// sentences the player met least recently come first.
struct SentencePlan {
    bool large_bank = false;
    SentenceHistory history;
};

// One screen of material shown before a level's first question; every member optional.
struct StudyScreen {
    std::string title;
    std::string image;
    std::vector<std::string> lines;
};

class LevelProvider {
public:
    LevelProvider() = default;
    virtual ~LevelProvider() = default;
    LevelProvider(const LevelProvider&) = delete;
    LevelProvider& operator=(const LevelProvider&) = delete;
    LevelProvider(LevelProvider&&) = delete;
    LevelProvider& operator=(LevelProvider&&) = delete;

    // Builds every trial of the level (0-based index) and makes the first one current.
    virtual void start_level(int level_index) = 0;
    // Never null after the first start_level.
    [[nodiscard]] virtual const Trial* get_current_trial() const = 0;
    // True when the index is the current trial's correct one; that adds to the level score.
    virtual bool check_answer(int option_index) = 0;
    // False once the level's trials are used up; the last trial then stays current.
    virtual bool next_trial() = 0;
    [[nodiscard]] virtual bool is_last_level() const = 0;
    // Moves the level index on; the caller then starts that level.
    virtual void next_level() = 0;
    [[nodiscard]] virtual LevelInfo get_level_info() const = 0;

    [[nodiscard]] virtual int current_level() const = 0;
    // Null before the first start_level.
    [[nodiscard]] virtual const Trial* current_trial() const = 0;
    // Screens to show before the first trial of the level just started; none by default.
    [[nodiscard]] virtual std::vector<StudyScreen> study_screens() const { return {}; }
    // Questions missed in the level come back once after its own: they follow
    // its last trial, each with its options in a new order, and the first of
    // them is current. A provider that cannot leaves the level as it is.
    virtual void bring_back(const std::vector<Trial>& missed) { (void)missed; }
    // A warm-up before a session's first level: a question for each word the
    // provider knows, as at the level it was missed at; the first is current
    // and the caller starts the level afterwards. False when none is known.
    virtual bool start_warm_up(const std::vector<MissedWord>& words)
    {
        (void)words;
        return false;
    }
    // A new game begins: where its sentences come from. None is asked twice
    // in one game. A provider with one bank only passes it over.
    virtual void begin_game(const SentencePlan& plan) { (void)plan; }
};
