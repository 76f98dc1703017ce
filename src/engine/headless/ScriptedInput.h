#pragma once
// A frame-scheduled script of raw input events for tests and the headless game, fed through Input::Push.

#include "engine/headless/InputScript.h"
#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Add it to the input system (InputSystem::AddSource); each event is pushed when its frame starts, so it takes
// effect in that frame. Events for frames already past when the script is polled are pushed at the next poll.
class ScriptedInput : public InputSource {
public:
    ScriptedInput& Add(int64_t frame, const InputEvent& e);
    ScriptedInput& Down(int pointerId, Vector2 position, int64_t frame);
    ScriptedInput& Move(int pointerId, Vector2 position, int64_t frame);
    ScriptedInput& Up(int pointerId, Vector2 position, int64_t frame);
    ScriptedInput& Cancel(int pointerId, int64_t frame);
    // Finger down at `frame`, lifted at the same place in the next frame.
    ScriptedInput& Tap(Vector2 position, int64_t frame, int pointerId = 0);
    // Finger down at `from` in startFrame, moving evenly over the next `frames` frames to reach `to`, lifted
    // there in the frame after.
    ScriptedInput& Swipe(Vector2 from, Vector2 to, int64_t startFrame, int frames, int pointerId = 0);
    // Key down at `frame`, up in the next frame.
    ScriptedInput& Press(KeyCode key, int64_t frame);
    ScriptedInput& Hold(KeyCode key, int64_t frame);
    ScriptedInput& Release(KeyCode key, int64_t frame);
    ScriptedInput& Type(std::string text, int64_t frame);

    // Adds the events of a recorded stream (see InputScript.h). A bad line is logged and nothing is added.
    bool LoadText(std::string_view text);
    bool LoadFile(const std::string& path);
    std::string ToText() const { return FormatInputScript(events_); }

    // Script frame f plays in frame f + offset (to replay a recording made later in a session, say).
    void SetFrameOffset(int64_t offset) { offset_ = offset; }
    int64_t frameOffset() const { return offset_; }

    // In play order.
    const std::vector<ScriptedEvent>& events() const { return events_; }
    size_t playedCount() const { return cursor_; }
    bool finished() const { return cursor_ >= events_.size(); }
    // The last frame (offset included) an event is due in; frameOffset() - 1 when empty.
    int64_t lastFrame() const;
    // Plays again from the first event.
    void Rewind() { cursor_ = 0; }
    void Clear();

    void Poll(int64_t frame) override;

private:
    std::vector<ScriptedEvent> events_;
    size_t cursor_ = 0;
    int64_t offset_ = 0;
};

} // namespace engine
