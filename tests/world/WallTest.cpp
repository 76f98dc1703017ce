/*
 * Checks the hint a wall gives when it is touched: a message in the slider and an arrow under the
 * camera. SetUp builds both receivers, and MakeWall lays an activated wall a chosen distance
 * behind the runner. The tests then call OnTrigger directly instead of waiting for a collision,
 * and step the engine before they look at the arrow or the messages.
 */
#include "MovementScene.h"

#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "ui/UISliderInController.h"
#include "world/Wall.h"

using namespace movetest;

namespace {

class WallTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        character->initialTrackIndex = 0;
        slider = engine::GameObject::Create("Slider")->AddComponent<UISliderInController>();
        camera->gameObject()->SetTag("MainCamera");
        // Starts inactive under the camera, so an active arrow in a test proves that the wall
        // switched it on.
        arrow = engine::GameObject::Create(Wall::ArrowName, camera->transform());
        arrow->AddComponent<engine::MeshFilter>();
        arrow->AddComponent<engine::MeshRenderer>();
        arrow->SetActive(false);
    }
    // A hint wall beside lane 0 whose position is behind past the runner.
    Wall* MakeWall(float behind) {
        auto* go = engine::GameObject::Create("Wall", track->transform());
        go->transform()->SetPosition({0, 0, character->rolePosZ - behind});
        trackObject = go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // With the centre below, the volume spans x -30 to -14 and z 0 to 400 from the wall's
        // origin, so a runner 10 past the origin stands inside it.
        box->size = {16, 24, 400};
        box->center = {-22, 12, 200};
        Wall* w = go->AddComponent<Wall>();
        w->bCollider = box;
        w->displayText = true;
        w->text = "INGAME_UI_COUNTDOWN_STARTING";
        w->displayMesh = true;
        w->meshDir = 30;
        trackObject->Activate();
        return w;
    }
    // Adds the message on show to those still waiting: one showing with nine queued gives 10.
    int Messages() const {
        return (slider->currentMessage().empty() ? 0 : 1) + static_cast<int>(slider->queueMessage.size());
    }
    UISliderInController* slider = nullptr;
    engine::GameObject* arrow = nullptr;
    TrackObject* trackObject = nullptr;
};

TEST_F(WallTest, AfterTheTutorialATouchSwitchesTheTriggerOff) {
    StartRunOnTheGround();
    // Step 0 leaves the trigger enabled after the touch, step 1 disables it. Each pass makes its
    // own wall, so touchCount is 1 both times.
    for (int step : {0, 1}) {
        PlayerInfo::Instance().SetTutorialStep(step);
        Wall* wall = MakeWall(10);
        wall->OnTrigger();
        EXPECT_EQ(wall->bCollider->enabled(), step == 0);
        EXPECT_EQ(wall->touchCount, 1);
        character->ResetWalls(); // the runner's wall reset switches it on again
    }
}

TEST_F(WallTest, TheHintShowsOncePerActivationAndTenTimesPerCity) {
    StartRunOnTheGround();
    Wall* wall = MakeWall(10);
    ASSERT_EQ(wall->cityName, "Bangkok");
    for (int activation = 0; activation < 12; ++activation) {
        SCOPED_TRACE(activation);
        wall->transform()->SetPosition({0, 0, character->rolePosZ - 10}); // laid again with its piece, near
        trackObject->Activate();
        wall->OnTrigger();
        eng->Step();
        wall->OnTrigger(); // touched again in the same activation
        eng->Step();
        // The count climbs from 1 to 10 over the first ten passes and stays at 10 for the last
        // two. The second touch in a pass must not add a message.
        EXPECT_EQ(Messages(), std::min(activation + 1, 10));
        EXPECT_EQ(arrow->activeSelf(), activation < 10);
        StepSeconds(1.1f); // the arrow's slide ends
        EXPECT_FALSE(arrow->activeSelf());
    }
    EXPECT_EQ(slider->currentMessage(), "Get ready");
    EXPECT_FALSE(PlayerInfo::Instance().CheckWallWalkingTutorial("Bangkok"));
}

TEST_F(WallTest, TheHintIsArmedOnlyNearTheWallAndInItsLane) {
    StartRunOnTheGround();
    struct Case {
        const char* name;
        float behind;
        int lane;
        bool shows;
    };
    // Each failing case differs from the first in one value only, so distance and lane are tested
    // separately.
    const Case cases[] = {{"near", 50, 0, true}, {"too far past", 150, 0, false}, {"other lane", 50, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wall* wall = MakeWall(c.behind);
        wall->trackIndex = c.lane == 0 ? 0 : 2;
        wall->OnTrigger();
        EXPECT_EQ(wall->willShowMesh, c.shows);
        engine::DestroyImmediate(wall->gameObject());
    }
}

TEST_F(WallTest, TheArrowSlidesAlongItsOwnUpAndHidesWhenTheRunnerMayNoLongerSwipe) {
    StartRunOnTheGround();
    Wall* wall = MakeWall(10);
    wall->OnTrigger();
    eng->Step();
    ASSERT_TRUE(arrow->activeSelf());
    const engine::Vector3 up = arrow->transform()->localRotation() * engine::Vector3::up();
    EXPECT_NEAR(up.z, 0, 1e-5);
    StepSeconds(0.5f);
    const engine::Vector3 mid = arrow->transform()->localPosition();
    // The slide passes its base point {0, 0, 20} after half a second; the tolerance of 0.5 allows
    // for whole frames.
    EXPECT_NEAR((mid - engine::Vector3{0, 0, 20}).magnitude(), 0, 0.5f); // half-way from -5 up to +5 up
    character->ChangeTrack(1, 0.1f); // bound for another lane: no more swiping towards the wall
    eng->Step();
    eng->Step();
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_FALSE(wall->enabled());
}

} // namespace
