// What is the browser's own: the session logs live in memory and in the
// page's store (web/log_store.js), and journals in localStorage.
#include "platform/browser_storage.hpp"

#include "base/page_protocol.hpp"
#include "base/paths.hpp"
#include "platform/shutdown_signals.hpp"
#include "platform/system.hpp"
#include "platform/system_log_storage.hpp"

#include <SDL.h>

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// The process, files and the page

void prepare_process_for_display() {}

std::FILE* open_file(const fs::path& path, const char* mode)
{
    return std::fopen(path.c_str(), mode);
}

// The page's steady clock is performance.now(), which a failing page may no
// longer answer just when the session's row must be written.
std::function<std::chrono::steady_clock::time_point()> session_elapsed_clock()
{
    return {};
}

std::optional<fs::path> per_user_data_dir()
{
    const std::unique_ptr<char, decltype(&SDL_free)> dir(SDL_GetPrefPath(nullptr, "jogakmal"), &SDL_free);
    return dir ? std::optional<fs::path>(path_from_utf8(dir.get())) : std::nullopt;
}

// The page draws every text; the game measures with the face built into it.
std::optional<SystemFontFile> find_system_font(std::string_view /*name*/)
{
    return std::nullopt;
}

// Copies the page's metrics into `out` (NaN for a member that is absent, null or
// not a number). Gives 0 when the global is missing or cannot be read.
// clang-format off
EM_JS(int, jogakmal_read_canvas_metrics, (double* out), {
    try {
        var metrics = window.__vexoCanvasMetrics;
        if (!metrics) {
            return 0;
        }
        var keys = [ "left", "top", "width", "height", "clientX", "clientY", "viewportWidth", "viewportHeight" ];
        for (var i = 0; i < keys.length; i++) {
            var value = metrics[keys[i]];
            HEAPF64[(out >> 3) + i] = (typeof value == "number") ? value : NaN;
        }
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::optional<CanvasMetrics> read_canvas_metrics()
{
    std::array<double, 8> raw{};
    if (jogakmal_read_canvas_metrics(raw.data()) == 0) {
        return std::nullopt;
    }
    const auto member = [](double value) -> std::optional<double> {
        return std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
    };
    return CanvasMetrics{member(raw[0]), member(raw[1]), member(raw[2]), member(raw[3]),
                         member(raw[4]), member(raw[5]), member(raw[6]), member(raw[7])};
}

// ---------------------------------------------------------------------------
// The session logs

// The first call loads the logs the browser keeps into the directory (see
// web/log_store.js); the game writes its rows only once they are there.
// clang-format off
EM_JS(void, jogakmal_mount_persistent_dir, (const char* dir), {
    Module.jogakmalStorageReady = false;
    var pending = 2;
    function done() {
        pending -= 1;
        if (pending == 0) {
            Module.jogakmalStorageReady = true;
        }
    }
    // Each tab holds a Web Lock for its life; the tabs alive now keep their
    // journals of open sessions (see log/session_journal).
    var tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
    var prefix = "jogakmal.tab.";
    Module.jogakmalTabId = tab;
    Module.jogakmalLiveTabs = [];
    try {
        navigator.locks.request(prefix + tab, function() { return new Promise(function() {}); });
        navigator.locks.query().then(function(state) {
            Module.jogakmalLiveTabs = (state.held || []).map(function(lock) { return String(lock.name); })
                .filter(function(name) { return name.indexOf(prefix) == 0; })
                .map(function(name) { return name.slice(prefix.length); });
            done();
        }, done);
    } catch (e) {
        done();
    }
    Module.jogakmalLogStore.mount(UTF8ToString(dir), tab, done);
});
// clang-format on
// clang-format off
EM_JS(int, jogakmal_persistent_dir_ready, (), { return Module.jogakmalStorageReady == false ? 0 : 1; });
EM_JS(void, jogakmal_persist, (), { Module.jogakmalLogStore.persist(); });
// clang-format on

void mount_persistent_dir(const fs::path& dir)
{
    jogakmal_mount_persistent_dir(path_to_utf8(dir).c_str());
}

bool persistent_dir_ready()
{
    return jogakmal_persistent_dir_ready() != 0;
}

namespace {

// clang-format off
// Each tab has its own key; the host page holds a Web Lock named after the tab
// for as long as the tab lives and lists the tabs alive at start-up
// (Module.jogakmalLiveTabs), so a second tab leaves the first one's journal alone.
EM_JS(void, jogakmal_journal_save, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    } catch (e) {
    }
});
// The row was appended in memory; the journal goes once the row is stored for good.
EM_JS(void, jogakmal_journal_discard, (const char* key), {
    var name = UTF8ToString(key);
    Module.jogakmalLogStore.persist().then(function(stored) {
        if (stored) {
            try {
                localStorage.removeItem(name);
            } catch (e) {
            }
        }
    });
});
// The JS functions below that hand a text to C write it into the buffer given
// (with its terminating zero) and return the bytes it needs, so C can retry larger.
EM_JS(void, jogakmal_journal_move, (const char* from, const char* to), {
    try {
        var text = localStorage.getItem(UTF8ToString(from));
        if (text != null) {
            localStorage.setItem(UTF8ToString(to), text);
            localStorage.removeItem(UTF8ToString(from));
        }
    } catch (e) {
    }
});
EM_JS(int, jogakmal_journal_tab_key, (const char* prefix, char* out, int size), {
    var tab = Module.jogakmalTabId;
    if (!tab) {
        tab = Date.now().toString(36) + Math.random().toString(36).slice(2);
        Module.jogakmalTabId = tab;
    }
    var text = UTF8ToString(prefix) + tab;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
// The keys of journals whose tab is gone, separated by line feeds.
EM_JS(int, jogakmal_journal_left_behind, (const char* prefix, const char* own, char* out, int size), {
    var start = UTF8ToString(prefix);
    var mine = UTF8ToString(own);
    var live = Module.jogakmalLiveTabs || [];
    var keys = [];
    try {
        for (var i = 0; i < localStorage.length; i++) {
            var key = localStorage.key(i);
            if (key && key.indexOf(start) == 0 && key != mine && live.indexOf(key.slice(start.length)) < 0) {
                keys.push(key);
            }
        }
    } catch (e) {
    }
    var text = keys.join("\n");
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
// A localStorage item, or "" when there is none: journals and kept files.
EM_JS(int, jogakmal_local_item, (const char* key, char* out, int size), {
    var text = null;
    try {
        text = localStorage.getItem(UTF8ToString(key));
    } catch (e) {
    }
    text = text == null ? "" : text;
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text) + 1;
});
// clang-format on

template <class Read> std::string js_string(Read read)
{
    std::vector<char> buffer(256);
    for (;;) {
        const int needed = read(buffer.data(), static_cast<int>(buffer.size()));
        if (needed <= static_cast<int>(buffer.size())) {
            return std::string(buffer.data());
        }
        buffer.resize(static_cast<std::size_t>(needed));
    }
}

std::string new_tab_key(const std::string& prefix)
{
    return js_string([&prefix](char* out, int size) { return jogakmal_journal_tab_key(prefix.c_str(), out, size); });
}

// The first player's journals keep the keys they always had; a named
// player's have their folder in a prefix that the first one's does not begin.
std::string journal_prefix(const std::string& game_key, const fs::path& dir)
{
    const fs::path player = dir.filename().empty() ? dir.parent_path() : dir;
    if (player.parent_path().filename() != PLAYERS_FOLDER) {
        return "jogakmal.journal." + game_key + ".";
    }
    return "jogakmal.journal@" + std::string(PLAYERS_FOLDER) + "/" + path_to_utf8(player.filename()) + "." + game_key +
           ".";
}

class BrowserJournalStore final : public JournalStore {
public:
    explicit BrowserJournalStore(std::string key_prefix) : prefix(std::move(key_prefix)), own_key(new_tab_key(prefix))
    {
    }

    void save(std::string_view text) override { jogakmal_journal_save(own_key.c_str(), std::string(text).c_str()); }
    void discard() override
    {
        // While the page goes away, the reloaded page may already have read
        // the stored log without this row, and would write that copy back:
        // the journal then stays for it to settle (row there: removed; row
        // missing: written).
        if (!closing) {
            jogakmal_journal_discard(own_key.c_str());
        }
        own_key = new_tab_key(prefix);
    }
    void leave_behind() override { own_key = new_tab_key(prefix) + "." + std::to_string(++sessions); }
    void page_closing() override
    {
        const std::string closed = own_key + ".closed";
        jogakmal_journal_move(own_key.c_str(), closed.c_str());
        own_key = closed;
        closing = true;
    }
    void list_left_behind() override
    {
        const std::string keys = js_string([this](char* out, int size) {
            return jogakmal_journal_left_behind(prefix.c_str(), own_key.c_str(), out, size);
        });
        listed.clear();
        for (std::size_t start = 0; start < keys.size();) {
            const std::size_t end = std::min(keys.find('\n', start), keys.size());
            if (end > start) {
                listed.push_back(keys.substr(start, end - start));
            }
            start = end + 1;
        }
        std::reverse(listed.begin(), listed.end());
    }
    bool settle_next(const Settle& settle) override
    {
        if (listed.empty()) {
            return false;
        }
        const std::string key = std::move(listed.back());
        listed.pop_back();
        const std::string text =
            js_string([&key](char* out, int size) { return jogakmal_local_item(key.c_str(), out, size); });
        if (settle(text)) {
            jogakmal_journal_discard(key.c_str());
        }
        return true;
    }

private:
    std::string prefix;
    std::string own_key;
    std::vector<std::string> listed; // the next at the back
    int sessions = 0;
    bool closing = false;
};

// Appends as on POSIX (the in-memory files take locks too); journals in
// localStorage; each append goes to the page's store at once.
class BrowserLogStorage final : public LogStorage {
public:
    bool append_whole_or_nothing(const fs::path& file, const ComposeAppend& compose) override
    {
        return ::append_whole_or_nothing(file, compose);
    }
    std::unique_ptr<JournalStore> journal_store(const std::string& game_key, const fs::path& dir,
                                                FallbackDir /*fallback*/) override
    {
        return std::make_unique<BrowserJournalStore>(journal_prefix(game_key, dir));
    }
    void rows_appended() override { jogakmal_persist(); }
};

} // namespace

std::shared_ptr<LogStorage> system_log_storage()
{
    return std::make_shared<BrowserLogStorage>();
}

// ---------------------------------------------------------------------------
// Signals and the display connection

// The browser's ending is the page going away (see the web entry).
void install_shutdown_signal_handlers() {}

void watch_display_connection() {}

// No signals here: nothing asks to end while the loop sleeps but its own window or page.
struct ShutdownWaker::Watch {};

ShutdownWaker::ShutdownWaker(std::function<void()> /*wake*/) {}

ShutdownWaker::~ShutdownWaker() = default;

// ---------------------------------------------------------------------------
// Small whole files and the system's wishes

namespace {

// The browser's files live in memory and the log's folder goes to the page's
// log store whole, so a small file that must outlive the tab (the settings)
// is kept in localStorage under its path instead. One setItem is all or nothing.
constexpr std::string_view KEPT_FILE_PREFIX = "jogakmal.file:";

// clang-format off
EM_JS(int, jogakmal_keep_file, (const char* key, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
        return 1;
    } catch (e) {
        return 0;
    }
});
EM_JS(int, jogakmal_asks_for_more_contrast, (), {
    try {
        return (matchMedia("(prefers-contrast: more)").matches || matchMedia("(forced-colors: active)").matches) ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on

std::string kept_file_key(const fs::path& target)
{
    return std::string(KEPT_FILE_PREFIX) + path_to_utf8(target);
}

} // namespace

bool replace_file(const std::filesystem::path& target, std::string_view text)
{
    // The texts kept are plain lines: no zero byte to cut them short.
    if (text.find('\0') != std::string_view::npos) {
        return false;
    }
    return jogakmal_keep_file(kept_file_key(target).c_str(), std::string(text).c_str()) != 0;
}

std::string read_replaced_file(const std::filesystem::path& target)
{
    const std::string key = kept_file_key(target);
    return js_string([&key](char* out, int size) { return jogakmal_local_item(key.c_str(), out, size); });
}

bool system_asks_for_more_contrast()
{
    return jogakmal_asks_for_more_contrast() != 0;
}
