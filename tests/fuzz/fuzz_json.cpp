// The payload's JSON text: every output parses with a real JSON parser
// (nlohmann::json) and reads back the same strings.

#include "base/utf8.hpp"
#include "tests/fuzz/fuzz_input.hpp"
#include "web/web_dom_overlay.hpp"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace {

// What a text looks like after the trip: malformed UTF-8 comes back as U+FFFD.
std::string cleaned(const std::string& text)
{
    return to_utf8(to_code_points(text));
}

// Aborts by itself instead of using assert, so the checks also hold in builds that define NDEBUG.
void expect(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    StatePayload payload;
    payload.menuVisible = (input.byte() & 1) != 0;
    // A braced list is evaluated left to right, so the first line always takes the earlier bytes.
    payload.leftLines = {input.text(), input.text()};
    payload.centerLine = input.text();
    ContentBlock block;
    // Ranges from -100 to 155, so negative numbers are written too.
    block.x = static_cast<int>(input.byte()) - 100;
    block.text = input.text();
    block.lineHeight = (input.byte() & 1) != 0 ? 1.25 : 1.15;
    payload.contentBlocks = {block};
    payload.toastText = input.text();
    payload.modal.modalLines = {input.text()};
    // The earlier texts hold at most 64 bytes each; this one takes all that is left, so a long
    // input still gets through.
    payload.modal.secondaryLabel = input.rest();

    const std::string text = payload_json(payload);
    for (const char c : text) {
        // Only printable ASCII may appear, so control characters and Korean letters alike have to
        // come out escaped. Where char is signed, a byte from 0x80 up is negative and fails the
        // first half.
        expect(c >= 0x20 && c <= 0x7E);
    }
    const nlohmann::json parsed = nlohmann::json::parse(text); // throws (and fails) on bad JSON
    // The number of top-level keys. Adding a field to the payload or taking one out means changing
    // it here.
    expect(parsed.size() == 17);
    expect(parsed.at("menuVisible").get<bool>() == payload.menuVisible);
    expect(parsed.at("leftLines").at(0).get<std::string>() == cleaned(payload.leftLines[0]));
    expect(parsed.at("leftLines").at(1).get<std::string>() == cleaned(payload.leftLines[1]));
    expect(parsed.at("centerLine").get<std::string>() == cleaned(payload.centerLine));
    expect(parsed.at("contentBlocks").at(0).at("text").get<std::string>() == cleaned(block.text));
    expect(parsed.at("contentBlocks").at(0).at("x").get<int>() == block.x);
    // An exact comparison: 1.15 has no exact binary form, so the text must carry enough digits to
    // read back as the same double.
    expect(parsed.at("contentBlocks").at(0).at("lineHeight").get<double>() == block.lineHeight);
    expect(parsed.at("toastText").get<std::string>() == cleaned(payload.toastText));
    // The modal's fields sit at the top level of the JSON, not in an object of their own.
    expect(parsed.at("modalLines").at(0).get<std::string>() == cleaned(payload.modal.modalLines[0]));
    expect(parsed.at("secondaryLabel").get<std::string>() == cleaned(payload.modal.secondaryLabel));
    return 0;
}
