#pragma once
// Small helpers shared by the animation tests: clips of a given length and an event recorder.

#include "engine/Component.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

inline std::shared_ptr<engine::AnimationClip> clip(const std::string& name, float length,
                                                   engine::WrapMode wrap = engine::WrapMode::Once) {
    auto c = std::make_shared<engine::AnimationClip>(name);
    c->wrapMode = wrap;
    c->SetLength(length);
    return c;
}

// Records every clip event it receives; an optional hook runs inside the call.
class EventRecorder : public engine::Component, public engine::IAnimationEventReceiver {
public:
    void OnAnimationEvent(const engine::AnimationEvent& e) override {
        names.push_back(e.functionName);
        events.push_back(e);
        if (hook) hook(e);
    }
    std::vector<std::string> names;
    std::vector<engine::AnimationEvent> events;
    std::function<void(const engine::AnimationEvent&)> hook;
};

} // namespace animtest
