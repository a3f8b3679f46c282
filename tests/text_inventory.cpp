// Prints every character the game's texts use, once, as UTF-8: the input of
// tools/make_fallback_face.py --web.

#include "base/utf8.hpp"
#include "tests/canvas_texts.hpp"

#include <cstdio>
#include <set>

int main()
{
    std::set<char32_t> characters;
    for (const std::string& text : every_game_text()) {
        const std::u32string decoded = to_code_points(text);
        characters.insert(decoded.begin(), decoded.end());
    }
    const std::u32string all(characters.begin(), characters.end());
    std::printf("%s\n", to_utf8(all).c_str());
    return 0;
}
