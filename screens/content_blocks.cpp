/*
 * Flattens a rectangle, a text and a style into one ContentBlock. Colours of either type end in
 * the Color overload of _css_color, so an SDL_Color loses its alpha on the way there.
 */
#include "screens/content_blocks.hpp"

#include <array>
#include <cstdio>

std::string _css_color(Color color)
{
    return css_hex(color);
}

std::string _css_color(SDL_Color color)
{
    return _css_color(Color{color.r, color.g, color.b});
}

std::string _css_color(std::string_view text)
{
    return std::string(text);
}

ContentBlock make_content_block(const Rect& rect, std::string_view text, const BlockStyle& style)
{
    return {rect.x,
            rect.y,
            rect.w,
            rect.h,
            std::string(text),
            style.fontSize,
            style.fontWeight,
            _css_color(style.color),
            style.paddingX,
            style.paddingY,
            style.lineHeight};
}
