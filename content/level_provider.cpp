#include "content/level_provider.hpp"

#include <algorithm>
#include <utility>

Trial::Trial(std::string prompt_text, std::string answer_text, std::vector<std::string> option_texts)
    : prompt(std::move(prompt_text)), options(std::move(option_texts)), answer(std::move(answer_text))
{
    const auto found = std::find(options.begin(), options.end(), answer);
    correct_index = found == options.end() ? -1 : static_cast<int>(found - options.begin());
}
