/*
 * Checks when engine coroutines run, wait, stop and fail, relative to the frames of an Engine
 * stepped by hand. Host::Update and the routine helpers append names to the shared g_log, and the
 * tests compare that log with the expected order. Routines started on the host advance with
 * eng.Step(), while a StepRoutine needs no host and moves when the test calls step() on it. The
 * fixture clears the log and attaches a fresh Host before each test.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_log;

struct Host : Behaviour {
    std::string id = "h";
    void Update() override { g_log.push_back(id + ".Update"); }
};

// The first entry is logged inside StartRoutine and the later ones a frame apart: Ticker("t", 2)
// gives t0 at once, t1 after one step and t.end after two. The name is taken by value so that the
// coroutine frame owns it across suspensions; a reference to a temporary would dangle.
Routine Ticker(std::string name, int steps) {
    for (int i = 0; i < steps; ++i) {
        g_log.push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
    g_log.push_back(name + ".end");
}

Routine Waiter(std::string name, float seconds, bool real) {
    g_log.push_back(name + ".begin");
    if (real)
        co_await WaitForSecondsRealtime(seconds);
    else
        co_await WaitForSeconds(seconds);
    g_log.push_back(name + ".end");
}

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Log::SetConsole(false);
        go = GameObject::Create("host");
        host = go->AddComponent<Host>();
    }
    void TearDown() override { Log::SetConsole(true); }
    // Frames until the log contains the entry (or -1 after max frames).
    int framesUntil(const std::string& entry, int max = 600) {
        // A step comes before the look, so the smallest result is 1, even for an entry already
        // logged. The whole log is searched, which is why WaitsTable clears it between cases.
        for (int f = 1; f <= max; ++f) {
            eng.Step();
            if (std::find(g_log.begin(), g_log.end(), entry) != g_log.end()) return f;
        }
        return -1;
    }
    Engine eng;
    GameObject* go = nullptr;
    Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrameAfterUpdate) {
    host->StartRoutine(Ticker("t", 2));
    EXPECT_EQ(g_log, (std::vector<std::string>{"t0"}));
    eng.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"t0", "h.Update", "t1"}));
    eng.Step();
    EXPECT_EQ(g_log.back(), "t.end");
}

TEST_F(RoutineTest, WaitsTable) {
    struct Case {
        const char* name;
        float seconds;
        bool real;
        float timeScale;
        int frames; // -1: never within 120 frames
    };
    // 1/60 s frames: 0.5 s is 30 frames; scaled waits stand still at time scale 0, real ones do not.
    const Case cases[] = {
        {"scaled", 0.5f, false, 1.0f, 30},
        {"scaled half speed", 0.5f, false, 0.5f, 60},
        {"scaled frozen", 0.5f, false, 0.0f, -1},
        {"real frozen", 0.5f, true, 0.0f, 30},
        {"zero", 0.0f, false, 1.0f, 1},
    };
    // At half speed a frame counts as 1/120 s, so 0.5 s takes 60 frames; the check below allows
    // one frame either way.
    for (const Case& c : cases) {
        g_log.clear();
        Time::SetTimeScale(c.timeScale);
        host->StartRoutine(Waiter(c.name, c.seconds, c.real));
        int f = framesUntil(std::string(c.name) + ".end", 120);
        Time::SetTimeScale(1.0f);
        if (c.frames < 0)
            EXPECT_EQ(f, -1) << c.name;
        else
            EXPECT_NEAR(f, c.frames, 1) << c.name;
        // The frozen scaled wait is still pending here; without the stop it would run on during
        // the next case.
        host->StopAllRoutines();
    }
}

TEST_F(RoutineTest, StopAllFromInsideARoutine) {
    auto stopper = [](Host* h) -> Routine {
        g_log.push_back("s.begin");
        co_await NextFrame{};
        h->StopAllRoutines();
        g_log.push_back("s.after-stop"); // runs on to its next suspension
        co_await NextFrame{};
        g_log.push_back("s.never");
    };
    host->StartRoutine(Ticker("t", 100));
    host->StartRoutine(stopper(host));
    // This step does the stopping: the ticker, started first, logs t1, then the stopper resumes.
    // The two further steps would bring t2 or s.never if either routine had survived.
    eng.Step();
    eng.Step();
    eng.Step();
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "s.never"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "s.after-stop"), 1);
    // The ticker stopped in the frame of the stop.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "t2"), 0);
    EXPECT_EQ(eng.world().routineCount(), 0u);
}

TEST_F(RoutineTest, StopByHandleAndDeterministicOrder) {
    auto a = host->StartRoutine(Ticker("a", 5));
    host->StartRoutine(Ticker("b", 5));
    eng.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"a0", "b0", "h.Update", "a1", "b1"}));
    a.Stop();
    EXPECT_FALSE(a.running());
    g_log.clear();
    eng.Step();
    EXPECT_EQ(g_log, (std::vector<std::string>{"h.Update", "b2"}));
}

TEST_F(RoutineTest, EndsWithHostDeactivationButNotWithDisable) {
    auto h = host->StartRoutine(Ticker("t", 100));
    host->SetEnabled(false);
    eng.Step();
    EXPECT_TRUE(h.running());
    go->SetActive(false);
    EXPECT_FALSE(h.running());
    auto h2 = host->StartRoutine(Ticker("x", 1)); // refused on an inactive object
    EXPECT_FALSE(h2.running());
}

TEST_F(RoutineTest, AwaitingAnotherRoutineAndANestedOne) {
    auto child = host->StartRoutine(Ticker("c", 2));
    auto parent = [](RoutineHandle h) -> Routine {
        // Waits for a routine that the host already runs on its own; the Ticker awaited below is
        // run as part of this one, without a StartRoutine call.
        co_await h;
        g_log.push_back("p.after-handle");
        co_await Ticker("n", 1);
        g_log.push_back("p.end");
    };
    host->StartRoutine(parent(child));
    EXPECT_GT(framesUntil("p.end", 10), 0);
    auto at = [](const std::string& s) { return std::find(g_log.begin(), g_log.end(), s) - g_log.begin(); };
    EXPECT_LT(at("c.end"), at("p.after-handle"));
    EXPECT_LT(at("p.after-handle"), at("n0"));
    EXPECT_LT(at("n.end"), at("p.end"));
}

TEST_F(RoutineTest, ExceptionInRoutineIsLoggedAndEndsIt) {
    auto bad = []() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("routine failure");
    };
    auto h = host->StartRoutine(bad());
    // Starting has already run the routine to its first suspension, so the throw falls within the
    // Step below and the count is taken before it.
    int before = Log::ErrorCount();
    eng.Step();
    EXPECT_EQ(Log::ErrorCount(), before + 1);
    EXPECT_FALSE(h.running());
}

StepRoutine Steps(std::string name, int n) {
    for (int i = 0; i < n; ++i) {
        g_log.push_back(name + std::to_string(i));
        co_await NextFrame{};
    }
}

TEST_F(RoutineTest, HandSteppedRoutineAndNesting) {
    auto outer = [](void) -> StepRoutine {
        g_log.push_back("o.begin");
        co_await Steps("in", 2);
        g_log.push_back("o.end");
    };
    StepRoutine r = outer();
    EXPECT_TRUE(g_log.empty()); // nothing runs before the first step
    EXPECT_FALSE(r.step());
    EXPECT_EQ(g_log, (std::vector<std::string>{"o.begin", "in0"}));
    EXPECT_FALSE(r.step());
    EXPECT_EQ(g_log.back(), "in1");
    // The inner loop ends and the outer routine goes on to its end within the same step, so step()
    // now returns true; calling it again still returns true.
    EXPECT_TRUE(r.step());
    EXPECT_EQ(g_log.back(), "o.end");
    EXPECT_TRUE(r.step());
}

TEST_F(RoutineTest, SteppedRoutineReplacedWhileRunning) {
    StepRoutine current;
    auto replacer = [](StepRoutine* slot) -> StepRoutine {
        g_log.push_back("r.begin");
        co_await NextFrame{};
        *slot = Steps("next", 3); // frees this routine's owner slot while it runs
        g_log.push_back("r.after-replace");
        co_await NextFrame{};
        g_log.push_back("r.never");
    };
    // A StepRoutine does not run until stepped, so by the time the slot pointer is used the
    // assignment is done and current owns the routine.
    current = replacer(&current);
    current.step();
    current.step();
    EXPECT_EQ(g_log.back(), "r.after-replace");
    current.step();
    EXPECT_EQ(g_log.back(), "next0");
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "r.never"), 0);
}

} // namespace
