/*
 * Creates the routine host on demand: Instance builds it when the shared reference is empty and
 * otherwise returns the one it holds, while Awake keeps its object across scenes.
 */
#include "foundation/CoroutineC.h"

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(CoroutineC);

namespace {
engine::Ref<CoroutineC>& instance() {
    static engine::Ref<CoroutineC> i;
    return i;
}
} // namespace

CoroutineC* CoroutineC::Instance() {
    if (!instance()) {
        engine::GameObject* go = engine::GameObject::Create("CoroutineC");
        instance() = go->AddComponent<CoroutineC>();
    }
    return instance().get();
}

void CoroutineC::Awake() {
    engine::GameObject::DontDestroyOnLoad(gameObject());
}
