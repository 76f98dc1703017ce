#pragma once
// One fuzz input as a player-picture cache file: the record is read with its lengths bounded, then its picture decoded.

#include "engine/render/PngWriter.h"
#include "services/ImageManager.h"

#include <string>
#include <vector>

namespace pictures_fuzz {

inline void RunInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string url;
    std::vector<uint8_t> png;
    if (!ImageManager::ParseRecord(bytes, url, png)) return;
    engine::DecodedImage image;
    engine::DecodeImage(png.data(), png.size(), true, image);
}

} // namespace pictures_fuzz
