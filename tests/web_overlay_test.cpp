/*
 * Plays the game through the words a web page would send and checks the JSON text that comes back.
 * The page is a fake that writes into a PageLog the test owns, so both directions can be scripted
 * and read. An overlay test usually puts words in page.words, runs frame(), then compares the
 * game's state, payload() and page.sent. Other tests call the JSON writer, the action parser, the
 * bridge and the stamping of page files directly, without a game.
 */
#include "app/game.hpp"
#include "base/palette.hpp"
#include "base/paths.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "web/page_protocol.hpp"
#include "web/web_dom_overlay.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace {

// A host page under the test's control: what it was sent, and the words it gives.
struct PageLog {
    // Set to false to play a host without a page.
    bool present = true;
    // Words waiting to be consumed, oldest first.
    std::vector<std::string> words;
    // The texts handed to set_state, in order. start_game() does not clear them, so later checks
    // read back() instead of a fixed index.
    std::vector<std::string> sent;
    int focus_calls = 0;
};

// The overlay takes ownership of its page through a unique_ptr, so what the test wants to read
// lives outside, in a PageLog held by reference. That log must outlive the page.
class FakePage final : public GameUiPage {
public:
    explicit FakePage(PageLog& page_log) : log(page_log) {}
    bool present() override { return log.present; }
    std::optional<std::string> consume_action() override
    {
        if (log.words.empty()) {
            return std::nullopt;
        }
        // The word is copied out before the erase, which would invalidate a reference to it. One
        // call hands over one word, so a list of words needs as many calls.
        std::string word = log.words.front();
        log.words.erase(log.words.begin());
        return word;
    }
    void set_state(const std::string& text) override { log.sent.push_back(text); }
    void focus_canvas() override { ++log.focus_calls; }

private:
    PageLog& log;
};

// Compared byte for byte, so field order and the spaces after colons and commas count. The keys
// for settings, high contrast, players and ruled-out options are absent here because the menu in
// its default look leaves them out.
const std::string MENU_JSON =
    R"({"menuVisible": true, "hudVisible": false, "modalVisible": false, "blockPointer": true, "leftLines": [], )"
    R"("rightLines": [], "centerLine": "", "contentBlocks": [], "toastText": "", "modalKicker": "", "modalTitle": "", )"
    R"("modalBody": "", "modalLines": [], "primaryAction": "", "primaryLabel": "", "secondaryAction": "", )"
    R"("secondaryLabel": ""})";

TEST(JsonText, EscapesEverythingOutsidePrintableAscii)
{
    // DEL (7f) is ASCII but not printable, so it is escaped like the control characters. A code
    // point above U+FFFF becomes a surrogate pair: 1F600 less 10000 is F600, whose upper ten bits
    // give d800 + 3d = d83d and lower ten dc00 + 200 = de00.
    const std::pair<std::string, std::string> cases[] = {
        {"plain / text", R"("plain / text")"},
        {"quote \" and backslash \\", R"("quote \" and backslash \\")"},
        {"\n\r\t\b\f", R"("\n\r\t\b\f")"},
        {std::string("\x01\x1f\x7f", 3), R"("\u0001\u001f\u007f")"},
        {"○", R"("\u25cb")"},
        {"게임 안내", R"("\uac8c\uc784 \uc548\ub0b4")"},
        {"\U0001F600", R"("\ud83d\ude00")"},
        {"", R"("")"},
    };
    for (const auto& [text, json] : cases) {
        EXPECT_EQ(json_string(text), json);
    }
}

// Two flags are set and the rest left alone, so this also pins the defaults of a fresh
// StatePayload: empty texts, empty lists and no optional keys.
TEST(JsonText, MenuPayloadIsExact)
{
    StatePayload menu;
    menu.menuVisible = true;
    menu.blockPointer = true;
    EXPECT_EQ(payload_json(menu), MENU_JSON);
}

TEST(JsonText, BlocksKeepTheirFieldOrderAndLineHeights)
{
    StatePayload playing;
    playing.hudVisible = true;
    // The values follow the member order of ContentBlock, and the text below must list them in
    // that same order. The 1.15 has to come out as written, not as a longer expansion of the
    // double.
    playing.contentBlocks = {{160, 536, 548, 126, "기차", 49, 800, "#30323e", 14, 8, 1.15}};
    const std::string text = payload_json(playing);
    EXPECT_NE(text.find(R"("contentBlocks": [{"x": 160, "y": 536, "w": 548, "h": 126, "text": "\uae30\ucc28", )"
                        R"("fontSize": 49, "fontWeight": 800, "color": "#30323e", "paddingX": 14, "paddingY": 8, )"
                        R"("lineHeight": 1.15}])"),
              std::string::npos)
        << text;
}

