// Pictures of small scenes through the GL renderer where its shortcuts could show: materials whose texture is
// plain white draw without sampling it, the sky is drawn after the opaque draws into what they left, and camera
// values are set once per pass. Needs a display (Xvfb); skipped without one.

#include "engine/sdl/GlRenderDevice.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/sdl/SdlPlatform.h"

#include <gtest/gtest.h>

#include "support/StbImage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

using namespace engine;

namespace {

constexpr int W = 200, H = 200;

// A frame as 8-bit colours, (x, y) from the bottom left like screen points.
struct Frame {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    Color at(int x, int y) const {
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
};

float maxDiff(Color a, Color b) {
    return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

::testing::AssertionResult near(Color got, Color want, float tolerance) {
    if (maxDiff(got, want) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b << " want " << want.r << ","
                                         << want.g << "," << want.b;
}

std::shared_ptr<Texture2D> filled(Color c) {
    return std::make_shared<Texture2D>(4, 4, c);
}

class GlRenderDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the pictures need an X server (Xvfb)";
        EngineOptions opt;
        opt.headless = false;
        opt.width = W;
        opt.height = H;
        SdlPlatform::Settings settings;
        settings.vsync = false;
        settings.limitFrameRate = false;
        auto platform = SdlPlatform::Create(opt, settings);
        if (!platform) GTEST_SKIP() << "the window could not be opened";
        eng_ = std::make_unique<Engine>(std::move(platform), opt);
        rs_ = eng_->GetSystem<RenderSystem>();
        auto gl = std::make_unique<GlRenderDevice>();
        ASSERT_TRUE(gl->ok());
        gl_ = gl.get();
        rs_->SetDevice(std::move(gl));
        errors_ = Log::ErrorCount();
    }
    void TearDown() override {
        if (eng_) {
            EXPECT_EQ(Log::ErrorCount(), errors_);
            eng_->Shutdown();
        }
        eng_.reset();
        Shader::ClearGlobals();
        RenderSettings::Reset();
    }

    // The next frame.
    Frame shoot() {
        const std::string path =
            (std::filesystem::temp_directory_path() / ("runner-gl-device-" + std::to_string(::getpid()) + ".png"))
                .string();
        std::filesystem::remove(path);
        rs_->RequestScreenshot(path);
        eng_->Step();
        Frame f;
        int n = 0;
        if (unsigned char* data = stbi_load(path.c_str(), &f.w, &f.h, &n, 4)) {
            f.px.assign(data, data + static_cast<size_t>(f.w) * f.h * 4);
            stbi_image_free(data);
        }
        EXPECT_EQ(f.w, W);
        return f;
    }

    // A camera at the origin looking along +z over its share of the window.
    Camera* camera(CameraClearFlags clear, Rect rect = {0, 0, 1, 1}, float yaw = 0) {
        auto* go = GameObject::Create("cam");
        go->transform()->SetRotation(Quaternion::Euler(0, yaw, 0));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = clear;
        cam->backgroundColor = Color::black();
        cam->rect = rect;
        cam->fieldOfView = 60;
        return cam;
    }

    GameObject* object(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat, Vector3 pos,
                       Vector3 scale = {1, 1, 1}) {
        auto* go = GameObject::Create("thing");
        go->transform()->SetPosition(pos);
        go->transform()->SetLocalScale(scale);
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        return go;
    }

    std::unique_ptr<Engine> eng_;
    RenderSystem* rs_ = nullptr;
    GlRenderDevice* gl_ = nullptr;
    int errors_ = 0;
};

// What the centre of a box shows for each kind of main texture, against the same box with no texture at all.
TEST_F(GlRenderDeviceTest, MainTextureIsSampledUnlessItIsPlainWhite) {
    struct Case {
        const char* name;
        const char* shader;
        std::shared_ptr<Texture2D> texture;
        Color color;
        bool likeUntextured; // the same picture as the material without a texture
        Color expect;        // for the unlit cases
    };
    const Color tint(0.2f, 0.6f, 0.4f, 1);
    const std::vector<Case> cases = {
        {"unlit, no texture", "Unlit", nullptr, tint, true, tint},
        {"unlit, white texture", "Unlit", filled(Color::white()), tint, true, tint},
        {"unlit, red texture", "Unlit", filled(Color(1, 0, 0, 1)), Color::white(), false, Color(1, 0, 0, 1)},
        {"unlit, grey texture", "Unlit", filled(Color(0.5f, 0.5f, 0.5f, 1)), tint, false, Color(0.1f, 0.3f, 0.2f, 1)},
        {"lit, white texture", "Lit", filled(Color::white()), tint, true, {}},
        {"lit, blue texture", "Lit", filled(Color(0, 0, 1, 1)), Color::white(), false, {}},
    };
    RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f, 1);
    camera(CameraClearFlags::SolidColor);
    auto box = Mesh::Box();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto plain = Material::Create(c.shader, c.color);
        auto textured = Material::Create(c.shader, c.color);
        if (c.texture) textured->SetMainTexture(c.texture);
        GameObject* go = object(box, plain, {0, 0, 3});
        const Color without = shoot().at(W / 2, H / 2);
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(textured);
        const Color with = shoot().at(W / 2, H / 2);
        EXPECT_EQ(maxDiff(with, without) <= 1.5f / 255, c.likeUntextured)
            << "with " << with.r << "," << with.g << "," << with.b << " without " << without.r << "," << without.g
            << "," << without.b;
        if (std::string(c.shader) == "Unlit") {
            EXPECT_TRUE(near(with, c.expect, 2.0f / 255));
        } else if (!c.likeUntextured) {
            EXPECT_GT(with.b, 10 * (with.r + with.g + 0.01f)) << "the blue texture is not lit blue";
        }
        DestroyImmediate(go);
    }
}

