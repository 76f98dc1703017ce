/*
 * Checks the touches that Input makes up from key presses: direction keys swipe from the centre of
 * the screen and Space taps twice. A test queues keys with press(), then record() steps the engine
 * and keeps the virtual finger's state for each frame. A gesture runs on over several frames
 * without further events, so a test has to record enough of them to see its end.
 */
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Both edges are queued at once, so the release takes effect a frame after the press. The gesture
// does not need the key to stay down: a swipe goes on for three more frames after the release.
void press(KeyCode k) {
    Input::Push(InputEvent::Key(InputEvent::Type::KeyDown, k));
    Input::Push(InputEvent::Key(InputEvent::Type::KeyUp, k));
}

struct Frame {
    bool present = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 position, delta;
    float time = 0;
};

// The virtual finger's touch in each of the next n frames.
std::vector<Frame> record(Engine& eng, int n) {
    // Frames without the finger are kept as well, so the index always tells how many steps after
    // the call a state was seen. Phase and position mean nothing where present is false.
    std::vector<Frame> out;
    for (int i = 0; i < n; ++i) {
        eng.Step();
        Frame f;
        Touch t;
        if (Input::TryGetTouch(Input::virtualFingerId, t)) {
            f.present = true;
            f.phase = t.phase;
            f.position = t.position;
            f.delta = t.deltaPosition;
        }
        f.time = Time::unscaledTime();
        out.push_back(f);
    }
    return out;
}

class VirtualFingerTest : public ::testing::Test {
protected:
    Engine eng; // 540 x 960
};

TEST_F(VirtualFingerTest, DirectionKeysSwipeFromTheCentre) {
    // The swipe is 0.12 of the screen height, here 115.2.
    const float len = 0.12f * 960;
    const Vector2 centre(270, 480);
    struct Case {
        KeyCode key;
        Vector2 dir;
    };
    // Up points to larger y, so y grows upwards on this screen.
    const std::vector<Case> cases = {
        {KeyCode::Left, {-1, 0}}, {KeyCode::A, {-1, 0}}, {KeyCode::Right, {1, 0}}, {KeyCode::D, {1, 0}},
        {KeyCode::Up, {0, 1}},    {KeyCode::W, {0, 1}},  {KeyCode::Down, {0, -1}}, {KeyCode::S, {0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(EnumToString(c.key)));
        press(c.key);
        // A swipe fills five frames. The sixth has to be empty, and it also keeps one case from
        // running into the next, as they share an engine.
        std::vector<Frame> f = record(eng, 6);
        const std::vector<TouchPhase> phases = {TouchPhase::Began, TouchPhase::Moved, TouchPhase::Moved,
                                                TouchPhase::Moved, TouchPhase::Ended};
        for (size_t i = 0; i < phases.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            ASSERT_TRUE(f[i].present);
            EXPECT_EQ(f[i].phase, phases[i]);
            // The way is covered in three equal moves: 38.4, 76.8 and 115.2 for i = 1, 2 and 3.
            // The release at i = 4 is capped at 3 and stays at the end point.
            const float along = i == 0 ? 0 : len * static_cast<float>(std::min<size_t>(i, 3)) / 3;
            EXPECT_NEAR(f[i].position.x, centre.x + c.dir.x * along, 1e-3);
            EXPECT_NEAR(f[i].position.y, centre.y + c.dir.y * along, 1e-3);
        }
        EXPECT_NEAR(f[1].delta.x, c.dir.x * len / 3, 1e-3);
        EXPECT_NEAR(f[1].delta.y, c.dir.y * len / 3, 1e-3);
        EXPECT_FALSE(f[5].present);
        // The key itself is still seen as a key.
        EXPECT_EQ(Input::touchCount(), 0);
    }
}

TEST_F(VirtualFingerTest, SwipeLengthFollowsTheScreenHeight) {
    // The size is set through a static call, so the usual one is put back at the end. The swipe
    // should grow to 0.12 * 1920 = 230.4.
    Screen::SetSize(1080, 1920);
    press(KeyCode::Up);
    std::vector<Frame> f = record(eng, 5);
    EXPECT_EQ(f[0].position, Vector2(540, 960));
    EXPECT_NEAR(f[4].position.y - f[0].position.y, 0.12f * 1920, 1e-3);
    Screen::SetSize(540, 960);
}

TEST_F(VirtualFingerTest, SpaceGivesTwoStillTapsWithinTheWindow) {
    press(KeyCode::Space);
    std::vector<Frame> f = record(eng, 6);
    std::vector<float> began;
    for (auto& fr : f) {
        if (!fr.present) continue;
        EXPECT_EQ(fr.position, Vector2(270, 480));
        EXPECT_EQ(fr.delta, Vector2());
        EXPECT_NE(fr.phase, TouchPhase::Moved);
        if (fr.phase == TouchPhase::Began) began.push_back(fr.time);
    }
    // Two entries are needed before the times are subtracted. The taps begin two frames apart,
    // well inside the 0.2 s limit.
    ASSERT_EQ(began.size(), 2u);
    EXPECT_LT(began[1] - began[0], 0.2f);
    std::vector<TouchPhase> phases;
    for (auto& fr : f)
        if (fr.present) phases.push_back(fr.phase);
    EXPECT_EQ(phases,
              (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}));
}

