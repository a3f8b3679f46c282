// Renders every screen of the renderer to PNG files for a person to look at:
//   render_screens OUT_DIR          at 1440 x 900
//   render_screens OUT_DIR --small  at 1024 x 728 (the window on the dummy driver's 1024 x 768 desktop)

#include "app/constants.hpp"
#include "screens/ui.hpp"
#include "tests/test_env.hpp"

#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

int main(int argc, char** argv)
{
    // Exit code 2 means that no output directory was given; a picture that cannot be written is
    // only reported on stderr, and the run goes on to the next screen.
    if (argc < 2) {
        std::fprintf(stderr, "usage: render_screens OUT_DIR [--small]\n");
        return 2;
    }
    // SDL reads this variable when its video part starts, so it is set before the settings are
    // loaded or anything is drawn. The dummy driver needs no display.
    set_test_env("SDL_VIDEODRIVER", "dummy", false);
    const ScreenSettings sizes =
        argc > 2 && std::string(argv[2]) == "--small" ? load_settings() : DEFAULT_SCREEN_SETTINGS;
    TTF_Init();
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    const LanguageManager texts;
    const std::string size = std::to_string(sizes.width) + "x" + std::to_string(sizes.height);

    // Each picture gets a surface and a renderer of its own, so nothing drawn for one screen shows
    // through in the next. The size is part of the file name, as in menu-1440x900.png, so runs at
    // both sizes can share one directory.
    const auto shoot = [&](const std::string& name, const std::function<void(UIRenderer&)>& draw) {
        const SurfacePtr screen(
            SDL_CreateRGBSurfaceWithFormat(0, sizes.width, sizes.height, 32, SDL_PIXELFORMAT_RGB888));
        // A new SDL surface starts out black, so the background colour is laid down before the
        // renderer draws.
        SDL_FillRect(screen.get(), nullptr,
                     SDL_MapRGB(screen->format, COLORS.BACKGROUND.r, COLORS.BACKGROUND.g, COLORS.BACKGROUND.b));
        UIRenderer ui(screen.get(), texts, sizes);
        draw(ui);
        const std::string file = (out / (name + "-" + size + ".png")).string();
        if (IMG_SavePNG(screen.get(), file.c_str()) != 0) {
            std::fprintf(stderr, "could not write %s\n", file.c_str());
        }
    };
    // Sample figures for the bar, shot alone and again under both feedback pictures, where it has
    // to be drawn first.
    const auto top_bar = [&](UIRenderer& ui) {
        ui.draw_top_bar({texts.get_text("level") + " 3", texts.get_text("question") + " 2 / 6"},
                        texts.get_text("pick_answer"), UIRenderer::Lines{texts.get_text("score") + " 1"});
    };
    shoot("menu", [](UIRenderer& ui) { ui.draw_menu(); });
    shoot("top-bar", top_bar);
    shoot("feedback-correct", [&](UIRenderer& ui) {
        top_bar(ui);
        ui.draw_feedback(texts.get_text("correct"), COLORS.SUCCESS);
    });
    shoot("feedback-wrong", [&](UIRenderer& ui) {
        top_bar(ui);
        ui.draw_feedback(texts.get_text("wrong"), COLORS.ERROR);
    });
    shoot("level-complete", [](UIRenderer& ui) { ui.draw_level_complete({"이번 단계 점수 4 / 6"}, false); });
    shoot("game-complete", [](UIRenderer& ui) { ui.draw_game_complete({"전체 점수 100 / 120"}); });
    shoot("guide", [](UIRenderer& ui) { ui.draw_license(0); });
    shoot("guide-scrolled", [](UIRenderer& ui) { ui.draw_license(5); });
    TTF_Quit();
    SDL_Quit();
    return 0;
}
