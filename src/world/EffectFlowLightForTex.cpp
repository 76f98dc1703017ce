/*
 * Moves a light band over a widget from the widget's own render callback. Awake hooks the callback
 * and starts a sweep; each callback advances it, and the step that reaches the limit schedules the
 * next start through a delayed call.
 */
#include "world/EffectFlowLightForTex.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/DelayInvoke.h"
#include "foundation/Shaders.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"

ENGINE_REGISTER_COMPONENT(EffectFlowLightForTex);

void EffectFlowLightForTex::describe(engine::Fields& f) {
    f("mUvStart", mUvStart)("mUvSpeed", mUvSpeed)("mUvXMax", mUvXMax)("mTimeInteval", mTimeInteval)("mCurMaterial",
                                                                                                    mCurMaterial);
}

void EffectFlowLightForTex::Awake() {
    // The widget keeps a weak handle: a sweep destroyed before its widget is simply no longer called.
    engine::Ref<EffectFlowLightForTex> self(this);
    auto step = [self](engine::Material* m) {
        if (self) self->Step(m);
    };
    if (auto* texture = GetComponent<widgets::UITexture>()) {
        texture->onRender = step;
        texture->SetMaterial(mCurMaterial);
    } else if (auto* sprite = GetComponent<widgets::UISprite>()) {
        sprite->onRender = step;
        // Sprites of one atlas share nothing: each sweeps its own copy.
        if (mCurMaterial) sprite->glitterMaterial = std::make_shared<engine::Material>(*mCurMaterial);
    }
    PlayOnceAgain();
}

void EffectFlowLightForTex::PlayOnceAgain() {
    ++sweep_;
    mUvAdd = 0;
    mIsPlaying = true;
}

void EffectFlowLightForTex::Step(engine::Material* material) {
    if (!material) return;
    const Shaders& ids = Shaders::Instance();
    if (!mIsPlaying) {
        material->SetFloat(ids.IsOpenFlowLight, 0);
        return;
    }
    // Progress follows draws: with the defaults 0.02 and 0.9 a sweep lasts about 45 of them,
    // whatever the frame rate.
    mUvAdd += mUvSpeed;
    material->SetFloat(ids.FlowLightOffset, mUvAdd + mUvStart);
    material->SetFloat(ids.IsOpenFlowLight, 1);
    if (mUvAdd >= mUvXMax) {
        mIsPlaying = false;
        // Overrides the 1 written above, so the step that reaches the limit already leaves the
        // band off.
        material->SetFloat(ids.IsOpenFlowLight, 0);
        engine::Ref<EffectFlowLightForTex> self(this);
        const unsigned sweep = sweep_;
        // The delayed call keeps the number of the sweep that ended. If sweep 1 ends and
        // PlayOnceAgain runs during the pause, sweep_ becomes 2 and the late call, still holding
        // 1, does nothing.
        DelayInvoke::delayDo(
            [self, sweep] {
                if (self && self->sweep_ == sweep) self->PlayOnceAgain();
            },
            mTimeInteval);
    }
}
