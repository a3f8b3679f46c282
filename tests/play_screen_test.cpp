/*
 * Runs a real Game on one fixed question and checks what reaches the player: the pixels of its
 * surface, the text blocks for a host page, and the state after clicks and keys. `game_with`
 * assembles the parts and starts the level, so a test can go straight on to drawing or input.
 * Tests take the layout from `view()` and look for colours at those places, after drawing a frame.
 * The picture tests write their own files, and loaded pictures outlive the test that asked for
 * them.
 */
#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "screens/icons.hpp"
#include "screens/platform_utils.hpp"
#include "tests/pixels.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A provider with one fixed trial, for drawing the play screen.
class OneTrial final : public LevelProvider {
public:
    // Inside the initialiser `screens` means the parameter, which hides the member of the same
    // name, so the move takes from the argument.
    explicit OneTrial(Trial only, std::vector<StudyScreen> screens = {})
        : trial(std::move(only)), screens(std::move(screens))
    {
    }
    void start_level(int level_index) override
    {
        level = level_index;
        started = true;
    }
    // Null until `start_level` has run. The pointer leads into this object, so it is valid only as
    // long as the provider lives.
    [[nodiscard]] const Trial* get_current_trial() const override { return started ? &trial : nullptr; }
    bool check_answer(int option_index) override { return option_index == trial.correct_index; }
    // The one trial is the whole level, and `is_last_level` makes that level the last.
    bool next_trial() override { return false; }
    [[nodiscard]] bool is_last_level() const override { return true; }
    void next_level() override { ++level; }
    // The first field counts levels from 1, while `start_level` takes an index from 0: index 0 is
    // shown as 1.
    [[nodiscard]] LevelInfo get_level_info() const override { return {level + 1, 1, 1, 0}; }
    [[nodiscard]] int current_level() const override { return level; }
    [[nodiscard]] const Trial* current_trial() const override { return get_current_trial(); }
    [[nodiscard]] std::vector<StudyScreen> study_screens() const override { return screens; }

private:
    Trial trial;
    std::vector<StudyScreen> screens;
    int level = 0;
    bool started = false;
};

// Gives back a game whose level has already started. The trial and the screens are taken by value
// and moved into the provider, which the game then owns through its parts, so the caller's copies
// stay usable for another game.
std::unique_ptr<Game> game_with(Trial trial, bool browser, std::vector<StudyScreen> screens = {},
                                fs::path icon_dir = {}, ScreenSettings sizes = DEFAULT_SCREEN_SETTINGS)
{
    // The process id in the name keeps the session logs of test programs running side by side
    // apart.
    const fs::path logs = fs::temp_directory_path() / ("jogakmal-play-" + std::to_string(getpid()));
    EngineParts parts;
    parts.screen = sizes;
    parts.level_provider = std::make_unique<OneTrial>(std::move(trial), std::move(screens));
    parts.session_logger.emplace("test", logs, system_log_storage());
    // The browser build is a run-time flag here, so a desktop test program can check the browser's
    // drawing as well.
    parts.browser_build = browser;
    parts.icon_dir = std::move(icon_dir);
    auto game = std::make_unique<Game>(std::move(parts));
    // The provider has no current trial before this call, and tests read the option rectangles
    // from `view()` as soon as they have the game.
    game->start_level(0);
    return game;
}

// ○ stands for the missing syllable, and 기차 is option 1 counted from 0. Later tests therefore
// choose 1 for a right answer and 3 for a wrong one.
const Trial TRAIN{"○차를 타고 고향에 다녀왔습니다.", "기차", {"세차", "기차", "주차", "마차"}};

