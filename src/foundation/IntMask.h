#pragma once
// A 32-bit mask that converts to and from int, with bit access.

#include <cstdint>

struct IntMask {
    int32_t mask = 0;

    constexpr IntMask(int32_t i = 0) : mask(i) {}
    constexpr operator int32_t() const { return mask; }

    // Bit b modulo 32.
    constexpr bool operator[](int b) const { return (static_cast<uint32_t>(mask) >> (b & 31)) & 1u; }
    constexpr void Set(int b, bool on) {
        const uint32_t bit = 1u << (b & 31);
        mask = static_cast<int32_t>(on ? (static_cast<uint32_t>(mask) | bit) : (static_cast<uint32_t>(mask) & ~bit));
    }
};
