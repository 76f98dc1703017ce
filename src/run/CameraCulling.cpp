/*
 * Fades the screen to a colour and back through a post-effect material, and sets culling distances
 * per layer. SetToAndThenBack stores the colour and times and enables the component, which hooks
 * the material into the camera. Step then runs FadeIn, White and FadeOut and disables the
 * component, which unhooks it. The state and factor, the share of the current phase already done,
 * carry the fade from frame to frame.
 */
#include "run/CameraCulling.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "foundation/Shaders.h"
#include "run/DesignerValues.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CameraCulling);

namespace {
constexpr float kMinFadeTime = 0.01f;
}

void CameraCulling::FadeData::describe(engine::Fields& f) {
    f("color", color)("fadeInDuration", fadeInDuration)("onDuration", onDuration)("fadeOutDuration", fadeOutDuration);
}

void CameraCulling::describe(engine::Fields& f) {
    f("distances", distances)("mat", mat)("fadeShader", fadeShader)("defaultFadeData", defaultFadeData);
    f("fadeup", fadeup)("ing", ing)("fadedown", fadedown);
}

void CameraCulling::Awake() {
    const engine::GameObject* go = gameObject();
    // The fade steps divide by these.
    EnsurePositive(fadeup, kMinFadeTime, "CameraCulling.fadeup", go);
    EnsurePositive(ing, kMinFadeTime, "CameraCulling.ing", go);
    EnsurePositive(fadedown, kMinFadeTime, "CameraCulling.fadedown", go);
    EnsurePositive(defaultFadeData.fadeInDuration, kMinFadeTime, "CameraCulling.defaultFadeData.fadeInDuration", go);
    EnsurePositive(defaultFadeData.onDuration, kMinFadeTime, "CameraCulling.defaultFadeData.onDuration", go);
    EnsurePositive(defaultFadeData.fadeOutDuration, kMinFadeTime, "CameraCulling.defaultFadeData.fadeOutDuration", go);
    // A material already assigned is kept; the shader name matters only without one.
    if (!mat) mat = engine::Material::Create(fadeShader);
    SetEnabled(false);
}

void CameraCulling::OnEnable() {
    if (auto* camera = GetComponent<engine::Camera>()) camera->postEffect = mat;
}

void CameraCulling::OnDisable() {
    auto* camera = GetComponent<engine::Camera>();
    // The effect is cleared only if it is still this material, so one put there by other code
    // stays.
    if (camera && camera->postEffect == mat) camera->postEffect = nullptr;
}

void CameraCulling::SetTransparentFXCullingDistance(float value) {
    distances[1] = value;
    if (auto* camera = GetComponent<engine::Camera>()) camera->SetLayerCullDistances(distances);
}

void CameraCulling::SetTint(float tint) {
    if (mat) mat->SetFloat(Shaders::Instance().TintValue, tint);
}

void CameraCulling::SetToAndThenBack(engine::Color color, float fadeupTime, float ingTime, float fadedownTime) {
    SetEnabled(true);
    const engine::GameObject* go = gameObject();
    EnsurePositive(fadeupTime, kMinFadeTime, "CameraCulling fade-in time", go);
    EnsurePositive(ingTime, kMinFadeTime, "CameraCulling hold time", go);
    EnsurePositive(fadedownTime, kMinFadeTime, "CameraCulling fade-out time", go);
    fadeup = fadeupTime;
    ing = ingTime;
    fadedown = fadedownTime;
    if (mat) mat->SetColor(Shaders::Instance().Color, color);
    // A call during a running fade restarts it from tint 1 with the new colour and times; nothing
    // is queued.
    SetTint(1);
    factor = 0;
    state = FadeState::FadeIn;
    // The first step is taken now, so the fade has already moved by one frame's share on return.
    Step(engine::Time::deltaTime());
}

void CameraCulling::SetToAndThenBack(const FadeData& data) {
    SetToAndThenBack(data.color, data.fadeInDuration, data.onDuration, data.fadeOutDuration);
}

const CameraCulling::FadeData& CameraCulling::SetToAndThenBack() {
    SetToAndThenBack(defaultFadeData);
    return defaultFadeData;
}

void CameraCulling::Update() {
    Step(engine::Time::deltaTime());
}

// Tint runs from 1 down to 0, holds, and climbs back to 1. With all three times 0.5 and dt 0.25,
// four calls leave it at 0.5, 0, 0.5 and 1, and the fifth disables the component.
void CameraCulling::Step(float dt) {
    switch (state) {
    case FadeState::FadeIn:
        if (factor < 1) {
            factor += dt / fadeup;
            SetTint(factor > 1 ? 0 : 1 - factor);
        }
        if (factor >= 1) {
            state = FadeState::White;
            // The hold is credited with this frame too, while any overshoot of the fade-in is
            // dropped.
            factor = dt / ing;
        }
        break;
    case FadeState::White:
        if (factor < 1) factor += dt / ing;
        if (factor >= 1) {
            state = FadeState::FadeOut;
            factor = 0;
            factor = std::min(factor + dt / fadedown, 1.0f);
            SetTint(factor);
        }
        break;
    case FadeState::FadeOut:
        // The end is noticed one step after factor reaches 1, so tint 1 is set before the effect
        // is unhooked.
        if (factor >= 1) {
            state = FadeState::None;
            SetEnabled(false);
            break;
        }
        factor = std::min(factor + dt / fadedown, 1.0f);
        SetTint(factor);
        break;
    case FadeState::None:
        SetEnabled(false);
        break;
    }
}
