/*
 * Drives an Animator by hand and reads back what it reports, with no engine frames run: a test
 * makes requests such as Play or CrossFade, calls Update with a time in seconds, then checks the
 * state and transition infos. Requests wait until the next Update, which applies them first and
 * then moves time on, so Update(0) applies a request without any time passing. The clip lengths of
 * 2, 1 and 0.5 s make seconds and normalized time differ, so mixing them up shows in the numbers.
 * The last test builds the same kind of animator from JSON fields and the shared clip library
 * instead.
 */
#include "AnimTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipLibrary.h"

#include <gtest/gtest.h>

using namespace engine;
using animtest::clip;

namespace {

// An animator with idle (2 s, loops), run (1 s, loops) and jump (0.5 s, once) on the base layer.
class AnimatorTest : public ::testing::Test {
protected:
    // The order matters: the first state added to the base layer becomes its starting state, so
    // idle has to come first.
    void SetUp() override {
        go = GameObject::Create("Guard");
        anim = go->AddComponent<Animator>();
        anim->AddState(clip("idle", 2, WrapMode::Loop));
        anim->AddState(clip("run", 1, WrapMode::Loop));
        anim->AddState(clip("jump", 0.5f, WrapMode::Once));
    }
    AnimatorStateInfo current() { return anim->GetCurrentAnimatorStateInfo(0); }
    AnimatorStateInfo next() { return anim->GetNextAnimatorStateInfo(0); }

    // A member of the fixture, so the engine exists before SetUp creates the object. The two
    // pointers below are plain observers that no test deletes.
    Engine eng;
    GameObject* go = nullptr;
    Animator* anim = nullptr;
};

TEST_F(AnimatorTest, StartsInTheFirstStateOfTheBaseLayer) {
    EXPECT_TRUE(current().IsName("idle"));
    EXPECT_TRUE(current().IsName("Base Layer.idle"));
    EXPECT_FALSE(current().IsName("run"));
    EXPECT_FLOAT_EQ(current().normalizedTime, 0);
    EXPECT_FLOAT_EQ(current().length, 2);
    EXPECT_TRUE(current().loop);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FALSE(next().valid());
}

// One fade to try. A fade of 0.25 from idle lasts 0.25 * 2 s = 0.5 s; the 1 s length of run, the
// target, plays no part.
struct FadeCase {
    const char* from;
    const char* to;
    float normalized;
    float seconds; // normalized times the length of the state faded from
};

TEST_F(AnimatorTest, NormalizedCrossFadeLastsAFractionOfTheCurrentStateLength) {
    const FadeCase cases[] = {{"idle", "run", 0.25f, 0.5f},
                              {"run", "idle", 0.5f, 0.5f},
                              {"run", "jump", 0.1f, 0.1f},
                              {"jump", "run", 1.0f, 0.5f}};
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        // The explicit time 0 is needed because a case can begin in the state the one before ended
        // in: the first leaves run at about 0.505, and the second fades from run and expects it to
        // start at 0.
        anim->Play(c.from, 0, 0);
        anim->Update(0);
        anim->CrossFade(c.to, c.normalized);
        EXPECT_TRUE(current().IsName(c.from)) << "requests apply at the next update";
        anim->Update(0);
        ASSERT_TRUE(anim->IsInTransition(0));
        EXPECT_TRUE(current().IsName(c.from));
        EXPECT_TRUE(next().IsName(c.to));
        EXPECT_FLOAT_EQ(next().normalizedTime, 0);

        const float toLength = next().length;
        // Half the fade. Both sides keep playing meanwhile: from idle to run, 0.25 s puts the
        // transition at 0.5, run at 0.25 / 1 and idle at 0.25 / 2 = 0.125.
        anim->Update(c.seconds * 0.5f);
        ASSERT_TRUE(anim->IsInTransition(0));
        EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).normalizedTime, 0.5f, 1e-4f);
        EXPECT_NEAR(next().normalizedTime, c.seconds * 0.5f / toLength, 1e-4f);
        EXPECT_NEAR(current().normalizedTime, c.seconds * 0.5f / current().length, 1e-4f);

        // Stops at 99% of the fade and then steps to 101%, so that rounding at the exact end
        // cannot decide the result.
        anim->Update(c.seconds * 0.49f);
        EXPECT_TRUE(anim->IsInTransition(0));
        anim->Update(c.seconds * 0.02f);
        EXPECT_FALSE(anim->IsInTransition(0));
        EXPECT_TRUE(current().IsName(c.to));
        // The target keeps the time it played during the fade and the bit past its end: run is at
        // 0.5 * 1.01 / 1 = 0.505, not back at 0.
        EXPECT_NEAR(current().normalizedTime, c.seconds * 1.01f / toLength, 1e-4f);
        EXPECT_FALSE(next().valid());
    }
}

