// Prints, one per line, the UTF-8 bytes of a sample text in hex and the JSON
// text the payload writer makes of it; tests/browser/json_check.mjs parses each
// with a real JSON parser and compares.

#include "web/web_dom_overlay.hpp"

#include <cstdio>
#include <string>

int main()
{
    const std::string samples[] = {
        "",
        "plain ASCII / with slash",
        "quote \" backslash \\ done",
        "controls \n\r\t\b\f and \x01\x1f\x7f",
        "○차를 타고 고향에 다녀왔습니다.",
        "게임 안내 · 어휘 인출(빠진 낱말 찾기)",
        "emoji \U0001F600 and \U00010348 beyond the basic plane",
        "mixed 한글, \"quotes\", \\slashes\\, 1.25",
    };
    for (const std::string& text : samples) {
        for (const unsigned char byte : text) {
            std::printf("%02x", byte);
        }
        std::printf(" %s\n", json_string(text).c_str());
    }
    StatePayload payload;
    payload.contentBlocks = {{1, 2, 3, 4, "기차", 49, 800, "#30323e", 14, 8, 1.15}};
    payload.toastText = "맞았습니다.";
    std::printf("payload %s\n", payload_json(payload).c_str());
    std::printf("pagetexts %s\n", page_texts_json(LanguageManager()).c_str());
    return 0;
}
