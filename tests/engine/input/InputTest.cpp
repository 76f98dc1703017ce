/*
 * Pushes raw pointer, key and text events, steps an engine and checks what a game reads back
 * through Input. Pushed events wait in a queue until the next step, which applies them in arrival
 * order. An event that would hide a change already made in that frame is held back, together with
 * those behind it, so that presses and releases stay visible. The tests pin down that order as
 * well as the phases, deltas, tap counts and edges that result from it.
 */
#include "engine/input/Input.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

using T = InputEvent::Type;

// Only queues the event; what Input reports does not change before the next step.
void push(T type, int id, Vector2 p) {
    Input::Push(InputEvent::Pointer(type, id, p));
}
void key(T type, KeyCode k) {
    Input::Push(InputEvent::Key(type, k));
}

// One frame's view of a finger, for comparing sequences.
struct Seen {
    // The other fields keep their defaults while this is false, so an absent finger also reads as
    // Began. Check this first wherever Began is the expected phase.
    bool present = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position, delta;
};

Seen seen(int fingerId) {
    Seen s;
    Touch t;
    // Looks the touch up by finger id, unlike GetTouch, which takes a position in the touch list.
    if (Input::TryGetTouch(fingerId, t)) {
        s.present = true;
        s.phase = t.phase;
        s.position = t.position;
        s.delta = t.deltaPosition;
    }
    return s;
}

class InputTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets its own engine.
    Engine eng;
};

TEST_F(InputTest, MouseIsFingerZeroWithPhasesAndDeltas) {
    push(T::PointerMove, 0, {5, 5}); // hovering: no touch, but the mouse position follows
    eng.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), Vector3(5, 5, 0));
    EXPECT_FALSE(Input::GetMouseButton(0));

    // The events are pushed together before a single step; the other fields are what that step
    // must produce.
    struct Frame {
        std::vector<std::pair<T, Vector2>> events;
        TouchPhase phase;
        Vector2 position, delta;
        bool held, down, up;
    };
    // Each delta is measured from the position of the frame before: (13, 24) - (10, 20) = (3, 4),
    // and (20, 30) - (13, 24) = (7, 6). A move to the same spot leaves the touch Stationary, and
    // the release still carries its last movement of (2, 0).
    const std::vector<Frame> frames = {
        {{{T::PointerDown, {10, 20}}}, TouchPhase::Began, {10, 20}, {0, 0}, true, true, false},
        {{{T::PointerMove, {13, 24}}}, TouchPhase::Moved, {13, 24}, {3, 4}, true, false, false},
        {{}, TouchPhase::Stationary, {13, 24}, {0, 0}, true, false, false},
        // Several moves in one frame add up to one delta.
        {{{T::PointerMove, {14, 24}}, {T::PointerMove, {20, 30}}},
         TouchPhase::Moved,
         {20, 30},
         {7, 6},
         true,
         false,
         false},
        {{{T::PointerMove, {20, 30}}}, TouchPhase::Stationary, {20, 30}, {0, 0}, true, false, false},
        {{{T::PointerUp, {22, 30}}}, TouchPhase::Ended, {22, 30}, {2, 0}, false, false, true},
    };
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        for (auto& [type, p] : frames[i].events)
            push(type, 0, p);
        eng.Step();
        // Every row has a touch, the release row included, and GetTouch(0) below depends on it.
        ASSERT_EQ(Input::touchCount(), 1);
        Touch t = Input::GetTouch(0);
        EXPECT_EQ(t.fingerId, 0);
        EXPECT_EQ(t.phase, frames[i].phase);
        EXPECT_EQ(t.position, frames[i].position);
        EXPECT_EQ(t.deltaPosition, frames[i].delta);
        EXPECT_EQ(Input::mousePosition(), Vector3(frames[i].position));
        // On the release frame the button is no longer held although the Ended touch is still
        // listed.
        EXPECT_EQ(Input::GetMouseButton(0), frames[i].held);
        EXPECT_EQ(Input::GetMouseButtonDown(0), frames[i].down);
        EXPECT_EQ(Input::GetMouseButtonUp(0), frames[i].up);
        EXPECT_FALSE(Input::GetMouseButton(1));
    }
    eng.Step(); // the ended touch is reported once, then gone
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // The mouse keeps its last position when the touch is gone.
    EXPECT_EQ(Input::mousePosition(), Vector3(22, 30, 0));
}