TEST(PlayScreen, DesktopDrawsBoardButtonsLabelsAndFocusRing)
{
    auto game = game_with(TRAIN, false);
    game->draw();
    SDL_Surface* screen = game->surface();
    ASSERT_EQ(game->view().option_rects.size(), 4U);
    const Rect first = game->view().option_rects[0];
    // The buttons end above the feedback toast's box (the board gives up 10 px for it).
    EXPECT_EQ(first, (Rect{160, 526, 548, 126}));
    // Board and button outlines, the ring 2-6 pixels outside the first button.
    EXPECT_EQ(pixel_at(screen, 160, 300), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen, 160, first.center().y), COLORS.PANEL_BORDER);
    // x = 156 lies in the middle of the ring's band, which runs from 154 to 158.
    EXPECT_EQ(pixel_at(screen, 160 - 4, first.center().y), COLORS.ACCENT);
    // The second column starts at 160 + 548 + 24 = 732, so this looks at the same distance outside
    // the neighbouring button.
    EXPECT_NE(pixel_at(screen, 732 - 4, first.center().y), COLORS.ACCENT) << "the ring is on the first option only";
    // Question and labels are drawn in BLACK on the canvas.
    EXPECT_TRUE(ink_box(screen, COLORS.BLACK, *game->view().prompt_rect));
    for (const Rect& option : game->view().option_rects) {
        // Shrinking the rectangle leaves the button's edge out, so black found here belongs to the
        // label.
        EXPECT_TRUE(ink_box(screen, COLORS.BLACK, option.inflate(-8, -8)));
    }
    EXPECT_TRUE(game->_build_web_content_blocks().empty());
    // One line of question text fits at the medium size.
    EXPECT_EQ(game->_fitted_size(*game->view().prompt_rect, TRAIN.prompt), game->screen_sizes().font_medium);
}

TEST(PlayScreen, LongQuestionShrinksToTheLastResort)
{
    auto game = game_with(TRAIN, false);
    // Thirty sentences are far more than the question box holds at the medium size, which forces
    // the search down through the sizes.
    std::string long_text;
    for (int i = 0; i < 30; ++i) {
        long_text += "아침에 일어나 ○수를 하고 밥을 먹었습니다. ";
    }
    EXPECT_EQ(game->_fitted_size(*game->view().prompt_rect, long_text), 29);
}

TEST(PlayScreen, BrowserBuildLeavesTextsToTheHostPage)
{
    auto game = game_with(TRAIN, true);
    game->draw();
    SDL_Surface* screen = game->surface();
    for (const Rect& option : game->view().option_rects) {
        EXPECT_FALSE(ink_box(screen, COLORS.BLACK, option.inflate(-8, -8))) << "buttons carry no labels";
    }
    EXPECT_FALSE(ink_box(screen, COLORS.BLACK, *game->view().prompt_rect));
    EXPECT_EQ(pixel_at(screen, 160 - 4, game->view().option_rects[0].center().y), COLORS.ACCENT) << "the ring stays";

    const std::vector<ContentBlock> blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 5U);
    // Here the question box is 340 high and the first button starts at y 536. On the desktop these
    // are 330 and 526, because the board gives up its 10 pixels only there.
    EXPECT_EQ(blocks[0], (ContentBlock{188, 150, 1064, 340, TRAIN.prompt, 49, 800, "#30323e", 16, 10, 1.25}));
    // The question comes first and the options follow in their own order, so block 1 is option 0
    // and block 4 is option 3.
    EXPECT_EQ(blocks[1], (ContentBlock{160, 536, 548, 126, "세차", 49, 800, "#30323e", 14, 8, 1.15}));
    EXPECT_EQ(blocks[4].text, "마차");

    // The list is the frame's own: drawing again does not grow it.
    game->draw();
    EXPECT_EQ(game->_build_web_content_blocks().size(), 5U);
}

TEST(PlayScreen, EmptyTextsAddNoBlock)
{
    auto game = game_with(Trial{"", "a", {"a", ""}}, true);
    game->draw();
    const std::vector<ContentBlock> blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 1U);
    EXPECT_EQ(blocks[0].text, "a");
}