// A real game on the dummy driver with the overlay installed on a fake page.
class Overlay : public ::testing::Test {
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's logs. The folder is emptied first because an earlier process with the same id may
    // have left rows or settings that would change the results.
    void SetUp() override
    {
        logs = fs::temp_directory_path() / ("jogakmal-web-" + std::to_string(getpid()));
        fs::remove_all(logs);
        start_game();
    }
    // A game on the fake page, with the folder of the log (and the settings) as it is.
    void start_game()
    {
        // The old game goes before a new one is built on the same log folder, so two games do not
        // hold it at once. The page log stays, which lets a test compare what was sent across a
        // restart.
        game.reset();
        EngineParts parts;
        parts.screen = DEFAULT_SCREEN_SETTINGS;
        // A fixed seed gives the same questions on each run. The tests still ask the current trial
        // for its correct_index instead of relying on the order this seed produces.
        parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(7));
        parts.session_logger.emplace("orvanta_61_word_completion", logs, system_log_storage());
        parts.browser_build = true;
        game = std::make_unique<Game>(std::move(parts));
        apply_web_dom_overlay(*game, "orvanta_61", true, std::make_unique<FakePage>(page));
    }
    // The game is destroyed before the folder it writes to is removed. A second call does no harm:
    // resetting an empty pointer and removing a missing folder both do nothing.
    // ActionTableInEveryState depends on that, as it calls this by hand before the framework does.
    void TearDown() override
    {
        game.reset();
        fs::remove_all(logs);
    }

    // One turn of the game loop. A word placed in page.words beforehand is acted on and its result
    // sent within this one call, so a test can check the outcome straight after.
    void frame()
    {
        game->handle_events();
        game->update();
        game->draw();
    }

    // Builds the payload anew from the game and what the overlay captured, instead of reading
    // page.sent. A test can thus look at single fields without parsing JSON, and even when the
    // last frame sent nothing.
    [[nodiscard]] StatePayload payload() const
    {
        return _build_payload(*game, installed_overlay(*game)->_vexo_overlay_capture);
    }

    // Counts line ends, so the heading line is included: one session row gives 2. A file that does
    // not exist yet reads as empty text and gives 0.
    [[nodiscard]] int log_rows() const
    {
        std::ifstream in(logs / "orvanta_61_word_completion_sessions.csv", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }

    void finish_level()
    {
        // Answers go straight to the game, not through page words. After each one the frames of
        // the feedback are run out, so that the next pass reads the correct_index of the following
        // trial and its answer meets an open question.
        for (int i = 0; i < TRIALS_PER_LEVEL; ++i) {
            game->_handle_choice(game->levels().get_current_trial()->correct_index);
            for (int f = 0; f < game->feedback_frames(); ++f) {
                frame();
            }
        }
    }

    // Declared before game, so it is destroyed after it: the game's overlay owns a FakePage that
    // refers to this log.
    PageLog page;
    fs::path logs;
    std::unique_ptr<Game> game;
};

TEST_F(Overlay, SendsTheMenuOnceAndStartsWithinTheSameFrame)
{
    frame();
    frame();
    ASSERT_EQ(page.sent.size(), 1U) << "an unchanged payload is sent once";
    EXPECT_EQ(page.sent[0], MENU_JSON);

    page.words = {"start"};
    frame();
    ASSERT_EQ(page.sent.size(), 2U);
    const StatePayload playing = payload();
    EXPECT_TRUE(playing.hudVisible);
    EXPECT_FALSE(playing.blockPointer);
    EXPECT_EQ(playing.leftLines, (std::vector<std::string>{"단계 1", "문항 1 / 6"}));
    EXPECT_EQ(playing.rightLines, (std::vector<std::string>{"점수 0"}));
    EXPECT_EQ(playing.centerLine, "○ 자리에 들어갈 낱말을 골라 주세요.");
    EXPECT_EQ(playing.contentBlocks.size(), 5U);
    EXPECT_EQ(page.focus_calls, 1);
    // 21 is the length of the text compared, from the opening brace to the end of false. It shows
    // that the key is still written when its value is false and that it comes first.
    EXPECT_TRUE(SDL_memcmp(page.sent[1].data(), "{\"menuVisible\": false", 21) == 0);
    // Both bounds are needed because char may be signed. A byte above 7F is then negative and
    // fails the lower bound; where char is unsigned it fails the upper one.
    for (const char c : page.sent[1]) {
        ASSERT_TRUE(c >= 0x20 && c <= 0x7E) << "the JSON text is ASCII";
    }
}

