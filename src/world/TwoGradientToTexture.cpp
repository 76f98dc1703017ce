#include "world/TwoGradientToTexture.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TwoGradientToTexture);

void TwoGradientToTexture::describe(engine::Fields& f) {
    f("firstGradient", firstGradient)("secondGradient", secondGradient)("pixelWidth", pixelWidth);
}

std::shared_ptr<engine::Texture2D> TwoGradientToTexture::Initialize() {
    if (pixelWidth <= 0) {
        engine::Log::Error("A gradient texture needs a positive pixel width.", gameObject());
        return nullptr;
    }
    gradientTexture = std::make_shared<engine::Texture2D>(pixelWidth, 2);
    BuildGradient();
    return gradientTexture;
}

void TwoGradientToTexture::BuildGradient() {
    if (!gradientTexture || pixelWidth <= 0) {
        engine::Log::Error("A gradient texture is built after Initialize, with a positive pixel width.", gameObject());
        return;
    }
    gradientTexture->Resize(pixelWidth, 1);
    const float w = static_cast<float>(pixelWidth);
    // Half the span between the first and the last pixel: each gradient is read over about half the row.
    const float h = (w - 1) / 2;
    for (int i = 0; i < pixelWidth; ++i) {
        const float fi = static_cast<float>(i);
        // One pixel has no span: it reads the start of the first gradient.
        const engine::Color c =
            fi / w < 0.5f ? firstGradient.Evaluate(h > 0 ? fi / h : 0) : secondGradient.Evaluate((fi - h) / h);
        gradientTexture->SetPixel(i, 0, c);
    }
    gradientTexture->Apply();
}