TEST(PlayScreen, StudyScreensAndStudyPanelComeBeforeTheOptions)
{
    // TRAIN is shared by the tests, so the study text goes into a copy.
    Trial studied = TRAIN;
    studied.study_text = "기차는 선로 위를 달립니다.";
    auto game = game_with(studied, true, {StudyScreen{"낱말 익히기", "", {"기차", "마차"}}, StudyScreen{}});
    EXPECT_TRUE(game->level_study_active());

    game->draw();
    std::vector<ContentBlock> blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 4U); // title, two lines, hint
    EXPECT_EQ(blocks[0].text, "낱말 익히기");
    EXPECT_EQ(blocks[3].fontWeight, 700);

    // There are two study screens, the second without content, and each takes one press. The point
    // (5, 5) lies far from the option buttons, so a press there is enough to move on.
    game->_pointer_pressed({5, 5});
    game->_pointer_pressed({5, 5});
    EXPECT_FALSE(game->level_study_active());
    EXPECT_TRUE(game->view().study_phase);
    // The question is already current, but its options are closed until the study phase ends. The
    // same call is repeated below, where it counts.
    game->_handle_choice(1);
    EXPECT_EQ(game->view().state, GameState::PLAYING) << "no answer during the study phase";

    game->draw();
    blocks = game->_build_web_content_blocks();
    // No option is among the blocks yet. The study text takes the options' place and starts at y
    // 536, where the first button would be.
    ASSERT_EQ(blocks.size(), 3U); // question, study text, hint
    EXPECT_EQ(blocks[1].text, studied.study_text);
    EXPECT_EQ(blocks[1].y, 536);

    game->_pointer_pressed({5, 5});
    EXPECT_FALSE(game->view().study_phase);
    game->_handle_choice(1);
    EXPECT_EQ(game->view().state, GameState::FEEDBACK);
}

TEST(ContentBlocks, CssColours)
{
    // Each channel becomes two hexadecimal digits: 48 is 30, 50 is 32 and 62 is 3e.
    EXPECT_EQ(_css_color(Color{48, 50, 62}), "#30323e");
    EXPECT_EQ(_css_color(Color{250, 191, 96}), "#fabf60");
    // Small values keep a leading zero, so 1 becomes 01, and the alpha of 7 is dropped.
    EXPECT_EQ(_css_color(SDL_Color{1, 2, 255, 7}), "#0102ff");
    EXPECT_EQ(_css_color(std::string_view("red")), "red");
}

// Test pictures in a scratch folder of their own.
class Icons : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("jogakmal-icons-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The default alpha of 200 leaves the picture partly transparent. A test that looks for the
    // colour on the screen has to pass 255, because blending with the background would change it.
    std::string write_png(const std::string& name, int w, int h, Color color = {10, 20, 30}, Uint8 alpha = 200) const
    {
        const SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, color.r, color.g, color.b, alpha));
        // ASSERT_EQ works only in functions that return void, so a failed save is recorded here
        // and the test goes on.
        EXPECT_EQ(IMG_SavePNG(image.get(), (dir / name).string().c_str()), 0);
        return name;
    }
    // The surface belongs to the loader, which hands out the same pointer again for the same name
    // and size, so a test must not free it.
    SDL_Surface* load(const std::string& name, int max_size) const { return load_icon_in(dir, name, max_size); }

    // The path is the same for each test in one run, and the loader remembers results for the
    // whole run. Each test therefore needs file names of its own: a repeated name and size would
    // bring back an earlier picture or an earlier miss.
    fs::path dir;
};

TEST_F(Icons, ShrinkButNeverGrow)
{
    // The factor is 100 / 1000 = 0.1, which would make the height 0.4 and so nothing. A side is
    // kept at 1 pixel at least.
    const std::string wide = write_png("wide.png", 1000, 4);
    SDL_Surface* scaled = load(wide, 100);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->w, 100);
    EXPECT_EQ(scaled->h, 1);
    EXPECT_EQ(load(wide, 100), scaled) << "kept for the whole run";

    const std::string small = write_png("small.png", 30, 20);
    SDL_Surface* same = load(small, 100);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->w, 30);
    EXPECT_EQ(same->h, 20);
}

