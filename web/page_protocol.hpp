#pragma once

#include <string>
#include <string_view>

// The host page's share of the game's values, written out by the build.

// protocol.js: one global, JOGAKMAL_PAGE, that the page reads before its own script.
[[nodiscard]] std::string page_protocol_js();

// A page file with each @JOGAKMAL_...@ name replaced by its value. An unknown
// name is an error, so a misspelt one cannot reach the page.
[[nodiscard]] std::string stamp_page_file(std::string_view text);
