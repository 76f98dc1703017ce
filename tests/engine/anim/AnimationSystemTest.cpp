/*
 * Checks how players are driven by the engine's frame loop and how their clips end up in bone
 * transforms. Timing tests run whole frames, where 30 frames make half a second; pose tests mostly
 * call Advance or Update directly and then measure one arm bone. Writing poses is a separate
 * global switch that a test has to turn on itself, and the fixture turns it off again afterwards.
 */
#include "AnimTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

using namespace engine;
using animtest::clip;

namespace {

// Gives the angle in degrees between the bone's local rotation and the expected one. A single
// angle avoids comparing Euler triples, since different triples can describe the same rotation.
float angleTo(const Transform* t, Vector3 euler) {
    return Quaternion::Angle(t->localRotation(), Quaternion::Euler(euler));
}

// A clip that turns a bone about x: constant at `degrees`, or from 0 to `degrees` over its second.
std::shared_ptr<AnimationClip> turn(const std::string& name, const std::string& path, float degrees, bool ramp) {
    auto c = clip(name, 1, WrapMode::Loop);
    // Only x is bound, so y and z must come from the bone's rest pose. With a constant curve the
    // pose does not depend on time, which leaves the blend weights alone to decide the result.
    c->SetCurve(path, Property::RotationX,
                ramp ? AnimationCurve::Linear(0, 0, 1, degrees) : AnimationCurve::Constant(0, 1, degrees));
    return c;
}

class AnimationSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = GameObject::Create("Model");
        GameObject* body = GameObject::Create("Body", root->transform());
        arm = GameObject::Create("Arm", body->transform())->transform();
        // The rest pose is not zero, so a write to a channel that no clip animates would show.
        arm->SetLocalEulerAngles({0, 30, 0});
        arm->SetLocalPosition({0.5f, 1, 0});
    }
    // The switch is static and outlives the fixture's engine, so leaving it on would change the
    // tests that follow.
    void TearDown() override { AnimationSystem::SetPoseEvaluation(false); }

    Engine eng;
    GameObject* root = nullptr;
    Transform* arm = nullptr;
};

TEST_F(AnimationSystemTest, EnabledPlayersAdvanceByTheFrameTime) {
    auto* a = root->AddComponent<Animator>();
    a->AddState(clip("run", 1, WrapMode::Loop));
    GameObject* other = GameObject::Create("Other");
    auto* off = other->AddComponent<Animator>();
    off->AddState(clip("run", 1, WrapMode::Loop));
    off->SetEnabled(false);
    GameObject* hidden = GameObject::Create("Hidden");
    auto* legacy = hidden->AddComponent<Animation>();
    legacy->AddClip(clip("spin", 1, WrapMode::Loop));
    legacy->Play("spin");
    hidden->SetActive(false);

    // Half a second passes. The disabled player and the one on an inactive object must not move,
    // although the latter was told to play before it was hidden.
    eng.Run(30);
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(off->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);
    EXPECT_FLOAT_EQ((*legacy)["spin"].time, 0);
    hidden->SetActive(true);
    off->SetEnabled(true);
    // Both carry on from 0 and reach 0.25: the half second they missed is not made up.
    eng.Run(15);
    EXPECT_NEAR((*legacy)["spin"].time, 0.25f, 1e-4f);
    EXPECT_NEAR(off->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f, 1e-4f);
}