TEST_F(InputTest, TouchBeganAndEndedBetweenTwoFramesShowsBothPhases) {
    // Only the press fits into the first frame. The move and the release wait and are applied
    // together in the second, so its delta covers both: 120 - 100 = 20.
    push(T::PointerDown, 3, {100, 100});
    push(T::PointerMove, 3, {110, 100});
    push(T::PointerUp, 3, {120, 100});
    eng.Step();
    Seen a = seen(3);
    ASSERT_TRUE(a.present);
    EXPECT_EQ(a.phase, TouchPhase::Began);
    EXPECT_EQ(a.position, Vector2(100, 100)); // the starting point survives for a swipe
    eng.Step();
    Seen b = seen(3);
    ASSERT_TRUE(b.present);
    EXPECT_EQ(b.phase, TouchPhase::Ended);
    EXPECT_EQ(b.position, Vector2(120, 100));
    EXPECT_EQ(b.delta, Vector2(20, 0));
    eng.Step();
    EXPECT_FALSE(seen(3).present);
}

TEST_F(InputTest, WaitingEventsKeepTheirOrderAcrossDevices) {
    // Two taps of finger 0 and a key press, all arriving between two frames: nothing is lost or reordered.
    push(T::PointerDown, 0, {1, 1});
    push(T::PointerUp, 0, {1, 1});
    // Q is not held back for its own sake; it stands behind the first release, which waits for
    // frame 2, and so goes down there.
    key(T::KeyDown, KeyCode::Q);
    push(T::PointerDown, 0, {2, 2});
    push(T::PointerUp, 0, {2, 2});
    key(T::KeyUp, KeyCode::Q);

    std::vector<std::string> log;
    // The events need four frames; the last two show that nothing is left over or repeated.
    for (int f = 0; f < 6; ++f) {
        eng.Step();
        std::string s;
        Touch t;
        if (Input::TryGetTouch(0, t))
            s += std::string(EnumToString(t.phase)) + "@" + std::to_string(static_cast<int>(t.position.x));
        if (Input::GetKeyDown(KeyCode::Q)) s += " Qdown";
        if (Input::GetKeyUp(KeyCode::Q)) s += " Qup";
        log.push_back(s);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"Began@1", "Ended@1 Qdown", "Began@2", "Ended@2 Qup", "", ""}));
}

TEST_F(InputTest, KeysHaveEdgesAndIgnoreRepeats) {
    key(T::KeyDown, KeyCode::Return);
    eng.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::Return));

    key(T::KeyDown, KeyCode::Return); // auto-repeat
    eng.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));

    // Up and down cannot share a frame: the first step shows the release with the key not held,
    // the second shows the new press.
    key(T::KeyUp, KeyCode::Return);
    key(T::KeyDown, KeyCode::Return); // pressed again before the next frame: its own edge, one frame later
    eng.Step();
    EXPECT_FALSE(Input::GetKey(KeyCode::Return));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Return));
    eng.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Return));
    eng.Step();
    EXPECT_TRUE(Input::GetKey(KeyCode::Return));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));

    // A release only makes an edge for a key that was down, and a press of None is dropped.
    key(T::KeyUp, KeyCode::F5); // never pressed
    key(T::KeyDown, KeyCode::None);
    eng.Step();
    EXPECT_FALSE(Input::GetKeyUp(KeyCode::F5));
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(KeyCode::Count));
}

TEST_F(InputTest, TextIsForTheFrameItArrivesIn) {
    // Pieces that arrive before the same step are joined in order; the next step starts with an
    // empty string.
    Input::Push(InputEvent::Typed("ab"));
    Input::Push(InputEvent::Typed("c"));
    eng.Step();
    EXPECT_EQ(Input::inputString(), "abc");
    eng.Step();
    EXPECT_EQ(Input::inputString(), "");
}

TEST_F(InputTest, EscapeIsTheBackKeyForOneFrame) {
    key(T::KeyDown, KeyCode::Escape);
    eng.Step();
    EXPECT_TRUE(Input::backPressed());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    eng.Step();
    EXPECT_FALSE(Input::backPressed());
    // The key is still held, so backPressed follows the press edge and not the held state.
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0); // Escape moves no virtual finger
}

