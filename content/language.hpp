#pragma once

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every text the game draws on its own canvas. One language, Korean ("ko").

inline constexpr std::string_view GAME_TITLE = "조각말";
inline constexpr std::string_view GAME_SUBTITLE = "가려진 글자를 문장에서 헤아려 낱말을 골라 보세요.";
inline constexpr std::string_view PAPER_BASIS = "어휘 인출(빠진 낱말 찾기) 훈련 · 관련 연구를 참고했습니다";
inline constexpr std::string_view PAPER_HINT = "연구 힌트: 남은 조각에서 낱말을 되살리는 힘을 자극합니다.";

// The guide screen's 16 lines, each ending in a line feed.
inline constexpr std::string_view LICENSE_TEXT =
    "조각말 안내\n"
    "\n"
    "연구 힌트\n"
    "- 낱말의 앞글자가 ○ 로 가려집니다. 남은 글자와 문장을 함께 읽어야 풉니다.\n"
    "- 보기 둘은 보이는 글자가 같고, 7단계부터는 대개 넷 다 같습니다.\n"
    "- 그래서 글자 모양만 맞춰 보아서는 풀리지 않습니다.\n"
    "\n"
    "조작 방법\n"
    "- 문장 속에 ○ 로 가려진 낱말이 있습니다.\n"
    "- 그 자리에 들어갈 낱말을 골라 누르세요.\n"
    "- 뒤 단계에서는 세 글자 낱말의 앞 두 글자가 가려집니다.\n"
    "- 시간 제한이 없습니다.\n"
    "\n"
    "이 게임은 인지 훈련을 돕는 도구이며, 치매를 진단하거나 치료하지 않습니다.\n"
    "특정 기관의 검사나 프로그램과는 관련이 없습니다.\n"
    "자세한 참고 연구는 함께 들어 있는 RESEARCH_BASIS.md 에 적어 두었습니다.\n";

// The guide text split at its line breaks: 16 lines, three of them empty.
[[nodiscard]] const std::vector<std::string>& license_lines();

using TextEntry = std::pair<std::string_view, std::string_view>;

// Short texts by key, in table order.
inline constexpr std::array<TextEntry, 52> TRANSLATIONS{{
    {"press_space", "화면을 눌러 시작하세요"},
    {"controls", GAME_SUBTITLE},
    {"level", "단계"},
    {"question", "문항"},
    {"score", "점수"},
    {"study_hint", "연구 힌트"},
    {"paper_basis", PAPER_BASIS},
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
}};

class LanguageManager {
public:
    // The text stored under `key`; a key the table lacks comes back unchanged,
    // and is remembered, so a check can ask which keys the screens drew raw.
    [[nodiscard]] std::string get_text(std::string_view key) const;
    [[nodiscard]] const std::set<std::string, std::less<>>& keys_without_text() const { return missing_keys; }
    // There is only Korean to switch to.
    std::string toggle_language();
    [[nodiscard]] const std::string& get_current_language() const { return current_language; }
    [[nodiscard]] static std::string_view get_title() { return GAME_TITLE; }
    [[nodiscard]] static std::string_view get_subtitle() { return GAME_SUBTITLE; }
    [[nodiscard]] static std::string_view get_license_text() { return LICENSE_TEXT; }

private:
    std::string current_language = "ko";
    mutable std::set<std::string, std::less<>> missing_keys;
};
