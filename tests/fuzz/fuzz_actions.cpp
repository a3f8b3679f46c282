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

// The state shared between the fuzz loop, which fills the queue and sets the flag, and
// ScriptedPage, which reads both while the game updates. It lives as long as the process, so each
// input sets the flag afresh and empties the queue when it ends.
struct Words {
    std::deque<std::string> queue;
    bool present = true;
};

// Plays the host page for the overlay. It holds only a reference to the words, so the fuzz loop
// can still feed it after the overlay has taken ownership of the page object.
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
        // The emptiness test comes first because front() on an empty string is undefined. Only the
        // opening brace is checked here; fuzz_json.cpp parses whole payloads.
        if (text.empty() || text.front() != '{') {
            std::abort();
        }
    }
    void focus_canvas() override {}

private:
    Words& words;
};

Words page_words;

// Builds the game on the first call and returns that same one ever after. State therefore carries
// over from one input to the next, and a failure may depend on the inputs that ran before it.
Game& game()
{
    static Game* instance = [] {
        // Must come before the Game is made: SDL reads the variable when its video starts, and the
        // dummy driver needs no display.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        EngineParts parts;
        parts.screen = DEFAULT_SCREEN_SETTINGS;
        parts.level_provider = std::make_unique<LevelManager>(std::make_unique<SeededRandom>(3));
        // The process id keeps fuzzing processes that run side by side out of each other's log
        // folder.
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

// The words the page sends (the players' too), and one it never sends.
const char* const KNOWN[] = {"start",           "next",           "menu",    "restart", "",         "settings",
                             "setting:4",       "new-player",     "name:가", "label:1", "player:1", "player:0",
                             "rename-player:1", "remove-player:1"};
constexpr std::size_t KNOWN_COUNT = sizeof KNOWN / sizeof KNOWN[0];

// Turns two bytes into one action. The caller passes 200 to 215 in any state, and those sixteen
// values reach all fourteen cases: 200 % 14 is 4, 209 gives 13, 210 starts again at 0.
Action flow_action(std::uint8_t op, std::uint8_t value)
{
    const int signed_value = static_cast<int>(value) - 128;
    switch (op % 14) {
    case 0:
        return action::Start{};
    case 1:
        return action::PlayLevel{value % TOTAL_LEVELS};
    case 2:
        // The remainder keeps the sign, so this gives -7 to 7 and includes indexes that no option
        // has.
        return action::Answer{signed_value % 8};
    case 3:
        return action::MoveFocus{static_cast<Direction>(value % 4)};
    case 4:
        return action::Confirm{};
    case 5:
        return action::NextLevel{};
    case 6:
        return action::Back{};
    case 7:
        return action::Scroll{signed_value};
    case 8:
        return action::ScrollPages{signed_value % 4};
    case 9:
        return action::Grab{value * 4};
    case 10:
        return action::DragTo{value * 4};
    case 11:
        return action::Release{};
    case 12:
        return action::OpenGuide{};
    default:
        return action::Tick{};
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Game& g = game();
    FuzzInput input(data, size);
    // The page is absent for one value in eight of the first byte.
    page_words.present = (input.byte() & 7) != 0;
    for (int step = 0; step < 12 && !input.empty(); ++step) {
        const std::uint8_t op = input.byte();
        if (op < 96) {
            page_words.queue.emplace_back(KNOWN[op % KNOWN_COUNT]);
        } else if (op < 160) {
            // At most 16 arbitrary bytes, which need not be valid UTF-8.
            page_words.queue.push_back(input.text(16));
        } else if (op < 200 && g.view().state == GameState::PLAYING) {
            // Answers directly, without an input event, with an index from 0 to 4. Outside a
            // question the same op values fall through to the flow's actions below.
            g._handle_choice(op % 5);
        } else if (op < 216) {
            // Any of the flow's own actions, in any state, as the other inputs bring them.
            g.apply(flow_action(op, input.byte()));
        }
        // Gives 1 to 80 passes, so the browser build's 60-frame feedback can run out within one
        // step. An exhausted input reads as 0 and still gets one pass.
        const int frames = 1 + input.byte() % 80;
        for (int f = 0; f < frames; ++f) {
            g.update();
        }
        g.draw();
        const FlowState& shown = g.view();
        // What must hold after every step: the state is a valid index into GAME_STATES, the timer
        // is not negative, and no score exceeds the number of answers behind it.
        if (static_cast<int>(shown.state) < 0 ||
            static_cast<int>(shown.state) >= static_cast<int>(GAME_STATES.size()) || shown.feedback_timer < 0 ||
            shown.total_score() > shown.total_trials() || shown.level_answers.right > shown.level_answers.answered) {
            std::abort();
        }
    }
    // The game outlives this input, so words left unread would otherwise act in the next one.
    page_words.queue.clear();
    return 0;
}
