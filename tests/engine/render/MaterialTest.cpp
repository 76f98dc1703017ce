/*
 * Checks how materials share, copy and look up their values, how shaders set blending and draw
 * order, and how textures store, sample and drop their pixels. Shader globals and the material
 * library are static, so they outlive a test's engine and the fixture clears them. The texture
 * tests need no fixture; the last one builds its own engine to reach the end of a frame. Pixels
 * may be dropped only while a pixel source can make them again, and a write ends that.
 */
#include "engine/render/Material.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    // Globals are cleared before the test as well as after, since a value left by other code would
    // be found in place of the defaults checked here.
    void SetUp() override { Shader::ClearGlobals(); }
    void TearDown() override {
        Shader::ClearGlobals();
        MaterialLibrary::Clear();
    }
    Engine eng;
};

TEST_F(MaterialTest, PerRendererCopyIsMadeOnceAndLeavesTheSharedMaterialAlone) {
    auto shared = Material::Create("Lit", Color::red());
    shared->name = "coin";
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() copies the shared material and puts the copy in its place,
    // which is why sharedMaterial() returns the copy from then on.
    auto own = a->material();
    ASSERT_TRUE(own);
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name, "coin (Instance)");
    EXPECT_EQ(own->color(), Color::red());
    EXPECT_EQ(a->material(), own); // copied once
    EXPECT_EQ(a->sharedMaterial(), own);

    own->SetColor(Color::blue());
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial(), shared);

    // Changing the shared material reaches every renderer that still shares it.
    shared->SetColor("_Color", Color::green());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green());
    EXPECT_EQ(a->material()->color(), Color::blue());

    // Setting a shared material again brings copy-on-write back.
    a->SetSharedMaterial(shared);
    // The earlier copy is dropped from the renderer, so this call makes a fresh one from shared.
    EXPECT_NE(a->material(), shared);
}