// A texture that stops being white (its pixels changed and applied) is sampled from the next frame on, and the
// other way round.
TEST_F(GlRenderDeviceTest, TextureThatChangesColourIsSampledAgain) {
    camera(CameraClearFlags::SolidColor);
    auto tex = filled(Color::white());
    auto mat = Material::Create("Unlit", Color::white());
    mat->SetMainTexture(tex);
    object(Mesh::Box(), mat, {0, 0, 3});
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), Color::white(), 1.0f / 255));
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x)
            tex->SetPixel(x, y, Color(0, 1, 0, 1));
    tex->Apply();
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), Color(0, 1, 0, 1), 1.0f / 255));
    for (int y = 0; y < tex->height(); ++y)
        for (int x = 0; x < tex->width(); ++x)
            tex->SetPixel(x, y, Color::white());
    tex->Apply();
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), Color::white(), 1.0f / 255));
}

// Programs are built when a draw first needs one (each holds over a megabyte in a software driver): the sprite
// program from the start, then each shader's program or its twin without the texture as materials ask for them.
TEST_F(GlRenderDeviceTest, ProgramsAreBuiltWhenADrawFirstNeedsThem) {
    struct Step {
        const char* name;
        const char* shader;
        std::shared_ptr<Texture2D> texture;
        int programs; // built after the frame
    };
    const std::vector<Step> steps = {
        {"unlit, no texture", "Unlit", nullptr, 2},
        {"unlit, white texture: the same twin", "Unlit", filled(Color::white()), 2},
        {"transparent draws with unlit's", "Transparent", nullptr, 2},
        {"so does additive", "Additive", nullptr, 2},
        {"and glow", "Glow", nullptr, 2},
        {"unlit, red texture", "Unlit", filled(Color(1, 0, 0, 1)), 3},
        {"lit, blue texture", "Lit", filled(Color(0, 0, 1, 1)), 4},
        {"lit again", "Lit", filled(Color(0, 1, 0, 1)), 4},
    };
    EXPECT_EQ(gl_->programsBuilt(), 1);
    camera(CameraClearFlags::SolidColor);
    GameObject* go = nullptr;
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        auto mat = Material::Create(st.shader, Color::white());
        if (st.texture) mat->SetMainTexture(st.texture);
        if (go) DestroyImmediate(go);
        go = object(Mesh::Box(), mat, {0, 0, 3});
        const Color want = st.texture ? st.texture->GetPixel(0, 0) : Color::white();
        EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, st.shader == std::string("Lit") ? 1.0f : 2.0f / 255));
        EXPECT_EQ(gl_->programsBuilt(), st.programs);
    }
}

// Unlit, Transparent, Additive and Glow share a program: drawn in one frame, each blends onto the background as
// its own shader does, near and past the end of the fog. Glow alone takes _MainColor and ignores the fog.
TEST_F(GlRenderDeviceTest, EachUnlitKindOfShaderBlendsAsItsOwn) {
    const Color bg(0.2f, 0.2f, 0.2f, 1), fog(0, 0.6f, 0, 1), c(0.6f, 0.4f, 0.2f, 0.5f), main(0.5f, 1, 0.5f, 1);
    const auto add = [&](Color k) { return Color(bg.r + k.r, bg.g + k.g, bg.b + k.b, 1); };
    const auto over = [&](Color top, float a) { return Color::Lerp(bg, top, a); };
    const Color ca(c.r * c.a, c.g * c.a, c.b * c.a, 1), cma(ca.r * main.r, ca.g * main.g, ca.b * main.b, 1);
    struct Case {
        const char* name;
        const char* shader;
        std::function<void(Material&)> set;
        Color nearBy, farOff; // at a distance of 4, and past the fog's end
    };
    const std::vector<Case> cases = {
        {"unlit", "Unlit", [](Material&) {}, Color(c.r, c.g, c.b, 1), fog},
        {"transparent", "Transparent", [](Material&) {}, over(c, c.a), over(fog, c.a)},
        {"additive", "Additive", [](Material&) {}, add(ca), bg},
        {"additive with a main colour", "Additive", [&](Material& m) { m.SetColor("_MainColor", main); }, add(ca), bg},
        {"glow", "Glow", [&](Material& m) { m.SetColor("_MainColor", main); }, add(cma), add(cma)},
        {"glow fading at twice the distance", "Glow",
         [&](Material& m) {
             m.SetColor("_MainColor", main);
             m.SetFloat("_Falloff", 8);
         },
         add(Color(cma.r / 2, cma.g / 2, cma.b / 2, 1)), bg},
        {"textured additive", "Additive", [](Material& m) { m.SetMainTexture(filled(Color(0.5f, 1, 1, 1))); },
         add(Color(ca.r / 2, ca.g, ca.b, 1)), bg},
    };
    RenderSettings::fog = true;
    RenderSettings::fogColor = fog;
    RenderSettings::fogStartDistance = 10;
    RenderSettings::fogEndDistance = 20;
    Camera* cam = camera(CameraClearFlags::SolidColor);
    cam->backgroundColor = bg;
    // A row of quads at a distance of 4 and the same row ten times as far and as large, all in one frame.
    const float step = 0.6f, x0 = -step * (static_cast<float>(cases.size()) - 1) / 2;
    for (size_t i = 0; i < cases.size(); ++i) {
        auto mat = Material::Create(cases[i].shader, c);
        cases[i].set(*mat);
        const float x = x0 + step * static_cast<float>(i);
        object(Mesh::Quad({0.5f, 0.5f}), mat, {x, 0.4f, 4});
        object(Mesh::Quad({0.5f, 0.5f}), mat, {x * 10, -4, 40}, {10, 10, 10});
    }
    const Frame f = shoot();
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float x = x0 + step * static_cast<float>(i);
        const Vector3 n = cam->WorldToScreenPoint({x, 0.4f, 4}), d = cam->WorldToScreenPoint({x * 10, -4, 40});
        EXPECT_TRUE(near(f.at(static_cast<int>(n.x), static_cast<int>(n.y)), cases[i].nearBy, 2.0f / 255)) << "near";
        EXPECT_TRUE(near(f.at(static_cast<int>(d.x), static_cast<int>(d.y)), cases[i].farOff, 2.0f / 255)) << "far";
    }
}