TEST_F(Overlay, FeedbackAndDialogsReachThePage)
{
    page.words = {"start"};
    frame();
    game->_handle_choice(game->levels().get_current_trial()->correct_index);
    frame();
    EXPECT_EQ(payload().toastText, "맞았습니다.");
    EXPECT_EQ(payload().rightLines, (std::vector<std::string>{"점수 1"}));

    // Sixty frames must outlast the feedback, or the next answer would arrive while no question is
    // open.
    for (int f = 0; f < 60; ++f) {
        frame();
    }
    // Starts at 1 because the first trial was answered above. The rest get the option after the
    // right one, wrapping at four: a right option 3 gives 0. One right answer out of six is what
    // the dialog's score line then shows.
    for (int i = 1; i < TRIALS_PER_LEVEL; ++i) {
        game->_handle_choice((game->levels().get_current_trial()->correct_index + 1) % 4);
        for (int f = 0; f < 60; ++f) {
            frame();
        }
    }
    ASSERT_EQ(game->view().state, GameState::LEVEL_COMPLETE);
    const StatePayload done = payload();
    EXPECT_TRUE(done.modalVisible && done.blockPointer && !done.hudVisible);
    EXPECT_TRUE(done.contentBlocks.empty() && done.toastText.empty() && done.leftLines.empty());
    EXPECT_EQ(done.modal.modalTitle, "단계를 마쳤습니다");
    EXPECT_EQ(done.modal.modalLines, (std::vector<std::string>{"이번 단계 점수 1 / 6"}));
    EXPECT_EQ(done.modal.primaryAction, "next");
    EXPECT_EQ(done.modal.secondaryLabel, "메인으로");

    // Without a recorded dialog, the state's own dialog still goes out, without lines.
    EXPECT_EQ(_build_payload(*game, OverlayCapture{}).modal.modalLines.size(), 0U);
    EXPECT_EQ(_build_payload(*game, OverlayCapture{}).modal.primaryAction, "next");
}

// One row of the action table: the word is sent while the game is in state, and must leave it in
// after. Words that do not apply in a state are listed too, with both states equal.
struct ActionCase {
    const char* word;
    GameState state;
    GameState after;
    // Session rows expected in the log afterwards, without the heading line.
    int rows;
};

