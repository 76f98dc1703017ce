/*
 * Pushes one city's look into state shared by the whole program: render settings, global shader
 * values, the main light and the main camera. Awake sets up the gold glow and then calls Apply,
 * which also records this theme as the current one, so the theme applied last wins. ApplyFogColors
 * rewrites just the sky values and can be called repeatedly during a fade.
 */
#include "world/OnlyOneTheme.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "foundation/InitAssets.h"
#include "foundation/Shaders.h"
#include "run/CameraCulling.h"

ENGINE_REGISTER_COMPONENT(OnlyOneTheme);

namespace {
engine::Ref<OnlyOneTheme>& current() {
    static engine::Ref<OnlyOneTheme> ref;
    return ref;
}
} // namespace

// Null until some theme has been applied.
OnlyOneTheme* OnlyOneTheme::Current() {
    return current().get();
}

void OnlyOneTheme::describe(engine::Fields& f) {
    f("fogColor", fogColor)("fogGradientTop", fogGradientTop)("fogGradientBottom", fogGradientBottom);
    f("fogSilhouetteColor", fogSilhouetteColor)("fogGradientOffset", fogGradientOffset)("glowGold", glowGold);
    f("glowGoldColor", glowGoldColor)("glowGoldFalloff", glowGoldFalloff)("cameraCulling", cameraCulling);
    f("fogStartDistance", fogStartDistance)("fogEndDistance", fogEndDistance)("ambientLight", ambientLight);
    f("lightColor", lightColor);
}

void OnlyOneTheme::Awake() {
    const Shaders& ids = Shaders::Instance();
    if (glowGold) {
        glowGold->SetColor(ids.MainColor, glowGoldColor);
        glowGold->SetFloat(ids.Falloff, glowGoldFalloff);
    }
    if (!cameraCulling) cameraCulling.reset(engine::FindObjectOfType<CameraCulling>(true));
    // The falloff distance given to the glow material also serves as the culling distance, so the
    // two stay in step.
    if (cameraCulling) cameraCulling->SetTransparentFXCullingDistance(glowGoldFalloff);
    Apply();
}

void OnlyOneTheme::OnApplicationPause(bool paused) {
    // Back from the background the colours may have been dimmed by a stair fade.
    if (!paused && Current() == this) SetShaderStates();
}

void OnlyOneTheme::SetShaderStates() {
    ApplyFogColors(1);
}

// Scales from the stored fields, not from the last globals, so repeated calls do not compound: at
// rate 0.5 a blue of 0.85 becomes 0.425, and rate 1 restores it in full. The linear fog colour in
// the render settings is left alone.
void OnlyOneTheme::ApplyFogColors(float rate) {
    const Shaders& ids = Shaders::Instance();
    engine::Shader::SetGlobalColor(ids.SkyGradientTopColor, fogGradientTop * rate);
    engine::Shader::SetGlobalColor(ids.SkyGradientBottomColor, fogGradientBottom * rate);
    engine::Shader::SetGlobalColor(ids.FogSilhouetteColor, fogSilhouetteColor * rate);
    engine::Shader::SetGlobalFloat(ids.SkyGradientOffset, fogGradientOffset * rate);
}

void OnlyOneTheme::Apply() {
    current().reset(this);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogColor = fogColor;
    engine::RenderSettings::fogStartDistance = fogStartDistance;
    engine::RenderSettings::fogEndDistance = fogEndDistance;
    engine::RenderSettings::ambientLight = ambientLight;
    if (engine::Light* light = engine::Light::main()) light->color = lightColor;
    // The shared theme assets dim and restore the sky (tunnels, the jetpack, resuming): they dim this city's.
    if (InitAssets* assets = engine::FindObjectOfType<InitAssets>(true)) {
        // Copied before any later fade, since a fade that read the previous city's values would
        // bring back the wrong sky.
        assets->fogGradientTop = fogGradientTop;
        assets->fogGradientBottom = fogGradientBottom;
        assets->fogSilhouetteColor = fogSilhouetteColor;
        assets->fogGradientOffset = fogGradientOffset;
    }
    SetShaderStates();
    if (engine::Camera* camera = engine::Camera::main()) {
        camera->backgroundColor = fogGradientBottom;
        // The gradient of the global sky values is drawn behind the world.
        camera->clearFlags = engine::CameraClearFlags::Skybox;
    }
}
