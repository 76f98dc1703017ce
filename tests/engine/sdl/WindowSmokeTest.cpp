/*
 * Renders small scenes through a real SDL window and OpenGL device, saves a frame as a PNG and
 * checks pixels read back from it. A test creates the platform, hands it to an Engine, and, where
 * it draws, installs the GL device before building objects. A screenshot is requested before the
 * step that renders it, and the file is loaded after that step. One test also runs its scene
 * headless first and compares the render counts. Shader globals and RenderSettings are shared
 * static state, so they are reset between runs.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "support/StbImage.h"

#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace engine;

namespace {

// The scene and the pixel checks share these constants, so a changed colour moves both together.
// The fog matches the bottom of the sky.
const Color kSkyTop(0.15f, 0.35f, 0.85f, 1);
const Color kSkyBottom(0.85f, 0.9f, 0.95f, 1);
const Color kFog(0.85f, 0.9f, 0.95f, 1);
const Color kBox(0.9f, 0.15f, 0.1f, 1);

// Borrowed pointers to the objects the checks look at later; the struct frees nothing, so use them
// only while the engine that holds the scene is alive.
struct Scene {
    Camera* camera = nullptr;
    GameObject* nearBox = nullptr;
    GameObject* farBox = nullptr;
    ParticleSystem* burst = nullptr;
};

// A camera behind and above the track, lit boxes near and deep in the fog, a ground, a particle burst.
Scene buildScene() {
    Scene s;
    Shader::SetGlobalColor("_SkyGradientTopColor", kSkyTop);
    Shader::SetGlobalColor("_SkyGradientBottomColor", kSkyBottom);
    Shader::SetGlobalFloat("_SkyGradientOffset", 0);
    RenderSettings::fog = true;
    RenderSettings::fogColor = kFog;
    // The camera stands at z -10, so the near box at z 2 is about 12.5 away, short of the fog,
    // while the far box at z 80 is about 90 away, where the fog is full.
    RenderSettings::fogStartDistance = 15;
    RenderSettings::fogEndDistance = 90;
    RenderSettings::ambientLight = Color(0.3f, 0.3f, 0.3f, 1);

    auto* camGo = GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    camGo->transform()->SetPosition({0, 4, -10});
    camGo->transform()->SetRotation(Quaternion::Euler(8, 0, 0));
    s.camera = camGo->AddComponent<Camera>();
    s.camera->fieldOfView = 60;
    s.camera->farClipPlane = 200;

    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, -30, 0));
    sun->AddComponent<Light>()->intensity = 1.0f;

    auto ground = Material::Create("Lit", Color(0.35f, 0.33f, 0.3f, 1));
    auto* g = GameObject::Create("Ground");
    g->AddComponent<MeshFilter>()->sharedMesh = Mesh::Plane({30, 200}, 4);
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(ground);
    g->transform()->SetPosition({0, 0, 90});

    auto red = Material::Create("Lit", kBox);
    // All boxes share the one red material, so differences in their pixels come from light and
    // fog.
    auto makeBox = [&](const char* name, Vector3 pos) {
        auto* b = GameObject::Create(name);
        b->transform()->SetPosition(pos);
        b->transform()->SetLocalScale({2, 2, 2});
        b->AddComponent<MeshFilter>()->sharedMesh = Mesh::Box();
        b->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
        return b;
    };
    s.nearBox = makeBox("Near box", {-2, 1, 2});
    s.farBox = makeBox("Far box", {3, 1, 80});
    // The row runs from z 10 to z 50 in steps of 8. These six and the two boxes above are the
    // eight in the draw call count the window test expects.
    for (int i = 0; i < 6; ++i)
        makeBox("Row box", {-6, 1, 10.0f + i * 8});

    auto* fx = GameObject::Create("Burst");
    // The object stays inactive until the system is fully configured. With playOnAwake off, the
    // burst begins at the explicit Play() below.
    fx->SetActive(false);
    s.burst = fx->AddComponent<ParticleSystem>();
    s.burst->main.playOnAwake = false;
    // The window test expects live particles after ten frames, so the lifetime must outlast them.
    s.burst->main.startLifetime = 2;
    s.burst->main.startSpeed = 3;
    s.burst->main.startSize = 0.6f;
    s.burst->main.startColor = Color(1, 0.85f, 0.2f, 1);
    // With no steady rate, every particle comes from the single burst entry below.
    s.burst->emission.rateOverTime = 0;
    s.burst->emission.bursts = {{0, 40}};
    s.burst->shape.shapeType = ParticleSystemShapeType::Sphere;
    s.burst->shape.radius = 0.5f;
    // A fixed seed gives the headless and window runs the same random sequence, which keeps them
    // comparable.
    s.burst->randomSeed = 7;
    auto glow = Material::Create("Additive");
    glow->SetMainTexture(Texture2D::softSpot());
    s.burst->SetSharedMaterial(glow);
    fx->transform()->SetPosition({3, 3, 6});
    fx->SetActive(true);
    s.burst->Play();
    return s;
}

// These settings outlive an Engine, so anything that calls buildScene has to be followed by this
// before another scene is set up.
void resetGlobals() {
    Shader::ClearGlobals();
    RenderSettings::Reset();
}

// Holds four bytes per pixel with the top row first, as stb_image delivers them.
struct Image {
    int w = 0, h = 0;
    std::vector<uint8_t> px;
    // (x, y) with y from the bottom, like the engine's screen points.
    Color at(int x, int y) const {
        // Points off the frame read the nearest edge pixel. The image must not be empty, which is
        // why the tests assert its size before sampling.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        // Rows are flipped here: in a 540x960 image (270, 955) lies in stored row 4, at byte (4 *
        // 540 + 270) * 4 = 9720. Alpha is ignored and returned as 1.
        const uint8_t* p = &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1);
    }
};

Image loadPng(const std::string& path) {
    Image img;
    int n = 0;
    // The final 4 forces RGBA whatever the file holds, and n merely receives the file's own
    // channel count. If the file cannot be opened, the size stays 0 and the caller's size
    // assertion fails.
    unsigned char* data = stbi_load(path.c_str(), &img.w, &img.h, &n, 4);
    if (data) {
        img.px.assign(data, data + static_cast<size_t>(img.w) * img.h * 4);
        stbi_image_free(data);
    }
    return img;
}

// Straight-line distance in RGB without alpha, from 0 for equal colours to about 1.73 between
// black and white.
float distance(Color a, Color b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b));
}

// The engine exists before buildScene, which creates objects without being handed one. The stats
// are copied out before Shutdown, and the engine is gone on return, so the caller's window engine
// does not overlap with it.
RenderStats renderHeadless(int frames) {
    Engine eng;
    buildScene();
    eng.Run(frames);
    RenderStats s = eng.GetSystem<RenderSystem>()->stats();
    eng.Shutdown();
    resetGlobals();
    return s;
}

class WindowSmokeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp keeps the test body from running, while TearDown still runs.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the window test needs an X server (Xvfb)";
    }
    void TearDown() override { resetGlobals(); }
};

TEST_F(WindowSmokeTest, DrawsLitBoxesFogSkyAndParticlesAndSavesTheFrame) {
    const int frames = 10;
    RenderStats headless = renderHeadless(frames);

    EngineOptions opt;
    opt.headless = false;
    opt.width = 540;
    opt.height = 960;
    SdlPlatform::Settings settings;
    // With vsync and the frame limit off, the frames run without being paced to a display.
    settings.vsync = false;
    settings.limitFrameRate = false;
    auto platform = SdlPlatform::Create(opt, settings);
    ASSERT_TRUE(platform) << "the window could not be opened";
    Engine eng(std::move(platform), opt);
    auto* rs = eng.GetSystem<RenderSystem>();
    // The device is made after the platform because OpenGL calls need a current context.
    auto gl = std::make_unique<GlRenderDevice>();
    ASSERT_TRUE(gl->ok());
    rs->SetDevice(std::move(gl));
    // The error count is not tied to this engine, so a baseline is kept and the later check covers
    // only errors logged from here on.
    int errors = Log::ErrorCount();

    Scene scene = buildScene();
    std::string path =
        (std::filesystem::temp_directory_path() / ("runner-window-smoke-" + std::to_string(::getpid()) + ".png"))
            .string();
    // A leftover file with the same name would otherwise let the test pass on an old image.
    std::filesystem::remove(path);
    // Nine frames here and the screenshot step make ten, the same number the headless run made, so
    // the stats describe the same frame.
    eng.Run(frames - 1);
    rs->RequestScreenshot(path);
    eng.Step();
    EXPECT_EQ(Log::ErrorCount(), errors);
    ASSERT_EQ(rs->lastScreenshot(), path);

    // The same scene headless gives the same counts.
    EXPECT_EQ(rs->stats().cameras, headless.cameras);
    EXPECT_EQ(rs->stats().drawCalls, headless.drawCalls);
    EXPECT_EQ(rs->stats().triangles, headless.triangles);
    EXPECT_EQ(rs->stats().drawCalls, 10); // ground, 8 boxes, particles

    Image img = loadPng(path);
    ASSERT_EQ(img.w, 540);
    ASSERT_EQ(img.h, 960);

    // Sky: a gradient towards the top colour at the top of the frame.
    Color top = img.at(270, 955), lower = img.at(270, 700);
    // The sampled row lies a little below the edge of a gradient, so the test asks which end
    // colour is closer instead of demanding an exact match.
    EXPECT_LT(distance(top, kSkyTop), distance(top, kSkyBottom)) << "top " << top.r << "," << top.g << "," << top.b;
    EXPECT_GT(distance(top, lower), 0.1f);

    // The near box: lit red where its centre projects.
    Vector3 nearPt = scene.camera->WorldToScreenPoint(scene.nearBox->transform()->position());
    // WorldToScreenPoint and Image::at both count y from the bottom, so the projected point is
    // used without a flip.
    Color nearC = img.at(static_cast<int>(nearPt.x), static_cast<int>(nearPt.y));
    EXPECT_GT(nearC.r, 0.3f);
    // The material's red is six times its green and nine times its blue; asking only for double
    // leaves room for lighting.
    EXPECT_GT(nearC.r, nearC.g * 2);
    EXPECT_GT(nearC.r, nearC.b * 2);

    // The far box, deep in the fog, is close to the fog colour.
    Vector3 farPt = scene.camera->WorldToScreenPoint(scene.farBox->transform()->position());
    Color farC = img.at(static_cast<int>(farPt.x), static_cast<int>(farPt.y));
    EXPECT_LT(distance(farC, kFog), distance(nearC, kFog));
    // The bare box colour is about 1.13 from the fog colour, so staying under 0.25 takes heavy
    // fog.
    EXPECT_LT(distance(farC, kFog), 0.25f);

    // The particles brighten what is behind them.
    Vector3 fxPt = scene.camera->WorldToScreenPoint(scene.burst->transform()->position());
    EXPECT_GT(scene.burst->particleCount(), 0);
    Color fxC = img.at(static_cast<int>(fxPt.x), static_cast<int>(fxPt.y));
    EXPECT_GT(fxC.r + fxC.g, 1.2f);
}

TEST_F(WindowSmokeTest, SpriteLayerDrawsOverTheSceneWithClipping) {
    EngineOptions opt;
    opt.width = 200;
    opt.height = 300;
    SdlPlatform::Settings settings;
    settings.vsync = false;
    settings.limitFrameRate = false;
    auto platform = SdlPlatform::Create(opt, settings);
    ASSERT_TRUE(platform);
    Engine eng(std::move(platform), opt);
    auto* rs = eng.GetSystem<RenderSystem>();
    rs->SetDevice(std::make_unique<GlRenderDevice>());
    auto* camGo = GameObject::Create("cam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::white();
    // A half fade to black over the camera's image (the 2D layer draws after it, unfaded).
    cam->postEffect = Material::Create("Fade", Color::black());
    // White faded halfway to black gives 0.5, the background value the pixel checks below rely on.
    cam->postEffect->SetFloat("_TintValue", 0.5f);
    auto& ui = rs->GetSpriteBatch("ui");
    // The clip ends at x 100 while the green quad runs from 20 to 180, so x 50 must show the quad
    // and x 150 must not. It is passed by address and stays in scope until the step has drawn.
    Rect clip{0, 0, 100, 300};
    ui.AddRect({20, 20, 160, 40}, Color::green(), nullptr, {0, 0, 1, 1}, 0, &clip);
    ui.AddRect({20, 100, 40, 40}, Color(1, 0, 0, 0.5f), nullptr, {0, 0, 1, 1}, 1);
    std::string path =
        (std::filesystem::temp_directory_path() / ("runner-sprites-" + std::to_string(::getpid()) + ".png")).string();
    rs->RequestScreenshot(path);
    // The sprites are queued and the screenshot requested before this single step, which has to
    // draw the one and save the other.
    eng.Step();
    Image img = loadPng(path);
    ASSERT_EQ(img.w, 200);
    EXPECT_GT(img.at(50, 40).g, 0.9f); // inside the quad and the clip
    EXPECT_LT(img.at(50, 40).r, 0.1f);
    EXPECT_NEAR(img.at(150, 40).r, 0.5f, 0.05f); // outside the clip: the faded white background
    // This point lies outside both quads, so it shows the faded background alone.
    EXPECT_NEAR(img.at(100, 200).g, 0.5f, 0.05f);
    Color half = img.at(40, 120); // half-transparent red over the faded background
    // Half of pure red over 0.5 grey gives 0.5 + 0.25 = 0.75 in red and 0.25 in green. If the fade
    // also covered sprites, red would come out darker.
    EXPECT_NEAR(half.r, 0.75f, 0.05f);
    EXPECT_NEAR(half.g, 0.25f, 0.05f);
}

// Every generated shape faces outwards: with back faces culled, an inside-out mesh would leave the background.
TEST_F(WindowSmokeTest, GeneratedShapesAreVisibleWithBackFacesCulled) {
    EngineOptions opt;
    opt.width = 400;
    opt.height = 200;
    SdlPlatform::Settings settings;
    settings.vsync = false;
    settings.limitFrameRate = false;
    auto platform = SdlPlatform::Create(opt, settings);
    ASSERT_TRUE(platform);
    Engine eng(std::move(platform), opt);
    auto* rs = eng.GetSystem<RenderSystem>();
    rs->SetDevice(std::make_unique<GlRenderDevice>());
    auto* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({0, 3, -8});
    // From 3 up and 8 back, a 20 degree tilt aims almost at the origin. Looking down also matters
    // for the flat plane, which would be edge-on from its own height.
    camGo->transform()->SetRotation(Quaternion::Euler(20, 0, 0));
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    // Unlit white on black makes the test independent of lights: a bright pixel can only come from
    // a shape.
    auto white = Material::Create("Unlit", Color::white());
    std::vector<std::shared_ptr<Mesh>> shapes = {
        Mesh::RoundedBox({1, 1, 1}, 0.2f), Mesh::Cylinder(), Mesh::Cone(),       Mesh::Sphere(),
        Mesh::Capsule(0.4f, 1.2f),         Mesh::Quad(),     Mesh::Plane({1, 1})};
    std::vector<GameObject*> objs;
    for (size_t i = 0; i < shapes.size(); ++i) {
        auto* go = GameObject::Create(shapes[i]->name);
        // Seven shapes spaced 1.6 apart run from x -4.8 to 4.8, with index 3 in the centre. Adding
        // a shape means changing the 3 to keep the row centred.
        go->transform()->SetPosition({(static_cast<float>(i) - 3) * 1.6f, 0, 0});
        go->AddComponent<MeshFilter>()->sharedMesh = shapes[i];
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
        objs.push_back(go);
    }
    std::string path =
        (std::filesystem::temp_directory_path() / ("runner-shapes-" + std::to_string(::getpid()) + ".png")).string();
    rs->RequestScreenshot(path);
    eng.Step();
    Image img = loadPng(path);
    ASSERT_EQ(img.w, 400);
    for (GameObject* go : objs) {
        Vector3 p = cam->WorldToScreenPoint(go->transform()->position());
        // Only the pixel at each object's projected origin is sampled, so a shape must cover its
        // own origin as seen from this camera. The name tells which one failed.
        EXPECT_GT(img.at(static_cast<int>(p.x), static_cast<int>(p.y)).r, 0.9f) << go->name();
    }
}

TEST_F(WindowSmokeTest, WindowEventsPauseFocusAndQuit) {
    EngineOptions opt;
    opt.width = 100;
    opt.height = 100;
    auto platform = SdlPlatform::Create(opt);
    ASSERT_TRUE(platform);
    Engine eng(std::move(platform), opt);
    // SDL_PushEvent copies the event into SDL's queue, so the local may go out of scope. Nothing
    // changes in the engine until the next Step, hence one step after each push.
    auto push = [](Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    };
    push(SDL_WINDOWEVENT_MINIMIZED);
    eng.Step();
    EXPECT_TRUE(eng.applicationPaused());
    push(SDL_WINDOWEVENT_RESTORED);
    eng.Step();
    EXPECT_FALSE(eng.applicationPaused());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    eng.Step();
    EXPECT_TRUE(eng.quitRequested());
    // The measured frame time is capped so a stall does not jump the game.
    SDL_Delay(250);
    EXPECT_LE(eng.platform().FrameSeconds(), SdlPlatform::maxFrameSeconds);
}

} // namespace
