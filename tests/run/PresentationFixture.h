/*
 * Gives GoogleTest cases a clean process state and the pieces of a scene to look at. Fixture
 * prepares the profile and catalogue before each test and afterwards undoes the global switches,
 * but it makes no engine, so the test has to create one. WindowFixture adds makeEngine for a real
 * window, plus stage and ground, which fill the scene. What makeEngine and stage change globally
 * (pose evaluation, shader colours, ambient light) is what Fixture::TearDown puts back, so a
 * derived TearDown must call it.
 */
#pragma once
// Shared set-up of the presentation tests: a headless engine with a temporary save folder and a fresh profile, the
// character catalogue of the assets, and the window engine the screenshots are taken with.

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "world/HelmetManager.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#if __has_include("engine/sdl/GlRenderDevice.h")
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
// Defined only when the GL header can be found; SetUp and makeEngine both depend on it, so a build
// without the backend still compiles and skips.
#define PRESENTATION_HAS_WINDOW 1
#endif

namespace presentation {

inline std::string tempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("runner-presentation-" + name);
    // The same name gives the same folder on every run, so it is emptied first to keep out files
    // from an earlier run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

// Where screenshots go: $RUNNER_SCREENSHOT_DIR, else a folder in the temporary directory.
inline std::string screenshotPath(const std::string& file) {
    const char* env = std::getenv("RUNNER_SCREENSHOT_DIR");
    // A variable that is set but empty counts as unset, hence the test on *env.
    std::filesystem::path dir =
        env && *env ? std::filesystem::path(env) : std::filesystem::temp_directory_path() / "runner-screenshots";
    std::filesystem::create_directories(dir);
    return (dir / file).string();
}

// A fresh profile in a temporary folder, the catalogue from the assets, no board catalogue.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is switched before PlayerInfo is reset, so a profile made from here on meets
        // an empty one.
        engine::Files::SetUserDataPath(tempDir(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        PlayerInfo::ResetInstance();
        HelmetManager::Instance().SetDatabase(nullptr);
        Characters::LoadFile();
    }
    void TearDown() override {
        // These settings are global and the tests of one binary share a process, so leaving them
        // set would change the tests that follow.
        engine::AnimationSystem::SetPoseEvaluation(false);
        PlayerInfo::ResetInstance();
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
    }
    static engine::GameObject* spawn(const std::string& templatePath, engine::Vector3 at = {},
                                     engine::Transform* parent = nullptr) {
        engine::GameObject* go = engine::Instantiate(engine::Assets::LoadTemplate(templatePath), parent);
        // A failed Instantiate is passed on as null. The position is set even when at is left out,
        // so the root goes to the origin whatever the template says.
        if (go) go->transform()->SetPosition(at);
        return go;
    }
};

// Skips the test without a display; otherwise makes a window engine with the GL renderer and pose evaluation on.
class WindowFixture : public Fixture {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so Fixture::SetUp does not run, but GoogleTest still
        // calls TearDown, which therefore must not rely on it. A derived SetUp that calls this one
        // carries on after a skip unless it checks IsSkipped().
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: screenshots need an X server (Xvfb)";
#ifndef PRESENTATION_HAS_WINDOW
        GTEST_SKIP() << "built without the window backend";
#endif
        Fixture::SetUp();
    }
    std::unique_ptr<engine::Engine> makeEngine(int w, int h) {
#ifdef PRESENTATION_HAS_WINDOW
        engine::EngineOptions opt;
        opt.headless = false;
        opt.width = w;
        opt.height = h;
        engine::SdlPlatform::Settings settings;
        // Neither the display nor a frame limit holds the loop back, so frames follow each other
        // as fast as they can be drawn.
        settings.vsync = false;
        settings.limitFrameRate = false;
        auto platform = engine::SdlPlatform::Create(opt, settings);
        // Without a window there is no engine; the caller has to check for null.
        if (!platform) return nullptr;
        auto eng = std::make_unique<engine::Engine>(std::move(platform), opt);
        // OpenGL needs a context, so the device comes after the window platform.
        eng->GetSystem<engine::RenderSystem>()->SetDevice(std::make_unique<engine::GlRenderDevice>());
        engine::AnimationSystem::SetPoseEvaluation(true);
        return eng;
#else
        (void)w, (void)h;
        return nullptr;
#endif
    }
    // Sky, sun, ambient light and a camera at pos looking at target.
    static engine::Camera* stage(engine::Vector3 pos, engine::Vector3 target, float fov = 40) {
        using namespace engine;
        Shader::SetGlobalColor("_SkyGradientTopColor", Color(0.35f, 0.6f, 0.95f, 1));
        Shader::SetGlobalColor("_SkyGradientBottomColor", Color(0.85f, 0.9f, 0.95f, 1));
        RenderSettings::ambientLight = Color(0.45f, 0.45f, 0.5f, 1);
        auto* sun = GameObject::Create("Sun");
        sun->transform()->SetRotation(Quaternion::Euler(45, 150, 0));
        sun->AddComponent<Light>()->intensity = 0.9f;
        auto* camGo = GameObject::Create("Main Camera");
        camGo->SetTag("MainCamera");
        camGo->transform()->SetPosition(pos);
        // Has to follow SetPosition, because the direction is worked out from where the camera
        // stands.
        camGo->transform()->LookAt(target);
        auto* cam = camGo->AddComponent<Camera>();
        cam->fieldOfView = fov;
        cam->farClipPlane = 2000;
        return cam;
    }
    static engine::GameObject* ground(engine::Vector3 centre, engine::Vector2 size, engine::Color c) {
        using namespace engine;
        auto* g = GameObject::Create("Ground");
        g->AddComponent<MeshFilter>()->sharedMesh = Mesh::Plane(size, 4);
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create("Lit", c));
        g->transform()->SetPosition(centre);
        return g;
    }
};

