// The sprite's rectangle handed to its glitter material: read back through the atlas, it lands on the sprite.

#include "world/FlowLightForSprite.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "widgets/UIAtlas.h"
#include "widgets/UISprite.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// One solid colour per sprite lets a single pixel tell which sprite it belongs to.
std::vector<engine::Color32> filled(int w, int h, engine::Color32 c) {
    return std::vector<engine::Color32>(static_cast<size_t>(w * h), c);
}

TEST(FlowLightForSpriteTest, TheRatesFrameTheSpriteOnItsAtlas) {
    engine::Engine eng;
    auto atlas = std::make_shared<widgets::UIAtlas>();
    const engine::Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    // The three shapes differ clearly in width and height, so swapped axes or a neighbour's
    // rectangle would fail the checks.
    atlas->AddPixels("wide", 40, 6, filled(40, 6, red));
    atlas->AddPixels("tall", 5, 30, filled(5, 30, blue));
    atlas->AddPixels("small", 3, 3, filled(3, 3, green));
    atlas->Build();
    const auto texture = atlas->texture();
    ASSERT_TRUE(texture);
    // Held as floats so that the divisions below are not integer divisions, where 40 over a larger
    // width would give 0.
    const float W = static_cast<float>(texture->width()), H = static_cast<float>(texture->height());

    struct Case {
        const char* sprite;
        engine::Color32 color;
        int width, height;
    };
    for (const Case& c : {Case{"wide", red, 40, 6}, Case{"tall", blue, 5, 30}, Case{"small", green, 3, 3}}) {
        SCOPED_TRACE(c.sprite);
        auto* go = engine::GameObject::Create(c.sprite);
        // Kept inactive until atlas, sprite name and glitter material are set, so the components
        // wake with everything in place.
        go->SetActive(false);
        auto* sprite = go->AddComponent<widgets::UISprite>();
        sprite->SetAtlas(atlas);
        sprite->SetSpriteName(c.sprite);
        sprite->glitterMaterial = std::make_shared<engine::Material>("UI");
        go->AddComponent<FlowLightForSprite>();
        go->SetActive(true);
        eng.Step();

        const engine::Material& m = *sprite->glitterMaterial;
        EXPECT_EQ(m.mainTexture(), texture);
        EXPECT_FLOAT_EQ(m.GetFloat("_WidthRate"), c.width / W);
        EXPECT_FLOAT_EQ(m.GetFloat("_HeightRate"), c.height / H);
        // The rectangle from the bottom-left, in texture pixels (row 0 at the bottom).
        const float x0 = m.GetFloat("_OffsetXRate") * W, y0 = m.GetFloat("_OffsetYRate") * H;
        // The far corner is exclusive: for the wide sprite, x1 is x0 + 40 and the last column that
        // belongs to it is x0 + 39.
        const float x1 = x0 + c.width, y1 = y0 + c.height;
        EXPECT_EQ(texture->GetPixel32(static_cast<int>(x0), static_cast<int>(y0)), c.color);
        EXPECT_EQ(texture->GetPixel32(static_cast<int>(x1) - 1, static_cast<int>(y1) - 1), c.color);
        // The rows directly above and below must show another colour. Together with the two corner
        // pixels this fixes the rectangle's vertical place to the exact row, so a flipped or
        // shifted offset is caught.
        EXPECT_NE(texture->GetPixel32(static_cast<int>(x0), static_cast<int>(y1)), c.color);
        EXPECT_NE(texture->GetPixel32(static_cast<int>(x0), static_cast<int>(y0) - 1), c.color);
    }
}

} // namespace
