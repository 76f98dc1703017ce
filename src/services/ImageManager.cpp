#include "services/ImageManager.h"

ImageManager& ImageManager::Instance() {
    static ImageManager instance;
    return instance;
}

std::shared_ptr<engine::Texture2D> ImageManager::GetTexture(const std::string& address) const {
    if (address.empty()) return nullptr;
    auto it = textures.find(address);
    return it == textures.end() ? nullptr : it->second;
}
