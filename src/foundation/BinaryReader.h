#pragma once
// Reads what BinaryWriter writes from a byte range. Every length is checked against the bytes that remain,
// so damaged data ends in an error instead of a huge allocation.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    // These raise EndOfStreamError when fewer bytes remain than the value needs.
    int32_t ReadInt32();
    int64_t ReadInt64();
    bool ReadBoolean();
    float ReadSingle();
    double ReadDouble();
    // A length-prefixed text; a negative length or one beyond the remaining bytes raises InvalidDataError
    // or EndOfStreamError.
    std::string ReadString();
    int32_t Read7BitEncodedInt();
    // Up to count bytes (fewer at the end); a negative count raises ArgumentOutOfRangeError.
    std::vector<uint8_t> ReadBytes(int32_t count);

    size_t Position() const { return pos_; }
    size_t Remaining() const { return bytes_.size() - pos_; }

private:
    uint8_t next();
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
};
