#pragma once

#include "base/constants.hpp"
#include "base/geometry.hpp"
#include "base/page_protocol.hpp"

#include <SDL.h>

#include <string>
#include <string_view>

// A text that the browser build's host page draws over the canvas, in canvas pixels.
struct ContentBlock {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;
    int fontSize = 0;
    int fontWeight = 800;
    std::string color;
    int paddingX = 0;
    int paddingY = 0;
    double lineHeight = 1.25;

    friend bool operator==(const ContentBlock&, const ContentBlock&) = default;
};

// The style of a block, in the order the callers give its members.
struct BlockStyle {
    int fontSize = 0;
    int fontWeight = 800;
    Color color = COLORS.BLACK;
    int paddingX = 16;
    int paddingY = 10;
    double lineHeight = 1.25;
};

// "#rrggbb" in lower-case hexadecimal; a colour with an alpha member uses its
// first three; a text comes back unchanged.
[[nodiscard]] std::string _css_color(Color color);
[[nodiscard]] std::string _css_color(SDL_Color color);
[[nodiscard]] std::string _css_color(std::string_view text);

[[nodiscard]] ContentBlock make_content_block(const Rect& rect, std::string_view text, const BlockStyle& style);