TEST_F(AnimationSystemTest, UnscaledPlayersIgnoreTheTimeScale) {
    auto* scaled = root->AddComponent<Animation>();
    scaled->AddClip(clip("spin", 1, WrapMode::Loop));
    scaled->Play("spin");
    GameObject* menu = GameObject::Create("Menu");
    auto* unscaled = menu->AddComponent<Animator>();
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    unscaled->AddState(clip("open", 1));
    // At scale 0 the scaled player gets no time at all, while 30 frames still bring the unscaled
    // one half way through its clip of one second.
    Time::SetTimeScale(0);
    eng.Run(30);
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ((*scaled)["spin"].time, 0);
    EXPECT_NEAR(unscaled->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
}

// Plays in Update and reads the state there and in LateUpdate of the same frame.
struct Probe : Behaviour {
    Animator* target = nullptr;
    bool seenInUpdate = false, seenInLateUpdate = false;
    void Update() override {
        target->Play("run", 0, 0);
        // Play is a request that the animator takes up when it next advances, so the state read
        // here is still idle.
        seenInUpdate = target->GetCurrentAnimatorStateInfo(0).IsName("run");
    }
    // The animation pass of this frame has run by now and has applied the request made in Update.
    void LateUpdate() override { seenInLateUpdate = target->GetCurrentAnimatorStateInfo(0).IsName("run"); }
};

TEST_F(AnimationSystemTest, AnimationRunsAfterUpdateAndBeforeLateUpdate) {
    auto* a = root->AddComponent<Animator>();
    a->AddState(clip("idle", 1, WrapMode::Loop));
    a->AddState(clip("run", 1, WrapMode::Loop));
    auto* probe = GameObject::Create("Probe")->AddComponent<Probe>();
    probe->target = a;
    eng.Step();
    EXPECT_FALSE(probe->seenInUpdate);
    EXPECT_TRUE(probe->seenInLateUpdate);
}

TEST_F(AnimationSystemTest, PosesAreWrittenOnlyWhilePoseEvaluationIsOn) {
    auto* a = root->AddComponent<Animator>();
    a->AddState(turn("raise", "Body/Arm", 90, true));
    a->Update(0.5f);
    EXPECT_LT(angleTo(arm, {0, 30, 0}), 0.01f) << "headless: time moves, bones stay";
    EXPECT_NEAR(a->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-5f);

    AnimationSystem::SetPoseEvaluation(true);
    // A zero step writes the pose without moving time: the ramp from 0 to 90 stands at 45. The 15
    // frames after it add a quarter of a second, or 22.5 degrees.
    a->Update(0);
    // The clip drives x only; y keeps the bone's rest rotation, the position is not animated.
    EXPECT_LT(angleTo(arm, {45, 30, 0}), 0.05f);
    EXPECT_EQ(arm->localPosition(), (Vector3{0.5f, 1, 0}));
    eng.Run(15);
    EXPECT_LT(angleTo(arm, {45 + 22.5f, 30, 0}), 0.1f) << "the system writes the pose every frame";
}

TEST_F(AnimationSystemTest, ClipListCrossFadeAndLayersBlendThePose) {
    AnimationSystem::SetPoseEvaluation(true);
    auto* a = root->AddComponent<Animation>();
    a->AddClip(turn("down", "Body/Arm", 0, false));
    a->AddClip(turn("up", "Body/Arm", 90, false));
    a->AddClip(turn("side", "Body/Arm", -90, false));
    a->Play("down");
    a->CrossFade("up", 0.5f);
    // Half of the fade has passed, so 0 and 90 weigh the same and give 45. The next step runs past
    // the end of the fade and leaves 90 alone.
    a->Advance(0.25f);
    EXPECT_LT(angleTo(arm, {45, 30, 0}), 0.05f);
    a->Advance(0.5f);
    EXPECT_LT(angleTo(arm, {90, 30, 0}), 0.05f);
    // A higher layer at half weight leaves the other half to the layer below.
    AnimationState& side = (*a)["side"];
    side.layer = 1;
    // Setting the fields by hand is enough to bring the state in; no Play is needed. Sample then
    // writes the pose without advancing time: half of -90 over half of 90 gives 0.
    side.enabled = true;
    side.weight = 0.5f;
    a->Sample();
    EXPECT_LT(angleTo(arm, {0, 30, 0}), 0.05f);
}

TEST_F(AnimationSystemTest, AnimatorFadesAndLayerWeightsBlendThePose) {
    AnimationSystem::SetPoseEvaluation(true);
    auto* a = root->AddComponent<Animator>();
    a->AddState(turn("down", "Body/Arm", 0, false));
    a->AddState(turn("up", "Body/Arm", 90, false));
    a->AddState(turn("side", "Body/Arm", -90, false), {}, 1);
    a->CrossFade("up", 0.5f);
    // The fade begins with this zero step, so the 0.25 after it counts in full and reaches the
    // middle.
    a->Update(0);
    a->Update(0.25f);
    EXPECT_LT(angleTo(arm, {45, 30, 0}), 0.05f);
    a->Update(0.3f);
    EXPECT_LT(angleTo(arm, {90, 30, 0}), 0.05f);
    a->Play("side");
    a->SetLayerWeight(1, 0.5f);
    a->Update(0);
    EXPECT_LT(angleTo(arm, {0, 30, 0}), 0.05f);
    // A layer of weight 0 adds nothing, which brings back the 90 degrees of the layer below.
    a->SetLayerWeight(1, 0);
    a->Update(0);
    EXPECT_LT(angleTo(arm, {90, 30, 0}), 0.05f);
}

TEST_F(AnimationSystemTest, MissingBonesAreReportedOnceAndSkipped) {
    AnimationSystem::SetPoseEvaluation(true);
    auto* a = root->AddComponent<Animator>();
    auto c = turn("reach", "Body/Arm", 90, false);
    // No such bone exists yet. The curve for the arm in the same clip must work all the same, and
    // five frames must give one warning, not five.
    c->SetCurve("Body/Tail", Property::PositionY, AnimationCurve::Constant(0, 1, 2));
    a->AddState(c);
    const int warnings = Log::WarningCount();
    eng.Run(5);
    EXPECT_EQ(Log::WarningCount() - warnings, 1);
    EXPECT_LT(angleTo(arm, {90, 30, 0}), 0.05f);
    // A bone made later is found after a rebind.
    GameObject::Create("Tail", arm->parent());
    // The new object hangs under Body, so its path matches the clip's Body/Tail, and the zero step
    // writes the constant height of 2.
    a->Rebind();
    a->Update(0);
    EXPECT_FLOAT_EQ(arm->parent()->Find("Tail")->localPosition().y, 2);
}

} // namespace
