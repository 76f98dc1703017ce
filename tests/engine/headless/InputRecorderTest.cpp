/*
 * Pushes a fixed series of live events through one engine while an InputRecorder listens, then
 * plays the recorded text back through a ScriptedInput in a second engine. After each step a frame
 * is turned into text by snapshot(), and the two lists of snapshots must match frame by frame.
 * Input is read through static calls, so the engines live in separate scopes, one after the other.
 */
#include "engine/headless/InputRecorder.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Time.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Everything the game can read from input in one frame, as text.
std::string snapshot() {
    std::string s;
    // Lines longer than this are cut by snprintf, so the buffer must stay big enough for one
    // touch.
    char buf[160];
    for (const Touch& t : Input::touches()) {
        std::snprintf(buf, sizeof buf, "[%d %s %.3f,%.3f d%.3f,%.3f n%d]", t.fingerId,
                      std::string(EnumToString(t.phase)).c_str(), t.position.x, t.position.y, t.deltaPosition.x,
                      t.deltaPosition.y, t.tapCount);
        s += buf;
    }
    for (KeyCode k : EnumValues<KeyCode>()) {
        if (k == KeyCode::None) continue;
        if (Input::GetKeyDown(k)) s += " v" + std::string(EnumToString(k));
        if (Input::GetKeyUp(k)) s += " ^" + std::string(EnumToString(k));
        // A key gives several marks in one frame: on the press of Return both " vReturn" and "
        // _Return" are written.
        if (Input::GetKey(k)) s += " _" + std::string(EnumToString(k));
    }
    std::snprintf(buf, sizeof buf, " m%.3f,%.3f %d%d%d", Input::mousePosition().x, Input::mousePosition().y,
                  Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
    return s + buf + " '" + Input::inputString() + "'" + (Input::backPressed() ? " back" : "");
}

using T = InputEvent::Type;

// Live input: events pushed as a backend would, several per frame, some that must wait a frame.
void pushLive(int64_t frame) {
    auto pointer = [](T type, int id, float x, float y) { Input::Push(InputEvent::Pointer(type, id, {x, y})); };
    auto key = [](T type, KeyCode k) { Input::Push(InputEvent::Key(type, k)); };
    switch (frame) {
    case 2:
        pointer(T::PointerMove, 0, 12.25f, 40.5f);
        break;
    case 3:
        pointer(T::PointerDown, 0, 100.1f, 200.2f);
        pointer(T::PointerMove, 0, 101.7f, 230.9f); // waits for frame 4
        key(T::KeyDown, KeyCode::Space);            // virtual double tap
        break;
    case 5:
        pointer(T::PointerMove, 0, 99.3f, 260.f);
        Input::Push(InputEvent::Typed("go\n"));
        key(T::KeyUp, KeyCode::Space);
        break;
    // Finger 0 needs three frames for these: Ended in 7, Began in 8, Ended in 9. The keys queue
    // behind them, so the events pushed for frame 9 wait in turn.
    case 7:
        pointer(T::PointerUp, 0, 99.3f, 260.f);
        pointer(T::PointerDown, 0, 5.f, 5.f);
        pointer(T::PointerUp, 0, 5.f, 5.f);
        key(T::KeyDown, KeyCode::Right);
        key(T::KeyUp, KeyCode::Right);
        key(T::KeyDown, KeyCode::Escape);
        break;
    case 9:
        pointer(T::PointerDown, 3, 1.f, 2.f);
        key(T::KeyUp, KeyCode::Escape);
        break;
    case 12:
        pointer(T::PointerCancel, 3, 0.f, 0.f);
        break;
    default:
        break;
    }
}

TEST(InputRecorderTest, ReplayOfARecordingGivesTheSameFrames) {
    const int frames = 20;
    // Declared outside both engine scopes, because the comparison runs after the engines are gone.
    std::vector<std::string> live, replayed;
    std::string recorded;
    {
        Engine eng;
        InputRecorder recorder;
        ASSERT_TRUE(recorder.Start());
        EXPECT_TRUE(recorder.recording());
        for (int i = 1; i <= frames; ++i) {
            // Pushed before the step that makes frame i, so an event without a wait is recorded
            // under i itself.
            pushLive(i);
            eng.Step();
            live.push_back(snapshot());
        }
        recorded = recorder.ToText();
        // Only raw events are kept; the virtual finger's touches come back from the keys.
        for (const auto& e : recorder.events())
            EXPECT_NE(e.event.pointerId, Input::virtualFingerId);
        EXPECT_EQ(recorder.events().front().frame, 2);
        // Entry 0 is the hover move of frame 2 and entry 1 the press of frame 3, which makes entry
        // 2 the deferred move.
        EXPECT_EQ(recorder.events()[2].frame, 4); // the move that had to wait is recorded where it took effect

        const std::string dir = ::testing::TempDir() + "input_recorder_test";
        // Nothing here creates the directory, so Save has to cope with a missing one.
        ASSERT_TRUE(recorder.Save(dir + "/rec.txt"));
        std::string back;
        ASSERT_TRUE(Files::ReadAll(dir + "/rec.txt", back));
        EXPECT_EQ(back, recorded);
        std::filesystem::remove_all(dir);
        recorder.Stop();
        EXPECT_FALSE(recorder.recording());
    }
    {
        Engine eng;
        auto script = std::make_shared<ScriptedInput>();
        ASSERT_TRUE(script->LoadText(recorded));
        // Added before the first step: the second engine counts frames from 1 again, and the
        // recorded frame numbers only fit from there.
        eng.GetSystem<InputSystem>()->AddSource(script);
        for (int i = 1; i <= frames; ++i) {
            eng.Step();
            replayed.push_back(snapshot());
        }
    }
    // Must stop the test on a mismatch, since the loop below indexes both lists with one counter.
    ASSERT_EQ(live.size(), replayed.size());
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i], replayed[i]) << "frame " << i + 1;
    // The session did use the virtual finger (from frame 4: the press waited behind the move).
    EXPECT_NE(live[3].find("[9 Began"), std::string::npos);
}

TEST(InputRecorderTest, StartNeedsAnEngine) {
    InputRecorder recorder;
    // The console switch is global, so it is turned back on below; EXPECT does not leave the test
    // early, so that line is reached.
    Log::SetConsole(false);
    EXPECT_FALSE(recorder.Start());
    Log::SetConsole(true);
}

} // namespace
