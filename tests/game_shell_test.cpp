#include "app/constants.hpp"
#include "app/game.hpp"
#include "tests/pixels.hpp"
#include "tests/test_env.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

void push(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    SDL_PushEvent(&event);
}

void push_key(SDL_Keycode key)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

TEST(GameVariant, ReplacesTheEngineSettings)
{
    constexpr GameClassSettings engine = class_settings_of<ChoiceGame>();
    EXPECT_EQ(engine.CAPTION, "인지 훈련");
    EXPECT_EQ(engine.SESSION_NAME, "choice_game");
    EXPECT_EQ(engine.OPTION_COLUMNS, 2);

    constexpr GameClassSettings game = class_settings_of<Game>();
    EXPECT_EQ(game.CAPTION, "조각말");
    EXPECT_EQ(game.SESSION_NAME, "orvanta_61_word_completion");
    EXPECT_EQ(game.OPTION_COLUMNS, 2);
}

TEST(GameWindow, OpensResizableAtTheFixedSizeWithTheCaption)
{
    Game game;
    EXPECT_STREQ(SDL_GetWindowTitle(game.sdl_window()), "조각말");
    EXPECT_EQ(game.class_settings().SESSION_NAME, "orvanta_61_word_completion");
    EXPECT_NE(SDL_GetWindowFlags(game.sdl_window()) & SDL_WINDOW_RESIZABLE, 0U);
    ASSERT_NE(game.surface(), nullptr);
    // SDL's dummy driver reports a 1024 x 768 desktop: the window fits it.
    EXPECT_EQ(game.screen_sizes(), settings_for_screen(1024, 728));
    EXPECT_EQ(game.surface()->w, 1024);
    EXPECT_EQ(game.surface()->h, 728);
    EXPECT_EQ(game.view().state, GameState::MENU);
    EXPECT_FALSE(game.view().session_active);
}

TEST(GameWindow, TheBoardFillsTheResizedWindowCentredWithBackgroundAround)
{
    // The board is 1024 x 728 here; the menu's guide button has its 3-pixel left
    // border at x 24..26 around y 62 on the board.
    struct Case {
        int w, h;
        Point border;              // a pixel of that border in the window
        std::vector<Point> margin; // pixels of the margin around the scaled board
    };
    const std::vector<Case> cases = {
        {1024, 728, {25, 62}, {}},
        {2048, 1456, {50, 124}, {}},
        {2048, 1600, {50, 196}, {{1024, 71}, {1024, 1528}, {0, 0}, {2047, 1599}}},
        {3000, 1456, {526, 124}, {{475, 728}, {2524, 728}, {0, 0}, {2999, 1455}}},
        {1024, 728, {25, 62}, {}},
    };
    Game game;
    for (const Case& c : cases) {
        SDL_SetWindowSize(game.sdl_window(), c.w, c.h);
        game.draw();
        ASSERT_NE(game.surface(), nullptr);
        ASSERT_EQ(game.surface()->w, c.w);
        ASSERT_EQ(game.surface()->h, c.h);
        EXPECT_EQ(pixel_at(game.surface(), c.border.x, c.border.y), COLORS.BLACK) << c.w << "x" << c.h;
        for (const Point& p : c.margin) {
            EXPECT_EQ(pixel_at(game.surface(), p.x, p.y), COLORS.BACKGROUND)
                << c.w << "x" << c.h << " at " << p.x << "," << p.y;
        }
    }
    // A window shrunk to nothing still draws.
    SDL_SetWindowSize(game.sdl_window(), 1, 1);
    game.draw();
    EXPECT_EQ(game.surface()->w, 1);
}

TEST(FrameLoop, CloseRequestEndsTheLoopAndDropsTheRestOfTheBatch)
{
    Game game;
    push_key(SDLK_i); // handled: the guide opens
    push(SDL_QUIT);
    push_key(SDLK_ESCAPE); // dropped: the guide stays open
    EXPECT_FALSE(game.handle_events());
    EXPECT_EQ(game.view().state, GameState::LICENSE);
    EXPECT_TRUE(game.handle_events()) << "only the close request ends the loop";
    EXPECT_EQ(game.view().state, GameState::LICENSE);
}

TEST(FrameLoop, RunReturnsAfterTheCloseRequest)
{
    Game game;
    push(SDL_QUIT);
    game.run();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0U) << "the loop shuts SDL down when it ends";
    game.close_session();
    game.draw(); // harmless once the window is gone
}

TEST(FrameLoop, ConstructionFailsWithoutAVideoDriver)
{
    set_test_env("SDL_VIDEODRIVER", "no-such-driver");
    EXPECT_ANY_THROW(Game{});
}

} // namespace