// Three lanes of track on gravel with a standing wagon: enough of a railway yard to look at the actors in.
inline void railYard(float fromZ, float toZ) {
    using namespace engine;
    // The arguments are the centre and the full size. Gravel 0.1 high at y = 0.05 spans 0 to 0.1,
    // and a rail 0.7 high at 0.45 rests on it from 0.1 to 0.8.
    auto box = [](const char* name, Vector3 at, Vector3 size, std::shared_ptr<Material> m) {
        auto* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->transform()->SetLocalScale(size);
        go->AddComponent<MeshFilter>()->sharedMesh = Mesh::Box();
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return go;
    };
    auto ground = Material::Create("Lit", Color(0.5f, 0.52f, 0.45f, 1));
    auto gravel = Material::Create("Lit", Color(0.45f, 0.42f, 0.4f, 1));
    auto steel = Material::Create("Lit", Color(0.7f, 0.7f, 0.74f, 1));
    auto wood = Material::Create("Lit", Color(0.4f, 0.28f, 0.18f, 1));
    auto wagon = Material::Create("Lit", Color(0.2f, 0.45f, 0.75f, 1));
    auto window = Material::Create("Lit", Color(0.85f, 0.92f, 1.0f, 1));
    const float length = toZ - fromZ, mid = (fromZ + toZ) * 0.5f;
    auto* g = GameObject::Create("Ground");
    g->AddComponent<MeshFilter>()->sharedMesh = Mesh::Plane({400, length}, 4);
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(ground);
    // Slightly below zero, so that the plane does not flicker against the underside of the gravel
    // at y = 0.
    g->transform()->SetPosition({0, -0.02f, mid});
    for (float lane : {-20.0f, 0.0f, 20.0f}) {
        box("Gravel", {lane, 0.05f, mid}, {14, 0.1f, length}, gravel);
        for (float side : {-3.5f, 3.5f})
            box("Rail", {lane + side, 0.45f, mid}, {0.6f, 0.7f, length}, steel);
        // The end is excluded: from 0 to 12 there are sleepers at 0 and 6.
        for (float z = fromZ; z < toZ; z += 6)
            box("Sleeper", {lane, 0.18f, z}, {11, 0.3f, 1.6f}, wood);
    }
    // Stands on the left lane from z = 35 to 105, whatever range was asked for.
    box("Wagon", {-20, 9.5f, 70}, {13, 17, 70}, wagon);
    // The wagon's side is at x = -20 + 6.5 = -13.5, and these panes reach from -13.5 to -13.3, so
    // they stand out from it. The six centres run from 45 to 95.
    for (float z = 45; z < 100; z += 10)
        box("Window", {-13.4f, 12, z}, {0.2f, 4, 6}, window);
}

} // namespace presentation
