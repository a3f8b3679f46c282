// The game flow on its own: no window, no SDL, the real levels and log.
#include "content/levels.hpp"
#include "content/random_source.hpp"
#include "flow/game_flow.hpp"
#include "platform/system_log_storage.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A screen of 1440 x 900 with a one-line guide page and no records to scroll.
class PlainMeasures final : public ScreenMeasures {
public:
    [[nodiscard]] BoardLayout board_layout(int option_count, int prompt_lines) const override
    {
        return compute_board_layout(DEFAULT_SCREEN_WIDTH, DEFAULT_SCREEN_HEIGHT, option_count, 2, prompt_lines);
    }
    [[nodiscard]] int guide_max_scroll() const override { return 10; }
    [[nodiscard]] int guide_page_lines() const override { return 4; }
    [[nodiscard]] int guide_line_step() const override { return 30; }
    [[nodiscard]] RecordsLayout records_layout(const RecordsSummary& /*summary*/) const override { return {}; }
};

// Gives each test a fresh GameFlow with a seeded word order and a log folder of its own. Tests
// drive it through apply and read the outcome from view or from the log files.
class Flow : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs that go on side by side out of each other's folder;
        // clearing it first drops rows left by an earlier run, which would upset the counts.
        logs = fs::temp_directory_path() / ("jogakmal-plain-flow-" + std::to_string(getpid()));
        fs::remove_all(logs);
        flow.emplace(std::make_unique<LevelManager>(std::make_unique<SeededRandom>(7)),
                     SessionLogger("plain_flow", logs, system_log_storage()), measures, 3);
    }
    void TearDown() override
    {
        // The flow goes before its folder, so that nothing it does while being destroyed can bring
        // files back.
        flow.reset();
        fs::remove_all(logs);
    }

    // Answers the question on show and lets its feedback run out.
    void answer(bool right)
    {
        // Needs a question on show. The index is copied before the answer is applied, as the flow
        // may then move on. A wrong answer is the next option round: with the right one at 3, (3 +
        // 1) % 4 gives 0.
        const int correct = flow->current_trial()->correct_index;
        flow->apply(action::Answer{right ? correct : (correct + 1) % 4});
        for (int tick = 0; tick < flow->feedback_frames(); ++tick) {
            flow->apply(action::Tick{});
        }
    }

    // Reads the rows back from the files, so a test sees what was really written and not what the
    // flow remembers.
    [[nodiscard]] LogReading rows() const { return read_log_files(flow->session_logger().log_files()); }

    // Declared before the flow, which is given it, so it is destroyed after the flow.
    PlainMeasures measures;
    fs::path logs;
    std::optional<GameFlow> flow;
};

} // namespace

TEST_F(Flow, OneCountOfAnswersFeedsTheScreensTheSummaryAndTheRow)
{
    flow->apply(action::Start{});
    // Six answers fill a level; four are right, hence 4 / 6.
    const bool answers[] = {true, false, true, true, false, true};
    for (const bool right : answers) {
        answer(right);
    }
    ASSERT_EQ(flow->view().state, GameState::LEVEL_COMPLETE);
    EXPECT_EQ(flow->level_info().score, 4);
    EXPECT_EQ(flow->view().summary_lines, std::vector<std::string>{"이번 단계 점수 4 / 6"});

    flow->apply(action::NextLevel{});
    EXPECT_EQ(flow->level_info().score, 0) << "a new level counts from nothing";
    // The wrong answer leaves the total score at 4 but makes the seventh trial, so the totals run
    // on across levels while the level's score starts again.
    answer(false);
    EXPECT_EQ(flow->view().total_score(), 4);
    EXPECT_EQ(flow->view().total_trials(), 7);

    // Leaving in mid-level closes the session, and its row counts both levels: 4 right and 3
    // wrong, the seven trials above.
    flow->apply(action::Back{});
    const LogReading reading = rows();
    ASSERT_EQ(reading.sessions.size(), 1U);
    EXPECT_EQ(reading.sessions[0].status, "stopped");
    EXPECT_EQ(reading.sessions[0].correct, 4);
    EXPECT_EQ(reading.sessions[0].wrong, 3);
    EXPECT_EQ(reading.sessions[0].score, 4);
}