// Meshes whose uv are all zero (or that have none) go up without them: they still sample the texture's corner, their
// colours stay in place, and a mesh whose uv change from zero and back switches between the two layouts.
TEST_F(GlRenderDeviceTest, MeshesSampleByTheirUvWithOrWithoutThemInTheBuffer) {
    struct Step {
        const char* name;
        Vector2 uv;
        Color expect;
        bool none = false;
    };
    // Yellow and cyan texels under a vertex colour with a different value in each channel.
    const Color tint(0.5f, 0.25f, 0.75f, 1);
    const std::vector<Step> steps = {
        {"uv all zero: the left texel", {0, 0}, Color(0.5f, 0.25f, 0, 1)},
        {"uv on the right texel", {0.9f, 0.5f}, Color(0, 0.25f, 0.75f, 1)},
        {"no uv at all", {0, 0}, Color(0.5f, 0.25f, 0, 1), true},
        {"on the right again", {0.9f, 0.5f}, Color(0, 0.25f, 0.75f, 1)},
        {"zero again", {0, 0}, Color(0.5f, 0.25f, 0, 1)},
    };
    camera(CameraClearFlags::SolidColor);
    auto tex = std::make_shared<Texture2D>(2, 1, Color(1, 1, 0, 1));
    tex->SetPixel(1, 0, Color(0, 1, 1, 1));
    tex->filterMode = FilterMode::Point;
    tex->Apply();
    auto mat = Material::Create("Unlit", Color::white());
    mat->SetMainTexture(tex);
    auto box = Mesh::Box();
    box->colors.assign(box->vertices.size(), tint);
    object(box, mat, {0, 0, 3});
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        if (st.none)
            box->uv.clear();
        else
            box->uv.assign(box->vertices.size(), st.uv);
        box->MarkChanged();
        EXPECT_TRUE(near(shoot().at(W / 2, H / 2), st.expect, 2.0f / 255));
    }
}

// Vertex colours keep values past one (a shade made brighter) and their fine steps, with and without uv in the
// buffer: a material colour of a half brings them back into the picture.
TEST_F(GlRenderDeviceTest, VertexColoursKeepValuesPastOne) {
    struct Case {
        const char* name;
        Vector2 uv;
        Color vertex;
        Color expect;
    };
    const std::vector<Case> cases = {
        {"without uv", {0, 0}, Color(1.6f, 0.3f, 1.2f, 1), Color(0.8f, 0.15f, 0.6f, 1)},
        {"with uv", {0.5f, 0.5f}, Color(1.9f, 1.1f, 0.5f, 1), Color(0.95f, 0.55f, 0.25f, 1)},
    };
    camera(CameraClearFlags::SolidColor);
    auto mat = Material::Create("Unlit", Color(0.5f, 0.5f, 0.5f, 1));
    auto box = Mesh::Box();
    object(box, mat, {0, 0, 3});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->uv.assign(box->vertices.size(), c.uv);
        box->colors.assign(box->vertices.size(), c.vertex);
        box->MarkChanged();
        EXPECT_TRUE(near(shoot().at(W / 2, H / 2), c.expect, 1.0f / 255));
    }
}

// Textures of white with any alpha go up as one channel: each step below blends like its colour and alpha, through
// a change of alpha in the same storage and changes to colour and back, which switch the storage.
TEST_F(GlRenderDeviceTest, TextureBlendsByItsColourAndAlphaAsItsPixelsChange) {
    struct Step {
        const char* name;
        Color pixel;
    };
    const std::vector<Step> steps = {
        {"white, half alpha", Color(1, 1, 1, 0.5f)},      {"white, a quarter", Color(1, 1, 1, 0.25f)},
        {"red, half alpha", Color(1, 0, 0, 0.5f)},        {"white, opaque", Color::white()},
        {"white, three quarters", Color(1, 1, 1, 0.75f)},
    };
    camera(CameraClearFlags::SolidColor);
    auto tex = filled(Color::white());
    auto mat = Material::Create("Transparent", Color::white());
    mat->SetMainTexture(tex);
    // One layer over the screen's middle (a box would blend its back and front).
    object(Mesh::Quad(), mat, {0, 0, 1});
    for (const Step& st : steps) {
        SCOPED_TRACE(st.name);
        for (int y = 0; y < tex->height(); ++y)
            for (int x = 0; x < tex->width(); ++x)
                tex->SetPixel(x, y, st.pixel);
        tex->Apply();
        // Over the black background.
        const Color want(st.pixel.r * st.pixel.a, st.pixel.g * st.pixel.a, st.pixel.b * st.pixel.a, 1);
        EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, 2.0f / 255));
    }
}

// A released texture that gives its alpha alone goes up from that alpha, without its pixels being made, and blends
// like the same texture with its pixels kept.
TEST_F(GlRenderDeviceTest, ReleasedTextureGivingItsAlphaDrawsLikeItsPixels) {
    camera(CameraClearFlags::SolidColor);
    const Color half(1, 1, 1, 0.5f);
    auto kept = filled(half);
    auto mat = Material::Create("Transparent", Color::white());
    mat->SetMainTexture(kept);
    object(Mesh::Quad(), mat, {0, 0, 1});
    const Color want = shoot().at(W / 2, H / 2);
    ASSERT_TRUE(near(want, Color(0.5f, 0.5f, 0.5f, 1), 2.0f / 255));

    auto lean = filled(half);
    int pixelFills = 0, alphaFills = 0;
    lean->SetPixelSource([&](std::vector<Color32>& px) {
        ++pixelFills;
        std::fill(px.begin(), px.end(), Color32::From(half));
    });
    lean->SetAlphaSource([&](std::vector<uint8_t>& a, TextureRegion) {
        ++alphaFills;
        std::fill(a.begin(), a.end(), uint8_t{128});
    });
    ASSERT_TRUE(lean->ReleasePixels());
    mat->SetMainTexture(lean);
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, 0.5f / 255));
    EXPECT_EQ(alphaFills, 1);
    EXPECT_EQ(pixelFills, 0);
    EXPECT_TRUE(lean->pixelsReleased());
}