TEST_F(Icons, FailuresAreRemembered)
{
    EXPECT_EQ(load("late.png", 64), nullptr);
    // A real picture appears after the first miss: this size is not tried again,
    // another size is.
    write_png("late.png", 40, 40);
    EXPECT_EQ(load("late.png", 64), nullptr);
    // 40 pixels shrink to the limit of 32, which shows that the new file was really read this
    // time.
    SDL_Surface* other_size = load("late.png", 32);
    ASSERT_NE(other_size, nullptr);
    EXPECT_EQ(other_size->w, 32);

    std::ofstream(dir / "broken.png") << "not a png";
    EXPECT_EQ(load("broken.png", 64), nullptr);
}

namespace {

// The rectangle a picture of one colour was drawn in.
std::optional<Rect> drawn_at(const Game& game, Color color)
{
    // The whole surface is searched, so the colour must not occur anywhere else on the screen, or
    // the box grows beyond the picture.
    return ink_box(game.surface(), color, {0, 0, game.surface()->w, game.surface()->h});
}

} // namespace

TEST_F(Icons, EachPictureModeDrawsItsPictures)
{
    // The colours must differ from those of the screen itself and from one another, as `drawn_at`
    // tells pictures apart by colour alone.
    constexpr Color red{200, 10, 10};
    constexpr Color green{10, 160, 10};
    constexpr Color blue{10, 10, 200};
    constexpr Color brown{120, 80, 10};
    write_png("red.png", 200, 100, red, 255);
    write_png("green.png", 100, 80, green, 255);
    write_png("blue.png", 100, 80, blue, 255);
    write_png("brown.png", 300, 300, brown, 255);

    // One picture on the board: centred on it, at its own size (it is under 300).
    Trial board = TRAIN;
    board.image = "red.png";
    auto game = game_with(board, false, {}, dir);
    game->draw();
    // The picture is opaque and not scaled, so its box can be compared exactly.
    EXPECT_EQ(drawn_at(*game, red), place_rect(200, 100, Anchor::center, game->view().board_rect->center()));

    // A row of pictures: centred as a group, 12 pixels apart, each centred in height.
    Trial row = TRAIN;
    row.images = {"green.png", "blue.png", "green.png"};
    game = game_with(row, false, {}, dir);
    game->draw();
    const Point middle = game->view().board_rect->center();
    // The group is 3 x 100 + 2 x 12 = 324 wide, so it starts 162 to the left of the middle.
    const int left = middle.x - (3 * 100 + 2 * 12) / 2;
    const auto greens = drawn_at(*game, green);
    ASSERT_TRUE(greens);
    // The two green pictures stand at the ends, so their common box spans the whole group. The
    // blue one starts after one picture and one gap, 100 + 12 = 112 further on.
    EXPECT_EQ(*greens, (Rect{left, middle.y - 40, 324, 80})) << "first and last picture";
    EXPECT_EQ(drawn_at(*game, blue), (Rect{left + 112, middle.y - 40, 100, 80}));

    // Option pictures: shrunk to the button's shorter side less 16, centred on it.
    Trial options = TRAIN;
    options.option_images = {"", "brown.png", "", ""};
    game = game_with(options, false, {}, dir);
    game->draw();
    const Rect button = game->view().option_rects.at(1);
    const int max_side = std::min(button.w, button.h) - 16; // 110
    // 300 x (110 / 300) falls just short of 110 in floating point and is truncated.
    const int side = 109;
    const Rect expected = place_rect(side, side, Anchor::center, button.center());
    const auto browns = drawn_at(*game, brown);
    ASSERT_TRUE(browns);
    // The smoothing blends the outermost pixels of a shrunk picture.
    EXPECT_TRUE(inside(*browns, expected) && browns->w >= side - 2 && browns->h >= side - 2)
        << browns->x << "," << browns->y << " " << browns->w << "x" << browns->h;
    // Asks with the limit worked out above for the drawing, so the loader's own result confirms
    // the truncated 109.
    SDL_Surface* shrunk = load("brown.png", max_side);
    ASSERT_NE(shrunk, nullptr);
    EXPECT_EQ(shrunk->w, side);
}