TEST_F(Overlay, ActionTableInEveryState)
{
    const ActionCase cases[] = {
        {"start", GameState::MENU, GameState::PLAYING, 0},
        {"start", GameState::PLAYING, GameState::PLAYING, 0},
        {"start", GameState::LEVEL_COMPLETE, GameState::LEVEL_COMPLETE, 0},
        {"next", GameState::MENU, GameState::MENU, 0},
        {"next", GameState::PLAYING, GameState::PLAYING, 0},
        {"next", GameState::LEVEL_COMPLETE, GameState::PLAYING, 0},
        {"menu", GameState::MENU, GameState::MENU, 0},
        {"menu", GameState::PLAYING, GameState::MENU, 1},
        {"menu", GameState::FEEDBACK, GameState::MENU, 1},
        {"menu", GameState::LEVEL_COMPLETE, GameState::MENU, 1},
        {"menu", GameState::LICENSE, GameState::MENU, 0},
        // The one row is the completed one, written when the game ended; the menu adds none.
        {"menu", GameState::GAME_COMPLETE, GameState::MENU, 1},
        {"guide", GameState::MENU, GameState::LICENSE, 0},
        {"guide", GameState::PLAYING, GameState::PLAYING, 0},
        {"guide", GameState::LEVEL_COMPLETE, GameState::LEVEL_COMPLETE, 0},
        {"settings", GameState::MENU, GameState::SETTINGS, 0},
        {"settings", GameState::PLAYING, GameState::PLAYING, 0},
        {"setting:0", GameState::MENU, GameState::MENU, 0},
        {"setting:0", GameState::SETTINGS, GameState::SETTINGS, 0},
        {"menu", GameState::SETTINGS, GameState::MENU, 0},
        {"restart", GameState::MENU, GameState::MENU, 0},
        {"restart", GameState::LEVEL_COMPLETE, GameState::LEVEL_COMPLETE, 0},
        {"", GameState::MENU, GameState::MENU, 0},
    };
    for (const auto& c : cases) {
        // SetUp and TearDown are run by hand so that each row of the table gets a new game and an
        // empty log folder. Otherwise rows logged by one case would be counted in the next.
        SetUp();
        if (c.state == GameState::LICENSE || c.state == GameState::SETTINGS) {
            page.words = {c.state == GameState::LICENSE ? "guide" : "settings"};
            frame();
        } else if (c.state != GameState::MENU) {
            page.words = {"start"};
            frame();
            if (c.state == GameState::FEEDBACK) {
                // Right or wrong does not matter here, since either answer leads to FEEDBACK.
                page.words = {"option:0"};
                frame();
            } else if (c.state == GameState::LEVEL_COMPLETE) {
                finish_level();
            } else if (c.state == GameState::GAME_COMPLETE) {
                // Levels count from 0, so this jumps to the last one. Finishing it ends the game
                // instead of leading to LEVEL_COMPLETE.
                game->start_level(TOTAL_LEVELS - 1);
                finish_level();
            }
        }
        // Confirms the starting point. Without it, a case that never reached its state could still
        // pass when the word is expected to change nothing.
        ASSERT_EQ(game->view().state, c.state) << c.word;
        // Getting into the state may already have moved the focus, so only the difference from
        // here on is compared.
        const int focus_before = page.focus_calls;
        page.words = {c.word};
        frame();
        EXPECT_EQ(game->view().state, c.after) << c.word;
        EXPECT_TRUE(page.words.empty()) << "the word is consumed";
        // The heading is written along with the first row, so the line count jumps from 0 to 2: no
        // rows means 0 lines, one row means 2.
        EXPECT_EQ(log_rows(), c.rows == 0 ? 0 : c.rows + 1) << c.word;
        // The canvas takes the focus only when the word changed the state. For example, start on
        // the menu gives one call, start while playing gives none.
        EXPECT_EQ(page.focus_calls - focus_before, c.state != c.after ? 1 : 0) << c.word;
        TearDown();
    }
}

