#include "widgets/UIAtlas.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/sdl/GlRenderDevice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/StbImage.h"
#include "support/WindowEngine.h"

#include <cstdlib>
#include <filesystem>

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

// An atlas loaded while the game runs (its screen's template loaded at a run's start) is built and sent up in the
// next frame, before anything draws it: the frame that first shows one of its sprites (mid-run) sends nothing.
TEST(UIAtlasTest, AtlasLoadedWhileTheGameRunsGoesUpBeforeItsFirstSpriteIsDrawn) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window needs an X server (Xvfb)";
    engine::EngineOptions opt;
    opt.width = 64;
    opt.height = 64;
    WindowEngine window = OpenWindowEngine(opt);
    if (!window.eng) GTEST_SKIP() << window.failure;
    engine::Engine& eng = *window.eng;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    auto* gl = dynamic_cast<engine::GlRenderDevice*>(&rs->device());
    ASSERT_TRUE(gl);
    // A sprite drawn before: what any sprite draw sends up once is sent.
    rs->GetSpriteBatch("atlas test").AddRect(engine::Rect(0, 0, 8, 8), Color::white());
    eng.Step();

    const nlohmann::json data = {{"type", "UIAtlas"},
                                 {"sprites",
                                  {{{"name", "Block"}, {"size", {16, 16}}, {"shape", "Rect"}, {"color", "#3366CCFF"}},
                                   {{"name", "Dot"}, {"size", {9, 9}}, {"shape", "Circle"}, {"color", "#CC3333FF"}}}}};
    auto atlas = std::dynamic_pointer_cast<UIAtlas>(engine::Assets::DataFromJson(data, "test atlas"));
    ASSERT_TRUE(atlas);
    eng.Step();
    EXPECT_EQ(gl->uploads().textures, 1) << "the atlas is sent up in the frame after its load";

    std::shared_ptr<engine::Texture2D> tex = atlas->texture();
    const UISpriteData* block = atlas->GetSprite("Block");
    ASSERT_TRUE(tex && block);
    const float w = static_cast<float>(tex->width()), h = static_cast<float>(tex->height());
    // The block's inner part (atlas rectangles run top-down, uv bottom-up).
    const engine::Rect uv((block->x + 4) / w, 1 - (block->y + block->height - 4) / h, (block->width - 8) / w,
                          (block->height - 8) / h);
    rs->GetSpriteBatch("atlas test").AddRect(engine::Rect(0, 0, 64, 64), Color::white(), tex, uv);
    const std::string path = (std::filesystem::temp_directory_path() / "runner-atlas-ahead.png").string();
    std::filesystem::remove(path);
    rs->RequestScreenshot(path);
    eng.Step();
    EXPECT_EQ(gl->uploads().textures, 0) << "the frame that first draws a sprite of it";
    int iw = 0, ih = 0, n = 0;
    unsigned char* px = stbi_load(path.c_str(), &iw, &ih, &n, 4);
    ASSERT_TRUE(px);
    const unsigned char* centre = px + (static_cast<size_t>(ih / 2) * iw + iw / 2) * 4;
    EXPECT_NEAR(centre[0], 0x33, 2);
    EXPECT_NEAR(centre[1], 0x66, 2);
    EXPECT_NEAR(centre[2], 0xCC, 2);
    stbi_image_free(px);
    eng.Shutdown();
}

} // namespace
