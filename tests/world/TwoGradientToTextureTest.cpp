// Two gradients baked side by side into one row of pixels.

#include "world/TwoGradientToTexture.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using engine::Color;

// From black to a colour: the colour's strength reads back the time the pixel sampled.
engine::Gradient ramp(Color to) {
    return engine::Gradient({{Color::black(), 0}, {to, 1}}, {{1, 0}, {0.2f, 1}});
}

TEST(TwoGradientToTextureTest, EachHalfSamplesItsGradientAcrossTheRow) {
    engine::Engine eng;
    // The gradients as designers write them: from black to red and from black to blue, alpha from 1 to 0.2.
    const engine::Template t(nlohmann::json::parse(R"({"name": "Sky", "components": [{"type": "TwoGradientToTexture",
        "firstGradient": {"colorKeys": [{"color": "#000000FF", "time": 0}, {"color": "#FF0000FF", "time": 1}],
                          "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0.2, "time": 1}]},
        "secondGradient": {"colorKeys": [{"color": "#000000FF", "time": 0}, {"color": "#0000FFFF", "time": 1}],
                           "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0.2, "time": 1}]}}]})"),
                             "sky");
    auto* baker = engine::Instantiate(t)->GetComponent<TwoGradientToTexture>();
    ASSERT_NE(baker, nullptr);
    auto texture = baker->Initialize();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture, baker->gradientTexture);
    EXPECT_EQ(texture->width(), 64);
    EXPECT_EQ(texture->height(), 1);

    struct Case {
        int pixel;
        float red, blue; // the sampled times of the first and of the second gradient
    };
    const float h = 31.5f;
    for (const Case c : {Case{0, 0, 0}, Case{1, 1 / h, 0}, Case{31, 31 / h, 0}, Case{32, 0, 0.5f / h},
                         Case{48, 0, 16.5f / h}, Case{63, 0, 1}}) {
        SCOPED_TRACE(c.pixel);
        const Color p = texture->GetPixel(c.pixel, 0);
        EXPECT_NEAR(p.r, c.red, 1 / 255.0f);
        EXPECT_NEAR(p.b, c.blue, 1 / 255.0f);
        EXPECT_NEAR(p.a, 1 - 0.8f * (c.red + c.blue), 1 / 255.0f);
    }

    // Built again after a change, the same texture takes the new colours and is uploaded again.
    const uint64_t version = texture->version();
    baker->secondGradient = ramp(Color::green());
    baker->BuildGradient();
    EXPECT_EQ(baker->gradientTexture, texture);
    EXPECT_GT(texture->version(), version);
    EXPECT_NEAR(texture->GetPixel(63, 0).g, 1, 1 / 255.0f);
}

TEST(TwoGradientToTextureTest, NarrowRows) {
    engine::Engine eng;
    auto* baker = engine::GameObject::Create("Strip")->AddComponent<TwoGradientToTexture>();
    baker->firstGradient = ramp(Color::red());
    baker->secondGradient = ramp(Color::blue());
    baker->pixelWidth = 1;
    auto one = baker->Initialize();
    ASSERT_TRUE(one);
    EXPECT_EQ(one->width(), 1);
    // A single pixel is the start of the first gradient.
    EXPECT_EQ(one->GetPixel32(0, 0), (engine::Color32{0, 0, 0, 255}));

    baker->pixelWidth = 0;
    EXPECT_EQ(baker->Initialize(), nullptr);
}

} // namespace
