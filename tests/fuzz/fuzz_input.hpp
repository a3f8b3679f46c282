#pragma once

// Carves typed values out of a fuzzer's input, front to back.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : bytes(data), left(size) {}

    std::uint8_t byte()
    {
        if (left == 0) {
            return 0;
        }
        --left;
        return *bytes++;
    }

    // Any bit pattern: NaN, infinities and denormals included.
    double real()
    {
        double value = 0;
        unsigned char raw[sizeof value] = {};
        for (unsigned char& b : raw) {
            b = byte();
        }
        std::memcpy(&value, raw, sizeof value);
        return value;
    }

    // A string of up to `max` arbitrary bytes (the length comes from the input).
    std::string text(std::size_t max = 64)
    {
        const std::size_t length = std::min<std::size_t>(byte() % (max + 1), left);
        std::string out(reinterpret_cast<const char*>(bytes), length);
        bytes += length;
        left -= length;
        return out;
    }

    std::string rest()
    {
        std::string out(reinterpret_cast<const char*>(bytes), left);
        bytes += left;
        left = 0;
        return out;
    }

    [[nodiscard]] bool empty() const { return left == 0; }

private:
    const std::uint8_t* bytes;
    std::size_t left;
};
