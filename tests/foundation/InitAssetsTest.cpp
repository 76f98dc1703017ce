// The theme assets: sky and fog values, material clones, and their return after a resume.

#include "foundation/InitAssets.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "foundation/InitMaterials.h"
#include "run/CameraCulling.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Sets up an engine and three source materials with different roles: shared goes into the list of
// materials cloned per renderer, while glow and chest fill the named slots of InitAssets. The
// engine is held by pointer so that TearDown can end it before the shader globals are cleared.
class InitAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        // Shader globals are static and survive the engine, so they are cleared before and after
        // each test. Otherwise a value pushed by one test could satisfy a check in the next.
        engine::Shader::ClearGlobals();
        shared = engine::Material::Create("Lit", engine::Color::red());
        shared->name = "coin";
        glow = engine::Material::Create("Lit");
        glow->name = "glow";
        chest = engine::Material::Create("Lit");
        chest->name = "chest";
    }
    void TearDown() override {
        eng.reset();
        engine::Shader::ClearGlobals();
        engine::Log::SetConsole(true);
    }
    InitAssets* make() {
        engine::GameObject* go = engine::GameObject::Create("Theme");
        // The object stays inactive while the fields are filled in. Activating it at the end
        // starts the component, which then finds its colours and materials in place.
        go->SetActive(false);
        auto* a = go->AddComponent<InitAssets>();
        a->fogGradientTop = engine::Color(0.2f, 0.4f, 0.8f, 1);
        a->fogGradientBottom = engine::Color(0.9f, 0.8f, 0.7f, 1);
        a->fogSilhouetteColor = engine::Color(0.5f, 0.5f, 0.5f, 0.5f);
        a->fogGradientOffset = 0.3f;
        a->dynamicCloneMaterials = {shared};
        a->glowGold = glow;
        a->chestBox = chest;
        go->SetActive(true);
        return a;
    }
    // Makes a renderer on an object of its own, optionally below a parent, so that a test can
    // build a small tree before activating its root.
    engine::MeshRenderer* renderer(std::shared_ptr<engine::Material> m, engine::Transform* parent = nullptr) {
        auto* r = engine::GameObject::Create("R", parent)->AddComponent<engine::MeshRenderer>();
        r->SetSharedMaterial(std::move(m));
        return r;
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::Material> shared, glow, chest;
};

} // namespace

TEST_F(InitAssetsTest, PushesTheSkyAndFogAndTheGlowIntoTheCameraAndTheMaterials) {
    engine::GameObject* cam = engine::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();
    auto* culling = cam->AddComponent<CameraCulling>();
    InitAssets* a = make();
    EXPECT_EQ(InitAssets::Instance(), a);
    // The factor is already set when make() returns. The sky, fog and camera values are checked
    // only after the first step.
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_Factor"), 1.0f);
    eng->Step();
    EXPECT_EQ(engine::Shader::GetGlobalColor("_SkyGradientTopColor"), a->fogGradientTop);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_FogSilhouetteColor"), a->fogSilhouetteColor);
    EXPECT_FLOAT_EQ(engine::Shader::GetGlobalFloat("_SkyGradientOffset"), 0.3f);
    EXPECT_EQ(engine::Camera::main()->backgroundColor, a->fogGradientBottom);
    // The clone table is keyed by the source material, so the clone is looked up with the original
    // pointer. The glow values are written to that clone.
    auto clone = a->original2CloneMaterials.at(glow);
    EXPECT_EQ(clone->GetColor("_MainColor"), a->glowGoldColor);
    EXPECT_FLOAT_EQ(clone->GetFloat("_Falloff"), 200.0f);
    EXPECT_FALSE(glow->HasProperty("_MainColor")) << "the source material is never changed";
    EXPECT_FLOAT_EQ(culling->distances[1], 200.0f);

    // Dimmed to nothing (all four channels and the offset), and back after a resume.
    a->ApplyFogColors(0);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_SkyGradientBottomColor"), engine::Color(0, 0, 0, 0));
    EXPECT_EQ(engine::Shader::GetGlobalFloat("_SkyGradientOffset"), 0.0f);
    eng->SetApplicationPaused(true);
    // Ending the pause pushes the colours again at full strength, without a call to ApplyFogColors
    // here.
    eng->SetApplicationPaused(false);
    EXPECT_EQ(engine::Shader::GetGlobalColor("_SkyGradientBottomColor"), a->fogGradientBottom);

    // Unlike dimming, this overwrites the stored colours themselves. The offset is left alone and
    // stays 0.3.
    a->SetToBlack();
    EXPECT_EQ(a->fogGradientTop, engine::Color::black());
    EXPECT_FLOAT_EQ(a->fogGradientOffset, 0.3f);
}

TEST_F(InitAssetsTest, PerRendererMaterialsGetOwnCopiesAndSharedOnesOneClone) {
    InitAssets* a = make();
    engine::GameObject* root = engine::GameObject::Create("Coins");
    // The root is inactive until all five renderers hang below it, so InitMaterials meets the
    // complete tree when it starts.
    root->SetActive(false);
    root->AddComponent<InitMaterials>();
    auto* c1 = renderer(shared, root->transform());
    auto* c2 = renderer(shared, root->transform());
    auto* g1 = renderer(glow, root->transform());
    auto* g2 = renderer(glow, root->transform());
    auto* plain = renderer(engine::Material::Create("Lit"), root->transform());
    auto before = plain->sharedMaterial();
    root->SetActive(true);
    eng->Step();
    EXPECT_NE(c1->sharedMaterial(), shared);
    // Both renderers began with the same material from the per-renderer list and must end with
    // separate copies, so that changing one coin leaves the other as it is. The glow renderers
    // share a single clone instead.
    EXPECT_NE(c1->sharedMaterial(), c2->sharedMaterial());
    EXPECT_EQ(c1->sharedMaterial()->name, "clone_coin");
    EXPECT_EQ(c1->sharedMaterial()->color(), engine::Color::red());
    EXPECT_EQ(g1->sharedMaterial(), g2->sharedMaterial());
    EXPECT_EQ(g1->sharedMaterial(), a->original2CloneMaterials.at(glow));
    EXPECT_EQ(plain->sharedMaterial(), before);
    // A material that InitAssets was not given has no clone. The answer is null, and the renderer
    // keeps what it had.
    EXPECT_EQ(a->CloneMaterial(before), nullptr);
    // The three entries are coin, glow and chest. The chest is counted although no renderer uses
    // it, and the extra coin copies add no entries.
    EXPECT_EQ(a->original2CloneMaterials.size(), 3u);
}

TEST_F(InitAssetsTest, WithoutAnInstanceTheLookUpLogsAndAnswersNone) {
    // The counter is not reset between tests, so only the increase of one is checked.
    const int errors = engine::Log::ErrorCount();
    EXPECT_EQ(InitAssets::Instance(), nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
}
