/*
 * Checks the Korean texts the game shows and that both of its font sources can draw them. Lookups
 * go through a key table that falls back to the key itself, while the guide is one long text
 * checked line by line. The coverage test gathers the game's texts, reduces them to distinct code
 * points and asks each face for every one.
 */
#include "base/utf8.hpp"
#include "content/language.hpp"
#include "content/levels.hpp"
#include "screens/platform_utils.hpp"
#include "tests/canvas_texts.hpp"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

namespace {

std::vector<std::string> split_lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::istringstream in{std::string(text)};
    // getline ends a line at each newline and yields no extra empty line after the last one, so a
    // guide ending in a newline counts exactly its visible lines.
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(LanguageManager, LooksTextsUpByKey)
{
    const LanguageManager texts;
    const std::pair<const char*, const char*> cases[] = {
        {"correct", "맞았습니다."},
        {"wrong", "문장을 한 번 더 읽어 보세요."},
        {"paper_basis", "어휘 인출(빠진 낱말 찾기) 훈련 · 관련 연구를 참고했습니다"},
        {"pick_answer", "○ 자리에 들어갈 낱말을 골라 주세요."},
        {"corect", "corect"},
        {"", ""},
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(texts.get_text(key), text) << key;
    }
    EXPECT_EQ(texts.get_text("controls"), LanguageManager::get_subtitle());
    EXPECT_EQ(TRANSLATIONS.front().first, "press_space");
    EXPECT_EQ(TRANSLATIONS.back().first, "wrong");
}

TEST(LanguageManager, IsAlwaysKorean)
{
    LanguageManager texts;
    // Repeated calls matter: a real two-way switch would give another answer on the second one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(texts.toggle_language(), "한글 안내를 사용합니다.");
        EXPECT_EQ(texts.get_current_language(), "ko");
    }
}

TEST(LanguageManager, GuideTextHasSixteenLines)
{
    const std::string_view guide = LanguageManager::get_license_text();
    EXPECT_EQ(guide.back(), '\n');
    const std::vector<std::string> lines = split_lines(guide);
    ASSERT_EQ(lines.size(), 16U);
    EXPECT_EQ(lines[0], "조각말 안내");
    for (const std::size_t empty : {1U, 6U, 12U}) {
        EXPECT_TRUE(lines[empty].empty()) << empty + 1;
    }
    EXPECT_EQ(lines[15], "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.");
}

TEST(TextCoverage, ShippedFontAndBuiltInFaceHaveEveryGlyph)
{
    ASSERT_EQ(TTF_Init(), 0);
    // The made-up font name goes with a check that the source is a file, so the glyph test below
    // cannot pass on some other font.
    const LoadedFont shipped = load_ui_font_from(resource_base_dir(), "no-such-font", 40);
    ASSERT_EQ(shipped.source, FontSource::file);
    const FontPtr built_in = open_built_in_face(40);
    ASSERT_TRUE(built_in);

    // A set, so a syllable used in many texts is asked for, and reported, once per face.
    std::set<char32_t> code_points;
    for (const std::string& text : every_game_text()) {
        const std::u32string decoded = to_code_points(text);
        code_points.insert(decoded.begin(), decoded.end());
    }
    for (const char32_t c : code_points) {
        EXPECT_NE(TTF_GlyphIsProvided32(shipped.font.get(), c), 0)
            << "shipped font lacks U+" << std::hex << static_cast<unsigned>(c);
        EXPECT_NE(TTF_GlyphIsProvided32(built_in.get(), c), 0)
            << "built-in face lacks U+" << std::hex << static_cast<unsigned>(c);
    }
}

} // namespace
