#pragma once
// The pictures downloaded for the ranking rows (players' head pictures), by address.

#include <map>
#include <memory>
#include <string>

namespace engine {
class Texture2D;
}

// The single holder of the downloaded pictures.
class ImageManager {
public:
    static ImageManager& Instance();

    // The downloaded picture of that address; none when the address is empty or not downloaded.
    std::shared_ptr<engine::Texture2D> GetTexture(const std::string& address) const;

    // The pictures in memory, by address.
    std::map<std::string, std::shared_ptr<engine::Texture2D>> textures;
};
