#pragma once
// Bakes two colour gradients side by side into a one-row texture: the first on the left half, the second on the right.

#include "engine/Component.h"
#include "engine/Gradient.h"
#include "engine/render/Texture2D.h"

#include <memory>

// Built on request (Initialize); the gradients start as plain white.
class TwoGradientToTexture : public engine::Behaviour {
public:
    engine::Gradient firstGradient;
    engine::Gradient secondGradient;
    std::shared_ptr<engine::Texture2D> gradientTexture;
    int pixelWidth = 64;

    void describe(engine::Fields& f) override;
    // Makes a new texture, fills it and returns it (null when pixelWidth is not positive).
    std::shared_ptr<engine::Texture2D> Initialize();
    // Refills the texture from the gradients and marks it for upload.
    void BuildGradient();
};
