/*
 * Gives the ranking code its time from the device's UTC clock and builds the week tag from it. One
 * component is kept in registered(): Awake stores it there, Instance finds or creates it, and
 * OnDestroy clears it. The validity answers follow the static _isInitialized, which Awake and
 * OnDestroy switch together with that reference.
 */
#include "services/ServeTimeUpdate.h"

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
engine::Ref<ServeTimeUpdate>& registered() {
    static engine::Ref<ServeTimeUpdate> c;
    return c;
}
} // namespace

ServeTimeUpdate* ServeTimeUpdate::Instance() {
    if (!registered() && engine::World::exists()) {
        if (ServeTimeUpdate* found = engine::FindObjectOfType<ServeTimeUpdate>()) return found;
        engine::GameObject::Create("ServeTimeUpdate")->AddComponent<ServeTimeUpdate>();
    }
    // Awake fills registered() for a newly created object, so it is read again here; with no world
    // and nothing registered the result is null.
    return registered().get();
}

void ServeTimeUpdate::Awake() {
    if (registered() && registered().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    registered() = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    _isInitialized = true;
}

void ServeTimeUpdate::OnDestroy() {
    // A destroyed duplicate must not clear the kept instance, hence the identity test.
    if (registered().get() == this) {
        registered() = nullptr;
        _isInitialized = false;
    }
}

int64_t ServeTimeUpdate::ServerTime() const {
    return engine::Clock::UtcNow().ToUnixSeconds();
}

engine::DateTime ServeTimeUpdate::ServerDateTime() const {
    return engine::Clock::UtcNow();
}

float ServeTimeUpdate::time() const {
    return engine::Time::realtimeSinceStartup();
}

std::string ServeTimeUpdate::CalcLocalWeekRankString() const {
    return CalcWeekTagNow();
}

std::string ServeTimeUpdate::CalcWeekTagNow() {
    try {
        return DateManager::CalcWeekRankString(engine::Clock::UtcNow().ToUnixSeconds());
    } catch (const std::exception&) {
        const engine::DateTime now = engine::Clock::UtcNow();
        std::string month = std::to_string(now.Month());
        // Months are padded to two digits: March 2024 ends in 202403, not 20243.
        if (month.size() < 2) month.insert(0, "0");
        return std::string(DateManager::APP_ID) + "_" + std::to_string(now.Year()) + month;
    }
}

} // namespace Network
