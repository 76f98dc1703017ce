#include "foundation/RealTimeTracker.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"

ENGINE_REGISTER_COMPONENT(RealTimeTracker);

namespace {
// Interned at load: the tracker is first made mid-run (a notice's first frame), where its name must cost no heap.
const std::string& TrackerName() {
    static const std::string* name = engine::GameObject::Intern("_RealTimeTracker");
    return *name;
}
[[maybe_unused]] const std::string& g_trackerName = TrackerName();
} // namespace

RealTimeTracker* RealTimeTracker::mInst() {
    static engine::Ref<RealTimeTracker> inst;
    if (!inst && engine::World::exists()) {
        engine::GameObject* go = engine::GameObject::Create(TrackerName());
        engine::GameObject::DontDestroyOnLoad(go);
        auto* t = go->AddComponent<RealTimeTracker>();
        t->mRealTime = engine::Time::realtimeSinceStartup();
        inst = t;
    }
    return inst.get();
}

float RealTimeTracker::deltaTime() {
    RealTimeTracker* t = mInst();
    return t ? t->mRealDelta : 0.0f;
}

float RealTimeTracker::time() {
    RealTimeTracker* t = mInst();
    return t ? t->mRealTime : engine::Time::realtimeSinceStartup();
}

void RealTimeTracker::Update() {
    const float now = engine::Time::realtimeSinceStartup();
    // A long pause must not come back as one huge step.
    mRealDelta = engine::Mathf::Clamp(now - mRealTime, 0.0f, 1.0f);
    mRealTime = now;
}