TEST_F(InputTest, TouchesKeepBeginOrderAndTheirOwnDeltas) {
    push(T::PointerDown, 1, {0, 0});
    eng.Step();
    // Finger 0 starts second. The list is ordered by when a touch began and not by id, so finger 1
    // stays at index 0.
    push(T::PointerDown, 0, {50, 50});
    push(T::PointerMove, 1, {0, 10});
    eng.Step();
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 10));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
    // Finger 1 is not the mouse.
    EXPECT_EQ(Input::mousePosition(), Vector3(50, 50, 0));

    // The event carries (0, 0), but a cancelled touch keeps its last known position, (0, 10).
    // Finger 0 is not affected.
    push(T::PointerCancel, 1, {});
    eng.Step();
    EXPECT_EQ(seen(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(seen(1).position, Vector2(0, 10));
    EXPECT_EQ(seen(0).phase, TouchPhase::Stationary);
    eng.Step();
    EXPECT_FALSE(seen(1).present);
    EXPECT_EQ(Input::touchCount(), 1);

    Log::SetConsole(false);
    EXPECT_EQ(Input::GetTouch(5).fingerId, -1); // out of range: an empty touch, no crash
    Log::SetConsole(true);
}

TEST_F(InputTest, OverUIStaysForTheRestOfTheTouch) {
    push(T::PointerDown, 0, {1, 1});
    eng.Step();
    // The mark belongs to the touch and not to the frame, so it must outlast the move and the
    // release.
    Input::MarkOverUI(0);
    EXPECT_TRUE(Input::GetTouch(0).overUI); // at once, for the rest of this frame's readers too
    push(T::PointerMove, 0, {2, 2});
    eng.Step();
    EXPECT_TRUE(Input::GetTouch(0).overUI);
    push(T::PointerUp, 0, {2, 2});
    eng.Step();
    EXPECT_TRUE(Input::GetTouch(0).overUI);
    // Lets the ended touch leave the list, so that index 0 is the new touch after the next press.
    eng.Step();
    push(T::PointerDown, 0, {1, 1});
    eng.Step();
    EXPECT_FALSE(Input::GetTouch(0).overUI); // a new touch starts clean
}

TEST_F(InputTest, QuickRepeatedTapsCountUp) {
    const std::vector<int> expected = {1, 2, 3};
    // Each tap takes two steps, one for the press and one for the waiting release. The next press
    // therefore begins two frames later, soon enough to raise the count.
    for (int expect : expected) {
        push(T::PointerDown, 0, {200, 200});
        push(T::PointerUp, 0, {200, 200});
        eng.Step();
        EXPECT_EQ(Input::GetTouch(0).tapCount, expect);
        eng.Step();
    }
    // A second without taps breaks the series, so counting starts at 1 again.
    eng.RunSeconds(1);
    push(T::PointerDown, 0, {200, 200});
    eng.Step();
    EXPECT_EQ(Input::GetTouch(0).tapCount, 1);
}

TEST_F(InputTest, PauseLetsGoOfTouchesAndKeys) {
    push(T::PointerDown, 0, {5, 5});
    key(T::KeyDown, KeyCode::LeftShift);
    eng.Step();
    // The step after pausing must still report the release: games see a Canceled touch and key-up
    // edges instead of input that just vanishes.
    eng.SetApplicationPaused(true);
    eng.Step();
    EXPECT_EQ(seen(0).phase, TouchPhase::Canceled);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::LeftShift));
    eng.SetApplicationPaused(false);
    // The touch is already over, so this must not create or end another one.
    push(T::PointerUp, 0, {5, 5}); // the release that arrives late is ignored
    eng.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
}

TEST_F(InputTest, ResetForgetsEverythingAndANewEngineStartsClean) {
    push(T::PointerDown, 0, {5, 5});
    key(T::KeyDown, KeyCode::Tab);
    eng.Step();
    // Still in the queue when Reset is called, so the reset has to cope with pending events as
    // well as a held finger and key.
    push(T::PointerMove, 0, {6, 6});
    Input::Reset();
    eng.Step();
    // Unlike a pause, a reset leaves no Canceled touch behind for the next frame.
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Tab));
    EXPECT_TRUE(Input::virtualFingerEnabled());
}

} // namespace
