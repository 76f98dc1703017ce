/*
 * Keeps one static reference to the message centre, set by Awake or by a search in Instance when
 * it is empty.
 */
#include "foundation/MessageCenter.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MessageCenter);

namespace {
engine::Ref<MessageCenter>& registered() {
    static engine::Ref<MessageCenter> r;
    return r;
}
} // namespace

MessageCenter* MessageCenter::Instance() {
    if (!registered()) {
        engine::Log::Info("Instance requested before being instantiated");
        registered() = engine::FindObjectOfType<MessageCenter>();
        if (!registered()) engine::Log::Error("MessageCenter not found in the scene.");
    }
    return registered().get();
}

// Unlike Instance, this neither searches nor logs.
bool MessageCenter::IsInstanced() {
    return static_cast<bool>(registered());
}

// The latest component to awake replaces an earlier registration.
void MessageCenter::Awake() {
    registered() = this;
}
