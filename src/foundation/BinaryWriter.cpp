/*
 * Appends each value at the end of one buffer without type tags or padding, so a reader must ask
 * for the same types in the same order.
 */
#include "foundation/BinaryWriter.h"

#include <bit>
#include <cstring>

void BinaryWriter::Write(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        buffer_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::Write(int64_t v) {
    const auto u = static_cast<uint64_t>(v);
    for (int i = 0; i < 8; ++i)
        buffer_.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::Write(bool v) {
    buffer_.push_back(v ? 1 : 0);
}

void BinaryWriter::Write(float v) {
    Write(std::bit_cast<int32_t>(v));
}

void BinaryWriter::Write(double v) {
    Write(std::bit_cast<int64_t>(v));
}

void BinaryWriter::Write7BitEncodedInt(int32_t v) {
    // Unsigned, so the shift brings in zeros and the loop ends for negative values too: -1 takes
    // five bytes, FF FF FF FF 0F.
    auto u = static_cast<uint32_t>(v);
    while (u >= 0x80) {
        // The cast keeps the low eight bits, whose top one marks that more follow: 300 becomes AC
        // 02.
        buffer_.push_back(static_cast<uint8_t>(u | 0x80));
        u >>= 7;
    }
    buffer_.push_back(static_cast<uint8_t>(u));
}

void BinaryWriter::Write(std::string_view text) {
    Write7BitEncodedInt(static_cast<int32_t>(text.size()));
    buffer_.insert(buffer_.end(), text.begin(), text.end());
}

void BinaryWriter::WriteBytes(std::span<const uint8_t> bytes) {
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
}
