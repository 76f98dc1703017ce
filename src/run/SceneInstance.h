#pragma once
// The find-once access point of the run's scene singletons (the controller, its states, the chaser...).

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

// The first object of type T in the loaded scenes (inactive ones too), cached until it is destroyed; null when
// the scenes hold none or no engine runs.
template <class T> T* SceneInstance() {
    static engine::Ref<T> cached;
    if (!engine::World::exists()) return nullptr;
    if (!cached) cached.reset(engine::FindObjectOfType<T>(true));
    return cached.get();
}
