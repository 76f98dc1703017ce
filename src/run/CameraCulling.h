#pragma once
// Per-layer culling distances of the run camera and a full-screen fade to a colour and back.

#include "engine/Component.h"
#include "engine/Math.h"

#include <array>
#include <memory>
#include <string>

namespace engine {
class Material;
}

// Second component on the run camera; enabled only while a fade runs.
class CameraCulling : public engine::Behaviour {
public:
    enum class FadeState { FadeIn = 0, FadeOut = 1, White = 2, None = 3 };
    // A fade: to color over fadeInDuration, held onDuration, back over fadeOutDuration (seconds).
    struct FadeData {
        engine::Color color = engine::Color::white();
        float fadeInDuration = 0.3f;
        float onDuration = 0.3f;
        float fadeOutDuration = 0.3f;
        void describe(engine::Fields& f);
    };

    std::array<float, 32> distances{};
    std::shared_ptr<engine::Material> mat;
    std::string fadeShader = "Fade";
    FadeData defaultFadeData;
    FadeState state = FadeState::None;
    float fadeup = 0.3f;
    float ing = 0.3f;
    float fadedown = 0.3f;
    float factor = 0;

    // distances[1] := value, then the camera's per-layer distances := distances.
    void SetTransparentFXCullingDistance(float value);
    void SetToAndThenBack(engine::Color color, float fadeupTime, float ingTime, float fadedownTime);
    void SetToAndThenBack(const FadeData& data);
    const FadeData& SetToAndThenBack();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // One fade step (the per-frame step).
    void Step(float deltaTime);

private:
    void SetTint(float tint);
};