TEST_F(AnimatorTest, CrossFadeInFixedTimeUsesSeconds) {
    // The arguments are the target, a fade of 0.3 s, the layer and a start offset of 0.25 s.
    // Updates of 0.29 and then 0.02 s fall on either side of the 0.3 s end.
    anim->CrossFadeInFixedTime("run", 0.3f, 0, 0.25f);
    anim->Update(0);
    EXPECT_NEAR(next().normalizedTime, 0.25f, 1e-5f); // offset in seconds of a 1 s clip
    anim->Update(0.29f);
    EXPECT_TRUE(anim->IsInTransition(0));
    anim->Update(0.02f);
    EXPECT_TRUE(current().IsName("run"));
}

TEST_F(AnimatorTest, PlayAtNormalizedTimeAndKeepingTime) {
    anim->Play("run", 0, 0.5f);
    anim->Update(0);
    EXPECT_TRUE(current().IsName("run"));
    EXPECT_FLOAT_EQ(current().normalizedTime, 0.5f);
    anim->Update(0.25f);
    EXPECT_FLOAT_EQ(current().normalizedTime, 0.75f);
    // The default time keeps a current state going; an explicit one restarts it.
    anim->Play("run");
    anim->Update(0);
    EXPECT_FLOAT_EQ(current().normalizedTime, 0.75f);
    anim->Play("run", 0, 0);
    anim->Update(0);
    EXPECT_FLOAT_EQ(current().normalizedTime, 0);
    // Another state started with the default time begins at 0.
    anim->Play("jump");
    // The request is applied before the time is added, so a single update both starts jump and
    // moves it on: 0.1 s of a 0.5 s clip is 0.2.
    anim->Update(0.1f);
    EXPECT_NEAR(current().normalizedTime, 0.2f, 1e-5f);
}

TEST_F(AnimatorTest, NormalizedTimeCountsLoopsAndKeepsGrowingForClipsThatEnd) {
    anim->Play("run", 0, 0);
    // For a looping clip the whole part counts finished loops: 2.5 s of a 1 s clip reads 2.5, not
    // 0.5.
    anim->Update(2.5f);
    EXPECT_NEAR(current().normalizedTime, 2.5f, 1e-5f);
    anim->Play("jump", 0, 0);
    // Twice the length of jump, so the normalized time reads 1.0 / 0.5 = 2 instead of stopping at
    // 1.
    anim->Update(1.0f);
    EXPECT_NEAR(current().normalizedTime, 2.0f, 1e-5f);
    EXPECT_FALSE(current().loop);
    EXPECT_TRUE(current().IsName("jump")); // a clip that ends holds its state
}

TEST_F(AnimatorTest, UnknownStatesAreLoggedAndChangeNothing) {
    anim->Play("run", 0, 0.5f);
    // Compared as a difference, so warnings logged earlier do not matter. The four bad requests
    // below add one each.
    const int warnings = Log::WarningCount();
    anim->Play("flip");
    anim->CrossFade("flip", 0.2f);
    // The state exists but layer 3 does not; a wrong layer is refused just like a wrong name.
    anim->Play("run", 3);
    anim->CrossFadeInFixedTime(Animator::StringToHash("flip"), 0.2f);
    EXPECT_EQ(Log::WarningCount() - warnings, 4);
    anim->Update(0);
    // The valid request made before them still applies.
    EXPECT_TRUE(current().IsName("run"));
    EXPECT_FLOAT_EQ(current().normalizedTime, 0.5f);
    EXPECT_FALSE(anim->IsInTransition(0));
    EXPECT_FALSE(anim->HasState(0, "flip"));
    EXPECT_TRUE(anim->HasState(0, "run"));
    // A state is also found by the hash of its full path, layer name first.
    EXPECT_TRUE(anim->HasState(0, Animator::StringToHash("Base Layer.run")));
    EXPECT_FALSE(anim->HasState(5, "run"));
}

