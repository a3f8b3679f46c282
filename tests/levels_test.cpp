/*
 * Tests how levels are built from word groups and how play moves through them. A LevelManager
 * draws through a RandomSource, and the tests vary that source: a seeded one for rules and shares
 * over many games, a recording one for the order of draws, a scripted one for the exact words. The
 * manager owns its source, so a test that wants to inspect the draws keeps a log or a reference
 * outside it. Level indices start at 0, while messages, notes and LevelInfo count from 1.
 */
#include "base/utf8.hpp"
#include "content/levels.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Decodes first because a Hangul syllable takes several UTF-8 bytes and the last byte alone would
// say nothing. The word must not be empty, as back() needs an element.
char32_t last_syllable(std::string_view word)
{
    return to_code_points(word).back();
}

std::unique_ptr<RandomSource> seeded(std::uint64_t seed)
{
    return std::make_unique<SeededRandom>(seed);
}

// Passes draws through to a seeded source and writes down what kind each was.
class RecordingRandom final : public RandomSource {
public:
    explicit RecordingRandom(std::vector<std::string>& log) : draws(log) {}

    double fraction() override
    {
        draws.emplace_back("fraction");
        return inner.fraction();
    }
    std::size_t choice_index(std::size_t count) override
    {
        draws.push_back("choice " + std::to_string(count));
        return inner.choice_index(count);
    }
    void shuffle_order(std::span<std::size_t> order) override
    {
        draws.push_back("shuffle " + std::to_string(order.size()));
        inner.shuffle_order(order);
    }

private:
    SeededRandom inner{7};
    // A reference, because the test reads the log after giving this object to the manager. The log
    // has to outlive the manager.
    std::vector<std::string>& draws;
};

TEST(Mask, CoversTheFrontSyllables)
{
    // The number of circles follows hide_count and not the word's length: hiding 3 of a
    // two-syllable word gives three circles, and an empty word still gets the one asked for.
    const struct {
        std::string_view word;
        int hide_count;
        std::string_view masked;
    } cases[] = {
        {"세수", 1, "○수"}, {"손가락", 2, "○○락"}, {"세수", 0, "세수"}, {"세수", 3, "○○○"}, {"", 1, "○"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LevelManager::_mask(c.word, c.hide_count), c.masked) << c.word << " " << c.hide_count;
    }
}

TEST(BuildTrial, TrainGroupAtLevelNineOffersTheWholeGroup)
{
    // Index 8 has near_count 3, which uses up the three other words of the group, so no far word
    // gets in. The options are compared as a set because their order comes from the shuffle.
    LevelManager manager(seeded(1));
    const Trial trial = manager._build_trial(GROUPS_2[6], GROUPS_2[6][0], ALL_WORDS_2, 1, get_level_config(8));
    EXPECT_EQ(trial.prompt, "○차를 타고 고향에 다녀왔습니다.");
    EXPECT_EQ(trial.answer, "기차");
    EXPECT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()),
              (std::set<std::string>{"기차", "마차", "세차", "주차"}));
    ASSERT_GE(trial.correct_index, 0);
    EXPECT_EQ(trial.options.at(static_cast<std::size_t>(trial.correct_index)), "기차");
    EXPECT_TRUE(trial.image.empty() && trial.images.empty() && trial.option_images.empty() && trial.study_text.empty());
}

TEST(BuildTrial, TrialRecordPointsAtTheAnswer)
{
    // The index is not passed in; the constructor finds it by looking for the answer among the
    // options, here in second place.
    const Trial trial("○차", "기차", {"세차", "기차", "주차", "마차"});
    EXPECT_EQ(trial.correct_index, 1);
}