TEST_F(MaterialTest, PropertiesFallBackToGlobalsThenDefaults) {
    int id = Shader::PropertyToID("_SkyGradientTopColor");
    EXPECT_EQ(id, Shader::PropertyToID("_SkyGradientTopColor"));
    EXPECT_NE(id, Shader::PropertyToID("_SkyGradientBottomColor"));
    EXPECT_EQ(Shader::IDToName(id), "_SkyGradientTopColor");

    Material m("Sky");
    // The lookup goes from the material's own value to the global one and then to the default. The
    // steps below fill these levels from the bottom up, so each new value must hide the one
    // beneath it.
    EXPECT_EQ(m.GetColor(id), Color::white()); // unset anywhere
    Shader::SetGlobalColor(id, Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_EQ(m.GetColor(id), Color(0.1f, 0.2f, 0.3f, 1));
    m.SetColor(id, Color::black());
    EXPECT_EQ(m.GetColor(id), Color::black());
    EXPECT_EQ(Shader::GetGlobalColor(id), Color(0.1f, 0.2f, 0.3f, 1));

    Shader::SetGlobalFloat("_Factor", 1);
    EXPECT_FLOAT_EQ(m.GetFloat("_Factor"), 1);
    m.SetFloat("_Falloff", 200);
    EXPECT_FLOAT_EQ(m.GetFloat("_Falloff"), 200);
    EXPECT_TRUE(m.HasProperty("_Falloff"));
    // HasProperty looks at the material's own values only: _Factor can be read through the global
    // but is not a property of m.
    EXPECT_FALSE(m.HasProperty("_Factor"));
}

TEST_F(MaterialTest, ShadersAndQueues) {
    struct Case {
        const char* shader;
        BlendMode blend;
        int queue;
    };
    for (Case c : {Case{"Lit", BlendMode::Opaque, 2000}, Case{"unlit", BlendMode::Opaque, 2000},
                   Case{"UnlitTransparent", BlendMode::Alpha, 3000}, Case{"Additive", BlendMode::Additive, 3000},
                   Case{"Sky", BlendMode::Opaque, 1000}}) {
        const Shader* s = Shader::Find(c.shader);
        // An assert rather than an expect, because s is dereferenced on the next line.
        ASSERT_TRUE(s) << c.shader;
        EXPECT_EQ(s->blend(), c.blend) << c.shader;
        Material m(s);
        EXPECT_EQ(m.renderQueue(), c.queue) << c.shader;
    }
    Log::SetConsole(false);
    // The counter may already be above zero, so the test compares against its value from before.
    // The console is off only around the warning that is provoked on purpose.
    int warnings = Log::WarningCount();
    Material unknown("NoSuchShader");
    Log::SetConsole(true);
    EXPECT_EQ(unknown.shader()->name(), "Lit");
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    Material q("Lit");
    q.SetRenderQueue(2998);
    EXPECT_EQ(q.renderQueue(), 2998);
    // The copy must carry the queue set by hand, not fall back to the 2000 that its shader gives.
    Material copy(q);
    EXPECT_EQ(copy.renderQueue(), 2998);
}

TEST_F(MaterialTest, FieldsReadMaterialsByNameOrInline) {
    auto gold = Material::Create("Glow", Color::yellow());
    MaterialLibrary::Register("glowGold", gold);
    // The inner list starts with a bare string instead of a key and value pair, so the JSON
    // library builds an array from it: entry 0 is a registered name, entry 1 an object describing
    // a material in place.
    nlohmann::json j = {{"materials",
                         {"glowGold",
                          {{"shader", "Transparent"},
                           {"color", "#FF000080"},
                           {"mainTexture", "softSpot"},
                           {"floats", {{"_Falloff", 50}}}}}}};
    auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
    FieldContext ctx;
    ctx.file = "test";
    ReadDescribed(j, *r, ctx);
    EXPECT_EQ(ctx.errors, 0);
    ASSERT_EQ(r->sharedMaterials().size(), 2u);
    EXPECT_EQ(r->sharedMaterials()[0], gold);
    auto inl = r->sharedMaterials()[1];
    EXPECT_EQ(inl->shader()->name(), "Transparent");
    // The last two hex digits are the alpha: 0x80 is 128, so about 0.502.
    EXPECT_NEAR(inl->color().a, 128 / 255.0f, 1e-3f);
    EXPECT_EQ(inl->mainTexture(), Texture2D::softSpot());
    EXPECT_FLOAT_EQ(inl->GetFloat("_Falloff"), 50);

    // Written back by name, the copy shares the same materials.
    nlohmann::json out = WriteDescribed(*r, ctx);
    auto* r2 = GameObject::Create("r2")->AddComponent<MeshRenderer>();
    ReadDescribed(out, *r2, ctx);
    // This compares handles, not contents. The inline material was never registered by the test,
    // yet it too must come back as the same object and not as a rebuilt twin.
    EXPECT_EQ(r2->sharedMaterials(), r->sharedMaterials());

    Log::SetConsole(false);
    // A fresh context starts its error count at zero, so the one unknown name gives exactly 1.
    FieldContext bad;
    ReadDescribed(nlohmann::json{{"materials", {"missing"}}}, *r2, bad);
    Log::SetConsole(true);
    EXPECT_EQ(bad.errors, 1);
}

TEST(Texture2DTest, PixelsAreStoredBottomRowFirstAndSampled) {
    Texture2D t(4, 2, Color::black());
    t.SetPixel(0, 0, Color::red());
    t.SetPixel(3, 1, Color::white());
    t.SetPixel(9, 9, Color::green()); // ignored
    EXPECT_EQ(t.GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    // Index is y * width + x, here 1 * 4 + 3 = 7, the last pixel of the top row.
    EXPECT_EQ(t.pixels()[7], (Color32{255, 255, 255, 255}));
    t.wrapMode = TextureWrapMode::Clamp;
    // Clamp moves x = -5 to 0. Under Repeat below, x = 4 wraps to 4 - 4 = 0, the same red pixel.
    EXPECT_EQ(t.GetPixel(-5, 0), Color::red());
    t.wrapMode = TextureWrapMode::Repeat;
    EXPECT_EQ(t.GetPixel(4, 0), Color::red());
    // Texel centres lie at half steps: 0.25 * 4 - 0.5 = 0.5 falls midway between columns 0 and 1,
    // and 0.25 * 2 - 0.5 = 0 falls exactly on row 0. Red 1 and 0 average to 0.5.
    Color mid = t.GetPixelBilinear(0.25f, 0.25f); // between (0,0) red and (1,0) black at the centre of texels
    EXPECT_NEAR(mid.r, 0.5f, 0.02f);
    uint64_t v = t.version();
    t.Apply();
    EXPECT_GT(t.version(), v);
    t.Resize(64, 1);
    EXPECT_EQ(t.width(), 64);
    EXPECT_EQ(t.pixels().size(), 64u);
}

// A texture with a pixel source gives back the same pixels to every kind of read after letting them go; a write
// makes the pixels its own, so that it is never undone by the source.
TEST(Texture2DTest, ReleasedPixelsComeBackOnEveryReadUntilAWrite) {
    // The colour depends only on the index, so every run over 32 pixels gives the same picture and
    // a refill can be compared with original.
    auto paint = [](std::vector<Color32>& px) {
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = {static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 13), 40, static_cast<uint8_t>(255 - i)};
    };
    Texture2D original(8, 4);
    paint(original.mutablePixels());
    struct Case {
        const char* name;
        std::function<void(const Texture2D&)> read;
    };
    const std::vector<Case> cases = {
        {"pixels", [&](const Texture2D& t) { EXPECT_EQ(t.pixels(), original.pixels()); }},
        {"GetPixel32", [&](const Texture2D& t) { EXPECT_EQ(t.GetPixel32(5, 2), original.GetPixel32(5, 2)); }},
        {"GetPixelBilinear",
         [&](const Texture2D& t) { EXPECT_EQ(t.GetPixelBilinear(0.3f, 0.6f), original.GetPixelBilinear(0.3f, 0.6f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture2D t(8, 4);
        paint(t.mutablePixels());
        int fills = 0;
        t.SetPixelSource([&](std::vector<Color32>& px) {
            ++fills;
            paint(px);
        });
        // Making pixels again is no change of content, so the version must stay the same through
        // the reads below.
        const uint64_t version = t.version();
        ASSERT_TRUE(t.ReleasePixels());
        EXPECT_TRUE(t.pixelsReleased());
        c.read(t);
        // The second read finds the pixels already there; a second fill would show in the count.
        c.read(t);
        EXPECT_EQ(fills, 1);
        EXPECT_EQ(t.version(), version);
        EXPECT_EQ(t.width(), 8);
    }
    Texture2D t(8, 4);
    paint(t.mutablePixels());
    t.SetPixelSource(paint);
    ASSERT_TRUE(t.ReleasePixels());
    // Writing to a released texture first brings back the other pixels, as the check of (2, 1)
    // shows, and then gives up the source. Releasing is refused from then on, since a refill would
    // lose the red pixel.
    t.SetPixel(1, 1, Color::red());
    EXPECT_FALSE(t.ReleasePixels());
    EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixel32(2, 1), original.GetPixel32(2, 1));
    EXPECT_FALSE(Texture2D(2, 2).ReleasePixels());
}

// Pixels let go at the end of the frame are read as they are until then (an upload in that frame makes nothing
// again) and made again after it; a texture written meanwhile keeps what was written; one that is gone is skipped.
TEST(Texture2DTest, PixelsLetGoAfterTheFrameAreKeptUntilItEnds) {
    int fills = 0;
    // The source paints a colour other than the initial clear, so a read tells whether it sees the
    // old pixels or remade ones.
    auto source = [&](std::vector<Color32>& px) {
        ++fills;
        std::fill(px.begin(), px.end(), Color32{10, 20, 30, 255});
    };
    auto kept = std::make_shared<Texture2D>(4, 4, Color::clear());
    kept->SetPixelSource(source);
    ASSERT_TRUE(kept->ReleasePixelsAfterFrame());
    auto written = std::make_shared<Texture2D>(4, 4, Color::clear());
    written->SetPixelSource(source);
    ASSERT_TRUE(written->ReleasePixelsAfterFrame());
    // Writing after the request cancels it for this texture.
    written->SetPixel(0, 0, Color::red());
    auto gone = std::make_shared<Texture2D>(4, 4, Color::clear());
    gone->SetPixelSource(source);
    ASSERT_TRUE(gone->ReleasePixelsAfterFrame());
    // The pending request must not keep the texture alive or touch it once it is gone.
    gone.reset();
    EXPECT_FALSE(kept->pixelsReleased());
    EXPECT_EQ(kept->GetPixel32(1, 1), Color32::From(Color::clear()));
    EXPECT_EQ(fills, 0);

    Engine eng;
    eng.Step(); // the render system lets them go after drawing
    // This has to be checked before the GetPixel32 on kept below, because that read makes the
    // pixels again.
    EXPECT_TRUE(kept->pixelsReleased());
    EXPECT_FALSE(written->pixelsReleased());
    EXPECT_EQ(written->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(kept->GetPixel32(1, 1), (Color32{10, 20, 30, 255}));
    EXPECT_EQ(fills, 1);
    // Asked once, let go once: the next frame leaves the pixels made again alone.
    eng.Step();
    EXPECT_FALSE(kept->pixelsReleased());
    // Without a shared handle there is no frame to wait for.
    Texture2D plain(2, 2);
    plain.SetPixelSource(source);
    EXPECT_TRUE(plain.ReleasePixelsAfterFrame());
    EXPECT_TRUE(plain.pixelsReleased());
}

} // namespace
