#include "app/constants.hpp"
#include "app/game.hpp"
#include "tests/pixels.hpp"
#include "tests/test_env.hpp"

#include <gtest/gtest.h>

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

TEST(GameWindow, ResizedWindowIsFilledWithTheBackground)
{
    Game game;
    for (const auto& [w, h] : {std::pair{2000, 1300}, std::pair{1, 1}, std::pair{4000, 3000},
                               std::pair{game.screen_sizes().width, game.screen_sizes().height}}) {
        SDL_SetWindowSize(game.sdl_window(), w, h);
        game.draw();
        ASSERT_NE(game.surface(), nullptr);
        EXPECT_EQ(game.surface()->w, w);
        EXPECT_EQ(game.surface()->h, h);
        EXPECT_EQ(pixel_at(game.surface(), 0, 0), COLORS.BACKGROUND);
        EXPECT_EQ(pixel_at(game.surface(), w - 1, h - 1), COLORS.BACKGROUND);
    }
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
