/*
 * Spawns a character from its template, lets the engine run its idle, unlock and blink animations,
 * and checks the requested clip, the turn of the model and the frames in which the closed eyes
 * show. The body and eye components both sit on the model's current render object. Blinking is
 * started either through the body animations or on the eye component itself, and both routes share
 * one schedule.
 */
#include "PresentationFixture.h"

#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/AnimatorAdapter.h"
#include "run/AvatarAnimations.h"
#include "run/AvatarEyeAnimation.h"
#include "run/CharacterModel.h"

using namespace engine;
using presentation::Fixture;

namespace {

class AvatarAnimationsTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        model = spawn("templates/characters/WoodMan")->GetComponent<CharacterModel>();
        avatar = model->currentRender->GetComponent<AvatarAnimations>();
        eyes = model->currentRender->GetComponent<AvatarEyeAnimation>();
        ASSERT_TRUE(avatar && eyes);
    }
    void TearDown() override {
        // The engine goes before the base fixture is torn down, the reverse of the order in SetUp.
        eng.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<Engine> eng;
    CharacterModel* model = nullptr;
    AvatarAnimations* avatar = nullptr;
    AvatarEyeAnimation* eyes = nullptr;
};

TEST_F(AvatarAnimationsTest, AnEmptyIdleListOrSlotPlaysIdle) {
    for (auto list :
         {std::vector<std::shared_ptr<AnimationClip>>{}, std::vector<std::shared_ptr<AnimationClip>>{nullptr}}) {
        avatar->_hasInited = false;
        avatar->HighscorePopup = list;
        // Requests another clip first, so the idle found below comes from the start call and is
        // not left over from the previous list.
        model->GetAnimation()->Play("run", 0);
        avatar->StartHighscoreAnimations();
        EXPECT_EQ(model->GetAnimation()->lastRequestedState(), "idle");
    }
}

TEST_F(AvatarAnimationsTest, TheUnlockPoseTurnsTheModelAndStopEndsBlinking) {
    avatar->StartUnlockAnimations();
    EXPECT_TRUE(eyes->IsAnimating());
    const float before = model->transform()->eulerAngles().y;
    eng->RunSeconds(1);
    // Adding 360 before the modulo keeps a turn through zero positive: from 350 to 40 degrees
    // gives -310 + 360 = 50.
    const float turned = std::fmod(model->transform()->eulerAngles().y - before + 360, 360);
    EXPECT_NEAR(turned, 50, 2);
    avatar->StopIdleAnimations();
    EXPECT_FALSE(eyes->IsAnimating());
    EXPECT_FALSE(eyes->closedEyes->enabled());
}

TEST_F(AvatarAnimationsTest, BlinksLastTheirTimeAndComeAtTheSetInterval) {
    // Equal limits leave the wait no spread, which makes the number of blinks predictable.
    eyes->blinkWaitTimeMin = eyes->blinkWaitTimeMax = 0.5f;
    eyes->StartAnimatingEyes();
    const float waitStart = eyes->waitForBlinkEndTime;
    // A second start while blinking does not move the schedule.
    avatar->StartIdleAnimations();
    EXPECT_FLOAT_EQ(eyes->waitForBlinkEndTime, waitStart);
    int shownFrames = 0, blinks = 0;
    bool was = false;
    for (int f = 0; f < 60 * 3; ++f) {
        eng->Step();
        const bool shown = eyes->closedEyes->enabled();
        shownFrames += shown;
        // Counts only the frame in which the closed eyes appear, so a blink of six frames adds one
        // here and six to shownFrames.
        blinks += shown && !was;
        was = shown;
    }
    // 3 s of 0.5 s waits and 0.1 s blinks: five blinks of six frames each.
    EXPECT_EQ(blinks, 5);
    EXPECT_NEAR(shownFrames, 30, 3);
}

TEST_F(AvatarAnimationsTest, AWrongWaitRangeIsReportedAndNothingBlinks) {
    eyes->blinkWaitTimeMin = 2;
    eyes->blinkWaitTimeMax = 1;
    eyes->StartAnimatingEyes();
    // Read after the start, so only errors from the ten frames count, at least one per frame.
    const int errors = Log::ErrorCount();
    eng->Run(10);
    EXPECT_GE(Log::ErrorCount(), errors + 10);
    EXPECT_FALSE(eyes->closedEyes->enabled());
}

} // namespace
