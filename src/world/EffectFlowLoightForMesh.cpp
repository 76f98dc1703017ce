/*
 * Moves a light band over a mesh from Update, one step a frame, and counts the pause between
 * sweeps itself in restartIn_.
 */
#include "world/EffectFlowLoightForMesh.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Time.h"

ENGINE_REGISTER_COMPONENT(EffectFlowLoightForMesh);

void EffectFlowLoightForMesh::describe(engine::Fields& f) {
    f("mUvStart", mUvStart)("mUvSpeed", mUvSpeed)("mUvXMax", mUvXMax)("mTimeInteval", mTimeInteval)("render", render)(
        "mCurMaterial", mCurMaterial);
}

void EffectFlowLoightForMesh::Awake() {
    // Each mesh sweeps its own copy so neighbours do not share the band.
    if (render && mCurMaterial) render->SetMaterial(std::make_shared<engine::Material>(*mCurMaterial));
    PlayOnceAgain();
}

void EffectFlowLoightForMesh::PlayOnceAgain() {
    mUvAdd = 0;
    mIsPlaying = true;
    // Negative means no restart is pending, so a manual restart also cancels a running countdown;
    // 0 still counts as pending.
    restartIn_ = -1;
}

void EffectFlowLoightForMesh::Step(engine::Material* material) {
    if (!material) return;
    if (!mIsPlaying) {
        material->SetFloat("_IsOpenFlowLight", 0);
        return;
    }
    mUvAdd += mUvSpeed;
    material->SetFloat("_FlowLightOffset", mUvAdd + mUvStart);
    material->SetFloat("_IsOpenFlowLight", 1);
    if (mUvAdd >= mUvXMax) {
        mIsPlaying = false;
        material->SetFloat("_IsOpenFlowLight", 0);
        restartIn_ = mTimeInteval;
    }
}

void EffectFlowLoightForMesh::Update() {
    // Runs before the step, so a sweep restarted here takes its first step in the same frame. With
    // an interval of 3 and frames of 0.5 seconds, the seventh countdown goes below 0 and restarts
    // it.
    if (restartIn_ >= 0) {
        restartIn_ -= engine::Time::deltaTime();
        if (restartIn_ < 0) PlayOnceAgain();
    }
    if (render) Step(render->sharedMaterial().get());
}
