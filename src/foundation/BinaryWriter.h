#pragma once
// Appends little-endian numbers and length-prefixed texts to a growing byte buffer (the save file's data block).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class BinaryWriter {
public:
    explicit BinaryWriter(size_t initialCapacity = 0) { buffer_.reserve(initialCapacity); }

    void Write(int32_t v);
    void Write(int64_t v);
    void Write(bool v);
    void Write(float v);
    void Write(double v);
    // The byte count of the UTF-8 text in 7-bit groups (least significant first), then the bytes.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    void WriteBytes(std::span<const uint8_t> bytes);
    void Write7BitEncodedInt(int32_t v);

    const std::vector<uint8_t>& buffer() const { return buffer_; }
    std::vector<uint8_t> Take() { return std::move(buffer_); }
    // Empty again, keeping the storage.
    void Clear() { buffer_.clear(); }
    size_t Length() const { return buffer_.size(); }

private:
    std::vector<uint8_t> buffer_;
};
