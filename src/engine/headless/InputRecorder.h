#pragma once
// Records the raw input events of a live session in the scripted-input format, for replays of recorded play.

#include "engine/Event.h"
#include "engine/headless/InputScript.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class ScriptedInput;

// Listens to the input system and keeps each raw event with the frame it took effect in. The virtual finger's
// touches are not recorded: they follow from the recorded keys when the stream is played back.
class InputRecorder {
public:
    InputRecorder() = default;
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // Starts with the current engine's input system; false (logged) when there is none.
    bool Start();
    void Stop() { subscription_.Disconnect(); }
    bool recording() const { return subscription_.connected(); }

    const std::vector<ScriptedEvent>& events() const { return events_; }
    void Clear() { events_.clear(); }
    std::string ToText() const { return FormatInputScript(events_); }
    // Written atomically.
    bool Save(const std::string& path) const;
    // A script that plays the recording back at the frames it was recorded in.
    std::shared_ptr<ScriptedInput> ToScript() const;

private:
    std::vector<ScriptedEvent> events_;
    Subscription subscription_;
};

} // namespace engine
