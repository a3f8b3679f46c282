// Time to build a level's questions from the large bank against the seed's
// bank, every level of a game in turn, in one run: the ratio is the figure.
//   levels_bench [GAMES]
#include "content/levels.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Microseconds per level, the median of `rounds` rounds of `games` whole games.
double microseconds_per_level(bool large, int games, int rounds)
{
    LevelManager levels(std::make_unique<SeededRandom>(1));
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
        const auto start = Clock::now();
        for (int game = 0; game < games; ++game) {
            levels.begin_game({large, {}});
            for (int level = 0; level < TOTAL_LEVELS; ++level) {
                levels.start_level(level);
            }
        }
        const std::chrono::duration<double, std::micro> spent = Clock::now() - start;
        times.push_back(spent.count() / (games * TOTAL_LEVELS));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    const int games = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    (void)large_bank(); // read once, as the game does at its first level
    // Alternated, so that a busy moment of the machine falls on both.
    std::vector<double> seed;
    std::vector<double> large;
    for (int turn = 0; turn < 5; ++turn) {
        seed.push_back(microseconds_per_level(false, games, 3));
        large.push_back(microseconds_per_level(true, games, 3));
    }
    std::sort(seed.begin(), seed.end());
    std::sort(large.begin(), large.end());
    const double seed_us = seed[seed.size() / 2];
    const double large_us = large[large.size() / 2];
    std::printf("| a level's questions built | seed's bank (92 sentences) | large bank (%zu sentences) | ratio |\n",
                large_bank().sentences.size());
    std::printf("|---|---|---|---|\n");
    std::printf("| median of 5 x 3 rounds of %d games | %.1f us | %.1f us | %.2fx (goal <= 2x) |\n", games, seed_us,
                large_us, large_us / seed_us);
    return 0;
}
