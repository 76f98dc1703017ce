// Each city in a real window: laid ahead of a runner, seen from the run camera's place, saved as a picture.

#include "TrackFixture.h"
#include "support/WindowEngine.h"

#include "engine/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"
#include "world/OnlyOneTheme.h"

#include "support/Pictures.h"

#include <cmath>
#include <set>

namespace {

using engine::Vector3;

std::string PicturePath(const std::string& city) {
    // The leading :: reaches the two-argument helper; without it the lookup would stop at this
    // function, which hides the helper, and the call would not compile.
    return ::PicturePath("city", city);
}

// Runs once per city name, with a temporary user data directory and a fresh PlayerInfo for each
// run.
class CityScreenshotTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // The skip leaves SetUp at once and the test body is not run, but TearDown still is, with
        // dir empty.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the city pictures need an X server (Xvfb)";
        // mkdtemp writes the name it chose over the six X's, so this has to be a writable array.
        char pattern[] = "/tmp/city_shot_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        PlayerInfo::ResetInstance();
        PlayerInfo::Instance().SetTutorialStep(2);
    }
    void TearDown() override {
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        engine::Shader::ClearGlobals();
        engine::RenderSettings::Reset();
        TrackController::SetStartCityName("");
        std::error_code ec;
        // An empty dir means that SetUp made no directory. The error_code overload keeps a failed
        // removal from throwing out of the teardown.
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
};

// Builds camera, light and runner, moves the runner along the track until the view is open, then
// takes one picture and judges it by its pixels.
TEST_P(CityScreenshotTest, TheCityLooksLikeARailwayYard) {
    const std::string city = GetParam();
    engine::EngineOptions opt;
    opt.width = 540;
    opt.height = 960;
    WindowEngine window = OpenWindowEngine(opt);
    ASSERT_TRUE(window.eng) << window.failure;
    engine::Engine& eng = *window.eng;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    // A fixed seed makes the laid track repeatable. It depends on the name's length only: Bangkok
    // and NewYork both get 2024 + 49 = 2073, Paris gets 2059.
    engine::Random::InitState(static_cast<uint32_t>(2024 + city.size() * 7));
    TrackModels::Register();

    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 60;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 1400;
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetRotation(engine::Quaternion::Euler(45, -35, 0));
    sun->AddComponent<engine::Light>();
    auto* controller = engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
    // The runner the moving trains come toward, drawn as a simple figure.
    auto* runner = engine::GameObject::Create("Runner");
    runner->AddComponent<engine::CharacterController>();
    auto* figure = engine::GameObject::Create("Figure", runner->transform());
    figure->transform()->SetLocalPosition({0, 6, 0});
    figure->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Mesh::Capsule(3, 12);
    figure->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
        engine::Material::Create("Lit", engine::Color(0.2f, 0.45f, 0.9f, 1)));

    // All three scenes are loaded whichever city is tested; the start city name alone makes the
    // difference, and it has to be set before Restart for the first track to belong to that city.
    for (const std::string& name : {std::string("Bangkok"), std::string("NewYork"), std::string("Paris")})
        ASSERT_NE(engine::SceneManager::LoadScene(name, engine::LoadSceneMode::Additive), nullptr);
    TrackController::SetStartCityName(city);
    controller->Restart();
    ASSERT_EQ(controller->currentTrack->cityName, city);

    // Run 1,500 units so that the laid window is full and its objects are on.
    const float step = 220.0f / 60.0f;
    float z = 0;
    // Puts the camera 30 up and 45 behind the runner, looking at a point 8 up and 45 ahead, then
    // lets the controller lay track for the same z.
    auto place = [&] {
        runner->transform()->SetPosition({0, 0, z});
        camGo->transform()->SetPosition({0, 30, z - 45});
        camGo->transform()->LookAt({0, 8, z + 45});
        controller->ChangeBackgroundMusic(z);
        controller->LayTrackPieces(z);
    };
    // On until the runner's lane is clear around it (no obstacle, no footbridge: the runner here does not climb),
    // so the camera sees down the yard.
    const uint32_t solids =
        (1u << engine::LayerMask::NameToLayer("Obstacle")) | (1u << engine::LayerMask::NameToLayer("Default"));
    // Triggers are ignored, so only solid colliders on the two layers block the view.
    auto clear = [&] {
        return engine::Physics::OverlapBox({0, 14, z + 40}, {6, 12, 110}, {}, solids,
                                           engine::QueryTriggerInteraction::Ignore)
            .empty();
    };
    // A step is about 3.67 units, so the first 1,500 take 410 steps. Only after that is the lane
    // tested, and the limit of 6,000 ends the loop even if the lane stays blocked.
    for (; z < 1500 || (!clear() && z < 6000); z += step) {
        place();
        eng.Step();
    }
    // The loop moves z on after its last placing, so runner and camera are one step behind until
    // this call.
    place();
    const std::string path = PicturePath(city);
    // A picture left by an earlier run must not pass for the new one.
    std::filesystem::remove(path);
    // The request is carried out during the next step, so the path is checked only after it.
    rs->RequestScreenshot(path);
    eng.Step();
    ASSERT_EQ(rs->lastScreenshot(), path);

    Picture pic = LoadPicture(path);
    ASSERT_EQ(pic.w, 540);
    ASSERT_EQ(pic.h, 960);
    // The sky of the city at the top, and a world below it with many colours (not a flat test scene).
    const OnlyOneTheme* theme = OnlyOneTheme::Current();
    ASSERT_NE(theme, nullptr);
    const engine::Color top = pic.At(200, 5);
    EXPECT_NEAR(top.b, theme->fogGradientTop.b, 0.2f);
    // Each channel is cut to 16 levels and the three are packed into one number, so tiny shade
    // differences do not count as new colours. For example (1, 0.5, 0) becomes 15 * 256 + 7 * 16 +
    // 0 = 3952.
    std::set<int> colours;
    // Every seventh pixel is enough: 80 rows of 78 samples from y = 400 down.
    for (int y = 400; y < 960; y += 7)
        for (int x = 0; x < 540; x += 7) {
            const engine::Color c = pic.At(x, y);
            colours.insert(static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 +
                           static_cast<int>(c.b * 15));
        }
    EXPECT_GT(colours.size(), 30u);
    eng.Shutdown();
}

INSTANTIATE_TEST_SUITE_P(Cities, CityScreenshotTest, ::testing::Values("Bangkok", "NewYork", "Paris"));

} // namespace