TEST_F(Overlay, TheSettingsPanelAndTheLookReachThePageOnlyWhenTheyAreNotTheDefaults)
{
    frame();
    page.words = {"settings"};
    frame();
    const StatePayload panel = payload();
    ASSERT_TRUE(panel.settings.has_value());
    EXPECT_TRUE(panel.blockPointer && !panel.menuVisible && !panel.hudVisible && !panel.modalVisible);
    // Compares everything from the settings key to the end of the text, so no other key may follow
    // it here. If the key is missing, find returns npos and substr throws, which fails the test.
    // The last two toggles carry a choice key that the plain on/off ones lack.
    EXPECT_EQ(
        page.sent.back().substr(page.sent.back().find(", \"settings\"")),
        ", \"settings\": {\"title\": \"\\uc124\\uc815\", \"toggles\": [{\"label\": "
        "\"\\uace0\\ub300\\ube44 \\ud654\\uba74\", \"on\": false, \"stateText\": \"\\uaebc\\uc9d0\"}, "
        "{\"label\": \"\\ud2c0\\ub9ac\\uba74 \\ub2e4\\uc2dc \\ud480\\uae30\", \"on\": false, "
        "\"stateText\": \"\\uaebc\\uc9d0\"}, {\"label\": \"\\ud2c0\\ub9b0 \\ub0b1\\ub9d0 \\ub2e4\\uc2dc "
        "\\ubcf4\\uae30\", "
        "\"on\": false, \"stateText\": \"\\uaebc\\uc9d0\"}, {\"label\": \"\\ub9ce\\uc740 \\ubb38\\uc7a5\\uc73c\\ub85c "
        "\\uc5f0\\uc2b5\", \"on\": false, \"stateText\": \"\\uaebc\\uc9d0\"}, {\"label\": \"\\ud55c \\uc8fc "
        "\\uc5f0\\uc2b5 "
        "\\ubaa9\\ud45c\", \"on\": false, \"stateText\": \"\\uaebc\\uc9d0\", \"choice\": true}, "
        "{\"label\": \"\\uc0ac\\ub78c\", \"on\": false, \"stateText\": \"\\uc774\\ub984 \\uc5c6\\uc74c\", "
        "\"choice\": true}]}}");

    const int focus_before = page.focus_calls;
    page.words = {"setting:0"};
    frame();
    const StatePayload on = payload();
    ASSERT_TRUE(on.settings.has_value());
    EXPECT_TRUE(on.settings->toggles.at(0).on);
    EXPECT_EQ(on.settings->toggles.at(0).state_text, "켜짐");
    EXPECT_TRUE(on.highContrast);
    // Fixes the order of the optional keys: highContrast comes before settings.
    EXPECT_NE(page.sent.back().find(", \"highContrast\": true, \"settings\": {"), std::string::npos);
    EXPECT_EQ(page.focus_calls, focus_before) << "the toggle keeps the focus on the page's own button";
    // The file is already complete in the frame of the toggle, with no need to leave the panel
    // first. This is what the restart further down reads back.
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_settings.txt"),
              "high_contrast=1\ntry_again=0\nreview_missed=0\nwide_bank=0\nweekly_goal=0\n");

    page.words = {"menu"};
    frame();
    // The closing brace is cut off and put back after the extra key, so the rest of the menu's
    // text must be unchanged.
    EXPECT_EQ(page.sent.back(), MENU_JSON.substr(0, MENU_JSON.size() - 1) + ", \"highContrast\": true}")
        << "the menu as always, with the look the page takes on";

    // A new run starts in the kept look; the question's texts come in its ink.
    start_game();
    page.words = {"start"};
    frame();
    const StatePayload question = payload();
    // The count is asserted first because the loop below would pass on an empty list.
    ASSERT_EQ(question.contentBlocks.size(), 5U);
    for (const ContentBlock& block : question.contentBlocks) {
        EXPECT_EQ(block.color, css_hex(HIGH_CONTRAST_COLORS.BLACK)) << block.text;
    }
}

TEST_F(Overlay, TryAgainTellsThePageWhatIsRuledOutAndWhichAnswerIsShown)
{
    // The setting is applied directly and before the game starts, which keeps the settings panel
    // out of this test.
    game->apply(action::UseSettings{GameSettings{.try_again = true}});
    page.words = {"start"};
    frame();
    EXPECT_EQ(page.sent.back().find("ruledOut"), std::string::npos) << "nothing ruled out yet: nothing said";
    const int right = game->levels().get_current_trial()->correct_index;
    // first and second below are two different wrong options, whatever the right one is: with
    // right = 3 they are 0 and 1.
    const int first = (right + 1) % 4;
    page.words = {"option:" + std::to_string(first)};
    frame();
    EXPECT_EQ(payload().toastText, "한 번 더 골라 보세요.");
    // The second try opens once the feedback is over. The wait follows the state, not a frame
    // count, so it holds for a feedback of any finite length.
    while (game->view().state == GameState::FEEDBACK) {
        frame();
    }
    EXPECT_EQ(payload().ruledOut, std::vector<int>{first});
    EXPECT_FALSE(payload().rightOption.has_value());
    // The closing brace in the searched text shows that ruledOut is the last key and that
    // rightOption is not written yet.
    EXPECT_NE(page.sent.back().find(", \"ruledOut\": [" + std::to_string(first) + "]}"), std::string::npos);
    page.words = {"option:" + std::to_string(first)};
    frame();
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "the page's word for an option ruled out changes nothing";

    // The second miss ends the question: the right option is now revealed, whereas after the first
    // one rightOption stayed empty.
    const int second = (right + 2) % 4;
    page.words = {"option:" + std::to_string(second)};
    frame();
    EXPECT_EQ(payload().rightOption, right);
    EXPECT_EQ(payload().toastText, "정답을 확인해 보세요.");
    const std::string question = payload().contentBlocks.at(0).text;
    // U+25CB is the circle that stands for the missing part of the word, so its absence means the
    // gap has been filled.
    EXPECT_EQ(question.find("\u25CB"), std::string::npos) << "the sentence shows the whole word: " << question;
}

