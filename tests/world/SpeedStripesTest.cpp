/*
 * Checks when the speed stripes show and how their colour fades, by running a movement scene frame
 * by frame. The fixture hangs them under the camera with a renderer, an animated child and a
 * template material, then steps once so that they take their own copy of the material and hide.
 * After that the tests act through the game alone, with a jetpack, a head start or the menu, and
 * read the visibility and the copy's main colour. Hidden stripes rest at black with alpha 1, and a
 * fade runs from there to the original tint.
 */
#include "MovementScene.h"

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Shaders.h"
#include "world/MovementModels.h"
#include "world/SpeedStripes.h"

using namespace movetest;

namespace {

class SpeedStripesTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        // The head start gets its own entry, so its speed and length are fixed by the test.
        Upgrade head;
        head.speed = 120;
        head.durations = {5};
        Upgrades::upgrades[PropType::headstart] = head;
        auto* go = engine::GameObject::Create("Stripes", camera->transform());
        go->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Quad({9, 16}));
        renderer = go->AddComponent<engine::MeshRenderer>();
        animated = engine::GameObject::Create("StripesAnimation", go->transform());
        stripes = go->AddComponent<SpeedStripes>();
        stripes->_renderer = renderer;
        stripes->_animator = animated;
        stripes->_OriginalMaterial = MovementModels::StripesMaterial();
        eng->Step(); // before its first frame it takes its material and hides
    }
    engine::Color Main() const { return stripes->_material->GetColor(Shaders::Instance().MainColor); }
    engine::MeshRenderer* renderer = nullptr;
    engine::GameObject* animated = nullptr;
    SpeedStripes* stripes = nullptr;
};

TEST_F(SpeedStripesTest, TheyShowOnlyForAHeadStartFadingInAndVanishAtLanding) {
    ASSERT_TRUE(stripes->_material);
    EXPECT_NE(stripes->_material, stripes->_OriginalMaterial); // a copy of its own
    EXPECT_FALSE(stripes->Visible());
    EXPECT_FALSE(animated->activeSelf());
    const engine::Color tint = stripes->_originalColor;
    EXPECT_EQ(Main(), engine::Color(0, 0, 0, 1));

    StartRunOnTheGround();
    game->PickupFlypack();
    eng->Step();
    EXPECT_FALSE(stripes->Visible()); // a plain jetpack has none
    // The jetpack flight has to be over first, so that the head start begins from the running
    // state.
    ASSERT_TRUE(StepUntilState(running, 60 * 20));

    game->Megaheadstart();
    eng->Step();
    EXPECT_TRUE(stripes->Visible());
    EXPECT_TRUE(animated->activeSelf());
    // A quarter of a second is half the fade. Red has gone from 0 to half the tint; alpha starts
    // at 1, so a tint alpha of 0.2 would give 1 - 0.8 * 0.5 = 0.6. After 0.3 s more the fade is
    // over and the tint must be exact.
    StepSeconds(0.25f);
    EXPECT_NEAR(Main().r, tint.r * 0.5f, 0.05f);
    EXPECT_NEAR(Main().a, 1 + (tint.a - 1) * 0.5f, 0.05f);
    StepSeconds(0.3f);
    EXPECT_NEAR(Main().g, tint.g, 1e-5);
    EXPECT_NEAR(Main().a, tint.a, 1e-5);
    ASSERT_TRUE(StepUntilState(running, 60 * 20));
    EXPECT_FALSE(stripes->Visible());
    EXPECT_FALSE(animated->activeSelf());
    EXPECT_EQ(Main(), engine::Color(0, 0, 0, 1));
}

TEST_F(SpeedStripesTest, TheMenuStageStopsAFadeAndHidesThem) {
    StartRunOnTheGround();
    game->Megaheadstart();
    eng->Step();
    StepSeconds(0.1f);
    game->StartTopMenu();
    eng->Step();
    // Long enough for a whole fade, so one still running would have left the tint in the material.
    StepSeconds(0.5f);
    EXPECT_FALSE(stripes->Visible());
    EXPECT_EQ(Main(), engine::Color(0, 0, 0, 1)); // no fade ran on
}

} // namespace
