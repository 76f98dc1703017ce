/*
 * Keeps one process-wide table of 32 layer names, built on first use and shared by the look-ups,
 * the mask building and the renaming, so a rename changes what later look-ups and masks give.
 */
#include "engine/LayerMask.h"

namespace engine {

std::array<std::string, 32>& LayerMask::names() {
    static std::array<std::string, 32> n = [] {
        std::array<std::string, 32> a;
        a[0] = "Default";
        a[1] = "TransparentFX";
        a[2] = "Ignore Raycast";
        a[4] = "Water";
        a[5] = "UI";
        return a;
    }();
    return n;
}

int LayerMask::NameToLayer(std::string_view name) {
    auto& n = names();
    // Unnamed slots are skipped, so an empty name gives -1. When two layers share a name, the
    // lower number wins.
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer > 31) return empty;
    return names()[layer];
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names()[layer] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> list) {
    uint32_t m = 0;
    for (auto n : list) {
        int l = NameToLayer(n);
        // An unknown name adds no bit. With the built-in names, "Water" and "UI" give 0x30.
        if (l >= 0) m |= 1u << l;
    }
    return m;
}

void LayerMask::Reset() {
    auto& n = names();
    n = {};
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
}

} // namespace engine