TEST_F(AnimatorTest, InterruptedFadeContinuesFromTheDominantSide) {
    anim->CrossFade("run", 0.5f); // 1 s from idle
    anim->Update(0);
    anim->Update(0.7f);
    // Past the middle: run is the source of the new fade.
    anim->CrossFade("jump", 0.5f);
    anim->Update(0);
    EXPECT_TRUE(current().IsName("run"));
    EXPECT_TRUE(next().IsName("jump"));
    // The length comes from the new source: 0.5 of run's 1 s is 0.5 s, where idle as the source
    // would give 1 s.
    EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).duration, 0.5f, 1e-5f);
    // Asking again for the state already faded to leaves the fade alone.
    anim->Update(0.1f);
    anim->CrossFade("jump", 0.5f);
    anim->Update(0);
    // 0.1 s into a 0.5 s fade is 0.2; a restarted fade would read 0 here.
    EXPECT_NEAR(anim->GetAnimatorTransitionInfo(0).normalizedTime, 0.2f, 1e-4f);
}

TEST_F(AnimatorTest, SpeedsMultiply) {
    AnimatorState* run = anim->GetState(0, "run");
    ASSERT_TRUE(run);
    run->speed = 2;
    run->speedParameter = "runSpeed";
    anim->Play("run", 0, 0);
    // The parameter is named but has no value yet, so it counts as 1: 0.1 s * 2 = 0.2 of the 1 s
    // clip.
    anim->Update(0.1f);
    EXPECT_NEAR(current().normalizedTime, 0.2f, 1e-5f) << "an unset speed parameter does not freeze the state";
    anim->SetFloat("runSpeed", 0.5f);
    anim->speed = 3;
    // State speed, parameter and animator speed multiply: 0.1 s * 2 * 0.5 * 3 = 0.3, added to the
    // 0.2 from before.
    anim->Update(0.1f);
    EXPECT_NEAR(current().normalizedTime, 0.2f + 0.3f, 1e-5f);
    // The info gives the state's own speed and the parameter's factor separately; the animator's 3
    // is in neither.
    EXPECT_FLOAT_EQ(current().speed, 2);
    EXPECT_FLOAT_EQ(current().speedMultiplier, 0.5f);
    anim->speed = 0; // frozen, also mid-fade
    anim->CrossFade("idle", 0.5f);
    // The request is still applied at speed 0, but the fade does not progress: at normal speed 1 s
    // would more than finish it.
    anim->Update(1);
    EXPECT_TRUE(anim->IsInTransition(0));
    EXPECT_NEAR(current().normalizedTime, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ParametersAreStoredByNameAndHash) {
    anim->SetFloat("lean", 0.25f);
    anim->SetBool("grounded", true);
    anim->SetInteger("lane", 2);
    anim->SetTrigger("jump");
    EXPECT_FLOAT_EQ(anim->GetFloat(Animator::StringToHash("lean")), 0.25f);
    EXPECT_TRUE(anim->GetBool("grounded"));
    EXPECT_EQ(anim->GetInteger("lane"), 2);
    // A trigger reads as a bool that stays true until it is reset.
    EXPECT_TRUE(anim->GetBool("jump"));
    anim->ResetTrigger("jump");
    EXPECT_FALSE(anim->GetBool("jump"));
    EXPECT_FLOAT_EQ(anim->GetFloat("missing"), 0);
}

TEST_F(AnimatorTest, FloatCurvesDriveParametersOfTheSameName) {
    auto c = clip("blinking", 1, WrapMode::Loop);
    // The value of this curve equals its time, so 0.25 s into the clip gives 0.25. Nothing sets
    // the parameter by hand; the update writes it.
    c->SetFloatCurve("eyes", AnimationCurve::Linear(0, 0, 1, 1));
    anim->AddState(c);
    anim->Play("blinking", 0, 0);
    anim->Update(0.25f);
    EXPECT_NEAR(anim->GetFloat("eyes"), 0.25f, 1e-4f);
    EXPECT_NEAR(anim->GetAnimatedFloat("eyes"), 0.25f, 1e-4f);
}

TEST_F(AnimatorTest, LayersHaveWeightsAndTheirOwnStates) {
    // Adding a state to layer 1 creates the layer and names it "Layer 1", but does not start the
    // state as the base layer does with its first.
    AnimatorState* wave = anim->AddState(clip("wave", 1, WrapMode::Loop), {}, 1);
    ASSERT_TRUE(wave);
    EXPECT_EQ(anim->layerCount(), 2);
    EXPECT_EQ(anim->GetLayerIndex("Layer 1"), 1);
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(1).valid()) << "further layers start empty";
    // Weights are held to at most 1.
    anim->SetLayerWeight(1, 1.5f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 1);
    anim->SetLayerWeight(1, 0.4f);
    EXPECT_FLOAT_EQ(anim->GetLayerWeight(1), 0.4f);
    // Layer -1 finds the first layer that has the state; other layers keep playing.
    anim->Play("run");
    anim->Play("wave");
    anim->Update(0.5f);
    EXPECT_TRUE(anim->GetCurrentAnimatorStateInfo(1).IsName("wave"));
    EXPECT_TRUE(current().IsName("run"));
    EXPECT_FALSE(anim->HasState(1, "run"));
    // Removing the state that is playing leaves its layer empty.
    EXPECT_TRUE(anim->RemoveState(1, "wave"));
    EXPECT_FALSE(anim->GetCurrentAnimatorStateInfo(1).valid());
}

