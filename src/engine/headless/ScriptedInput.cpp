/*
 * Keeps a list of frame-stamped events and a cursor that splits it into played and pending. The
 * builder calls and both loaders end in Add, which places each event in the pending part; Poll
 * moves the cursor forward and pushes what is due into Input. Frames in the list are script
 * frames: the offset is applied only when polling or reporting the last frame, so it can change
 * without touching the events.
 */
#include "engine/headless/ScriptedInput.h"

#include "engine/Files.h"
#include "engine/Log.h"

#include <algorithm>

namespace engine {

using EventType = InputEvent::Type;

ScriptedInput& ScriptedInput::Add(int64_t frame, const InputEvent& e) {
    // Keep the events still to play sorted by frame, same frames in the order added; an event added for a frame
    // already played goes first among those still to play.
    auto pos = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(cursor_), events_.end(), frame,
                                [](int64_t f, const ScriptedEvent& s) { return f < s.frame; });
    // Inserting ahead of cursor_ would shift an already played event onto the cursor and push it
    // twice. With pending frames 4, 7, 9, another 7 lands before the 9.
    events_.insert(pos, ScriptedEvent{frame, e});
    return *this;
}

ScriptedInput& ScriptedInput::Down(int pointerId, Vector2 position, int64_t frame) {
    return Add(frame, InputEvent::Pointer(EventType::PointerDown, pointerId, position));
}

ScriptedInput& ScriptedInput::Move(int pointerId, Vector2 position, int64_t frame) {
    return Add(frame, InputEvent::Pointer(EventType::PointerMove, pointerId, position));
}

ScriptedInput& ScriptedInput::Up(int pointerId, Vector2 position, int64_t frame) {
    return Add(frame, InputEvent::Pointer(EventType::PointerUp, pointerId, position));
}

ScriptedInput& ScriptedInput::Cancel(int pointerId, int64_t frame) {
    return Add(frame, InputEvent::Pointer(EventType::PointerCancel, pointerId, Vector2()));
}

ScriptedInput& ScriptedInput::Tap(Vector2 position, int64_t frame, int pointerId) {
    Down(pointerId, position, frame);
    return Up(pointerId, position, frame + 1);
}

ScriptedInput& ScriptedInput::Swipe(Vector2 from, Vector2 to, int64_t startFrame, int frames, int pointerId) {
    // Keeps the division below valid and guarantees one move that reaches the target.
    if (frames < 1) frames = 1;
    Down(pointerId, from, startFrame);
    // From x 0 to 100 starting at frame 10 over 4 frames: down at 10, moves to 25, 50, 75 and 100
    // at 11 to 14, up at 15. The last move uses the target itself, free of rounding.
    for (int i = 1; i <= frames; ++i)
        Move(pointerId, i == frames ? to : from + (to - from) * (static_cast<float>(i) / frames), startFrame + i);
    return Up(pointerId, to, startFrame + frames + 1);
}

ScriptedInput& ScriptedInput::Press(KeyCode key, int64_t frame) {
    Hold(key, frame);
    return Release(key, frame + 1);
}

ScriptedInput& ScriptedInput::Hold(KeyCode key, int64_t frame) {
    return Add(frame, InputEvent::Key(EventType::KeyDown, key));
}

ScriptedInput& ScriptedInput::Release(KeyCode key, int64_t frame) {
    return Add(frame, InputEvent::Key(EventType::KeyUp, key));
}

ScriptedInput& ScriptedInput::Type(std::string text, int64_t frame) {
    return Add(frame, InputEvent::Typed(std::move(text)));
}

bool ScriptedInput::LoadText(std::string_view text) {
    std::vector<ScriptedEvent> parsed;
    std::string error;
    if (!ParseInputScript(text, parsed, error)) {
        Log::Error("ScriptedInput: " + error);
        return false;
    }
    // Going through Add merges the stream with events already pending and sorts it, so its lines
    // need not be in frame order.
    for (auto& e : parsed)
        Add(e.frame, e.event);
    return true;
}

bool ScriptedInput::LoadFile(const std::string& path) {
    std::string text;
    if (!Files::ReadAll(path, text)) {
        Log::Error("ScriptedInput: cannot read " + path);
        return false;
    }
    std::vector<ScriptedEvent> parsed;
    std::string error;
    if (!ParseInputScript(text, parsed, error)) {
        Log::Error("ScriptedInput: " + path + ": " + error);
        return false;
    }
    for (auto& e : parsed)
        Add(e.frame, e.event);
    return true;
}

int64_t ScriptedInput::lastFrame() const {
    int64_t last = -1;
    // Scans the whole list because a late event can sit behind a higher frame: after 10 has
    // played, adding 5 gives 10, 5.
    for (const auto& e : events_)
        last = std::max(last, e.frame);
    return last + offset_;
}

// The frame offset is kept.
void ScriptedInput::Clear() {
    events_.clear();
    cursor_ = 0;
}

void ScriptedInput::Poll(int64_t frame) {
    // Using <= catches up on skipped frames: with offset 100, an event for frame 5 goes out at the
    // first poll at 105 or later. The loop stops at the first event not yet due, even if one
    // behind it has a lower frame.
    while (cursor_ < events_.size() && events_[cursor_].frame + offset_ <= frame) {
        Input::Push(events_[cursor_].event);
        ++cursor_;
    }
}

} // namespace engine
