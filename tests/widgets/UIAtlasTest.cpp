#include "widgets/UIAtlas.h"

#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

using namespace widgets;
using engine::Color;
using engine::Color32;

namespace {

UISpriteRecipe recipe(const char* name, float w, float h, UISpriteShape shape, Color color) {
    UISpriteRecipe r;
    r.name = name;
    r.size = {w, h};
    r.shape = shape;
    r.color = color;
    return r;
}

// The atlas is packed without drawing its pixels and draws them when read: each sprite must come out at the place
// its sprite data names, the rest clear.
TEST(UIAtlasTest, PixelsDrawnAgainPutEverySpriteWhereItsDataSays) {
    UIAtlas atlas;
    atlas.Add(recipe("Bar", 40, 12, UISpriteShape::Rect, Color(0.9f, 0.2f, 0.1f, 1)));
    atlas.Add(recipe("Dot", 17, 17, UISpriteShape::Circle, Color(0.1f, 0.8f, 0.3f, 1)));
    UISpriteRecipe letter = recipe("Letter", 24, 30, UISpriteShape::Glyph, Color::white());
    letter.text = "G";
    atlas.Add(letter);
    atlas.Add(recipe("Gem", 21, 9, UISpriteShape::Diamond, Color(0.2f, 0.3f, 1, 1)));
    std::shared_ptr<engine::Texture2D> tex = atlas.texture();
    ASSERT_TRUE(tex);
    EXPECT_TRUE(tex->pixelsReleased());

    const int w = tex->width(), h = tex->height();
    std::vector<Color32> want(static_cast<size_t>(w) * h, Color32::From(Color(1, 1, 1, 0)));
    for (const UISpriteRecipe& r : atlas.sprites) {
        const UISpriteData* d = atlas.GetSprite(r.name);
        ASSERT_TRUE(d) << r.name;
        int sw = 0, sh = 0;
        const std::vector<Color32> px = RenderSpriteRecipe(r, sw, sh);
        ASSERT_EQ(sw, d->width);
        ASSERT_EQ(sh, d->height);
        for (int y = 0; y < sh; ++y)
            for (int x = 0; x < sw; ++x)
                want[static_cast<size_t>(h - 1 - (d->y + y)) * w + d->x + x] = px[static_cast<size_t>(y) * sw + x];
    }
    EXPECT_TRUE(tex->pixels() == want);
    EXPECT_FALSE(tex->pixelsReleased());
}

// A page is as wide as its widest need but only as tall as its sprites fill: a wide, low set of sprites packs into
// a page lower than it is wide, each sprite inside it.
TEST(UIAtlasTest, PageIsOnlyAsTallAsItsSpritesNeed) {
    UIAtlas atlas;
    atlas.Add(recipe("Rule", 100, 6, UISpriteShape::Rect, Color(0.9f, 0.2f, 0.1f, 1)));
    atlas.Add(recipe("Dot", 9, 9, UISpriteShape::Circle, Color(0.1f, 0.8f, 0.3f, 1)));
    std::shared_ptr<engine::Texture2D> tex = atlas.texture();
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), 128);
    EXPECT_LE(tex->height(), 32);
    EXPECT_EQ(atlas.textureHeight(), tex->height());
    for (const char* name : {"Rule", "Dot"}) {
        const UISpriteData* d = atlas.GetSprite(name);
        ASSERT_TRUE(d) << name;
        EXPECT_LE(d->x + d->width, tex->width()) << name;
        EXPECT_LE(d->y + d->height, tex->height()) << name;
    }
}

} // namespace
