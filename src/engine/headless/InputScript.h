#pragma once
// The text form of a stream of raw input events with their frames: what scripts load and the recorder writes.
//
// One event per line; blank lines and lines starting with '#' are skipped:
//     <frame> down|move|up|cancel <pointerId> <x> <y>
//     <frame> keydown|keyup <KeyCode name>
//     <frame> text "<JSON string>"
// or the same as one JSON object per line (a JSON array of them is read too):
//     {"frame": 12, "type": "down", "id": 0, "x": 270, "y": 480}
//     {"frame": 20, "type": "keydown", "key": "Space"}   {"frame": 21, "type": "text", "text": "abc"}
// Frames are Time::frameCount() values: the event takes effect in that frame.

#include "engine/input/Input.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A raw input event and the frame it takes effect in.
struct ScriptedEvent {
    int64_t frame = 0;
    InputEvent event{};
};

// Positions are written with enough digits to read back exactly.
std::string FormatInputEvent(const ScriptedEvent& e);
std::string FormatInputScript(const std::vector<ScriptedEvent>& events);

// On failure `error` says what is wrong and `out` is unchanged.
bool ParseInputEvent(std::string_view line, ScriptedEvent& out, std::string& error);
// Appends the events of every line; on the first bad line nothing is appended and `error` names the line.
bool ParseInputScript(std::string_view text, std::vector<ScriptedEvent>& out, std::string& error);

} // namespace engine