// A texture changed in parts (its pixels kept, or released with an alpha source) sends up those parts alone and
// draws exactly like a fresh copy of its final pixels sent up whole; changes it cannot send as parts go up whole.
TEST_F(GlRenderDeviceTest, ChangedPartsOfATextureGoUpAloneAndDrawLikeAWholeUpload) {
    constexpr int N = 16;
    struct Case {
        const char* name;
        bool alphaSource;                   // white with alpha, released; else RGBA pixels kept
        std::vector<TextureRegion> regions; // applied in turn before one frame
        bool thenWhole;                     // and then Apply()
        size_t bytes;                       // expected upload
    };
    const TextureRegion low{1, 2, 5, 3}, high{9, 11, 6, 4};
    const std::vector<Case> cases = {
        {"one part of kept pixels", false, {low}, false, 5 * 3 * 4},
        {"two parts: their bounds", false, {low, high}, false, 14 * 13 * 4},
        {"a part cut to the texture", false, {{12, 14, 10, 10}}, false, 4 * 2 * 4},
        {"one part by its alpha alone", true, {high}, false, 6 * 4},
        {"a whole change after a part", false, {low}, true, N * N * 4},
        {"more parts than are kept", true, std::vector<TextureRegion>(9, low), false, N * N},
    };
    camera(CameraClearFlags::SolidColor);
    auto mat = Material::Create("Transparent", Color::white());
    GameObject* quad = object(Mesh::Quad(), mat, {0, 0, 1});
    (void)quad;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every step writes new values, so a part left out or misplaced shows.
        auto model = std::make_shared<std::vector<Color32>>(static_cast<size_t>(N) * N);
        int step = 0;
        auto paint = [&](TextureRegion r) {
            ++step;
            for (int y = 0; y < N; ++y)
                for (int x = 0; x < N; ++x)
                    if (x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height) {
                        const auto v = static_cast<uint8_t>((x * 13 + y * 29 + step * 71) % 256);
                        (*model)[static_cast<size_t>(y) * N + x] =
                            c.alphaSource ? Color32{255, 255, 255, v}
                                          : Color32{v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(step * 40),
                                                    static_cast<uint8_t>(128 + v / 2)};
                    }
        };
        paint({0, 0, N, N});
        auto tex = std::make_shared<Texture2D>(N, N);
        tex->filterMode = FilterMode::Point;
        int pixelFills = 0;
        if (c.alphaSource) {
            tex->SetPixelSource([model, &pixelFills](std::vector<Color32>& px) {
                ++pixelFills;
                px = *model;
            });
            tex->SetAlphaSource([model](std::vector<uint8_t>& a, TextureRegion r) {
                for (int y = 0; y < r.height; ++y)
                    for (int x = 0; x < r.width; ++x)
                        a[static_cast<size_t>(y) * r.width + x] =
                            (*model)[static_cast<size_t>(r.y + y) * N + r.x + x].a;
            });
            ASSERT_TRUE(tex->ReleasePixels());
        } else {
            tex->SetPixels32(*model);
        }
        tex->Apply();
        mat->SetMainTexture(tex);
        shoot();
        for (const TextureRegion& r : c.regions) {
            paint(r);
            if (!c.alphaSource) tex->SetPixels32(*model);
            tex->ApplyRegion(r);
        }
        if (c.thenWhole) tex->Apply();
        const Frame parts = shoot();
        EXPECT_EQ(gl_->uploads().textures, 1);
        EXPECT_EQ(gl_->uploads().textureBytes, c.bytes);
        EXPECT_EQ(pixelFills, 0) << "pixels made for an upload of alpha";

        auto fresh = std::make_shared<Texture2D>(N, N);
        fresh->filterMode = FilterMode::Point;
        fresh->SetPixels32(*model);
        mat->SetMainTexture(fresh);
        const Frame whole = shoot();
        ASSERT_EQ(parts.px.size(), whole.px.size());
        size_t differ = 0;
        for (size_t i = 0; i < parts.px.size(); ++i)
            differ += parts.px[i] != whole.px[i];
        EXPECT_EQ(differ, 0u);
    }
}

// The sky gradient fills what the opaque draws left, under what blends and under sky meshes, and never over an
// opaque draw.
TEST_F(GlRenderDeviceTest, SkyFillsWhatOpaqueDrawsLeaveAndLiesUnderTheRest) {
    Shader::SetGlobalColor("_SkyGradientTopColor", Color(0.1f, 0.3f, 0.9f, 1));
    Shader::SetGlobalColor("_SkyGradientBottomColor", Color(0.9f, 0.9f, 0.8f, 1));
    Shader::SetGlobalFloat("_SkyGradientOffset", 0);
    camera(CameraClearFlags::Skybox);
    const Frame sky = shoot();

    // Left: an opaque box. Middle: half-transparent black over the sky. Right: a red-tinted sky mesh.
    const Color boxColor(0.2f, 0.8f, 0.3f, 1);
    object(Mesh::Box(), Material::Create("Unlit", boxColor), {-1.2f, 0, 4}, {0.6f, 3, 0.6f});
    object(Mesh::Quad(), Material::Create("Transparent", Color(0, 0, 0, 0.5f)), {0, 0, 4}, {0.6f, 3, 1});
    object(Mesh::Quad(), Material::Create("Sky", Color(1, 0, 0, 1)), {1.2f, 0, 4}, {0.6f, 3, 1});
    const Frame f = shoot();

    struct Probe {
        const char* what;
        int x, y;
        Color expect;
    };
    const Color under = sky.at(W / 2, H / 2);
    const std::vector<Probe> probes = {
        {"opaque box", 48, H / 2, boxColor},
        {"half black over the sky", W / 2, H / 2, Color(under.r * 0.5f, under.g * 0.5f, under.b * 0.5f, 1)},
        {"red sky mesh", 152, H / 2, Color(sky.at(152, H / 2).r, 0, 0, 1)},
        {"open sky", W / 2, H - 5, sky.at(W / 2, H - 5)},
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_TRUE(near(f.at(p.x, p.y), p.expect, 2.0f / 255));
    }
}