TEST_F(Flow, ActionsAStateDoesNotTakeChangeNothing)
{
    struct Case {
        const char* what;
        Action action;
    };
    // On the menu nothing but starting, the guide and the records moves.
    const Case idle_on_menu[] = {
        {"an answer", action::Answer{0}},    {"a focus move", action::MoveFocus{Direction::right}},
        {"next level", action::NextLevel{}}, {"back", action::Back{}},
        {"a scroll", action::Scroll{3}},     {"a drag", action::DragTo{400}},
        {"a release", action::Release{}},    {"a tick", action::Tick{}},
        {"a close", action::Close{}},
    };
    // The actions run one after another on the same flow, so both checks stand inside the loop to
    // name the first action that moves it.
    for (const Case& c : idle_on_menu) {
        flow->apply(c.action);
        EXPECT_EQ(flow->view().state, GameState::MENU) << c.what;
        EXPECT_FALSE(flow->view().session_active) << c.what;
    }
    // No session began, so no row may have been written.
    EXPECT_TRUE(rows().sessions.empty());

    flow->apply(action::Start{});
    // Options are numbered 0 to 3, so 4 and -1 lie just outside at either end.
    flow->apply(action::Answer{4});
    flow->apply(action::Answer{-1});
    EXPECT_EQ(flow->view().total_trials(), 0) << "no such option";
    answer(true);
    flow->apply(action::Start{});
    flow->apply(action::OpenGuide{});
    EXPECT_EQ(flow->view().state, GameState::PLAYING) << "the guide waits for the menu";
    EXPECT_EQ(flow->view().total_trials(), 1) << "a new game waits for the menu";
}

TEST_F(Flow, TheGuideScrollsWithinItsTextAndATapGoesBack)
{
    flow->apply(action::OpenGuide{});
    // One page is 4 lines here; the 100 lines that follow are cut off at the maximum of 10.
    flow->apply(action::ScrollPages{1});
    EXPECT_EQ(flow->view().license_scroll_offset, 4);
    flow->apply(action::Scroll{100});
    EXPECT_EQ(flow->view().license_scroll_offset, 10) << "never past the last line";
    // A finger drawn up by three lines' worth shows what lies below, from where it took hold.
    flow->apply(action::Scroll{-10});
    // The offset is back at 0 here. From 500 to 410 the finger moves 90 pixels, and 90 / 30 = 3
    // lines.
    flow->apply(action::Grab{500});
    flow->apply(action::DragTo{410});
    flow->apply(action::Release{});
    EXPECT_EQ(flow->view().license_scroll_offset, 3);
    EXPECT_EQ(flow->view().state, GameState::LICENSE) << "a drag is not a tap";
    flow->apply(action::Grab{500});
    // Ten pixels is less than one line's step, and the release still counts as a tap.
    flow->apply(action::DragTo{510});
    flow->apply(action::Release{});
    EXPECT_EQ(flow->view().state, GameState::MENU) << "a tap that barely moved goes back";
}

TEST_F(Flow, RenamingOntoARemovedPlayersNameIsRefusedSoTheirFolderStaysReachable)
{
    PlayerBook book;
    // Ids 1 and 2 are in play; 3 is removed but keeps its name and id in the book.
    book.players = {{1, "순자"}, {2, "영희"}};
    book.removed = {{3, "말순"}};
    flow->apply(action::UsePlayers{book});
    flow->apply(action::OpenSettings{});
    flow->apply(action::OpenPlayers{});
    flow->apply(action::StartNaming{2});
    ASSERT_EQ(flow->view().state, GameState::NAME_ENTRY);
    // The name belongs to removed player 3. If player 2 took it, adding that name later could no
    // longer lead back to id 3.
    flow->apply(action::ConfirmName{"말순"});
    EXPECT_EQ(flow->view().name_problem, "name_of_removed");
    EXPECT_EQ(flow->view().state, GameState::NAME_ENTRY);
    EXPECT_EQ(flow->view().players.name_of(2), "영희");
    EXPECT_EQ(flow->view().players.removed, (std::vector<Player>{{3, "말순"}}));
    // Added again by that name, she comes back, with her own folder.
    flow->apply(action::Back{});
    // UNNAMED_PLAYER asks for a new player instead of renaming one. The same name that was refused
    // above is now accepted and brings id 3 back from the removed list, with no new id given.
    flow->apply(action::StartNaming{UNNAMED_PLAYER});
    flow->apply(action::ConfirmName{"말순"});
    EXPECT_EQ(flow->view().players.current, 3);
    EXPECT_TRUE(flow->view().players.removed.empty());
}