TEST(StartLevel, DrawsInTheDocumentedOrder)
{
    std::vector<std::string> draws;
    LevelManager manager(std::make_unique<RecordingRandom>(draws));
    manager.start_level(0);

    // Level 1: fraction, group, entry, then the shuffles of the near candidates
    // (group size - 1), the far pool and the four options. A dropped attempt
    // stops after its first three draws.
    std::size_t at = 0;
    int accepted = 0;
    while (at < draws.size()) {
        // The fraction is drawn even though level 1 has a long_ratio of 0, so the sequence of
        // draws has the same shape at every level checked here.
        ASSERT_EQ(draws[at], "fraction");
        ASSERT_EQ(draws[at + 1], "choice 16");
        // "choice " is seven characters long, so the number starts at 7. "choice 4" means a group
        // of four, whose near shuffle below must then be of 3, the answer being left out.
        const std::size_t group_size = std::stoul(draws[at + 2].substr(7));
        ASSERT_EQ(draws[at + 2].substr(0, 7), "choice ");
        if (at + 3 < draws.size() && draws[at + 3] == "fraction") {
            at += 3; // dropped: the answer was already used
            continue;
        }
        ASSERT_EQ(draws[at + 3], "shuffle " + std::to_string(group_size - 1));
        // Only the kind is checked, since the size of the far pool depends on which ending the
        // chosen group has.
        ASSERT_EQ(draws[at + 4].substr(0, 8), "shuffle ");
        ASSERT_EQ(draws[at + 5], "shuffle 4");
        at += 6;
        ++accepted;
    }
    EXPECT_EQ(accepted, TRIALS_PER_LEVEL);
}

struct LevelStats {
    int trials = 0;
    int long_trials = 0;
};

// Plays through many generated games and checks every trial against the rules
// of its level's band.
TEST(StartLevel, EveryGeneratedTrialFollowsItsLevelsRules)
{
    // A fixed seed makes every run play the same games, so the statistical bounds at the end
    // either hold each time or fail each time.
    LevelManager manager(seeded(2024));
    std::map<int, LevelStats> by_band;
    std::array<int, OPTION_COUNT> answer_positions{};
    // This group has only three words, so a trial from it cannot fill four options with one ending
    // and needs its own expected count below.
    std::set<std::string_view> group_5_of_3;
    for (const WordEntry& entry : GROUPS_3[4]) {
        group_5_of_3.insert(entry.word);
    }

    for (int game = 0; game < 300; ++game) {
        for (int level = 0; level < TOTAL_LEVELS; ++level) {
            manager.start_level(level);
            const LevelConfig config = get_level_config(level);
            // Made anew for each level: an answer may return in a later level, but not within the
            // same one.
            std::set<std::string> answers;
            for (int t = 0; t < TRIALS_PER_LEVEL; ++t) {
                const Trial& trial = *manager.get_current_trial();
                ASSERT_EQ(manager.current_trial(), &trial);
                ASSERT_EQ(trial.options.size(), static_cast<std::size_t>(OPTION_COUNT));
                ASSERT_EQ(std::set<std::string>(trial.options.begin(), trial.options.end()).size(),
                          trial.options.size());
                ASSERT_GE(trial.correct_index, 0);
                ASSERT_EQ(trial.options[static_cast<std::size_t>(trial.correct_index)], trial.answer);
                EXPECT_TRUE(answers.insert(trial.answer).second) << "answer twice in one level: " << trial.answer;
                ++answer_positions[static_cast<std::size_t>(trial.correct_index)];

                const std::size_t syllables = code_point_count(trial.answer);
                // All but the last syllable is hidden, which leaves the shared ending as the clue:
                // two circles for a three-syllable word, one for a two-syllable word.
                const int hidden = syllables == 3 ? 2 : 1;
                EXPECT_NE(trial.prompt.find(LevelManager::_mask(trial.answer, hidden)), std::string::npos);
                // A leftover {} would mean that the masked word was not put into its sentence.
                EXPECT_EQ(trial.prompt.find("{}"), std::string::npos);
                if (level < 12) {
                    ASSERT_EQ(syllables, 2U) << "three-syllable word before level 13";
                }

                // The count includes the answer itself, so near_count 1 must give 2 and near_count
                // 3 must give 4. The length is compared too, so a longer word with the same last
                // syllable does not count.
                const auto same_ending =
                    std::count_if(trial.options.begin(), trial.options.end(), [&](const std::string& option) {
                        return last_syllable(option) == last_syllable(trial.answer) &&
                               code_point_count(option) == syllables;
                    });
                if (config.near_count == 1) {
                    EXPECT_EQ(same_ending, 2) << "level " << level + 1 << ": " << trial.prompt;
                } else if (group_5_of_3.contains(trial.answer)) {
                    EXPECT_EQ(same_ending, 3) << trial.prompt;
                } else {
                    EXPECT_EQ(same_ending, 4) << "level " << level + 1 << ": " << trial.prompt;
                }

                // Bands follow long_ratio alone: indices 0 to 11 have 0, 12 to 16 have 0.4 and 17
                // to 19 have 0.8. The change of near_count at index 6 does not split the first
                // band.
                LevelStats& stats = by_band[level <= 11 ? 0 : (level <= 16 ? 1 : 2)];
                ++stats.trials;
                stats.long_trials += syllables == 3 ? 1 : 0;
                // After the last trial this returns false and the manager stays there until
                // start_level builds the next set.
                manager.next_trial();
            }
        }
    }

    // Dropped attempts redraw the bank, so the share comes close to long_ratio without matching it.
    EXPECT_EQ(by_band[0].long_trials, 0);
    EXPECT_NEAR(static_cast<double>(by_band[1].long_trials) / by_band[1].trials, 0.4, 0.04);
    EXPECT_NEAR(static_cast<double>(by_band[2].long_trials) / by_band[2].trials, 0.8, 0.04);

    const int total = 300 * TOTAL_LEVELS * TRIALS_PER_LEVEL;
    // A correct answer must not favour a place on the screen. With 20 levels of six trials the
    // total is 36000, so each position may differ from 9000 by at most 540.
    for (const int count : answer_positions) {
        EXPECT_NEAR(static_cast<double>(count) / total, 0.25, 0.015);
    }
}

