#include "app/game.hpp"
#include "app/platform_utils.hpp"
#include "content/levels.hpp"
#include "engine/icons.hpp"
#include "tests/pixels.hpp"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A provider with one fixed trial, for drawing the play screen.
class OneTrial final : public LevelProvider {
public:
    explicit OneTrial(Trial only, std::vector<StudyScreen> screens = {})
        : trial(std::move(only)), screens(std::move(screens))
    {
    }
    void start_level(int level_index) override
    {
        level = level_index;
        started = true;
    }
    [[nodiscard]] const Trial* get_current_trial() const override { return started ? &trial : nullptr; }
    bool check_answer(int option_index) override { return option_index == trial.correct_index; }
    bool next_trial() override { return false; }
    [[nodiscard]] bool is_last_level() const override { return true; }
    void next_level() override { ++level; }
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

std::unique_ptr<Game> game_with(Trial trial, bool browser, std::vector<StudyScreen> screens = {})
{
    const fs::path logs = fs::temp_directory_path() / ("jogakmal-play-" + std::to_string(getpid()));
    EngineParts parts;
    parts.level_provider = std::make_unique<OneTrial>(std::move(trial), std::move(screens));
    parts.session_logger.emplace("test", logs);
    parts.browser_build = browser;
    auto game = std::make_unique<Game>(std::move(parts));
    game->start_level(0);
    return game;
}

const Trial TRAIN{"○차를 타고 고향에 다녀왔습니다.", "기차", {"세차", "기차", "주차", "마차"}};

TEST(PlayScreen, DesktopDrawsBoardButtonsLabelsAndFocusRing)
{
    auto game = game_with(TRAIN, false);
    game->draw();
    SDL_Surface* screen = game->screen;
    ASSERT_EQ(game->option_rects.size(), 4U);
    const Rect first = game->option_rects[0];
    EXPECT_EQ(first, (Rect{160, 536, 548, 126}));
    // Board and button outlines, the ring 2-6 pixels outside the first button.
    EXPECT_EQ(pixel_at(screen, 160, 300), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen, 160, first.center().y), COLORS.PANEL_BORDER);
    EXPECT_EQ(pixel_at(screen, 160 - 4, first.center().y), COLORS.ACCENT);
    EXPECT_NE(pixel_at(screen, 732 - 4, first.center().y), COLORS.ACCENT) << "the ring is on the first option only";
    // Question and labels are drawn in BLACK on the canvas.
    EXPECT_TRUE(ink_box(screen, COLORS.BLACK, *game->prompt_rect));
    for (const Rect& option : game->option_rects) {
        EXPECT_TRUE(ink_box(screen, COLORS.BLACK, option.inflate(-8, -8)));
    }
    EXPECT_TRUE(game->_build_web_content_blocks().empty());
    // One line of question text fits at the medium size.
    EXPECT_EQ(game->_fitted_size(*game->prompt_rect, TRAIN.prompt), FONT_SIZE_MEDIUM);
}

TEST(PlayScreen, LongQuestionShrinksToTheLastResort)
{
    auto game = game_with(TRAIN, false);
    std::string long_text;
    for (int i = 0; i < 30; ++i) {
        long_text += "아침에 일어나 ○수를 하고 밥을 먹었습니다. ";
    }
    EXPECT_EQ(game->_fitted_size(*game->prompt_rect, long_text), 29);
}

