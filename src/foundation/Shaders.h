#pragma once
// The shader property names the game sets on materials and as global shader values.

#include <string>

class Shaders {
public:
    static const Shaders& Instance();

    std::string MainTex = "_MainTex";
    std::string ClipTex = "_ClipTex";
    std::string MainColor = "_MainColor";
    std::string Color = "_Color";
    std::string TintColor = "_TintColor";
    std::string Falloff = "_Falloff";
    std::string TintValue = "_TintValue";
    std::string Factor = "_Factor";
    std::string SkyGradientTopColor = "_SkyGradientTopColor";
    std::string SkyGradientBottomColor = "_SkyGradientBottomColor";
    std::string FogSilhouetteColor = "_FogSilhouetteColor";
    std::string SkyGradientOffset = "_SkyGradientOffset";
    std::string ShiftColor = "_ShiftColor";
    std::string FlowLightOffset = "_FlowLightOffset";
    std::string IsOpenFlowLight = "_IsOpenFlowLight";
    std::string WidthRate = "_WidthRate";
    std::string HeightRate = "_HeightRate";
    std::string OffsetXRate = "_OffsetXRate";
    std::string OffsetYRate = "_OffsetYRate";
    std::string ClipSharpness = "_ClipSharpness";
    std::string ClipUp = "_ClipUp";
    std::string ClipDown = "_ClipDown";
    std::string Fade = "_Fade";
};
