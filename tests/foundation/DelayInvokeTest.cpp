// Timed actions, the persistent routine host and the message centre.

#include "foundation/DelayInvoke.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "foundation/CoroutineC.h"
#include "foundation/MessageCenter.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The engine is a member of the fixture, so each test runs on its own instance, built before SetUp
// and destroyed after TearDown.
class DelayInvokeTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::SetConsole(false); }
    void TearDown() override {
        // The time scale is set through a static call and one test sets it to 0, so it is put back
        // here even when an assertion ends that test early.
        engine::Time::SetTimeScale(1);
        engine::Log::SetConsole(true);
    }
    engine::Engine eng;
};

// Never ends by itself, so whoever starts it has to stop the handle. The counter is held by
// reference and must outlive the routine.
engine::Routine countFrames(int& n) {
    for (;;) {
        ++n;
        co_await engine::NextFrame{};
    }
}

} // namespace

TEST_F(DelayInvokeTest, RealTimeDelaysRunWhileTheGameIsPausedAndScaledOnesWait) {
    int scaled = 0, real = 0;
    DelayInvoke::delayDo([&] { ++scaled; }, 0.5f);
    DelayInvoke::delayDo([&] { ++real; }, 0.5f, true);
    engine::Time::SetTimeScale(0);
    // Sixty frames are about one second, well past both half-second delays, yet only the real-time
    // one may fire at scale 0.
    eng.Run(60);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(scaled, 0);
    engine::Time::SetTimeScale(1);
    eng.Run(40);
    EXPECT_EQ(scaled, 1);
    EXPECT_EQ(real, 1);

    // A real-time delay of nothing runs at once, inside the call.
    int now = 0;
    DelayInvoke::delayDo([&] { ++now; }, 0, true);
    EXPECT_EQ(now, 1);
    // A null action is fine.
    DelayInvoke::delayDo(nullptr, 0.1f);
    eng.Run(10);
}

TEST_F(DelayInvokeTest, StoppingTakesAHandleAndAlwaysMakesTheHost) {
    engine::RoutineHandle none;
    EXPECT_FALSE(DelayInvoke::hasInit());
    // Even an empty handle goes through the host, which is therefore created by this call.
    DelayInvoke::stopCoroutine(none);
    EXPECT_TRUE(DelayInvoke::hasInit());
    ASSERT_TRUE(DelayInvoke::instance());
    EXPECT_FALSE(DelayInvoke::instance()->enabled()) << "only routines run on the host";
    EXPECT_TRUE(DelayInvoke::instance()->gameObject()->scene()->persistent());

    int ran = 0;
    engine::RoutineHandle h = DelayInvoke::delayDo([&] { ++ran; }, 0.2f);
    DelayInvoke::stopCoroutine(h);
    // About half a second of frames, so the 0.2 s delay would have run by now had it not been
    // stopped.
    eng.Run(30);
    EXPECT_EQ(ran, 0);
}

TEST_F(DelayInvokeTest, CoroutineCRunsRoutinesOfPlainCodeOnAPersistentObject) {
    int n = 0;
    CoroutineC* host = CoroutineC::Instance();
    ASSERT_TRUE(host);
    EXPECT_EQ(host->gameObject()->name(), "CoroutineC");
    EXPECT_TRUE(host->gameObject()->scene()->persistent());
    engine::RoutineHandle h = host->StartCoroutineC(countFrames(n));
    // The routine runs up to its first co_await inside StartCoroutineC, so the count is 1 before
    // any frame has passed; three frames then make it 4.
    EXPECT_EQ(n, 1);
    eng.Run(3);
    EXPECT_EQ(n, 4);
    EXPECT_EQ(CoroutineC::Instance(), host);
    // Stopped before n goes out of scope, since the engine outlives this function's locals.
    h.Stop();
}

TEST_F(DelayInvokeTest, MessageCenterRegistersItselfOrIsLookedFor) {
    int errors = engine::Log::ErrorCount();
    EXPECT_EQ(MessageCenter::Instance(), nullptr);
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    engine::GameObject* go = engine::GameObject::Create("Messages");
    // Inactive while the component is added, so that registration can be seen to happen on
    // activation and not in AddComponent.
    go->SetActive(false);
    auto* placed = go->AddComponent<MessageCenter>();
    EXPECT_FALSE(MessageCenter::IsInstanced());
    go->SetActive(true);
    EXPECT_TRUE(MessageCenter::IsInstanced());
    EXPECT_EQ(MessageCenter::Instance(), placed);
}