TEST(PlayScreen, BrowserBuildLeavesTextsToTheHostPage)
{
    auto game = game_with(TRAIN, true);
    game->draw();
    SDL_Surface* screen = game->screen;
    for (const Rect& option : game->option_rects) {
        EXPECT_FALSE(ink_box(screen, COLORS.BLACK, option.inflate(-8, -8))) << "buttons carry no labels";
    }
    EXPECT_FALSE(ink_box(screen, COLORS.BLACK, *game->prompt_rect));
    EXPECT_EQ(pixel_at(screen, 160 - 4, game->option_rects[0].center().y), COLORS.ACCENT) << "the ring stays";

    const std::vector<ContentBlock> blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 5U);
    EXPECT_EQ(blocks[0], (ContentBlock{188, 150, 1064, 340, TRAIN.prompt, 49, 800, "#30323e", 16, 10, 1.25}));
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
    Trial studied = TRAIN;
    studied.study_text = "기차는 선로 위를 달립니다.";
    auto game = game_with(studied, true, {StudyScreen{"낱말 익히기", "", {"기차", "마차"}}, StudyScreen{}});
    EXPECT_TRUE(game->level_study_active());

    game->draw();
    std::vector<ContentBlock> blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 4U); // title, two lines, hint
    EXPECT_EQ(blocks[0].text, "낱말 익히기");
    EXPECT_EQ(blocks[3].fontWeight, 700);

    game->_pointer_pressed({5, 5});
    game->_pointer_pressed({5, 5});
    EXPECT_FALSE(game->level_study_active());
    EXPECT_TRUE(game->study_phase);
    game->_handle_choice(1);
    EXPECT_EQ(game->state, GameState::PLAYING) << "no answer during the study phase";

    game->draw();
    blocks = game->_build_web_content_blocks();
    ASSERT_EQ(blocks.size(), 3U); // question, study text, hint
    EXPECT_EQ(blocks[1].text, studied.study_text);
    EXPECT_EQ(blocks[1].y, 536);

    game->_pointer_pressed({5, 5});
    EXPECT_FALSE(game->study_phase);
    game->_handle_choice(1);
    EXPECT_EQ(game->state, GameState::FEEDBACK);
}

TEST(ContentBlocks, CssColours)
{
    EXPECT_EQ(_css_color(Color{48, 50, 62}), "#30323e");
    EXPECT_EQ(_css_color(Color{250, 191, 96}), "#fabf60");
    EXPECT_EQ(_css_color(SDL_Color{1, 2, 255, 7}), "#0102ff");
    EXPECT_EQ(_css_color(std::string_view("red")), "red");
}

// Writes a test picture into assets/icons/ next to the test program.
class Icons : public ::testing::Test {
protected:
    void TearDown() override
    {
        for (const auto& file : written) {
            fs::remove(file);
        }
    }
    std::string write_png(const std::string& stem, int w, int h)
    {
        const std::string name = stem + "-" + std::to_string(getpid()) + ".png";
        const fs::path path = get_resource_path(fs::path("assets") / "icons" / name);
        fs::create_directories(path.parent_path());
        const SurfacePtr image(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 10, 20, 30, 200));
        EXPECT_EQ(IMG_SavePNG(image.get(), path.string().c_str()), 0);
        written.push_back(path);
        return name;
    }
    std::vector<fs::path> written;
};

TEST_F(Icons, ShrinkButNeverGrow)
{
    const std::string wide = write_png("wide", 1000, 4);
    SDL_Surface* scaled = load_icon(wide, 100);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->w, 100);
    EXPECT_EQ(scaled->h, 1);
    EXPECT_EQ(load_icon(wide, 100), scaled) << "kept for the whole run";

    const std::string small = write_png("small", 30, 20);
    SDL_Surface* same = load_icon(small, 100);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->w, 30);
    EXPECT_EQ(same->h, 20);
}

TEST_F(Icons, FailuresAreRemembered)
{
    const std::string name = "missing-" + std::to_string(getpid()) + ".png";
    EXPECT_EQ(load_icon(name, 64), nullptr);
    // Even once the file appears, this size is not tried again.
    const fs::path path = get_resource_path(fs::path("assets") / "icons" / name);
    fs::create_directories(path.parent_path());
    fs::copy_file(get_resource_path(FONT_RELATIVE_PATH), path); // not a picture either way
    written.push_back(path);
    EXPECT_EQ(load_icon(name, 64), nullptr);

    const std::string broken = "broken-" + std::to_string(getpid()) + ".png";
    const fs::path broken_path = get_resource_path(fs::path("assets") / "icons" / broken);
    std::ofstream(broken_path) << "not a png";
    written.push_back(broken_path);
    EXPECT_EQ(load_icon(broken, 64), nullptr);
}

TEST(PictureQuestions, MissingPictureFallsBackToTheQuestionText)
{
    Trial pictured = TRAIN;
    pictured.image = "no-such-picture.png";
    auto game = game_with(pictured, false);
    game->draw();
    EXPECT_TRUE(ink_box(game->screen, COLORS.BLACK, *game->prompt_rect));

    pictured.option_images = {"a.png", "b.png", "c.png", "d.png"};
    auto browser = game_with(pictured, true);
    browser->draw();
    EXPECT_TRUE(browser->_build_web_content_blocks().empty()) << "no picture, no question block, no labels";
}

} // namespace
