/*
 * Checks the pickup models and templates as data, then draws them in a real window and looks at
 * the pixels. The data tests load models and templates by name, build them and follow their
 * references, using the error log's count as a sign of trouble. The picture test sets up its own
 * engine, camera and light, saves a screenshot and counts gold pixels; it is skipped where no
 * display is set.
 */
#include "support/WindowEngine.h"
#include "WorldFixture.h"

#include "engine/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Mesh.h"
#include "world/Coin.h"
#include "world/PickupModels.h"
#include "world/PickupRotate.h"

using namespace worldtest;

namespace {

class PickupModelsTest : public WorldTest {};

TEST_F(PickupModelsTest, EveryModelIsRegisteredAndHasSomethingToDraw) {
    PickupModels::Register();
    // A lower bound, so more models can be added freely, while an empty list cannot pass by
    // skipping the loop.
    ASSERT_GE(PickupModels::Names().size(), 9u);
    for (const std::string& name : PickupModels::Names()) {
        SCOPED_TRACE(name);
        auto mesh = engine::MeshLibrary::Find(name);
        ASSERT_TRUE(mesh);
        // A plain box has 12 triangles, so a model must be more than that.
        EXPECT_GT(mesh->triangleCount(), 12u);
        mesh->EnsureStreams(); // the models keep only their counts and bounds until something reads them
        EXPECT_GT(mesh->vertices.size(), 0u);
        // One colour per vertex, since a shorter colour stream would not match the vertices it is
        // drawn with.
        EXPECT_EQ(mesh->colors.size(), mesh->vertices.size());
        const engine::Vector3 size = mesh->bounds().size();
        EXPECT_GT(size.x, 1.0f);
        EXPECT_LT(size.y, 12.0f); // within a lane
    }
}

TEST_F(PickupModelsTest, EveryPickupTemplateBuildsWithoutErrorsAndIsCollectable) {
    // The count is cumulative, so it is compared with its value at the start. Once a template logs
    // an error, the later ones fail this check too; the first path reported is the one to look at.
    const int errors = engine::Log::ErrorCount();
    std::vector<std::string> paths = engine::Resources::List("templates/pickups");
    ASSERT_GE(paths.size(), 11u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        engine::GameObject* go = engine::Instantiate(engine::Assets::LoadTemplate(path));
        ASSERT_NE(go, nullptr);
        EXPECT_EQ(engine::Log::ErrorCount(), errors);
        // Templates without a pickup component only have to load and build without errors.
        if (auto* pickup = go->GetComponent<IPickup>()) {
            EXPECT_TRUE(pickup->pickupCollider);
            EXPECT_TRUE(pickup->pickupCollider->isTrigger);
            EXPECT_TRUE(pickup->meshRenderer);
            EXPECT_TRUE(go->GetComponent<TrackObject>());
            auto* spin = go->GetComponent<PickupRotate>();
            // An assertion, not an expectation, because the next line goes through the pointer.
            ASSERT_TRUE(spin);
            EXPECT_TRUE(spin->target);
        }
    }
    // The coin's pivot, its first child, is what spins.
    engine::GameObject* coin = engine::Instantiate(engine::Assets::LoadTemplate("templates/pickups/Coin"));
    EXPECT_EQ(coin->GetComponent<Coin>()->pivot.get(), coin->GetComponent<PickupRotate>()->target.get());
}

TEST_F(PickupModelsTest, TheRunnersPickupPartsWireUpByTheirPaths) {
    const int errors = engine::Log::ErrorCount();
    // The two collider fields name paths inside the child called Pickups, which comes from a
    // nested template. They can be resolved only after the children are built, and renaming that
    // child or its volumes breaks the links.
    engine::Template t(nlohmann::json::parse(R"({
        "name": "Runner",
        "components": [{"type": "Character", "coinMagnetCollider": "Pickups/MagnetVolume",
                        "coinMagnetLongCollider": "Pickups/LongMagnetVolume"}],
        "children": [{"name": "Pickups", "template": "templates/pickups/RunnerPickups"}]
    })"),
                       "runner");
    engine::GameObject* go = engine::Instantiate(t);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
    auto* runner = go->GetComponent<Character>();
    ASSERT_TRUE(runner->coinMagnetCollider);
    ASSERT_TRUE(runner->coinMagnetLongCollider);
    // The magnet's volume must start switched off, or the runner would attract coins without
    // having picked up a magnet.
    EXPECT_FALSE(runner->coinMagnetCollider->GetComponent<engine::Collider>()->enabled());
    auto* parts = go->GetComponentInChildren<PickupParticles>(true);
    ASSERT_NE(parts, nullptr);
    EXPECT_TRUE(parts->CoinEFX);
    EXPECT_TRUE(parts->coinPs);
    EXPECT_TRUE(parts->powerupEffect.target);
    EXPECT_NE(go->GetComponentInChildren<LongMagnet>(true), nullptr);
}

} // namespace

