/*
 * Finds a question's right option when it is built, and later uses that option to fill in the
 * covered part of the sentence.
 */
#include "content/level_provider.hpp"

#include "base/constants.hpp"
#include "base/utf8.hpp"

#include <algorithm>
#include <utility>

Trial::Trial(std::string prompt_text, std::string answer_text, std::vector<std::string> option_texts)
    : prompt(std::move(prompt_text)), options(std::move(option_texts)), answer(std::move(answer_text))
{
    const auto found = std::find(options.begin(), options.end(), answer);
    correct_index = found == options.end() ? -1 : static_cast<int>(found - options.begin());
}

std::string Trial::prompt_with_answer() const
{
    const std::size_t first = prompt.find(BLANK_MARK);
    if (first == std::string::npos || correct_index < 0 || correct_index >= static_cast<int>(options.size())) {
        return prompt;
    }
    std::size_t end = first;
    std::size_t marks = 0;
    // Only the first unbroken run of marks is measured; later ones stay in the text.
    while (prompt.compare(end, BLANK_MARK.size(), BLANK_MARK) == 0) {
        end += BLANK_MARK.size();
        ++marks;
    }
    const std::u32string word = to_code_points(options[static_cast<std::size_t>(correct_index)]);
    std::string shown = prompt;
    // Cut by code points, one per mark: two marks take the first two syllables of a three-syllable
    // word.
    shown.replace(first, end - first, to_utf8(std::u32string_view(word).substr(0, marks)));
    return shown;
}
