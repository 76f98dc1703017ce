/*
 * Runs one input poll per EarlyUpdate: the sources push their due events first, then the shared
 * InputState applies the queue and each applied event is raised to listeners. That state outlives
 * any single engine, so it is reset both on construction and at shutdown.
 */
#include "engine/input/InputSystem.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/input/InputState.h"

#include <algorithm>
#include <exception>

namespace engine {

ENGINE_REGISTER_SYSTEM(InputSystem, 100);

InputSystem::InputSystem() {
    InputState::global().Reset();
}

InputSystem::~InputSystem() = default;

InputSystem* InputSystem::current() {
    return Engine::exists() ? Engine::current().GetSystem<InputSystem>() : nullptr;
}

void InputSystem::EarlyUpdate() {
    const int64_t frame = Time::frameCount();
    // A source may remove itself (or others) while polled: the list as it stood is copied into kept storage.
    std::vector<std::shared_ptr<InputSource>>& sources = polling_;
    sources.assign(sources_.begin(), sources_.end());
    for (auto& s : sources) {
        // A source that throws is logged and passed over, so the remaining sources and the poll
        // itself still run.
        try {
            s->Poll(frame);
        } catch (const std::exception& e) {
            Log::Error(std::string("Input: source failed: ") + e.what());
        } catch (...) {
            Log::Error("Input: source failed");
        }
    }
    // Lets go of the copied references, so a removed source is not kept alive until the next
    // frame; the capacity stays.
    sources.clear();
    // The handler captures one reference, so that std::function keeps it without allocating.
    struct Applied {
        InputSystem* self;
        int64_t frame;
        bool listening;
    } applied{this, frame, !eventApplied.empty()};
    InputState::global().Poll(Time::realtimeAsDouble(), static_cast<float>(Screen::width()),
                              static_cast<float>(Screen::height()), [&applied](const InputEvent& e) {
                                  if (applied.listening) applied.self->eventApplied.Raise(applied.frame, e);
                              });
}

void InputSystem::OnApplicationPause(bool paused) {
    // This only queues the releases; they show at the next poll.
    if (paused) InputState::global().ReleaseAll();
}

void InputSystem::OnShutdown() {
    sources_.clear();
    eventApplied.Clear();
    InputState::global().Reset();
}

void InputSystem::AddSource(std::shared_ptr<InputSource> source) {
    if (!source) return;
    // A source listed twice would be polled twice a frame.
    if (std::find(sources_.begin(), sources_.end(), source) != sources_.end()) return;
    sources_.push_back(std::move(source));
}

void InputSystem::RemoveSource(const InputSource* source) {
    // A source removed during polling may still be polled once more in that frame, from the copy.
    std::erase_if(sources_, [&](const std::shared_ptr<InputSource>& s) { return s.get() == source; });
}

} // namespace engine
