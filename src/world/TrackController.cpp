#include "world/TrackController.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(TrackController);

engine::Ref<TrackController>& TrackController::cached() {
    static engine::Ref<TrackController> ref;
    return ref;
}

TrackController* TrackController::Instance() {
    auto& ref = cached();
    // Outside a running engine (tools, tests, early start-up) no scene object exists.
    if (!engine::World::exists()) return nullptr;
    if (!ref) ref.reset(engine::FindObjectOfType<TrackController>(true));
    return ref.get();
}

int TrackController::CurrentTaskSetChange(int taskSet) const {
    for (const auto& city : cities)
        if (city && city->lockedTaskSet == taskSet) return city->order;
    return -1;
}