TEST_F(AnimatorTest, RebindReturnsToTheDefaultState) {
    anim->SetDefaultState(0, "run");
    anim->Play("jump", 0, 0.5f);
    anim->Update(0.1f);
    anim->CrossFade("idle", 0.5f);
    // Without dropping the waiting fade to idle, the Update(0) below would start it and leave the
    // layer in a transition.
    anim->Rebind();
    anim->Update(0);
    EXPECT_TRUE(current().IsName("run"));
    EXPECT_FLOAT_EQ(current().normalizedTime, 0);
    EXPECT_FALSE(anim->IsInTransition(0)) << "a pending request is dropped too";
}

TEST(AnimatorFieldsTest, StatesComeFromClipNamesInTheFields) {
    Engine eng;
    // The library is shared by the whole process, so it is emptied before and after to keep clips
    // from leaking between tests.
    ClipLibrary::Clear();
    ClipLibrary::Add(clip("fields_idle", 1, WrapMode::Loop));
    ClipLibrary::Add(clip("fields_run", 1, WrapMode::Loop));
    ClipLibrary::Add(clip("fields_caught", 1));
    auto t = std::make_shared<Template>(nlohmann::json::parse(R"({
        "name": "Model",
        "components": [{"type": "Animator", "clips": ["fields_idle", "fields_run"], "defaultState": "fields_run",
                        "layers": [{"name": "Overlay", "weight": 0.5, "clips": ["fields_caught"]}]}]})"),
                                        "test");
    GameObject* go = Instantiate(t);
    ASSERT_TRUE(go);
    Animator* a = go->GetComponent<Animator>();
    ASSERT_TRUE(a);
    // The default state wins over the first clip listed, and it is current without any Update.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo(0).IsName("fields_run"));
    EXPECT_EQ(a->GetLayerIndex("Overlay"), 1);
    EXPECT_FLOAT_EQ(a->GetLayerWeight(1), 0.5f);
    EXPECT_TRUE(a->HasState(1, "fields_caught"));
    EXPECT_TRUE(a->HasState(0, "fields_idle"));
    ClipLibrary::Clear();
}

} // namespace
