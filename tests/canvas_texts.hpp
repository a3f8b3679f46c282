#pragma once

// Every text the game can show: the canvas texts, the dialog texts of the
// browser build and every question of the word bank with its options.

#include "content/levels.hpp"
#include "screens/language.hpp"
#include "web/web_dom_overlay.hpp"

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> every_game_text()
{
    std::vector<std::string> all{std::string(GAME_TITLE),
                                 std::string(GAME_SUBTITLE),
                                 std::string(PAPER_HINT),
                                 "이번 단계 점수 0123456789 / 6",
                                 "전체 점수 120 / 120",
                                 "단계 20",
                                 "문항 6 / 6",
                                 "한글 안내를 사용합니다."};
    for (const auto& [key, text] : TRANSLATIONS) {
        all.emplace_back(text);
    }
    std::istringstream guide{std::string(LICENSE_TEXT)};
    for (std::string line; std::getline(guide, line);) {
        all.push_back(line);
    }
    for (const ModalRecord& dialog : {level_complete_dialog({}, false), level_complete_dialog({}, true),
                                      game_complete_dialog({}), guide_dialog()}) {
        for (const std::string& text :
             {dialog.modalKicker, dialog.modalTitle, dialog.modalBody, dialog.primaryLabel, dialog.secondaryLabel}) {
            all.push_back(text);
        }
    }
    const auto add_bank = [&all](const auto& groups, int hide_count) {
        for (const WordGroup& group : groups) {
            for (const WordEntry& entry : group) {
                std::string sentence(entry.sentence);
                sentence.replace(sentence.find(SLOT), SLOT.size(), LevelManager::_mask(entry.word, hide_count));
                all.push_back(sentence);
                all.emplace_back(entry.word);
            }
        }
    };
    add_bank(GROUPS_2, 1);
    add_bank(GROUPS_3, 2);
    return all;
}