TEST(OptionAction, OnlyTheExactWordNamesAnOption)
{
    // One or two digits must follow the prefix and end the word. So 12 is read although no
    // question has that many options: the parser checks the form, and whether the option exists is
    // decided later by the game. A sign, a trailing space or a third digit gives no index.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"option:0", 0},
        {"option:3", 3},
        {"option:12", 12},
        {"option:", std::nullopt},
        {"option:-1", std::nullopt},
        {"option:1 ", std::nullopt},
        {"option:123", std::nullopt},
        {"Option:1", std::nullopt},
        {"option1", std::nullopt},
        {"option:x", std::nullopt},
    };
    for (const auto& [word, index] : cases) {
        EXPECT_EQ(option_action_index(word), index) << word;
    }
    // The prefix is a parameter, so option and setting words share one parser and neither is taken
    // for the other.
    EXPECT_EQ(indexed_action("setting:1", PAGE_ACTION_SETTING_PREFIX), 1);
    EXPECT_EQ(indexed_action("option:1", PAGE_ACTION_SETTING_PREFIX), std::nullopt);
}

TEST_F(Overlay, AnOptionWordAnswersOnlyAnOpenQuestion)
{
    page.words = {"option:0"};
    frame();
    EXPECT_EQ(game->view().state, GameState::MENU) << "no question on the menu";

    page.words = {"start"};
    frame();
    const int correct = game->levels().get_current_trial()->correct_index;
    const int wrong = (correct + 1) % 4;
    // Options run from 0 to 3. This word has a valid form and yields 4, so it is the range check
    // in the game that has to turn it down.
    page.words = {"option:4"};
    frame();
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "past the last option";

    page.words = {"option:" + std::to_string(wrong)};
    frame();
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
    EXPECT_EQ(payload().toastText, "문장을 한 번 더 읽어 보세요.");
    // The keyboard focus moves to the option the page named, as if it had been picked in the game.
    // The later press on the right option must not move it again.
    EXPECT_EQ(game->view().keyboard_focus_index, wrong);
    EXPECT_EQ(game->view().total_trials(), 1);

    page.words = {"option:" + std::to_string(correct)};
    frame();
    EXPECT_EQ(game->view().total_trials(), 1) << "a second press during the feedback counts nothing";
    EXPECT_EQ(game->view().keyboard_focus_index, wrong);
}

TEST_F(Overlay, StartAfterAFinishedGameBeginsWithZeroTotals)
{
    page.words = {"start"};
    frame();
    // Jumping to the last level means that just its trials are counted, hence TRIALS_PER_LEVEL in
    // total and not a whole game's worth.
    game->start_level(TOTAL_LEVELS - 1);
    finish_level();
    ASSERT_EQ(game->view().state, GameState::GAME_COMPLETE);
    ASSERT_EQ(game->view().total_trials(), TRIALS_PER_LEVEL);
    page.words = {"menu"};
    frame();
    page.words = {"start"};
    frame();
    // The totals are read after start, not on the menu: what is checked is that the new game does
    // not carry over the finished one's score.
    EXPECT_EQ(game->view().total_score(), 0);
    EXPECT_EQ(game->view().total_trials(), 0);
    EXPECT_EQ(payload().rightLines, std::vector<std::string>{"점수 0"});
}

TEST(Bridge, SendsOnlyChangedTextsAndOnlyToAPresentPage)
{
    PageLog page;
    // The bridge is used alone here, without a game, so each sync is one chance to send.
    BrowserOverlayBridge bridge(std::make_unique<FakePage>(page));
    StatePayload menu;
    menu.menuVisible = true;

    page.present = false;
    bridge.sync(menu);
    EXPECT_TRUE(page.sent.empty());
    // Had the bridge remembered a payload the page never received, the first sync after the page
    // appears would count as unchanged and send nothing.
    EXPECT_FALSE(bridge.last_sent().has_value()) << "nothing is encoded without a page";
    EXPECT_EQ(bridge.consume_action(), std::nullopt);

    page.present = true; // a page that sets its global late gets the current payload
    bridge.sync(menu);
    bridge.sync(menu);
    ASSERT_EQ(page.sent.size(), 1U);
    menu.menuVisible = false;
    bridge.sync(menu);
    EXPECT_EQ(page.sent.size(), 2U);
    bridge.focus();
    EXPECT_EQ(page.focus_calls, 1);
}