// The sky's gradient is drawn only over rows that show more than its bottom colour; the rest keep the cleared
// colour. Whatever the camera's pitch and roll, every pixel must still show the gradient of its own view direction.
TEST_F(GlRenderDeviceTest, SkyShowsItsGradientInEveryRowAtAnyTilt) {
    struct Case {
        const char* name;
        float pitch, roll, offset;
    };
    const std::vector<Case> cases = {
        {"level", 0, 0, 0.3f},
        {"looking down", 30, 0, 0.3f},
        {"looking up", -40, 0, 0.3f},
        {"tilted down and rolled", 20, 35, 0.3f},
        {"rolled on its side", 10, 90, 0.3f},
        {"nearly straight down", 80, 0, 0.3f},
        {"no offset", 10, 20, 0},
        {"negative offset", 10, 0, -0.4f},
    };
    const Color top(0.1f, 0.3f, 0.9f, 1), bottom(0.9f, 0.8f, 0.6f, 1);
    Shader::SetGlobalColor("_SkyGradientTopColor", top);
    Shader::SetGlobalColor("_SkyGradientBottomColor", bottom);
    Camera* cam = camera(CameraClearFlags::Skybox);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Shader::SetGlobalFloat("_SkyGradientOffset", c.offset);
        cam->transform()->SetRotation(Quaternion::Euler(c.pitch, 0, c.roll));
        const Frame f = shoot();
        int wrong = 0;
        for (int y = 0; y < H; y += 3)
            for (int x = 0; x < W; x += 3) {
                const Vector3 d = cam->ScreenPointToRay({x + 0.5f, y + 0.5f, 0}).direction;
                float t = std::clamp(d.y * 2 + c.offset, 0.0f, 1.0f);
                t = t * t * (3 - 2 * t);
                const Color want(bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                                 bottom.b + (top.b - bottom.b) * t, 1);
                if (!near(f.at(x, y), want, 3.0f / 255) && ++wrong <= 3)
                    ADD_FAILURE() << "at " << x << "," << y << ": " << near(f.at(x, y), want, 3.0f / 255).message();
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Two cameras side by side, placed apart, see the same box: each pass draws it where its own view puts it, not
// where the pass before put it.
TEST_F(GlRenderDeviceTest, EachCameraPassDrawsWithItsOwnView) {
    struct Case {
        const char* name;
        float leftX, rightX; // camera positions across the view
    };
    const std::vector<Case> cases = {
        {"right camera moved", 0, 0.6f},
        {"left camera moved", 0.6f, 0},
        {"both moved, opposite ways", -0.6f, 0.6f},
    };
    const Color yellow(1, 1, 0, 1);
    GameObject* box = object(Mesh::Box(), Material::Create("Unlit", yellow), {0, 0, 4}, {0.4f, 0.4f, 0.4f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* left = camera(CameraClearFlags::SolidColor, {0, 0, 0.5f, 1});
        Camera* right = camera(CameraClearFlags::SolidColor, {0.5f, 0, 0.5f, 1});
        left->transform()->SetPosition({c.leftX, 0, 0});
        right->transform()->SetPosition({c.rightX, 0, 0});
        right->depth = 1;
        const Frame f = shoot();
        for (Camera* cam : {left, right}) {
            Camera* other = cam == left ? right : left;
            const Vector3 here = cam->WorldToScreenPoint(box->transform()->position());
            // Where the other camera's view would put the box inside this camera's half.
            const Vector3 there = other->WorldToScreenPoint(box->transform()->position());
            const int wrongX = static_cast<int>(there.x) + (cam == left ? -W / 2 : W / 2);
            EXPECT_TRUE(near(f.at(static_cast<int>(here.x), H / 2), yellow, 0.02f));
            EXPECT_TRUE(near(f.at(wrongX, H / 2), Color::black(), 0.02f)) << "x " << wrongX;
        }
        DestroyImmediate(left->gameObject());
        DestroyImmediate(right->gameObject());
    }
}

// A camera that clears only depth and draws nothing leaves its clear until a later pass draws: a pass after it
// still sees a far box through a near one drawn before (over the rectangle the clear was for), and a clear that
// nothing draws after is never made.
TEST_F(GlRenderDeviceTest, DepthClearWaitsForTheNextDrawAndIsLeftOutWhenNothingFollows) {
    struct Case {
        const char* name;
        Rect clearRect;         // of the camera that clears depth and draws nothing
        bool laterDraws;        // a last camera (clearing nothing) draws the far box
        bool farLeft, farRight; // the far box shows at the left / right quarter
        int clears;             // in the frame: its first, the first camera's and the depth clears made
    };
    const std::vector<Case> cases = {
        {"whole view, a pass draws after", {0, 0, 1, 1}, true, true, true, 3},
        {"left half, a pass draws after", {0, 0, 0.5f, 1}, true, true, false, 3},
        {"nothing draws after", {0, 0, 1, 1}, false, false, false, 2},
    };
    const Color nearColor(0.9f, 0.1f, 0.1f, 1), farColor(0.1f, 0.9f, 0.1f, 1);
    GameObject* nearBox = object(Mesh::Box(), Material::Create("Unlit", nearColor), {0, 0, 3}, {4, 1, 0.2f});
    GameObject* farBox = object(Mesh::Box(), Material::Create("Unlit", farColor), {0, 0, 6}, {8, 2, 0.2f});
    farBox->SetLayer(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera* first = camera(CameraClearFlags::SolidColor);
        first->cullingMask = 1u << nearBox->layer();
        Camera* clearing = camera(CameraClearFlags::Depth, c.clearRect);
        clearing->cullingMask = 0;
        clearing->depth = 1;
        Camera* last = camera(CameraClearFlags::Nothing);
        last->cullingMask = c.laterDraws ? 1u << farBox->layer() : 0;
        last->depth = 2;
        const Frame f = shoot();
        EXPECT_TRUE(near(f.at(W / 4, H / 2), c.farLeft ? farColor : nearColor, 0.02f));
        EXPECT_TRUE(near(f.at(3 * W / 4, H / 2), c.farRight ? farColor : nearColor, 0.02f));
        EXPECT_EQ(gl_->glClears(), c.clears);
        for (Camera* cam : {first, clearing, last})
            DestroyImmediate(cam->gameObject());
    }
}

// The fragment count of a frame is the pixels it wrote: drawn front to back, each covered pixel once; what blends
// over a box counts again where it lies; nothing is counted while counting is off.
TEST_F(GlRenderDeviceTest, FragmentCountIsThePixelsEachDrawWrote) {
    struct Case {
        const char* name;
        bool farBox, glass; // a box behind the near one; a see-through quad in front of it
        bool counting;
    };
    const std::vector<Case> cases = {
        {"one box", false, false, true},
        {"a far box partly behind the near one", true, false, true},
        {"glass over the near box", false, true, true},
        {"not counting", true, true, false},
    };
    camera(CameraClearFlags::SolidColor);
    const Color nearColor(0.9f, 0.2f, 0.2f, 1), farColor(0.2f, 0.9f, 0.2f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gl_->CountFragments(c.counting);
        std::vector<GameObject*> made = {
            object(Mesh::Box(), Material::Create("Unlit", nearColor), {-0.3f, 0, 3}, {1, 1, 0.2f})};
        if (c.farBox)
            made.push_back(object(Mesh::Box(), Material::Create("Unlit", farColor), {0.3f, 0.3f, 5}, {2, 2, 0.2f}));
        if (c.glass)
            made.push_back(object(Mesh::Quad(), Material::Create("Transparent", Color(0, 0, 1, 0.5f)), {-0.3f, 0, 2},
                                  {0.5f, 0.5f, 1}));
        const Frame f = shoot();
        int64_t written = 0, tinted = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const Color p = f.at(x, y);
                written += maxDiff(p, Color::black()) > 0.01f;
                // Only the glass puts blue into a pixel.
                tinted += p.b > 0.3f;
            }
        ASSERT_GT(written, 0);
        EXPECT_EQ(gl_->fragments(), c.counting ? written + tinted : -1);
        for (GameObject* g : made)
            DestroyImmediate(g);
    }
    gl_->CountFragments(false);
}

// Quads side by side along x, `count` of them, each 0.8 wide and 1 high, in one mesh of one colour.
std::shared_ptr<Mesh> quads(int count, Color color) {
    std::vector<CombineInstance> parts;
    for (int i = 0; i < count; ++i)
        parts.push_back(
            {Mesh::Quad({0.8f, 1}), Matrix4x4::TRS({i - 1.0f, 0, 0}, Quaternion::identity(), Vector3::one())});
    auto m = Mesh::Combine(parts);
    m->colors.assign(m->vertices.size(), color);
    m->MarkChanged();
    return m;
}

// A mesh drawn every frame and changed in between shows each change from the next frame on: moved vertices keep
// their colours, new colours and triangles replace the old ones, and a mesh that grows draws all of itself.
TEST_F(GlRenderDeviceTest, MeshChangesShowOnTheNextFrame) {
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), black = Color::black();
    Camera* cam = camera(CameraClearFlags::SolidColor);
    auto mesh = quads(2, red);
    object(mesh, Material::Create("Unlit", Color::white()), {0, 0, 4});
    auto shift = [&](float dy) {
        for (Vector3& v : mesh->vertices)
            v.y += dy;
        mesh->RecalculateBounds();
        mesh->MarkVerticesMoved();
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        // What the points (world x, y at the mesh's depth) show after it.
        std::vector<std::pair<Vector2, Color>> probes;
    };
    const std::vector<Case> cases = {
        {"as made", [] {}, {{{-1, 0}, red}, {{0, 0}, red}, {{1, 0}, black}}},
        {"vertices moved up", [&] { shift(1.2f); }, {{{-1, 1.2f}, red}, {{0, 1.2f}, red}, {{-1, 0}, black}}},
        {"colours changed",
         [&] {
             mesh->colors.assign(mesh->colors.size(), green);
             mesh->MarkChanged();
         },
         {{{-1, 1.2f}, green}, {{0, 1.2f}, green}}},
        {"moved back, keeping the new colours", [&] { shift(-1.2f); }, {{{-1, 0}, green}, {{0, 1.2f}, black}}},
        {"right quad's triangles dropped",
         [&] {
             std::vector<uint32_t> left(mesh->triangles().begin(), mesh->triangles().begin() + 6);
             mesh->SetTriangles(left);
         },
         {{{-1, 0}, green}, {{0, 0}, black}}},
        {"grown to three quads",
         [&] {
             auto three = quads(3, red);
             mesh->vertices = three->vertices;
             mesh->normals = three->normals;
             mesh->uv = three->uv;
             mesh->colors = three->colors;
             mesh->SetTriangles(three->triangles());
         },
         {{{-1, 0}, red}, {{0, 0}, red}, {{1, 0}, red}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const Frame f = shoot();
        for (const auto& [at, want] : c.probes) {
            const Vector3 p = cam->WorldToScreenPoint({at.x, at.y, 4});
            EXPECT_TRUE(near(f.at(static_cast<int>(p.x), static_cast<int>(p.y)), want, 2.0f / 255))
                << "at " << at.x << ", " << at.y;
        }
    }
}

// A mesh's quad drawn from vertices placed after `before` unused ones, so that its indices need 32 bits once the
// mesh has more than 65,536 vertices; the mesh keeps its id whatever its size.
TEST_F(GlRenderDeviceTest, MeshDrawsItsTrianglesWhateverItsVertexCount) {
    const Color red(1, 0, 0, 1);
    Camera* cam = camera(CameraClearFlags::SolidColor);
    auto mesh = std::make_shared<Mesh>();
    object(mesh, Material::Create("Unlit", Color::white()), {0, 0, 4});
    auto place = [&](size_t before, float x) {
        auto quad = Mesh::Quad({0.8f, 1});
        mesh->vertices.assign(before, Vector3{});
        for (const Vector3& v : quad->vertices)
            mesh->vertices.push_back(v + Vector3{x, 0, 0});
        mesh->normals.assign(mesh->vertices.size(), Vector3::back());
        mesh->uv.assign(mesh->vertices.size(), Vector2{});
        mesh->colors.assign(mesh->vertices.size(), red);
        std::vector<uint32_t> tris;
        for (uint32_t i : quad->triangles())
            tris.push_back(static_cast<uint32_t>(before) + i);
        mesh->SetTriangles(std::move(tris));
    };
    // In turn on the same mesh: short indices, long ones, short again; the quad moves so a stale draw shows.
    const struct {
        size_t before;
        float x;
    } cases[] = {{0, -1}, {65532, 0}, {65533, 1}, {70000, -1}, {100, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " vertices before the quad");
        place(c.before, c.x);
        const Frame f = shoot();
        for (float x : {-1.0f, 0.0f, 1.0f}) {
            const Vector3 p = cam->WorldToScreenPoint({x, 0, 4});
            EXPECT_TRUE(
                near(f.at(static_cast<int>(p.x), static_cast<int>(p.y)), x == c.x ? red : Color::black(), 2.0f / 255))
                << "at x " << x;
        }
    }
}

// A skinned figure drawn frame after frame follows its bone and keeps its colours.
TEST_F(GlRenderDeviceTest, SkinnedMeshFollowsItsBoneFromFrameToFrame) {
    const Color blue(0, 0, 1, 1);
    Camera* cam = camera(CameraClearFlags::SolidColor);
    GameObject* root = GameObject::Create("figure");
    root->transform()->SetPosition({0, 0, 4});
    GameObject* bone = GameObject::Create("bone", root->transform());
    auto mesh = quads(1, blue);
    mesh->boneIndices.assign(mesh->vertices.size(), 0);
    mesh->bindposes = {Matrix4x4::identity()};
    auto* skin = root->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    skin->bones = {bone->transform()};
    skin->SetSharedMaterial(Material::Create("Unlit", Color::white()));
    // The quad's centre at these x in turn; where it was the frame before is empty again.
    float before = 0;
    for (float x : {-1.2f, 0.4f, 1.4f, -0.4f}) {
        SCOPED_TRACE("quad at " + std::to_string(x));
        bone->transform()->SetLocalPosition({x + 1, 0, 0});
        const Frame f = shoot();
        const Vector3 at = cam->WorldToScreenPoint({x, 0, 4}), was = cam->WorldToScreenPoint({before, 0, 4});
        EXPECT_TRUE(near(f.at(static_cast<int>(at.x), H / 2), blue, 2.0f / 255));
        if (before != 0) {
            EXPECT_TRUE(near(f.at(static_cast<int>(was.x), H / 2), Color::black(), 2.0f / 255));
        }
        before = x;
    }
}

// Floor tiles 2 x 2 at y = -1, seen from both sides (each tile four triangles), with their centres at `at` in
// world space, made in the space that `toLocal` maps world points into.
std::shared_ptr<Mesh> tiles(const std::vector<Vector3>& at, const std::function<Vector3(Vector3)>& toLocal) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    for (const Vector3& c : at) {
        const uint32_t b = static_cast<uint32_t>(m->vertices.size());
        for (Vector3 corner : {Vector3{-1, 0, -1}, Vector3{-1, 0, 1}, Vector3{1, 0, 1}, Vector3{1, 0, -1}})
            m->vertices.push_back(toLocal(c + corner + Vector3{0, -1, 0}));
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u})
            tris.push_back(b + i);
    }
    m->normals.assign(m->vertices.size(), Vector3::up());
    m->colors.assign(m->vertices.size(), Color(0.9f, 0.2f, 0.1f, 1));
    m->SetTriangles(std::move(tris));
    return m;
}

