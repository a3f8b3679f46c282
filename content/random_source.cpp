#include "content/random_source.hpp"

#include <algorithm>

SeededRandom::SeededRandom() : engine(std::random_device{}()) {}

SeededRandom::SeededRandom(std::uint64_t seed) : engine(seed) {}

double SeededRandom::fraction()
{
    // 53 random bits scaled by 2^-53: exactly uniform and never 1.0, which
    // uniform_real_distribution cannot promise.
    return static_cast<double>(engine() >> 11) * 0x1.0p-53;
}

std::size_t SeededRandom::choice_index(std::size_t count)
{
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(engine);
}

void SeededRandom::shuffle_order(std::span<std::size_t> order)
{
    std::shuffle(order.begin(), order.end(), engine);
}
