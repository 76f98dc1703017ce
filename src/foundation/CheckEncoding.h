#pragma once
// The digest that seals save files: SHA-1 (20 bytes).

#include <array>
#include <cstdint>
#include <span>

class CheckEncoding {
public:
    using Digest = std::array<uint8_t, 20>;
    static Digest ComputeSHA1(std::span<const uint8_t> data);
    // SHA-1 over first followed by second, without joining them in memory.
    static Digest ComputeSHA1(std::span<const uint8_t> first, std::span<const uint8_t> second);
};
