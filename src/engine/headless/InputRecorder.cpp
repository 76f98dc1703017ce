/*
 * Collects the events the input system reports as applied into one growing list, which can then be
 * written out as script text or copied into a playable script. Start adds to what the list already
 * holds, so an earlier take stays until it is cleared.
 */
#include "engine/headless/InputRecorder.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/InputSystem.h"

namespace engine {

bool InputRecorder::Start() {
    InputSystem* input = InputSystem::current();
    if (!input) {
        Log::Error("InputRecorder: no input system to record from");
        return false;
    }
    // The handler captures this, whose address stays fixed because the recorder can be neither
    // copied nor moved.
    subscription_ = input->eventApplied.Subscribe([this](int64_t frame, const InputEvent& e) {
        events_.push_back(ScriptedEvent{frame, e});
    });
    return true;
}

bool InputRecorder::Save(const std::string& path) const {
    if (!Files::WriteAtomic(path, ToText())) {
        Log::Error("InputRecorder: cannot write " + path);
        return false;
    }
    return true;
}

std::shared_ptr<ScriptedInput> InputRecorder::ToScript() const {
    auto script = std::make_shared<ScriptedInput>();
    for (const auto& e : events_)
        script->Add(e.frame, e.event);
    return script;
}

} // namespace engine
