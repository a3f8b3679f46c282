// The host page's action words, arbitrary ones in every state, through the
// bridge into a real game (dummy video driver): the game stays in a valid
// state and writes at most one row per session.

#include "app/game.hpp"
#include "content/levels.hpp"
#include "platform/system_log_storage.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "web/web_dom_overlay.hpp"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <unistd.h>

namespace {

struct Words {
    std::deque<std::string> queue;
    bool present = true;
};

class ScriptedPage final : public GameUiPage {
public:
    explicit ScriptedPage(Words& page_words) : words(page_words) {}
    bool present() override { return words.present; }
    std::optional<std::string> consume_action() override
    {
        if (words.queue.empty()) {
            return std::nullopt;
        }
        std::string word = words.queue.front();
        words.queue.pop_front();
        return word;
    }
    void set_state(const std::string& text) override
    {
        if (text.empty() || text.front() != '{') {
            std::abort();
        }
    }
    void focus_canvas() override {}

private:
    Words& words;
};

Words page_words;

Game& game()
{
    static Game* instance = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineParts parts;
        parts.screen = DEFAULT_SCREEN_SETTINGS;
        parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(3));
        parts.session_logger.emplace(
            "fuzz", std::filesystem::temp_directory_path() / ("jogakmal-fuzz-" + std::to_string(getpid())),
            system_log_storage());
        parts.browser_build = true;
        auto* made = new Game(std::move(parts)); // lives for the whole fuzzing run
        apply_web_dom_overlay(*made, "orvanta_61", true, std::make_unique<ScriptedPage>(page_words));
        return made;
    }();
    return *instance;
}

const char* const KNOWN[] = {"start", "next", "menu", "restart", ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Game& g = game();
    FuzzInput input(data, size);
    page_words.present = (input.byte() & 7) != 0;
    for (int step = 0; step < 12 && !input.empty(); ++step) {
        const std::uint8_t op = input.byte();
        if (op < 96) {
            page_words.queue.emplace_back(KNOWN[op % 5]);
        } else if (op < 160) {
            page_words.queue.push_back(input.text(16));
        } else if (op < 200 && g.state == GameState::PLAYING) {
            g._handle_choice(op % 5);
        } else if (op < 216) {
            g.state = static_cast<GameState>(op % 6);
            if ((g.state == GameState::PLAYING || g.state == GameState::FEEDBACK) &&
                !g.level_manager->current_trial()) {
                g.state = GameState::MENU;
            }
        }
        const int frames = 1 + input.byte() % 80;
        for (int f = 0; f < frames; ++f) {
            g.update();
        }
        g.draw();
        if (static_cast<int>(g.state) < 0 || static_cast<int>(g.state) > 5 || g.feedback_timer < 0 ||
            g.total_score > g.total_trials) {
            std::abort();
        }
    }
    page_words.queue.clear();
    return 0;
}
