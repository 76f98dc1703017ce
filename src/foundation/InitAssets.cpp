/*
 * Holds the scene's fog colours and a set of materials that are swapped for copies, so that
 * changes made at run time leave the originals alone. Awake builds the copies, Start colours the
 * gold glow's copy and publishes the fog as global shader values, and NotifyInitMaterials puts
 * copies on the renderers it is handed. Materials in dynamicCloneMaterialsSet give a fresh copy
 * for each slot, while the others share one. Renderers therefore have to be passed in after Awake.
 */
#include "foundation/InitAssets.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "foundation/Shaders.h"
#include "run/CameraCulling.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(InitAssets);

namespace {
engine::Ref<InitAssets>& cached() {
    static engine::Ref<InitAssets> c;
    return c;
}
engine::Color scaled(engine::Color c, float rate) {
    // Alpha is scaled along with the colour.
    return {c.r * rate, c.g * rate, c.b * rate, c.a * rate};
}
} // namespace

InitAssets* InitAssets::Instance() {
    // Searches only while a world exists and nothing is stored; a failed search is logged and
    // tried again on the next call.
    if (!cached() && engine::World::exists()) {
        cached() = engine::FindObjectOfType<InitAssets>();
        if (!cached()) engine::Log::Error("Could not find ThemeAssets instance.");
    }
    return cached().get();
}

void InitAssets::describe(engine::Fields& f) {
    f("fogGradientTop", fogGradientTop)("fogGradientBottom", fogGradientBottom);
    f("fogSilhouetteColor", fogSilhouetteColor)("fogGradientOffset", fogGradientOffset)("glowGold", glowGold);
    f("glowGoldColor", glowGoldColor)("glowGoldFalloff", glowGoldFalloff);
    f("dynamicCloneMaterials", dynamicCloneMaterials)("chestBox", chestBox);
}

void InitAssets::Awake() {
    cameraCulling = engine::FindObjectOfType<CameraCulling>();
    for (const auto& m : dynamicCloneMaterials) {
        if (!m) continue;
        // Both entries are needed: NotifyInitMaterials looks only in the map to see whether a
        // material is to be swapped, and the set then tells CloneMaterial to make a separate copy.
        dynamicCloneMaterialsSet.insert(m);
        original2CloneMaterials[m] = std::make_shared<engine::Material>(*m);
    }
    // A copy already made from the designer's list is kept instead of being replaced.
    if (glowGold && !original2CloneMaterials.count(glowGold))
        original2CloneMaterials[glowGold] = std::make_shared<engine::Material>(*glowGold);
    if (chestBox) {
        dynamicCloneMaterialsSet.insert(chestBox);
        original2CloneMaterials[chestBox] = std::make_shared<engine::Material>(*chestBox);
    }
    engine::Shader::SetGlobalFloat(Shaders::Instance().Factor, 1);
}

void InitAssets::Start() {
    ApplyFogColors(1);
    if (engine::Camera* cam = engine::Camera::main()) cam->backgroundColor = fogGradientBottom;
    auto it = glowGold ? original2CloneMaterials.find(glowGold) : original2CloneMaterials.end();
    if (it != original2CloneMaterials.end() && it->second) {
        // Colours the copy, not the original, so renderers sharing that copy change together.
        it->second->SetColor(Shaders::Instance().MainColor, glowGoldColor);
        it->second->SetFloat(Shaders::Instance().Falloff, glowGoldFalloff);
        // Second attempt, for a culling component that wasn't there yet during Awake.
        if (!cameraCulling) cameraCulling = engine::FindObjectOfType<CameraCulling>();
        // The culling distance follows the glow's falloff, so the two stay equal when the designer
        // changes one value.
        if (cameraCulling) cameraCulling->SetTransparentFXCullingDistance(glowGoldFalloff);
    }
}

void InitAssets::OnApplicationPause(bool paused) {
    if (!paused) RestoreFogColors();
}

void InitAssets::ApplyFogColors(float rate) {
    const Shaders& s = Shaders::Instance();
    engine::Shader::SetGlobalColor(s.SkyGradientTopColor, scaled(fogGradientTop, rate));
    engine::Shader::SetGlobalColor(s.SkyGradientBottomColor, scaled(fogGradientBottom, rate));
    engine::Shader::SetGlobalColor(s.FogSilhouetteColor, scaled(fogSilhouetteColor, rate));
    engine::Shader::SetGlobalFloat(s.SkyGradientOffset, fogGradientOffset * rate);
}

void InitAssets::NotifyInitMaterials(std::span<engine::Renderer* const> renderers) {
    for (engine::Renderer* r : renderers) {
        if (!r) continue;
        // Most renderers (the pooled coins among them) have nothing to swap: copy their list only when one has.
        const auto& shared = r->sharedMaterials();
        if (std::none_of(shared.begin(), shared.end(),
                         [this](const auto& m) { return m && original2CloneMaterials.count(m); }))
            continue;
        std::vector<std::shared_ptr<engine::Material>> materials(shared.begin(), shared.end());
        bool changed = false;
        // Copies aren't keys in the map, so handing in the same renderer twice leaves its swapped
        // slots as they are. A list of two materials with one known to the map gets one new entry
        // and keeps the other.
        for (auto& m : materials) {
            if (!m || !original2CloneMaterials.count(m)) continue;
            if (auto clone = CloneMaterial(m)) {
                m = std::move(clone);
                changed = true;
            }
        }
        if (changed) r->SetSharedMaterials(std::move(materials));
    }
}

std::shared_ptr<engine::Material> InitAssets::CloneMaterial(const std::shared_ptr<engine::Material>& originalMaterial) {
    if (!originalMaterial) return nullptr;
    // The set is asked first, because its materials are in the map as well and would otherwise all
    // receive the same shared copy. An unknown material gives null, which the caller takes as no
    // change.
    if (dynamicCloneMaterialsSet.count(originalMaterial)) return CloneDynmaicMaterial(originalMaterial);
    auto it = original2CloneMaterials.find(originalMaterial);
    return it == original2CloneMaterials.end() ? nullptr : it->second;
}

std::shared_ptr<engine::Material> InitAssets::CloneDynmaicMaterial(const std::shared_ptr<engine::Material>& shared) {
    if (!shared) return nullptr;
    auto copy = std::make_shared<engine::Material>(*shared);
    copy->name = "clone_" + shared->name;
    return copy;
}

// Overwrites the stored colours only; the shaders keep their old values until ApplyFogColors runs
// again, and the earlier colours can't be recovered from these fields.
void InitAssets::SetToBlack() {
    fogGradientTop = engine::Color::black();
    fogGradientBottom = engine::Color::black();
    fogSilhouetteColor = engine::Color::black();
}
