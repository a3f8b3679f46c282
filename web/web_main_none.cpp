#include "web/web_dom_overlay.hpp"
#include "web/web_main.hpp"

namespace {

// Outside the browser there is no page: nothing arrives and nothing is sent.
class NoPage final : public GameUiPage {
public:
    bool present() override { return false; }
    std::optional<std::string> consume_action() override { return std::nullopt; }
    void set_state(const std::string& /*text*/) override {}
    void focus_canvas() override {}
};

} // namespace

std::unique_ptr<GameUiPage> browser_page()
{
    return std::make_unique<NoPage>();
}

// Only the browser build has a web entry.
void run_web() {}