TEST(PictureQuestions, MissingPictureFallsBackToTheQuestionText)
{
    Trial pictured = TRAIN;
    pictured.image = "no-such-picture.png";
    auto game = game_with(pictured, false);
    game->draw();
    EXPECT_TRUE(ink_box(game->surface(), COLORS.BLACK, *game->view().prompt_rect));

    pictured.option_images = {"a.png", "b.png", "c.png", "d.png"};
    // `pictured` still names the missing board picture, so this game lacks the question's picture
    // as well as those of the options.
    auto browser = game_with(pictured, true);
    browser->draw();
    EXPECT_TRUE(browser->_build_web_content_blocks().empty()) << "no picture, no question block, no labels";
}

} // namespace

namespace {

// Puts a key press in SDL's own queue, where it waits for the next `handle_events`. SDL copies the
// event, so the local one may go. The queue belongs to the process and not to a game, so presses
// must be handled before another game is tried.
void press_key(SDL_Keycode code)
{
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.keysym.sym = code;
    SDL_PushEvent(&down);
}

} // namespace

TEST(StudyPhases, SpaceOrEnterMovesOnAndEscLeavesFromEither)
{
    Trial studied = TRAIN;
    studied.study_text = "기차는 선로 위를 달립니다.";
    const std::vector<StudyScreen> screens{StudyScreen{"낱말 익히기", "", {"기차"}}, StudyScreen{"둘째", "", {}}};

    auto game = game_with(studied, false, screens);
    ASSERT_TRUE(game->level_study_active());
    game->draw();
    press_key(SDLK_SPACE);
    game->handle_events();
    EXPECT_EQ(game->view().study_index, 1) << "Space turns the study screen";
    press_key(SDLK_RETURN);
    game->handle_events();
    EXPECT_FALSE(game->level_study_active()) << "Enter turns the last one";
    EXPECT_TRUE(game->view().study_phase) << "the question's own study text comes next";
    game->draw();
    EXPECT_TRUE(game->texts().keys_without_text().empty()) << "the study screens' texts exist";
    press_key(SDLK_KP_ENTER);
    game->handle_events();
    EXPECT_TRUE(game->view().study_phase) << "the keypad's Enter is another key";
    press_key(SDLK_SPACE);
    game->handle_events();
    EXPECT_FALSE(game->view().study_phase) << "Space ends the question's study phase";
    // The Space that ended the study phase must not also answer with the focused option.
    EXPECT_EQ(game->view().state, GameState::PLAYING);

    // A new level starts its study screens from the first again.
    game->start_level(1);
    EXPECT_EQ(game->view().study_index, 0);
    EXPECT_TRUE(game->level_study_active());

    // Esc leaves for the menu from the level's study screens and from the question's study phase.
    for (const bool in_question_study : {false, true}) {
        // Esc ends the session, so each round needs a game of its own.
        auto fresh = game_with(studied, false, screens);
        ASSERT_TRUE(fresh->view().session_active);
        if (in_question_study) {
            // Both presses are handled by one `handle_events` call and turn one study screen each.
            // Neither may reach the question's own study phase, which has to be still open for
            // Esc.
            press_key(SDLK_SPACE);
            press_key(SDLK_SPACE);
            fresh->handle_events();
            ASSERT_TRUE(fresh->view().study_phase && !fresh->level_study_active());
        }
        press_key(SDLK_ESCAPE);
        fresh->handle_events();
        EXPECT_EQ(fresh->view().state, GameState::MENU) << (in_question_study ? "question study" : "level study");
        EXPECT_FALSE(fresh->view().session_active) << "the session ends as stopped";
    }
}