TEST(Bridge, OutsideTheBrowserThereIsNoPage)
{
    // Outside the browser the call still returns an object, so callers can ask present() without a
    // null check.
    const std::unique_ptr<GameUiPage> page = browser_page();
    EXPECT_FALSE(page->present());
}

} // namespace

// Reads the page's source files and fails if one of them spells out a value the game defines. Such
// a copy would keep its old value when the game's constant changes.
TEST(PageProtocol, PageFilesTakeSharedValuesOnlyFromTheGame)
{
    // What the page shares with the game, as it would look copied by hand.
    const std::vector<std::string> copies{std::to_string(PAGE_CANVAS_WIDTH),
                                          css_hex(DEEP_BLUE),
                                          css_hex(COLORS.BLACK),
                                          css_hex(HIGH_CONTRAST_COLORS.SUCCESS),
                                          css_hex(HIGH_CONTRAST_COLORS.ERROR),
                                          std::string(PAGE_ACTION_OPTION_PREFIX),
                                          std::string(PAGE_ACTION_SETTING_PREFIX),
                                          "'" + std::string(GUIDE_KICKER) + "'",
                                          std::string(GAME_SESSION_NAME),
                                          "send('"};
    for (const char* name : {"index.html", "host.js", "host.css", "manifest.webmanifest"}) {
        std::ifstream in(fs::path(JOGAKMAL_PAGE_DIR) / name, std::ios::binary);
        // A file that failed to open would read as empty text, hold no copies and pass, so the
        // stream is checked first.
        ASSERT_TRUE(in) << name;
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        for (const std::string& copy : copies) {
            EXPECT_EQ(text.find(copy), std::string::npos) << name << " holds its own copy of " << copy;
        }
        // Every name the file asks for has a value.
        EXPECT_NO_THROW((void)stamp_page_file(text)) << name;
    }
}

TEST(PageProtocol, StampingFillsKnownNamesAndRefusesOthers)
{
    EXPECT_EQ(stamp_page_file("<canvas width=\"@JOGAKMAL_CANVAS_WIDTH@\" height=\"@JOGAKMAL_CANVAS_HEIGHT@\">"),
              "<canvas width=\"1440\" height=\"900\">");
    // An @ that does not begin a known kind of name is left as it is, so ordinary text such as a@b
    // passes through.
    EXPECT_EQ(stamp_page_file("--focus: @JOGAKMAL_DEEP_BLUE@; a@b"), "--focus: #1f4e99; a@b");
    // An unknown name and a name without its closing @ both throw, so a misspelt placeholder
    // cannot reach the page unnoticed.
    EXPECT_THROW((void)stamp_page_file("@JOGAKMAL_CANVAS_WIDE@"), std::invalid_argument);
    EXPECT_THROW((void)stamp_page_file("@JOGAKMAL_CANVAS_WIDTH"), std::invalid_argument);

    const std::string module = page_protocol_js();
    // The text after deepBlue is a line end and not a comma, which makes it the last member of its
    // object.
    for (const char* member :
         {"canvasWidth: 1440,", "canvasHeight: 900,",
          "logFile: \"/session_logs/orvanta_61_word_completion_sessions.csv\",", "guideKicker: \"GUIDE\",",
          "optionPrefix: \"option:\"", "optionLineHeight: 1.15,", "ink: \"#30323e\",", "deepBlue: \"#1f4e99\"\n"}) {
        EXPECT_NE(module.find(member), std::string::npos) << member << "\n" << module;
    }
}

