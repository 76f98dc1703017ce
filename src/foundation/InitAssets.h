#pragma once
// The theme assets of the loaded scenes: sky and fog colours pushed into global shader values, and clones of
// shared materials so that what the game changes at run time never touches the source assets.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Material.h"

#include <map>
#include <memory>
#include <set>
#include <span>
#include <vector>

namespace engine {
class Renderer;
}
class CameraCulling;

class InitAssets : public engine::Behaviour {
public:
    // The instance of the loaded scenes, found on first use; none (and a logged error) when there is none.
    static InitAssets* Instance();

    // ---- designer fields ----
    engine::Color fogGradientTop = engine::Color(0.45f, 0.68f, 0.92f, 1);
    // Also the main camera's clear colour.
    engine::Color fogGradientBottom = engine::Color(0.86f, 0.91f, 0.96f, 1);
    engine::Color fogSilhouetteColor = engine::Color(0.70f, 0.78f, 0.86f, 1);
    float fogGradientOffset = 0;
    std::shared_ptr<engine::Material> glowGold;
    engine::Color glowGoldColor = engine::Color(1, 0.84f, 0.2f, 1);
    // Also the run camera's culling distance of the transparent-effects layer.
    float glowGoldFalloff = 200;
    // Each renderer that uses one of these gets a copy of its own.
    std::vector<std::shared_ptr<engine::Material>> dynamicCloneMaterials;
    std::shared_ptr<engine::Material> chestBox;

    // ---- state ----
    std::set<std::shared_ptr<engine::Material>> dynamicCloneMaterialsSet;
    std::map<std::shared_ptr<engine::Material>, std::shared_ptr<engine::Material>> original2CloneMaterials;
    engine::Ref<CameraCulling> cameraCulling;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    // Back to the full sky and fog when the application resumes (a tunnel fade may have dimmed them).
    void OnApplicationPause(bool paused) override;

    // Sky and fog values scaled by rate (1 full, 0 black).
    void ApplyFogColors(float rate);
    void RestoreFogColors() { ApplyFogColors(1); }
    // Makes the renderers use the clones.
    void NotifyInitMaterials(std::span<engine::Renderer* const> renderers);
    // A fresh copy for a per-renderer material, the shared clone for another, none for a material without clone.
    std::shared_ptr<engine::Material> CloneMaterial(const std::shared_ptr<engine::Material>& originalMaterial);
    // A fresh copy named "clone_" + the material's name.
    static std::shared_ptr<engine::Material> CloneDynmaicMaterial(const std::shared_ptr<engine::Material>& shared);
    // Sky-gradient and silhouette colours to opaque black (the offset stays).
    void SetToBlack();
};