TEST(PlayScreen, FiveLinePromptGetsTheTallBoard)
{
    Trial four = TRAIN;
    four.prompt = "하나\n둘\n셋\n○차";
    auto game = game_with(four, false);
    EXPECT_EQ(game->view().board_rect, (Rect{160, 130, 1120, 370}));
    // The question box is the board less 28 at each side and 20 at top and bottom: 1120 - 56 =
    // 1064 and 370 - 40 = 330.
    EXPECT_EQ(game->view().prompt_rect, (Rect{188, 150, 1064, 330}));
    EXPECT_EQ(game->view().option_rects.at(0), (Rect{160, 526, 548, 126}));

    Trial five = TRAIN;
    five.prompt = "하나\n둘\n셋\n넷\n○차";
    game = game_with(five, false);
    EXPECT_EQ(game->view().board_rect, (Rect{160, 130, 1120, 430}));
    EXPECT_EQ(game->view().prompt_rect, (Rect{188, 150, 1064, 390}));
    // The board grows by 60, from 370 to 430, and the options start 60 lower. Each of the two rows
    // is 30 lower in height, 96 and not 126, which makes up for those 60 pixels.
    EXPECT_EQ(game->view().option_rects.at(0), (Rect{160, 586, 548, 96}));
}

// The feedback toast over the play screen, drawn as the player sees it, at the
// default size and at the window of a 1024 x 768 display: every option keeps
// its whole outline, and the ring around the chosen one stays clear of the box.
class FeedbackOverOptions : public ::testing::TestWithParam<bool> {};

TEST_P(FeedbackOverOptions, LeavesEveryOptionWhole)
{
    // The window of SDL's dummy display (1024 x 768) is 1024 x 728.
    const ScreenSettings sizes = GetParam() ? settings_for_screen(1024, 728) : DEFAULT_SCREEN_SETTINGS;
    for (const bool right : {true, false}) {
        auto game = game_with(TRAIN, false, {}, {}, sizes);
        // A right and a wrong answer are both tried because each has its own toast colour. Option
        // 1 is in the upper row and option 3 in the lower one, next to the toast.
        const int chosen = right ? 1 : 3;
        game->_pointer_pressed(game->view().option_rects.at(chosen).center());
        ASSERT_EQ(game->view().state, GameState::FEEDBACK);
        game->draw();
        SDL_Surface* screen = game->surface();
        const Color toast = right ? COLORS.SUCCESS : COLORS.ERROR;
        // Found by colour over the whole window, so the test depends on where the toast is really
        // drawn and not on a layout value.
        const std::optional<Rect> box = ink_box(screen, toast, {0, 0, sizes.width, sizes.height});
        ASSERT_TRUE(box) << "the toast is drawn";
        for (const Rect& option : game->view().option_rects) {
            // `bottom()` is one past the button, so the last row of its outline is at `bottom() -
            // 1`.
            const Point bottom_mid{option.center().x, option.bottom() - 1};
            EXPECT_EQ(pixel_at(screen, bottom_mid.x, bottom_mid.y), COLORS.PANEL_BORDER)
                << "the bottom edge of the option at " << option.x << "," << option.y;
            // Equality is allowed, since the option's last row then lies directly above the
            // toast's first. The ring is held to a stricter rule below: at least one row must stay
            // free between it and the toast.
            EXPECT_LE(option.bottom(), box->y);
        }
        const std::optional<Rect> ring = ink_box(screen, COLORS.ACCENT, {0, 0, sizes.width, sizes.height});
        ASSERT_TRUE(ring);
        EXPECT_LT(ring->bottom(), box->y) << "the ring stays clear of the toast";
        EXPECT_TRUE(inside(game->view().option_rects.at(chosen), *ring)) << "the ring marks the chosen option";
    }
}

// `Bool()` runs the test with false and true. The function gives each run the name of its window
// size, where the default would be a bare number.
INSTANTIATE_TEST_SUITE_P(BothScreenSizes, FeedbackOverOptions, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "At1024x728" : "At1440x900"; });