TEST(PageProtocol, ChartNumbersAreWrittenAsJavaScriptWritesThem)
{
    // String(x) in JavaScript for the same doubles.
    const std::pair<double, const char*> cases[] = {
        {300, "300"},
        {8, "8"},
        {12 + 1 * 576.0 / 29, "31.862068965517242"},
        {212 - 204.0 * 37 / 100, "136.51999999999998"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {212 - 204.0 * 91 / 100, "26.360000000000014"},
        {12 + 2 * 576.0 / 3, "396"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(js_number(value), text) << value;
    }
}

TEST_F(Overlay, PlayersArePickedAddedRenamedAndRemovedByThePagesWords)
{
    frame();
    page.words = {"settings"};
    frame();
    // Index 5 is the sixth entry of the settings panel, the one for the player. It opens the list
    // of players instead of switching something on or off.
    page.words = {"setting:5"};
    frame();
    std::optional<PlayersRecord> panel = payload().players;
    ASSERT_TRUE(panel.has_value());
    ASSERT_EQ(panel->names.size(), 1U);
    EXPECT_EQ(panel->names[0].label, "이름 없음");
    EXPECT_EQ(panel->names[0].action, "player:0");
    EXPECT_TRUE(panel->names[0].chosen);
    ASSERT_EQ(panel->actions.size(), 3U);
    EXPECT_TRUE(panel->actions[0].enabled) << "새 사람";
    EXPECT_FALSE(panel->actions[1].enabled) << "the unnamed player keeps having no name";
    EXPECT_FALSE(panel->actions[2].enabled) << "nor can the unnamed player be removed";
    EXPECT_NE(page.sent.back().find(R"("players": {"title": )"), std::string::npos);

    // The field's whole text, spaces and a tab around it; a label picked fills the field.
    page.words = {"new-player"};
    frame();
    ASSERT_TRUE(payload().naming.has_value());
    EXPECT_EQ(payload().naming->labels.size(), NAME_LABELS.size());
    page.words = {"name:  순자\t"};
    frame();
    EXPECT_FALSE(payload().naming.has_value());
    EXPECT_EQ(game->view().state, GameState::PLAYERS);
    StatePayload chosen = payload();
    EXPECT_EQ(chosen.playerName, "순자");
    // Numbers are given in order of adding, and the unnamed player is 0, so the first named one
    // gets folder 1. The path is relative to the log folder.
    EXPECT_EQ(chosen.playerLog, "players/1/orvanta_61_word_completion_sessions.csv");
    page.words = {"new-player"};
    frame();
    page.words = {"label:2"};
    frame();
    // Picking a label fills the field but does not submit it: naming is still open, and a name
    // word has to follow.
    EXPECT_EQ(payload().naming->name, "어머니");
    page.words = {"name:순자"};
    frame();
    // A refused name leaves the naming dialog open with the reason, so the next name word can be
    // sent without another new-player.
    EXPECT_EQ(payload().naming->problem, "이미 있는 이름입니다.") << "a name on the menu already";
    page.words = {"name:어머니"};
    frame();
    EXPECT_EQ(game->view().players.current, 2);

    // The menu's names; a word for a player not there, or a number too long, does nothing.
    page.words = {"menu"};
    frame();
    page.words = {"menu"};
    frame();
    ASSERT_EQ(game->view().state, GameState::MENU);
    const std::vector<PlayerButton> names = payload().menuPlayers;
    // The unnamed player, the two added ones and the button for a new person, in that order. Index
    // 2 is therefore player 2, the one playing.
    ASSERT_EQ(names.size(), 4U);
    EXPECT_EQ(names[3].label, "새 사람");
    EXPECT_TRUE(names[2].chosen);
    // Player 2 is current at this point, so a parser that read 000001 or 1x as 1 would show up as
    // a change of player.
    for (const char* word : {"player:9", "player:", "player:000001", "player:-1", "player:1x"}) {
        page.words = {word};
        frame();
        EXPECT_EQ(game->view().players.current, 2) << word;
    }
    page.words = {"player:1"};
    frame();
    EXPECT_EQ(game->view().players.current, 1);

    // Renamed, then removed with a second press; the unnamed player plays again.
    page.words = {"settings", "setting:5", "rename-player:1", "name:영순"};
    // One frame for each of the four queued words, as each one needs the panel opened by the word
    // before it.
    for (int pass = 0; pass < 4; ++pass) {
        frame();
    }
    EXPECT_EQ(game->view().players.name_of(1), "영순");
    page.words = {"remove-player:1"};
    frame();
    panel = payload().players;
    ASSERT_TRUE(panel.has_value());
    // The first press only marks the button as asking. The same word has to come again before the
    // player is removed.
    EXPECT_TRUE(panel->actions[2].asking);
    EXPECT_EQ(panel->note, "한 번 더 누르면 뺍니다");
    page.words = {"remove-player:1"};
    frame();
    EXPECT_EQ(game->view().players.current, UNNAMED_PLAYER);
    EXPECT_TRUE(payload().playerName.empty());
    // The removed player stays in the file with number and last name, and the other one keeps
    // number 2 instead of moving up. The numbers also name the log folders, so they must not
    // shift.
    EXPECT_EQ(read_whole_file(logs / "orvanta_61_word_completion_players.txt"),
              "current=0\nplayer=2,어머니\nremoved=1,영순\n");
}
