#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

// The uniform draws that level generation makes. The game uses an unseeded
// source; tests give a seed or watch the order of the draws.
class RandomSource {
public:
    RandomSource() = default;
    virtual ~RandomSource() = default;
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    RandomSource(RandomSource&&) = delete;
    RandomSource& operator=(RandomSource&&) = delete;

    // A fraction in [0, 1).
    virtual double fraction() = 0;
    // An index in [0, count), each equally likely; count is at least 1.
    virtual std::size_t choice_index(std::size_t count) = 0;
    // Puts `order` into one of its permutations, each equally likely.
    virtual void shuffle_order(std::span<std::size_t> order) = 0;

    template <class T> void shuffle(std::vector<T>& items)
    {
        std::vector<std::size_t> order(items.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        shuffle_order(order);
        std::vector<T> shuffled;
        shuffled.reserve(items.size());
        for (const std::size_t from : order) {
            shuffled.push_back(std::move(items[from]));
        }
        items = std::move(shuffled);
    }
};

class SeededRandom final : public RandomSource {
public:
    // Seeded from the system's entropy source: every run differs.
    SeededRandom();
    explicit SeededRandom(std::uint64_t seed);

    double fraction() override;
    std::size_t choice_index(std::size_t count) override;
    void shuffle_order(std::span<std::size_t> order) override;

private:
    std::mt19937_64 engine;
};
