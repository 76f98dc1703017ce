#pragma once
// A light band sweeping across a mesh's material, repeated after a pause.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <memory>

// Each frame moves the sweep by mUvSpeed; past mUvXMax it hides it and restarts after mTimeInteval seconds.
class EffectFlowLoightForMesh : public engine::Behaviour {
public:
    float mUvStart = 0;
    // Per step, not per second.
    float mUvSpeed = 0.02f;
    float mUvXMax = 0.9f;
    // Seconds of game time between two sweeps.
    float mTimeInteval = 3;
    engine::Ref<engine::MeshRenderer> render;
    std::shared_ptr<engine::Material> mCurMaterial;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    // Restarts the sweep from its start.
    void PlayOnceAgain();
    // One sweep step on the given material.
    void Step(engine::Material* material);

    float uvAdd() const { return mUvAdd; }
    bool isPlaying() const { return mIsPlaying; }

private:
    float mUvAdd = 0;
    bool mIsPlaying = false;
    // Game time left before the next sweep; negative when none is pending.
    float restartIn_ = -1;
};