TEST(LevelProgress, AnswersTrialsAndLevels)
{
    LevelManager manager(seeded(5));
    EXPECT_EQ(manager.current_trial(), nullptr);
    EXPECT_EQ(manager.current_level(), 0);

    // Index 18 is level 19 of 20, the last one that still has a successor.
    manager.start_level(18);
    EXPECT_FALSE(manager.is_last_level());
    const Trial& first = *manager.get_current_trial();
    const int right = first.correct_index;
    // Adding 1 modulo the option count gives an index that is in range and wrong wherever the
    // right one lies. Indices out of range count as wrong answers too, and none of these tries
    // changes the score.
    EXPECT_FALSE(manager.check_answer((right + 1) % OPTION_COUNT));
    EXPECT_FALSE(manager.check_answer(-1));
    EXPECT_FALSE(manager.check_answer(OPTION_COUNT));
    EXPECT_EQ(manager.get_level_info().score, 0);
    EXPECT_TRUE(manager.check_answer(right));
    EXPECT_EQ(manager.get_level_info(), (LevelInfo{19, 1, 6, 1}));

    // Five steps lead from question 1 to question 6, and only the sixth call reports the end.
    for (int i = 1; i < TRIALS_PER_LEVEL; ++i) {
        EXPECT_TRUE(manager.next_trial());
    }
    const Trial* sixth = manager.get_current_trial();
    EXPECT_FALSE(manager.next_trial());
    EXPECT_EQ(manager.get_current_trial(), sixth);
    // The question number has moved on to 7 although the current trial is still the sixth, so it
    // can exceed the total once a level is finished.
    EXPECT_EQ(manager.get_level_info(), (LevelInfo{19, 7, 6, 1}));

    manager.next_level();
    EXPECT_EQ(manager.current_level(), 19);
    // Starting the level is what resets the question to 1 and the score to 0.
    manager.start_level(manager.current_level());
    EXPECT_TRUE(manager.is_last_level());
    EXPECT_EQ(manager.get_level_info(), (LevelInfo{20, 1, 6, 0}));
    EXPECT_EQ(LevelManager::get_total_levels(), 20);
}

