// Every text and colour of the game, written out here as the players read and
// see them: a typo in the tables the code uses fails these tests.

#include "app/constants.hpp"
#include "content/language.hpp"
#include "web/web_dom_overlay.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Splits at each newline and keeps empty lines, so "a\n\nb\n" gives "a", "" and "b". A newline at
// the very end adds no empty entry, and an empty text gives no lines at all.
std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.emplace_back(text.substr(0, end));
        // The missing-newline case needs its own branch: npos + 1 wraps round to 0, so substr
        // would hand back the same text and the loop would never end.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

// Walks the table and the expected list side by side, so adding, removing or moving an entry means
// making the same change here, at the same position.
TEST(Texts, EveryKeyGivesItsText)
{
    const LanguageManager texts;
    const std::vector<std::pair<std::string, std::string>> expected{
        {"press_space", "화면을 눌러 시작하세요"},
        {"controls", "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요."},
        {"level", "단계"},
        {"question", "문항"},
        {"score", "점수"},
        {"study_hint", "연구 힌트"},
        {"paper_basis", "어휘 인출(빠진 낱말 찾기) 훈련 · 관련 연구를 참고했습니다"},
        {"study_now", "잠시 살펴보세요."},
        {"study_continue", "화면을 누르거나 스페이스를 누르세요."},
        {"complete", "단계를 마쳤습니다."},
        {"all_complete", "모든 단계를 마쳤습니다."},
        {"next_level", "화면을 누르면 다음 단계로 갑니다."},
        {"menu", "화면을 누르면 처음 화면으로 돌아갑니다."},
        {"press_i", "I: 게임 안내"},
        {"records_button", "기록 보기 (R)"},
        {"guide_button", "게임 안내 (I)"},
        {"full_screen_button", "전체 화면 (F11)"},
        {"window_button", "창 모드 (F11)"},
        {"settings_button", "설정 (S)"},
        {"settings_title", "설정"},
        {"setting_high_contrast", "고대비 화면"},
        {"setting_on", "켜짐"},
        {"setting_off", "꺼짐"},
        {"setting_try_again", "틀리면 다시 풀기"},
        {"setting_review_missed", "틀린 낱말 다시 보기"},
        {"setting_wide_bank", "많은 문장으로 연습"},
        {"setting_weekly_goal", "한 주 연습 목표"},
        {"settings_back", "돌아가기 (Esc)"},
        {"setting_players", "사람"},
        {"unnamed_player", "이름 없음"},
        {"players_title", "누가 연습하나요?"},
        {"new_player", "새 사람"},
        {"rename_player", "이름 바꾸기"},
        {"remove_player", "빼기"},
        {"remove_player_again", "한 번 더 누르면 뺍니다"},
        {"name_title", "이름을 쓰거나 아래에서 고르세요"},
        {"name_taken", "이미 있는 이름입니다."},
        {"name_of_removed", "목록에서 뺀 사람의 이름입니다."},
        {"name_missing", "이름을 써 주세요."},
        {"erase_letter", "한 글자 지우기"},
        {"name_ok", "확인 (Enter)"},
        {"name_cancel", "취소 (Esc)"},
        {"try_again_prompt", "한 번 더 골라 보세요."},
        {"answer_shown", "정답을 확인해 보세요."},
        {"warm_up", "몸풀기"},
        {"pick_again", "틀렸던 낱말입니다. 다시 골라 주세요."},
        {"license_title", "게임 안내"},
        {"press_esc", "ESC 또는 화면 터치로 처음 화면으로 돌아갑니다."},
        {"press_esc_more", "아래로 내리면 더 있습니다. ESC 또는 화면 터치로 돌아갑니다."},
        {"pick_answer", "○ 자리에 들어갈 낱말을 골라 주세요."},
        {"correct", "맞았습니다."},
        {"wrong", "문장을 한 번 더 읽어 보세요."},
    };
    // This has to be an ASSERT: the loop below indexes TRANSLATIONS up to the size of the expected
    // list, and would read past the end of a shorter table if the test went on.
    ASSERT_EQ(TRANSLATIONS.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Lookup by key cannot notice two entries that changed places, so the position is compared
        // as well as the text.
        EXPECT_EQ(TRANSLATIONS[i].first, expected[i].first) << "table order, entry " << i;
        EXPECT_EQ(texts.get_text(expected[i].first), expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(LanguageManager::get_title(), "조각말");
    EXPECT_EQ(LanguageManager::get_subtitle(), "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요.");
    EXPECT_EQ(PAPER_HINT, "연구 힌트: 남은 조각에서 낱말을 되살리는 힘을 자극합니다.");
}

// Blank strings in the list are the empty lines between sections, so they count towards the
// sixteen and must stay where they are.
TEST(Texts, GuideHasItsSixteenLinesInOrder)
{
    const std::vector<std::string> expected{
        "조각말 안내",
        "",
        "연구 힌트",
        "- 낱말의 앞글자가 ○ 로 가려집니다. 남은 글자와 문장을 함께 읽어야 풉니다.",
        "- 보기 둘은 보이는 글자가 같고, 7단계부터는 대개 넷 다 같습니다.",
        "- 그래서 글자 모양만 맞춰 보아서는 풀리지 않습니다.",
        "",
        "조작 방법",
        "- 문장 속에 ○ 로 가려진 낱말이 있습니다.",
        "- 그 자리에 들어갈 낱말을 골라 누르세요.",
        "- 뒤 단계에서는 세 글자 낱말의 앞 두 글자가 가려집니다.",
        "- 시간 제한이 없습니다.",
        "",
        "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.",
        "특정 기관의 검사나 프로그램과는 관련이 없습니다.",
        "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.",
    };
    const std::string_view guide = LanguageManager::get_license_text();
    // Checked apart from the lines because lines_of returns the same vector with or without a
    // final newline, so the comparison below could not tell that it was lost.
    EXPECT_EQ(guide.back(), '\n');
    EXPECT_EQ(lines_of(guide), expected);
}

// Builds each dialog through its own function and compares the finished record. The flag passed to
// level_complete_dialog changes the title, the body and the primary label, while the kicker, the
// two actions and the secondary label stay the same.
TEST(Texts, DialogsOfTheBrowserPage)
{
    struct Case {
        const char* what;
        ModalRecord record;
        std::vector<std::string> expected; // kicker, title, body, primary action and label, secondary action and label
    };
    // One summary serves the three completion dialogs, which must pass it on unchanged in
    // modalLines.
    const std::vector<std::string> summary{"이번 단계 점수 5 / 6"};
    const std::vector<Case> cases{
        {"level complete",
         level_complete_dialog(summary, false),
         {"ROUND CLEAR", "단계를 마쳤습니다", "다음 단계 버튼이나 스페이스바로 계속 진행할 수 있습니다.", "next",
          "다음 단계", "menu", "메인으로"}},
        {"last level complete",
         level_complete_dialog(summary, true),
         {"ROUND CLEAR", "마지막 단계를 마쳤습니다", "버튼이나 스페이스바로 마무리 화면으로 넘어갑니다.", "next",
          "마무리 보기", "menu", "메인으로"}},
        {"game complete",
         game_complete_dialog(summary),
         {"COMPLETE", "모든 단계를 마쳤습니다", "메인으로 돌아가면 다시 처음부터 시작할 수 있습니다.", "menu",
          "메인으로", "", ""}},
        {"guide",
         guide_dialog(),
         {"GUIDE", "게임 안내", "메인으로 버튼이나 Esc 키로 빠져나올 수 있습니다.", "menu", "메인으로", "", ""}},
    };
    for (const Case& c : cases) {
        const ModalRecord& r = c.record;
        // Seven fields are gathered in the order of Case::expected and compared as one vector, so
        // a failure prints the whole dialog. A dialog without a second button is expected to leave
        // both secondary fields as empty strings.
        EXPECT_EQ((std::vector<std::string>{r.modalKicker, r.modalTitle, r.modalBody, r.primaryAction, r.primaryLabel,
                                            r.secondaryAction, r.secondaryLabel}),
                  c.expected)
            << c.what;
        // The guide takes no summary and must have no lines. Wrapping c.what in std::string makes
        // this a comparison of characters; two plain char pointers would be compared by address.
        EXPECT_EQ(r.modalLines, std::string(c.what) == "guide" ? std::vector<std::string>{} : summary) << c.what;
    }
}

// Each row names the member, reads it from COLORS and gives its RGB as literals, so two members
// with swapped values fail even though the set of colours is still complete. BLACK and WHITE are
// palette names: BLACK is the dark tone 48, 50, 62, not zero.
TEST(Colors, TheTwelveColoursAreTheirRgb)
{
    struct Case {
        const char* name;
        Color actual;
        Color expected;
    };
    const std::vector<Case> cases{
        {"WHITE", COLORS.WHITE, {255, 255, 255}},
        {"BLACK", COLORS.BLACK, {48, 50, 62}},
        {"DARK_GRAY", COLORS.DARK_GRAY, {106, 110, 128}},
        {"LIGHT_GRAY", COLORS.LIGHT_GRAY, {236, 238, 246}},
        {"BACKGROUND", COLORS.BACKGROUND, {250, 250, 246}},
        {"PANEL", COLORS.PANEL, {243, 243, 234}},
        {"PANEL_BORDER", COLORS.PANEL_BORDER, {180, 180, 158}},
        {"SUCCESS", COLORS.SUCCESS, {73, 171, 112}},
        {"ERROR", COLORS.ERROR, {215, 95, 95}},
        {"ACCENT", COLORS.ACCENT, {250, 191, 96}},
        {"HEADER", COLORS.HEADER, {124, 126, 100}},
        {"SOFT_BLUE", COLORS.SOFT_BLUE, {244, 244, 236}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.actual, c.expected) << c.name;
    }
}

} // namespace
