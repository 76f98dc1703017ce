#pragma once
// A light band sweeping across a UI texture or sprite each time it is drawn, repeated after a pause.

#include "engine/Component.h"
#include "engine/render/Material.h"

#include <memory>

// Hooks the widget's draw: each draw moves the sweep by mUvSpeed; past mUvXMax it hides it and restarts after
// mTimeInteval seconds of game time. A texture widget draws with mCurMaterial itself, a sprite with its own copy.
class EffectFlowLightForTex : public engine::Behaviour {
public:
    float mUvStart = 0;
    // Per draw, not per second.
    float mUvSpeed = 0.02f;
    float mUvXMax = 0.9f;
    // Seconds of game time between two sweeps.
    float mTimeInteval = 3;
    std::shared_ptr<engine::Material> mCurMaterial;

    void describe(engine::Fields& f) override;
    void Awake() override;
    // Restarts the sweep from its start (a pending restart is dropped).
    void PlayOnceAgain();
    // One sweep step on the material being drawn.
    void Step(engine::Material* material);

    float uvAdd() const { return mUvAdd; }
    bool isPlaying() const { return mIsPlaying; }

private:
    float mUvAdd = 0;
    bool mIsPlaying = false;
    // Bumped by every restart so that a delayed restart of an older sweep does nothing.
    unsigned sweep_ = 0;
};