TEST(ReviewBookMerge, TwoCopiesOnOnePlayerLoseNeithersMissedWordsOrTallies)
{
    using namespace std::chrono;
    // A fixed time keeps the tallies' keys the same on every run.
    const LocalSeconds morning = std::chrono::floor<std::chrono::seconds>(local_days(year{2026} / 12 / 18) + hours(9));
    ReviewBook base;
    base.note_missed("시장", 3);
    base.note_missed("공장", 8);
    // Copy one: 공장 right again, 통장 missed, a session's comebacks.
    ReviewBook ours = base;
    // A right answer takes the word off the missed list, so this copy differs from the base by one
    // word gone and one added.
    ours.note_right("공장");
    ours.note_missed("통장", 4);
    ours.tally_of(morning + hours(1)) = {morning + hours(1), 2, 1};
    // Copy two kept first: 사장 missed, 시장 missed again at a later level, its own session.
    ReviewBook theirs = base;
    theirs.note_missed("사장", 5);
    theirs.note_missed("시장", 9);
    theirs.tally_of(morning) = {morning, 1, 0};

    // Each copy is compared with the base to find what it changed. 공장 goes because one copy
    // dropped it, though the other still has it; 시장 takes level 9 from the copy that changed it;
    // 사장 and 통장 were each added by one side. Both tallies stay. The lists are compared as vectors,
    // so their order is checked too.
    const ReviewBook merged = merged_review_book(base, ours, theirs);
    EXPECT_EQ(merged.missed, (std::vector<MissedWord>{{"사장", 5}, {"시장", 9}, {"통장", 4}}));
    EXPECT_EQ(merged.tallies, (std::vector<ReviewTally>{{morning, 1, 0}, {morning + hours(1), 2, 1}}));
    // Nothing changed here: the file's as it is.
    EXPECT_EQ(merged_review_book(base, base, theirs), theirs);
}

TEST(PlayerBookMerge, AnIdIsOnePersonsWhateverAnotherCopyAddedMeanwhile)
{
    // The values are the players, the removed players and the current player's id. The expected
    // books below add a fourth, one above the highest id in the book, removed players included.
    const PlayerBook base{{{1, "순자"}}, {{2, "말순"}}, 1};
    const auto none_in_use = [](int) { return false; };
    // in_use answers whether an id is already taken outside the books, as by a folder with files
    // in it.
    struct Case {
        const char* what;
        PlayerBook ours;
        PlayerBook theirs;
        std::function<bool(int)> in_use;
        PlayerBook merged;
    };
    // The file's copy keeps its ids, and a player added here moves to a free one when the id is
    // taken. The current id follows: in the first case 3 becomes 4, in the third 3 and 4 are in
    // use, so it becomes 5. Where both sides added the same name under the same id, one entry is
    // left. In the last case the current player was removed here, so current stays 0.
    const Case cases[] = {
        {"the other copy gave id 3 to 영호; the one added here, 영희, gets 4",
         {{{1, "순자"}, {3, "영희"}}, {{2, "말순"}}, 3},
         {{{1, "순자"}, {3, "영호"}}, {{2, "말순"}}, 1},
         none_in_use,
         {{{1, "순자"}, {3, "영호"}, {4, "영희"}}, {{2, "말순"}}, 4, 5}},
        {"both added 영희: one player",
         {{{1, "순자"}, {3, "영희"}}, {{2, "말순"}}, 3},
         {{{1, "순자"}, {3, "영희"}}, {{2, "말순"}}, 3},
         none_in_use,
         {{{1, "순자"}, {3, "영희"}}, {{2, "말순"}}, 3, 4}},
        {"an id whose folder holds files (a line lost by hand) is not given again",
         {{{1, "순자"}, {3, "영희"}}, {{2, "말순"}}, 3},
         {{{1, "순자"}}, {{2, "말순"}}, 1},
         [](int id) { return id == 3 || id == 4; },
         {{{1, "순자"}, {5, "영희"}}, {{2, "말순"}}, 5, 6}},
        {"removed here, renamed there: removed, the other's name kept",
         {{}, {{2, "말순"}, {1, "순자"}}, 0},
         {{{1, "김순자"}}, {{2, "말순"}}, 1},
         none_in_use,
         {{}, {{2, "말순"}, {1, "김순자"}}, 0, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(merged_player_book(base, c.ours, c.theirs, c.in_use), c.merged) << c.what;
    }
    // Nothing changed here: the list as the file holds it.
    const PlayerBook theirs{{{1, "순자"}, {3, "영호"}}, {{2, "말순"}}, 1};
    // With nothing changed on this side, the player added by the other copy must come through
    // under the id it already has.
    EXPECT_EQ(merged_player_book(base, base, theirs, none_in_use).players, theirs.players);
}
