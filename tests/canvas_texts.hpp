/*
 * Gathers strings from the constants, the translation table, the guide, the dialog builders and
 * the word banks into one flat list. Texts that the game composes with numbers are given as
 * written-out samples. Repeated strings are kept, so the list is no set.
 */
#pragma once

// Every text the game can show: the canvas texts, the dialog texts of the
// browser build and every question of the word bank with its options.

#include "content/language.hpp"
#include "content/levels.hpp"
#include "content/sentence_bank.hpp"
#include "flow/records_view.hpp"
#include "web/web_dom_overlay.hpp"

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> every_game_text()
{
    // Lines composed at run time have no constant to take them from, so samples stand here; a new
    // wording of that kind has to be added by hand. The first sample holds all ten digits.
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
    // The level dialog is built for both values of its last-level flag, so wording that depends on
    // it is taken in either way.
    for (const ModalRecord& dialog : {level_complete_dialog({}, false), level_complete_dialog({}, true),
                                      game_complete_dialog({}), guide_dialog()}) {
        for (const std::string& text :
             {dialog.modalKicker, dialog.modalTitle, dialog.modalBody, dialog.primaryLabel, dialog.secondaryLabel}) {
            all.push_back(text);
        }
    }
    // The date sample is no real date: it puts all seven weekday letters in one string.
    for (const char* text :
         {RECORDS_TITLE, RECORDS_ACCURACY_TITLE, RECORDS_WEEKS_TITLE, RECORDS_RECENT_TITLE, RECORDS_MORE_BELOW,
          "아직 기록이 없습니다.", "게임을 한 번 하고 나면 여기에서 볼 수 있습니다.",
          "모두 5번 했고, 끝까지 마친 게임은 2번입니다.", "가장 높이 오른 단계는 20단계입니다.",
          "읽을 수 없는 줄 1개는 뺐습니다.", "끝까지 마침", "중간에 멈춤", "1분 미만",
          "12월 15일 (일월화수목금토) 08:05"}) {
        all.emplace_back(text);
    }
    for (const char* column : RECORDS_COLUMNS) {
        all.emplace_back(column);
    }
    const auto add_bank = [&all](const auto& groups, int hide_count) {
        for (const WordGroup& group : groups) {
            for (const WordEntry& entry : group) {
                std::string sentence(entry.sentence);
                // The masked word goes into the sentence as a question, and the whole word is
                // added after it as an option. SLOT must occur in the sentence: otherwise find
                // gives npos and replace throws std::out_of_range.
                sentence.replace(sentence.find(SLOT), SLOT.size(), LevelManager::_mask(entry.word, hide_count));
                all.push_back(sentence);
                all.emplace_back(entry.word);
            }
        }
    };
    add_bank(GROUPS_2, 1);
    add_bank(GROUPS_3, 2);
    // The text on either side of the slot is added as two strings, which keeps the marker itself
    // out of the list. Both cuts count from where SLOT is found, so each sentence must hold it.
    for (const BankSentence& entry : large_bank().sentences) {
        all.emplace_back(entry.sentence.substr(0, entry.sentence.find(SLOT)));
        all.emplace_back(entry.sentence.substr(entry.sentence.find(SLOT) + SLOT.size()));
        all.emplace_back(entry.word);
    }
    return all;
}