// The pickups in a real window: a line of coins and every power-up beside the track, saved as a picture.
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

#include "support/StbImage.h"

namespace {

// Builds the scene, lets it run for ten frames, then saves and reads back one picture. Opening the
// window can fail even when a display is set, so that is asserted with its reason.
TEST(PickupModelsPictureTest, CoinsAndPowerUpsLookLikeWhatTheyAre) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the picture needs an X server (Xvfb)";
    engine::EngineOptions opt;
    opt.width = 540;
    opt.height = 960;
    WindowEngine window = OpenWindowEngine(opt);
    ASSERT_TRUE(window.eng) << window.failure;
    engine::Engine& eng = *window.eng;
    auto* rs = eng.GetSystem<engine::RenderSystem>();
    PickupModels::Register();

    auto* camGo = engine::GameObject::Create("Main Camera");
    camGo->SetTag("MainCamera");
    auto* camera = camGo->AddComponent<engine::Camera>();
    camera->fieldOfView = 50;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(0.45f, 0.62f, 0.85f, 1);
    // Above and behind the first coin, looking down the track, so that the coins and both side
    // lanes are in view.
    camGo->transform()->SetPosition({0, 18, -40});
    camGo->transform()->LookAt({0, 5, 30});
    auto* sun = engine::GameObject::Create("Sun");
    sun->transform()->SetRotation(engine::Quaternion::Euler(40, -30, 0));
    sun->AddComponent<engine::Light>();

    // A line of coins down the centre lane, the power-ups in the side lanes.
    for (int i = 0; i < 6; ++i) {
        auto* coin = engine::Instantiate(engine::Assets::LoadTemplate("templates/pickups/Coin"),
                                         engine::Vector3{0, 4, 15.0f * i}, engine::Quaternion::identity());
        // No track is running here to activate what it places, so the test does it for the coins
        // and the power-ups.
        coin->GetComponent<TrackObject>()->Activate();
    }
    const char* kinds[] = {"CoinMagnetPickup", "DoubleScoreMultiplierPickup",
                           "SuperShoesPickup", "FlypackPickup",
                           "GemPickup",        "SuperChestPickup",
                           "SpringJumpPickup", "BoundJumpPickup"};
    for (int i = 0; i < 8; ++i) {
        // Even indexes go left and odd ones right, two to a row. For i = 5, x is 11 and z is 20 +
        // 16 x 2 = 52, because i / 2 is an integer division.
        const float x = i % 2 == 0 ? -11.0f : 11.0f;
        auto* p = engine::Instantiate(engine::Assets::LoadTemplate(std::string("templates/pickups/") + kinds[i]),
                                      engine::Vector3{x, 5, 20.0f + 16.0f * static_cast<float>(i / 2)},
                                      engine::Quaternion::identity());
        p->GetComponent<TrackObject>()->Activate();
    }
    // A spin of the coins, a little way into their turn.
    for (int i = 0; i < 10; ++i)
        eng.Step();

    const char* dir = std::getenv("RUNNER_SCREENSHOT_DIR");
    const std::filesystem::path base = dir ? dir : std::filesystem::temp_directory_path().string();
    const std::string path = (base / "runner-pickups.png").string();
    // Removes a picture from an earlier run, which would otherwise be read as this run's result if
    // saving failed.
    std::filesystem::remove(path);
    // This only places the request; the step after it draws the frame and saves it.
    rs->RequestScreenshot(path);
    eng.Step();
    ASSERT_EQ(rs->lastScreenshot(), path);

    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, so the step of 4 bytes per
    // pixel below does not depend on n.
    unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    int gold = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = px + (static_cast<size_t>(y) * w + x) * 4;
            // Gold means strong red, fair green and little blue. Red 175 with blue 80 still fails,
            // as 175 is not above 180. The sky colour has more blue than red and cannot be
            // counted.
            if (p[0] > 170 && p[1] > 110 && p[2] < 90 && p[0] > p[2] + 100) ++gold;
        }
    stbi_image_free(px);
    EXPECT_GT(gold, 1500) << "the coins should show gold";
    // Shader globals and render settings are static and outlive the engine, so they are reset
    // after the shutdown to keep them from affecting later tests.
    eng.Shutdown();
    engine::Shader::ClearGlobals();
    engine::RenderSettings::Reset();
}

} // namespace
