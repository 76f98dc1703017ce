/*
 * Checks three ways of chaining idle clips on one character: a list in order, a random pick and a
 * single loop. The fixture owns the engine and a spawned model, and make() points each sequence at
 * that model's adapter, so what a sequence does is read back as the adapter's last requested
 * state. A test sets the clips, starts the sequence and then drives it by hand, calling OnUpdate
 * itself.
 */
#include "PresentationFixture.h"

#include "engine/anim/ClipLibrary.h"
#include "foundation/AnimatorAdapter.h"
#include "run/StageMenuSequence.h"

using namespace engine;
using presentation::Fixture;

namespace {

class StageMenuSequenceTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        GameObject* model = spawn("templates/characters/WoodMan");
        adapter = model->GetComponent<Framework::AnimationProxy::AnimatorAdapter>();
    }
    // The engine goes before the base fixture, the reverse of the order in SetUp.
    void TearDown() override {
        eng.reset();
        Fixture::TearDown();
    }
    template <class Mode> Mode* make() {
        auto* m = GameObject::Create("Sequence")->AddComponent<Mode>();
        m->anim = adapter;
        return m;
    }
    // The clip names started, one entry per clip boundary, over this many steps.
    std::vector<std::string> played(StageMenuSequence* s, int steps) {
        // Starting a sequence requests its first clip at once, so that name is taken here before
        // any step; the loop adds only the clips that follow.
        std::vector<std::string> out{adapter->lastRequestedState()};
        std::string last = out.back();
        // The countdown marks a boundary where the name can't: a clip that follows itself leaves
        // the name unchanged.
        float lastTime = s->animationTime;
        for (int i = 0; i < steps; ++i) {
            eng->Step();
            s->OnUpdate();
            // A boundary plays a clip from its start and sets the countdown to its length again.
            if (s->animationTime > lastTime) out.push_back(adapter->lastRequestedState());
            lastTime = s->animationTime;
        }
        return out;
    }
    static StageMenuSequence::Clip clip(const char* n) { return ClipLibrary::Find(n); }

    std::unique_ptr<Engine> eng;
    Framework::AnimationProxy::AnimatorAdapter* adapter = nullptr;
};

TEST_F(StageMenuSequenceTest, OrderModePlaysTheListThenRepeatsTheLastClip) {
    auto* s = make<OrderMode>();
    s->orders = {clip("idle_wave"), clip("alert"), clip("idle_stretch")};
    s->StartPlayIdleRummagesAnimation();
    auto seen = played(s, 60 * 12);
    // Stops the test when fewer than five clips were seen, as begin() + 5 below would then run
    // past the end.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.begin() + 5),
              (std::vector<std::string>{"idle_wave", "alert", "idle_stretch", "idle_stretch", "idle_stretch"}));
}

TEST_F(StageMenuSequenceTest, RandomModeNeverRepeatsWhileItHasAnotherClip) {
    auto* s = make<RandomMode>();
    s->idelRummages = {clip("idle_wave"), clip("alert")};
    s->StartPlayIdleRummagesAnimation();
    auto seen = played(s, 60 * 14);
    ASSERT_GE(seen.size(), 6u);
    for (size_t i = 1; i < seen.size(); ++i)
        EXPECT_NE(seen[i], seen[i - 1]) << i;
    // With one clip it repeats.
    s->StopPlayIdleRummagesAnimation();
    eng->Step();
    // A stopped routine needs two updates to end, so both run before the list is changed and the
    // sequence started again.
    s->OnUpdate();
    s->OnUpdate();
    s->idelRummages = {clip("alert")};
    s->StartPlayIdleRummagesAnimation();
    seen = played(s, 60 * 5);
    ASSERT_GE(seen.size(), 3u);
    for (const std::string& n : seen)
        EXPECT_EQ(n, "alert");
}

TEST_F(StageMenuSequenceTest, AStopEndsTheRoutineWithinTwoStepsAndWithoutStepsOnlyTheFirstClipPlays) {
    auto* s = make<LoopMode>();
    s->loopClip = clip("idle_wave");
    s->StartPlayIdleRummagesAnimation();
    EXPECT_TRUE(s->isPlay);
    EXPECT_EQ(adapter->lastRequestedState(), "idle_wave");
    // Without steps nothing follows, however long the clip has ended.
    adapter->Play("idle", 0);
    // No OnUpdate is called while these seconds pass. The requested state was just overwritten
    // with "idle", so a clip started by the sequence would show.
    eng->RunSeconds(4);
    EXPECT_EQ(adapter->lastRequestedState(), "idle");
    EXPECT_TRUE(s->animationRoutine);
    // A stop in the middle of a clip.
    s->StopPlayIdleRummagesAnimation();
    EXPECT_FALSE(s->isPlay);
    // The stop clears isPlay at once, but the routine is still held after the first update and let
    // go by the second.
    s->OnUpdate();
    EXPECT_TRUE(s->animationRoutine);
    s->OnUpdate();
    EXPECT_FALSE(s->animationRoutine);
}

} // namespace
