#pragma once
// PNG files and bytes: writing RGBA pixels (screenshots, tools, caches) and reading them back.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba holds width*height*4 bytes; bottomUp when the first row is the bottom of the picture (GL order).
// Makes the parent folder when missing; logs and returns false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp);

// The PNG bytes of the pixels; empty when there are none or encoding failed.
std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp);

// A decoded picture: RGBA, width*height*4 bytes.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
// Decodes PNG (or another format the decoder knows) from memory; false for bytes that are not a picture.
// bottomUp asks for the first row to be the bottom of the picture.
bool DecodeImage(const uint8_t* data, size_t size, bool bottomUp, DecodedImage& out);

} // namespace engine