// A long mesh goes to GL without the runs of its triangles that lie wholly outside the view (behind the camera,
// far to a side), keeping the run that reaches across the near plane, whatever the mesh's placement; it shows
// what its tiles in view show alone, pixel for pixel.
TEST_F(GlRenderDeviceTest, MeshPartsOutsideTheViewAreLeftOutAndThePictureStays) {
    camera(CameraClearFlags::SolidColor);
    // In the mesh's order: 32 tiles behind the camera, 16 far to the right, then the 25 ahead, the first across
    // the near plane (100 triangles, too few to be split, so they draw whole).
    std::vector<Vector3> all, ahead;
    for (int i = 0; i < 32; ++i)
        all.push_back({0, 0, -2.0f * i - 2});
    for (int i = 0; i < 16; ++i)
        all.push_back({60, 0, 2.0f * i + 2});
    for (int i = 0; i < 25; ++i)
        ahead.push_back({0, 0, 2.0f * i});
    all.insert(all.end(), ahead.begin(), ahead.end());
    const auto same = [](Vector3 v) { return v; };
    GameObject* alone = object(tiles(ahead, same), Material::Create("Unlit", Color::white()), {});
    const Frame want = shoot();
    ASSERT_TRUE(near(want.at(W / 2, H / 4), Color(0.9f, 0.2f, 0.1f, 1), 2.0f / 255));
    alone->SetActive(false);
    struct Case {
        const char* name;
        Vector3 position;
        float yaw;
        Vector3 scale;
        std::function<Vector3(Vector3)> toLocal; // undoes the placement
    };
    const std::vector<Case> cases = {
        {"in place", {}, 0, Vector3::one(), same},
        {"moved",
         {3, -2, 40},
         0,
         Vector3::one(),
         [](Vector3 v) {
             return v - Vector3{3, -2, 40};
         }},
        {"turned round and stretched",
         {},
         180,
         {2, 1, 0.5f},
         [](Vector3 v) {
             return Vector3{-v.x / 2, v.y, -v.z * 2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = object(tiles(all, c.toLocal), Material::Create("Unlit", Color::white()), c.position, c.scale);
        go->transform()->SetRotation(Quaternion::Euler(0, c.yaw, 0));
        const Frame got = shoot();
        EXPECT_EQ(gl_->glTriangles(), 100) << "of " << all.size() * 4;
        // Pixels on the tiles' edges may round the other way where the placement is not exact.
        int differ = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                differ += maxDiff(got.at(x, y), want.at(x, y)) > 2.0f / 255;
        EXPECT_LE(differ, W) << "pixels differ";
        DestroyImmediate(go);
    }
}

// A mesh that let its streams and triangles go is culled and drawn like the one that kept them: the device makes the
// streams for the upload, lets them go after it, and makes them again only when the mesh changes.
TEST_F(GlRenderDeviceTest, MeshWithReleasedStreamsDrawsLikeOneThatKeptThem) {
    camera(CameraClearFlags::SolidColor);
    const Color orange(0.9f, 0.5f, 0.1f, 1);
    auto paint = [&](Mesh& m) {
        auto box = Mesh::Box();
        m.vertices = box->vertices;
        m.normals = box->normals;
        m.uv = box->uv;
        m.colors.assign(box->vertices.size(), orange);
        m.SetTriangles(box->GetTriangles(0));
    };
    auto kept = Mesh::Box();
    paint(*kept);
    auto released = Mesh::Box();
    paint(*released);
    int fills = 0;
    released->SetStreamSource([&](Mesh& m) {
        ++fills;
        paint(m);
    });
    ASSERT_TRUE(released->ReleaseStreams());
    GameObject* go = object(kept, Material::Create("Unlit", Color::white()), {0, 0, 3});
    const Color want = shoot().at(W / 2, H / 2);
    ASSERT_TRUE(near(want, orange, 2.0f / 255));
    go->GetComponent<MeshFilter>()->sharedMesh = released;
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, 0.5f / 255));
    EXPECT_TRUE(released->streamsReleased());
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, 0.5f / 255));
    EXPECT_EQ(fills, 1);
    released->MarkChanged();
    EXPECT_TRUE(near(shoot().at(W / 2, H / 2), want, 0.5f / 255));
    EXPECT_EQ(fills, 2);
    EXPECT_TRUE(released->streamsReleased());
}

