#pragma once
// Writes RGBA pixels to a PNG file (screenshots, tools).

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// rgba holds width*height*4 bytes; bottomUp when the first row is the bottom of the picture (GL order).
// Makes the parent folder when missing; logs and returns false on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, bool bottomUp);

} // namespace engine
