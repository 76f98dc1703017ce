#pragma once
// A city's sky and fog: the fog colour and distances, the sky gradient, the silhouette colour, the ambient light
// and the gold glow.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>

namespace engine {
class Material;
}
class CameraCulling;

// One per city scene. Applied when it is created and again whenever its city becomes the current one.
class OnlyOneTheme : public engine::Behaviour {
public:
    engine::Color fogColor = engine::Color(0.7f, 0.8f, 0.9f, 1);
    engine::Color fogGradientTop = engine::Color(0.35f, 0.55f, 0.85f, 1);
    engine::Color fogGradientBottom = engine::Color(0.8f, 0.88f, 0.95f, 1);
    engine::Color fogSilhouetteColor = engine::Color(0.6f, 0.66f, 0.75f, 1);
    float fogGradientOffset = 0;
    std::shared_ptr<engine::Material> glowGold;
    engine::Color glowGoldColor = engine::Color(1, 0.84f, 0.2f, 1);
    float glowGoldFalloff = 200;
    engine::Ref<CameraCulling> cameraCulling;
    // Where the linear fog begins and where it hides everything, and the light of the city.
    float fogStartDistance = 250;
    float fogEndDistance = 900;
    engine::Color ambientLight = engine::Color(0.45f, 0.45f, 0.5f, 1);
    engine::Color lightColor = engine::Color(1, 0.96f, 0.9f, 1);

    // The theme applied last.
    static OnlyOneTheme* Current();

    // The global sky colours and offset.
    void SetShaderStates();
    // Fog, light, sky and the camera's clear colour of this city.
    void Apply();
    // The sky and silhouette colours scaled by rate (1 full, 0 black), for the stair fades.
    void ApplyFogColors(float rate);

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnApplicationPause(bool paused) override;
};