TEST_F(VirtualFingerTest, GesturesPlayOneAfterAnother) {
    press(KeyCode::Left);
    press(KeyCode::Right);
    // Two swipes of five frames with no pause between them, plus one frame to see the finger gone.
    // Frames 4 and 9 are the releases, where each swipe has reached its full length.
    std::vector<Frame> f = record(eng, 11);
    std::string phases;
    for (auto& fr : f)
        phases += fr.present ? std::string(EnumToString(fr.phase)).substr(0, 1) : "-";
    EXPECT_EQ(phases, "BMMMEBMMME-");
    EXPECT_LT(f[4].position.x, 270); // left first
    EXPECT_GT(f[9].position.x, 270);
}

TEST_F(VirtualFingerTest, HeldKeyRepeatsDoNotSwipeAgain) {
    Input::Push(InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::Right));
    eng.Step();
    // These four steps play the rest of the swipe begun above. If repeats counted, more swipes
    // would be queued and show up in the recording below.
    for (int i = 0; i < 4; ++i) {
        Input::Push(InputEvent::Key(InputEvent::Type::KeyDown, KeyCode::Right)); // auto-repeat
        eng.Step();
    }
    std::vector<Frame> f = record(eng, 4);
    for (auto& fr : f)
        EXPECT_FALSE(fr.present);
}

TEST_F(VirtualFingerTest, DisabledKeysMoveNoFingerAndDisablingCancels) {
    Input::SetVirtualFingerEnabled(false);
    // A key pressed while the finger is off is forgotten and not saved up: after switching on
    // again, the next press begins at once and is already Moved in its second frame.
    press(KeyCode::Up);
    std::vector<Frame> f = record(eng, 5);
    for (auto& fr : f)
        EXPECT_FALSE(fr.present);
    EXPECT_FALSE(Input::virtualFingerEnabled());

    Input::SetVirtualFingerEnabled(true);
    press(KeyCode::Up);
    f = record(eng, 2);
    ASSERT_TRUE(f[1].present);
    EXPECT_EQ(f[1].phase, TouchPhase::Moved);
    Input::SetVirtualFingerEnabled(false); // mid-swipe: the finger is cancelled, not left down
    f = record(eng, 3);
    ASSERT_TRUE(f[0].present);
    EXPECT_EQ(f[0].phase, TouchPhase::Canceled);
    EXPECT_FALSE(f[1].present);
    EXPECT_FALSE(f[2].present);
}

TEST_F(VirtualFingerTest, DoesNotDriveTheMouse) {
    press(KeyCode::Space);
    eng.Step();
    // The virtual finger is down in this frame, but the mouse follows finger 0 only.
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
}

} // namespace
