/*
 * Resolves shader property names to ids once and shares the resulting table, so callers can use a
 * stored id instead of looking a name up again. The table is built on the first call to Instance,
 * and every later call returns the same one.
 */
#include "foundation/Shaders.h"

#include "engine/render/Shader.h"

// Each string has to match the property name declared in the shaders exactly, including the
// leading underscore.
Shaders::Shaders() {
    MainTex = engine::Shader::PropertyToID("_MainTex");
    ClipTex = engine::Shader::PropertyToID("_ClipTex");
    MainColor = engine::Shader::PropertyToID("_MainColor");
    Color = engine::Shader::PropertyToID("_Color");
    TintColor = engine::Shader::PropertyToID("_TintColor");
    Falloff = engine::Shader::PropertyToID("_Falloff");
    TintValue = engine::Shader::PropertyToID("_TintValue");
    Factor = engine::Shader::PropertyToID("_Factor");
    SkyGradientTopColor = engine::Shader::PropertyToID("_SkyGradientTopColor");
    SkyGradientBottomColor = engine::Shader::PropertyToID("_SkyGradientBottomColor");
    FogSilhouetteColor = engine::Shader::PropertyToID("_FogSilhouetteColor");
    SkyGradientOffset = engine::Shader::PropertyToID("_SkyGradientOffset");
    ShiftColor = engine::Shader::PropertyToID("_ShiftColor");
    FlowLightOffset = engine::Shader::PropertyToID("_FlowLightOffset");
    IsOpenFlowLight = engine::Shader::PropertyToID("_IsOpenFlowLight");
    WidthRate = engine::Shader::PropertyToID("_WidthRate");
    HeightRate = engine::Shader::PropertyToID("_HeightRate");
    OffsetXRate = engine::Shader::PropertyToID("_OffsetXRate");
    OffsetYRate = engine::Shader::PropertyToID("_OffsetYRate");
    ClipSharpness = engine::Shader::PropertyToID("_ClipSharpness");
    ClipUp = engine::Shader::PropertyToID("_ClipUp");
    ClipDown = engine::Shader::PropertyToID("_ClipDown");
    Fade = engine::Shader::PropertyToID("_Fade");
}

const Shaders& Shaders::Instance() {
    // A function-local static is initialised once even if several threads arrive together, and the
    // lookups wait until something first asks for the table.
    static const Shaders table;
    return table;
}
