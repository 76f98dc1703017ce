/*
 * Decodes values from a borrowed byte range by moving one shared position forward, so reads must
 * follow the order and types of the writes. Floating-point reads reuse the integer reads and keep
 * the exact bits. Fixed-size reads check the remaining bytes first and leave the position
 * unchanged when they fail.
 */
#include "foundation/BinaryReader.h"

#include "foundation/Errors.h"

#include <algorithm>
#include <bit>

uint8_t BinaryReader::next() {
    if (pos_ >= bytes_.size()) throw EndOfStreamError();
    return bytes_[pos_++];
}

int32_t BinaryReader::ReadInt32() {
    if (Remaining() < 4) throw EndOfStreamError();
    uint32_t u = 0;
    // Lowest byte first: 2C 01 00 00 gives 0x2C + (1 << 8) = 300.
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 4;
    return static_cast<int32_t>(u);
}

int64_t BinaryReader::ReadInt64() {
    if (Remaining() < 8) throw EndOfStreamError();
    uint64_t u = 0;
    for (int i = 0; i < 8; ++i)
        u |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
    pos_ += 8;
    return static_cast<int64_t>(u);
}

bool BinaryReader::ReadBoolean() {
    return next() != 0;
}

float BinaryReader::ReadSingle() {
    return std::bit_cast<float>(ReadInt32());
}

double BinaryReader::ReadDouble() {
    return std::bit_cast<double>(ReadInt64());
}

int32_t BinaryReader::Read7BitEncodedInt() {
    uint32_t result = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        const uint8_t b = next();
        // The fifth group may hold only the top four bits of a 32-bit value.
        if (shift == 28 && b > 0x0F)
            throw InvalidDataError("Too many bytes in what should have been a 7-bit encoded int");
        // Seven payload bits per byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300.
        result |= static_cast<uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return static_cast<int32_t>(result);
    }
    throw InvalidDataError("Too many bytes in what should have been a 7-bit encoded int");
}

std::string BinaryReader::ReadString() {
    const int32_t length = Read7BitEncodedInt();
    // Tested before the cast below, which would turn -1 into a huge unsigned length. The prefix is
    // already consumed when either check throws.
    if (length < 0) throw InvalidDataError("Invalid string length " + std::to_string(length));
    if (static_cast<size_t>(length) > Remaining()) throw EndOfStreamError();
    std::string s(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(length));
    pos_ += static_cast<size_t>(length);
    return s;
}

std::vector<uint8_t> BinaryReader::ReadBytes(int32_t count) {
    if (count < 0) throw ArgumentOutOfRangeError("count", "");
    // A short range yields a shorter result without an error: count 10 with 4 bytes left returns
    // 4.
    const size_t n = std::min(static_cast<size_t>(count), Remaining());
    std::vector<uint8_t> out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                             bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    return out;
}
