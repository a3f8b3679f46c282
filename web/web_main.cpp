// The browser build's entry: the game, its overlay, and a frame loop that
// hands control back to the browser once per frame; and the hooks the host
// page calls.
#include "web/web_main.hpp"

#include "app/banner.hpp"
#include "app/frame_clock.hpp"
#include "app/game.hpp"
#include "platform/browser_storage.hpp"
#include "screens/platform_utils.hpp"
#include "web/web_dom_overlay.hpp"

#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

// ---------------------------------------------------------------------------
// The host page

namespace {

// Each call looks the global up afresh and swallows whatever the page throws.
// clang-format off
EM_JS(int, jogakmal_ui_present, (), {
    try {
        return (typeof window != "undefined" && window.__vexoGameUi) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on
// clang-format off
EM_JS(char*, jogakmal_ui_consume_action, (), {
    try {
        var ui = window.__vexoGameUi;
        if (!ui) {
            return 0;
        }
        var action = ui.consumeAction();
        // Exactly null, undefined, "", false and 0 mean no action.
        if (action == null || (typeof action == "string" && action.length == 0) ||
            (typeof action == "boolean" && !action) || (typeof action == "number" && action == 0)) {
            return 0;
        }
        action = String(action);
        var size = lengthBytesUTF8(action) + 1;
        var text = _malloc(size);
        stringToUTF8(action, text, size);
        return text;
    } catch (e) {
        return 0;
    }
});
// clang-format on
// clang-format off
EM_JS(void, jogakmal_ui_set_state, (const char* text), {
    try {
        var ui = window.__vexoGameUi;
        if (ui) {
            ui.setState(UTF8ToString(text));
        }
    } catch (e) {
    }
});
// clang-format on
// clang-format off
EM_JS(void, jogakmal_ui_focus_canvas, (), {
    try {
        var ui = window.__vexoGameUi;
        if (ui) {
            ui.focusCanvas();
        }
    } catch (e) {
    }
});
// clang-format on

class JsGameUiPage final : public GameUiPage {
public:
    bool present() override { return jogakmal_ui_present() != 0; }
    std::optional<std::string> consume_action() override
    {
        char* text = jogakmal_ui_consume_action();
        if (!text) {
            return std::nullopt;
        }
        std::string action(text);
        std::free(text);
        return action;
    }
    void set_state(const std::string& text) override { jogakmal_ui_set_state(text.c_str()); }
    void focus_canvas() override { jogakmal_ui_focus_canvas(); }
};

} // namespace

std::unique_ptr<GameUiPage> browser_page()
{
    return std::make_unique<JsGameUiPage>();
}

// ---------------------------------------------------------------------------
// The web frame loop

namespace {

constexpr std::string_view BUNDLE = "orvanta_61";

enum class Pace { every_frame, waiting };

struct WebLoop {
    std::unique_ptr<Game> game;
    Pace pace = Pace::every_frame;
    FramePacer pacer{FPS};
    bool store_loaded = false;
    bool ended = false;
};

// Static: the browser's loop outlives run_web's stack, and the page's exported
// hooks below reach the game through it.
WebLoop& web_loop()
{
    static WebLoop loop;
    return loop;
}

// clang-format off
// The page's download button reads the log only once it is loaded.
EM_JS(void, jogakmal_log_loaded, (), {
    Module.jogakmalLogLoaded = true;
    Module.jogakmalLogStore.recovered();
    if (Module.jogakmalOnLogLoaded) {
        Module.jogakmalOnLogLoaded();
    }
});
// The page shows a plain message in large type with a button to reload.
EM_JS(void, jogakmal_report_failure, (const char* what), {
    var text = UTF8ToString(what);
    console.error("jogakmal: the game stopped: " + text);
    try {
        if (typeof window.__jogakmalShowFailure === "function") {
            window.__jogakmalShowFailure(text);
        }
    } catch (e) {
    }
});
// clang-format on

void shut_down(WebLoop& loop)
{
    emscripten_cancel_main_loop();
    loop.ended = true;
    if (loop.game) {
        try {
            loop.game->close_session();
        } catch (...) {
        }
        loop.game->shut_down_media_layer();
    }
}

void fail(WebLoop& loop, const char* what)
{
    jogakmal_report_failure(what);
    shut_down(loop);
}

// Nothing changes on screen until the player acts (no feedback counting down,
// the stored log loaded, the page has the frame on show): the loop then stops
// altogether, and the page wakes it on any input or action.
bool waiting_for_player(WebLoop& loop)
{
    if (!loop.store_loaded || !loop.game || loop.game->view().feedback_timer != 0 || loop.game->frame_needs_drawing()) {
        return false;
    }
    const WebDomOverlay* overlay = installed_overlay(*loop.game);
    return overlay == nullptr || (!overlay->bridge.missed_last_offer() && !overlay->heard_word_last_pass());
}

void set_pace(WebLoop& loop, Pace pace)
{
    if (pace == loop.pace) {
        return;
    }
    loop.pace = pace;
    if (pace == Pace::waiting) {
        emscripten_pause_main_loop();
    } else {
        // The time asleep is no credit: passes start afresh at 60 a second.
        loop.pacer = FramePacer{FPS};
        emscripten_resume_main_loop();
    }
}

// One pass. The browser calls it at its display rate; the pacer lets through at
// most one pass per call and 60 a second on average, so timers keep their length
// on 75, 90, 120 or 144 Hz displays.
void web_frame(void* state)
{
    auto& loop = *static_cast<WebLoop*>(state);
    try {
        if (!loop.game) {
            // The menu shows at once; the stored log loads meanwhile, and rows
            // finished before it is there wait for it.
            loop.game = std::make_unique<Game>();
            apply_web_dom_overlay(*loop.game, BUNDLE);
            loop.game->session_logger().hold_rows();
            // What the game read of the log so far was not the stored log yet.
            loop.game->apply(action::LogChanged{});
        }
        if (!loop.store_loaded && persistent_dir_ready()) {
            loop.store_loaded = true;
            loop.game->session_logger().release_held_rows();
            loop.game->apply(action::LogChanged{});
            jogakmal_log_loaded();
        }
        if (!loop.pacer.pass_due(emscripten_get_now())) {
            return;
        }
        const bool running = loop.game->handle_events();
        loop.game->update();
        // The canvas and the page keep the last frame until something changes.
        if (loop.game->frame_needs_drawing()) {
            loop.game->draw();
        } else if (WebDomOverlay* overlay = installed_overlay(*loop.game)) {
            overlay->offer_again();
        }
        if (!running) {
            shut_down(loop);
            return;
        }
        set_pace(loop, waiting_for_player(loop) ? Pace::waiting : Pace::every_frame);
    } catch (const std::exception& failure) {
        fail(loop, failure.what());
    } catch (...) {
        fail(loop, "unknown failure");
    }
}

} // namespace

void run_web()
{
    print_banner();
    mount_persistent_dir(resource_base_dir() / SESSION_LOG_FOLDER);
    emscripten_set_main_loop_arg(web_frame, &web_loop(), 0, 1);
}

// The page is going away (tab closed, reload, navigation): the open session
// ends as "stopped" now, since a mobile browser may never give the page another
// frame. Switching tabs does not call this. Back from the browser's page cache,
// the game is on the menu.
// A failure the frame loop could not catch (a JavaScript error thrown through
// the game's frame): the page calls this before it shows its message.
extern "C" EMSCRIPTEN_KEEPALIVE void jogakmal_stop_after_failure()
{
    WebLoop& loop = web_loop();
    if (!loop.ended) {
        shut_down(loop);
    }
}

// The page saw input (a key or a touch on the canvas, a button of its own): the
// loop goes back to every display frame and takes the input now.
extern "C" EMSCRIPTEN_KEEPALIVE void jogakmal_wake()
{
    WebLoop& loop = web_loop();
    if (loop.game && !loop.ended && loop.pace == Pace::waiting) {
        set_pace(loop, Pace::every_frame);
        web_frame(&loop);
    }
}

// The page's records panel: what the log holds now, read by the same reader
// as the desktop's records screen. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jogakmal_records_json()
{
    static std::string text;
    WebLoop& loop = web_loop();
    try {
        text = records_json(loop.game
                                ? loop.game->game_flow().records_summary()
                                : summarize_records({}, std::chrono::floor<std::chrono::seconds>(local_clock_now())));
    } catch (...) {
        text.clear();
    }
    return text.c_str();
}

// Texts of the game the page shows itself: the guide's lines, and the two
// feedback texts it tells apart by colour and mark. Fixed for the whole run.
extern "C" EMSCRIPTEN_KEEPALIVE const char* jogakmal_page_texts_json()
{
    static const std::string text = page_texts_json(LanguageManager());
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE void jogakmal_page_hidden()
{
    WebLoop& loop = web_loop();
    if (loop.game && !loop.ended) {
        try {
            // The row goes to storage asynchronously and the page may be gone
            // before it lands; the journal (stored at once) then carries the
            // time of leaving, and the next start writes the same row.
            loop.game->session_logger().note_page_closing();
            loop.game->stop_to_menu();
        } catch (...) {
        }
    }
}