// A draw wholly behind a solid box of an opaque draw is left out, and the picture is the one the driver makes
// when it draws everything; what peeks out past the box's outline (also where the outline leaves its bounding
// rectangle empty), lies in front of it, or stands behind a box not known as solid or see-through is drawn.
TEST_F(GlRenderDeviceTest, DrawsBehindASolidBoxAreLeftOutAndThePictureStays) {
    struct Case {
        const char* name;
        Vector3 behind;     // where the second box stands (0.4 wide and high)
        float roll;         // of the near box about the view axis, in degrees
        bool solid, opaque; // the near box is known as solid; its material is opaque
        int hidden;
    };
    const std::vector<Case> cases = {
        {"wholly behind", {0.3f, -0.2f, 9}, 0, true, true, 1},
        {"wholly behind a turned box", {0.3f, -0.2f, 9}, 45, true, true, 1},
        {"peeking past the edge", {2.6f, 0, 9}, 0, true, true, 0},
        {"a pixel past the edge", {1.2f, 0, 5}, 0, true, true, 0},
        {"in the empty corner of a turned box's outline", {2.6f, 2.6f, 9}, 45, true, true, 0},
        {"in front", {0, 0, 2}, 0, true, true, 0},
        {"behind a box not known as solid", {0.3f, -0.2f, 9}, 0, false, true, 0},
        {"behind see-through glass", {0.3f, -0.2f, 9}, 0, true, false, 0},
    };
    camera(CameraClearFlags::SolidColor);
    auto solid = Mesh::Box();
    solid->solidBoxes = {solid->bounds()};
    const Color nearColor(0.9f, 0.2f, 0.2f, 0.5f), farColor(0.2f, 0.9f, 0.2f, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* nearBox =
            object(Mesh::Box(), Material::Create(c.opaque ? "Unlit" : "Transparent", nearColor), {0, 0, 4}, {2, 2, 1});
        nearBox->transform()->SetRotation(Quaternion::Euler(0, 0, c.roll));
        GameObject* farBox = object(Mesh::Box(), Material::Create("Unlit", farColor), c.behind, {0.4f, 0.4f, 0.4f});
        const Frame want = shoot();
        EXPECT_EQ(gl_->hiddenDraws(), 0);
        nearBox->GetComponent<MeshFilter>()->sharedMesh = c.solid ? solid : Mesh::Box();
        const Frame got = shoot();
        EXPECT_EQ(gl_->hiddenDraws(), c.hidden);
        EXPECT_TRUE(got.px == want.px) << "the pictures differ";
        DestroyImmediate(nearBox);
        DestroyImmediate(farBox);
    }
}

