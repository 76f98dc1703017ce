/*
 * Builds the menu stage in a window, runs it for a few seconds and takes a screenshot of it. The
 * runner is put together by hand from its components, while the walkers come with the spawned
 * stage template. Both animation parts have to be started explicitly before time runs.
 */
#include "PresentationFixture.h"

#include "engine/physics/CharacterController.h"
#include "run/Character.h"
#include "run/CharacterRendering.h"
#include "run/PointsManager.h"
#include "run/StageMenuSequence.h"
#include "run/TopMenuAnimations.h"

using namespace engine;
using presentation::WindowFixture;

namespace {

class TopMenuAnimationsWindowTest : public WindowFixture {};

// The menu stage as the player sees it behind the main menu: the runner idling and the bystanders walking.
TEST_F(TopMenuAnimationsWindowTest, TheMenuStageWithTheIdleRunnerAndTheWalkers) {
    auto eng = makeEngine(540, 960);
    ASSERT_TRUE(eng);
    presentation::railYard(-100, 400);
    stage({10, 13, -34}, {0, 8, 25}, 50);
    GameObject* runner = GameObject::Create("Character");
    runner->AddComponent<CharacterController>();
    auto* character = runner->AddComponent<Character>();
    runner->AddComponent<CharacterRendering>();
    character->Initialize();
    GameObject* stageGo = spawn("templates/menustage/TopMenuStage");
    ASSERT_NE(stageGo, nullptr);
    auto* menu = stageGo->GetComponent<TopMenuAnimations>();
    menu->StartPlayIdleRummagesAnimation();
    // The random idle part is optional here: without one in the stage's children, the walkers
    // still run and are checked.
    if (auto* rummages = stageGo->GetComponentInChildren<RandomMode>()) rummages->StartPlayIdleRummagesAnimation();
    eng->RunSeconds(4.3f);
    // By now each manager must hold a thing; a failure names the manager that has none.
    for (auto& m : menu->managers)
        EXPECT_TRUE(m->thing) << m->gameObject()->name();
    const std::string path = presentation::screenshotPath("menu-stage.png");
    eng->GetSystem<RenderSystem>()->RequestScreenshot(path);
    // The request is carried out during a step, so the path can be compared only after this one.
    eng->Step();
    EXPECT_EQ(eng->GetSystem<RenderSystem>()->lastScreenshot(), path);
}

} // namespace
