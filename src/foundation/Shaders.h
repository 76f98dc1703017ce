#pragma once
// The engine identifiers of the shader properties the game sets on materials and as global shader values.

class Shaders {
public:
    // Built on first use.
    static const Shaders& Instance();

    int MainTex = -1;
    int ClipTex = -1;
    int MainColor = -1;
    int Color = -1;
    int TintColor = -1;
    int Falloff = -1;
    int TintValue = -1;
    int Factor = -1;
    int SkyGradientTopColor = -1;
    int SkyGradientBottomColor = -1;
    int FogSilhouetteColor = -1;
    int SkyGradientOffset = -1;
    int ShiftColor = -1;
    int FlowLightOffset = -1;
    int IsOpenFlowLight = -1;
    int WidthRate = -1;
    int HeightRate = -1;
    int OffsetXRate = -1;
    int OffsetYRate = -1;
    int ClipSharpness = -1;
    int ClipUp = -1;
    int ClipDown = -1;
    int Fade = -1;

private:
    Shaders();
};