TEST(LevelConfigSchedule, SwitchesExactlyAtTheBandEdges)
{
    // Each edge is tested on both sides: near_count goes from 1 to 3 between 5 and 6, long_ratio
    // rises between 11 and 12 and again between 16 and 17. Indices outside the range take the
    // nearest band.
    const struct {
        int level_index;
        LevelConfig config;
    } cases[] = {
        {-1, {1, 0.0}}, {0, {1, 0.0}},  {5, {1, 0.0}},  {6, {3, 0.0}},  {11, {3, 0.0}},
        {12, {3, 0.4}}, {16, {3, 0.4}}, {17, {3, 0.8}}, {19, {3, 0.8}}, {40, {3, 0.8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(get_level_config(c.level_index), c.config) << c.level_index;
    }
}

} // namespace

namespace {

// Draws exactly what the test scripts: fractions and choices from queues (the
// next free index when a queue runs dry), and every shuffle reverses. Each
// draw is written down with the size it was asked for.
class ScriptedRandom final : public RandomSource {
public:
    // Public so that a test can fill the queues and read the log through its own reference while
    // the manager owns the object.
    std::vector<double> fractions;
    std::vector<std::size_t> choices;
    std::vector<std::string> draws;

    double fraction() override
    {
        draws.emplace_back("fraction");
        if (next_fraction < fractions.size()) {
            return fractions[next_fraction++];
        }
        // Above the highest long_ratio in the schedule, 0.8, so an unscripted attempt picks a
        // short word.
        return 0.99;
    }
    std::size_t choice_index(std::size_t count) override
    {
        draws.push_back("choice " + std::to_string(count));
        if (next_choice < choices.size()) {
            // Handed out as it stands, without a check against count, so a scripted index must be
            // valid for the draw it will answer.
            return choices[next_choice++];
        }
        // The value keeps rising, so that unscripted attempts go on to other groups and entries. A
        // constant would repeat one answer, which start_level drops each time, and the level would
        // never fill.
        return fallback_choice++ % count;
    }
    void shuffle_order(std::span<std::size_t> order) override
    {
        draws.push_back("shuffle " + std::to_string(order.size()));
        // Reversing is predictable yet visible: a result that ignored the shuffled order would
        // differ from the expected one.
        std::reverse(order.begin(), order.end());
    }

private:
    std::size_t next_fraction = 0;
    std::size_t next_choice = 0;
    std::size_t fallback_choice = 0;
};

} // namespace

TEST(BuildTrial, ScriptedDrawsPinEveryChosenWord)
{
    struct Case {
        const char* what;
        const WordGroup& group;
        std::span<const std::string_view> bank;
        int hide_count;
        int level_index;
        std::string prompt;
        std::vector<std::string> options;
        std::vector<std::string> shuffles;
    };
    const std::vector<Case> cases{
        // Near candidates 마차 세차 주차 reversed: 주차 is the one near option. The far
        // pool is the 69 two-syllable words not ending in 차, reversed: 온실, 사실.
        {"level 1, 기차",
         GROUPS_2[6],
         ALL_WORDS_2,
         1,
         0,
         "○차를 타고 고향에 다녀왔습니다.",
         {"사실", "온실", "주차", "기차"},
         {"shuffle 3", "shuffle 69", "shuffle 4"}},
        // Level 9 takes the whole group; the far pool is still shuffled, though unused.
        {"level 9, 기차",
         GROUPS_2[6],
         ALL_WORDS_2,
         1,
         8,
         "○차를 타고 고향에 다녀왔습니다.",
         {"마차", "세차", "주차", "기차"},
         {"shuffle 3", "shuffle 69", "shuffle 4"}},
        // 할머니 has two mates only; its far option comes from the three-syllable
        // bank (16 words not ending in 니, reversed: 대나무 first).
        {"level 13, 할머니",
         GROUPS_3[4],
         ALL_WORDS_3,
         2,
         12,
         "○○니께서 손주에게 옛날이야기를 들려주셨습니다.",
         {"대나무", "어머니", "주머니", "할머니"},
         {"shuffle 2", "shuffle 16", "shuffle 4"}},
    };
    for (const Case& c : cases) {
        auto script = std::make_unique<ScriptedRandom>();
        // Taken before the move. The object itself stays where it is, so the reference holds as
        // long as the manager lives.
        ScriptedRandom& random = *script;
        LevelManager manager(std::move(script));
        const Trial trial =
            manager._build_trial(c.group, c.group[0], c.bank, c.hide_count, get_level_config(c.level_index));
        EXPECT_EQ(trial.prompt, c.prompt) << c.what << ": the covered word sits in its own sentence";
        EXPECT_EQ(trial.options, c.options) << c.what;
        // The answer goes in first, then the near words, then the far ones, and the reversing
        // shuffle puts it last: 기차, 주차, 온실, 사실 becomes 사실, 온실, 주차, 기차.
        EXPECT_EQ(trial.correct_index, 3) << c.what;
        // The log holds shuffles only, which shows that building a trial draws no fraction and no
        // choice; those belong to start_level.
        EXPECT_EQ(random.draws, c.shuffles) << c.what;
    }
}

TEST(StartLevel, FractionAtTheRatioIsShortAndADroppedAttemptDrawsItsBankAgain)
{
    auto script = std::make_unique<ScriptedRandom>();
    ScriptedRandom& random = *script;
    // Level 13 has long_ratio 0.4. Attempt 1: exactly 0.4, short: group 7, entry 1
    // (기차). Attempt 2: short again, the same word: dropped. Attempt 3: 0.0,
    // long: group 5, entry 1 (할머니).
    random.fractions = {0.4, 0.4, 0.0};
    // Pairs of group index and entry index, one pair for each attempt.
    random.choices = {6, 0, 6, 0, 4, 0};
    LevelManager manager(std::move(script));
    manager.start_level(12);
    // Six draws for the accepted attempt, three for the dropped one and three of the next. The
    // bank is drawn again after a drop: the third attempt asks for one of 5 groups, not 16.
    const std::vector<std::string> first(random.draws.begin(), random.draws.begin() + 12);
    EXPECT_EQ(first,
              (std::vector<std::string>{"fraction", "choice 16", "choice 4", "shuffle 3", "shuffle 69", "shuffle 4",
                                        "fraction", "choice 16", "choice 4", "fraction", "choice 5", "choice 3"}));
    ASSERT_NE(manager.get_current_trial(), nullptr);
    EXPECT_EQ(manager.get_current_trial()->answer, "기차");
    ASSERT_TRUE(manager.next_trial());
    EXPECT_EQ(manager.get_current_trial()->answer, "할머니");
    EXPECT_EQ(manager.get_current_trial()->prompt, "○○니께서 손주에게 옛날이야기를 들려주셨습니다.");
}

TEST(LevelManagerTest, AWarmUpAsksTheWordsItKnowsAndMissedQuestionsComeBackReordered)
{
    LevelManager manager(std::make_unique<SeededRandom>(7));
    EXPECT_FALSE(manager.start_warm_up({}));
    // The match is exact, so a trailing comma is enough to make a word unknown.
    EXPECT_FALSE(manager.start_warm_up({{"없는말", 0}, {"기차,", 2}})) << "words the bank lacks are passed over";
    EXPECT_EQ(manager.current_trial(), nullptr) << "and leave nothing to ask";

    // A long word hides two syllables; a level out of range is held to the last.
    ASSERT_TRUE(manager.start_warm_up({{"기차", 3}, {"없는말", 0}, {"할머니", 99}}));
    // Two questions remain of the three asked for, as the unknown word takes no place in the
    // total.
    EXPECT_EQ(manager.get_level_info(), (LevelInfo{1, 1, 2, 0, true}));
    const Trial first = *manager.get_current_trial();
    EXPECT_EQ(first.answer, "기차");
    EXPECT_TRUE(first.comeback);
    EXPECT_NE(first.prompt.find("○차"), std::string::npos) << first.prompt;
    ASSERT_TRUE(manager.next_trial());
    EXPECT_EQ(manager.get_current_trial()->prompt, "○○니께서 손주에게 옛날이야기를 들려주셨습니다.");
    EXPECT_FALSE(manager.next_trial());

    // A level's own questions, then two of them again with their options in another order.
    manager.start_level(0);
    EXPECT_FALSE(manager.get_level_info().warm_up);
    // Copies, so that the trials as first shown are still there to compare with after bring_back.
    std::vector<Trial> missed;
    for (int question = 0; question < TRIALS_PER_LEVEL; ++question) {
        // Picks questions 0 and 3, two of the six.
        if (question % 3 == 0) {
            missed.push_back(*manager.get_current_trial());
        }
        // The last call returns false and leaves the question number at 7, which is where the
        // returning questions begin.
        manager.next_trial();
    }
    manager.bring_back(missed);
    for (std::size_t i = 0; i < missed.size(); ++i) {
        const Trial& again = *manager.get_current_trial();
        EXPECT_EQ(manager.get_level_info().question, 7 + static_cast<int>(i));
        EXPECT_TRUE(again.comeback);
        EXPECT_EQ(again.prompt, missed[i].prompt);
        // A plain shuffle of four options could by chance repeat the old order; the returning
        // question has to show another one.
        EXPECT_NE(again.options, missed[i].options);
        // The index must move with the answer, or the right choice would be marked wrong after the
        // reordering.
        EXPECT_EQ(again.options.at(static_cast<std::size_t>(again.correct_index)), missed[i].answer);
        // True after the first returning question and false after the second, so they end the
        // level as its own questions did.
        EXPECT_EQ(manager.next_trial(), i + 1 < missed.size());
    }
}
