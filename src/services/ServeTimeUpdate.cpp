#include "services/ServeTimeUpdate.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "foundation/DateManager.h"

#include <exception>

ENGINE_REGISTER_COMPONENT_AS(Network::ServeTimeUpdate, "ServeTimeUpdate");

namespace Network {

namespace {
engine::Ref<ServeTimeUpdate>& cached() {
    static engine::Ref<ServeTimeUpdate> c;
    return c;
}
} // namespace

ServeTimeUpdate* ServeTimeUpdate::Instance() {
    if (!cached() && engine::World::exists()) {
        cached() = engine::FindObjectOfType<ServeTimeUpdate>();
        if (!cached()) cached() = engine::GameObject::Create("ServeTimeUpdate")->AddComponent<ServeTimeUpdate>();
    }
    return cached().get();
}

void ServeTimeUpdate::Awake() {
    SetServerTime(engine::Clock::UtcNow().ToUnixSeconds());
}

void ServeTimeUpdate::SetServerTime(int64_t stamp) {
    ServerTime = stamp;
    time = engine::Time::realtimeSinceStartup();
}

std::string ServeTimeUpdate::CalcLocalWeekRankString() const {
    try {
        return DateManager::CalcWeekRankString(ServerTime);
    } catch (const std::exception&) {
        const engine::DateTime now = engine::Clock::UtcNow();
        std::string month = std::to_string(now.Month());
        if (month.size() < 2) month.insert(0, "0");
        return std::string(DateManager::APP_ID) + "_" + std::to_string(now.Year()) + month;
    }
}

} // namespace Network