// Handing the frame's work to the driver part by part within a pass leaves the picture as it was drawn in one go,
// blending of see-through quads over one another and the sky behind the boxes included.
TEST_F(GlRenderDeviceTest, WorkHandedOverPartByPartDrawsTheSamePicture) {
    Shader::SetGlobalColor("_SkyGradientTopColor", Color(0.1f, 0.2f, 0.8f, 1));
    Shader::SetGlobalColor("_SkyGradientBottomColor", Color(0.8f, 0.7f, 0.5f, 1));
    camera(CameraClearFlags::Skybox);
    for (int i = 0; i < 3; ++i)
        object(Mesh::Box(), Material::Create("Unlit", Color(0.9f, 0.3f * i, 0.2f, 1)), {i - 1.0f, -0.5f, 4.0f + i});
    for (int i = 0; i < 4; ++i)
        object(Mesh::Quad(), Material::Create("Transparent", Color(0.2f * i, 0.9f, 0.5f, 0.4f)),
               {0.3f * i - 0.45f, 0.2f, 2.5f + 0.2f * i}, {1.2f, 1.2f, 1});
    gl_->HandOverEvery(0);
    const Frame whole = shoot();
    EXPECT_EQ(gl_->handOvers(), 0);
    gl_->HandOverEvery(10);
    const Frame parts = shoot();
    EXPECT_GE(gl_->handOvers(), 3);
    EXPECT_TRUE(parts.px == whole.px) << "the pictures differ";
    gl_->HandOverEvery(GlRenderDevice::kTrianglesPerHandOver);
}

} // namespace
