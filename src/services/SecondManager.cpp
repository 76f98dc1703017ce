/*
 * Provides the single object behind the player's local identity and starts the ranking data. Awake
 * registers the instance and settles the id before Start asks ServerManager to load its local
 * data. The id is static, so userId() works without an instance.
 */
#include "services/SecondManager.h"

#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "services/ServerManager.h"

#include <exception>
#include <random>

ENGINE_REGISTER_COMPONENT_AS(Network::SecondManager, "SecondManager");

namespace Network {

namespace {
engine::Ref<SecondManager>& registered() {
    static engine::Ref<SecondManager> c;
    return c;
}
} // namespace

SecondManager* SecondManager::Instance() {
    if (!registered() && engine::World::exists()) {
        // A found instance is returned without being registered here; its own Awake does that.
        if (SecondManager* found = engine::FindObjectOfType<SecondManager>()) return found;
        engine::GameObject::Create("SecondManager")->AddComponent<SecondManager>();
    }
    // Null when nothing is registered and no world exists to create an object in.
    return registered().get();
}

void SecondManager::Awake() {
    if (registered() && registered().get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    registered() = this;
    engine::GameObject::DontDestroyOnLoad(gameObject());
    InitLocalUserId();
}

void SecondManager::Start() {
    // A duplicate that Awake has marked for destruction must not load the local data again.
    if (registered().get() != this) return;
    try {
        ServerManager::Instance().InitLocalData();
    } catch (const std::exception&) {
        // The ranking boards are optional to the game.
    }
}

void SecondManager::OnDestroy() {
    // Only the registered instance clears the slot, so a destroyed duplicate leaves the real one
    // in place.
    if (registered().get() == this) registered() = nullptr;
}

void SecondManager::InitLocalUserId() {
    if (_hasInited) return;
    _hasInited = true;
    if (engine::Preferences::HasKey("LocalUserId")) {
        _localUserId = engine::Preferences::GetString("LocalUserId");
        // A stored but empty id falls through and is replaced by a new one.
        if (!_localUserId.empty()) return;
    }
    // A generator of its own, so that the game's shared random sequence is not disturbed.
    std::mt19937 gen(std::random_device{}());
    // Both bounds are included, so the suffix has four digits, as in "local_<ticks>_4821".
    std::uniform_int_distribution<int> digits(1000, 9998);
    _localUserId = "local_" + std::to_string(engine::Clock::Now().ticks) + "_" + std::to_string(digits(gen));
    engine::Preferences::SetString("LocalUserId", _localUserId);
    engine::Preferences::Save();
}

const std::string& SecondManager::userId() {
    if (_localUserId.empty()) {
        // The flag has to be cleared first, or InitLocalUserId would return at once and the id
        // would stay empty.
        _hasInited = false;
        InitLocalUserId();
    }
    return _localUserId;
}

PlatFormType SecondManager::platType() {
    return PlatFormType::guest;
}

void SecondManager::ResetForTest() {
    // Both are cleared together; the next userId() then reads the same id back from the
    // preferences, if one is stored.
    _localUserId.clear();
    _hasInited = false;
}

} // namespace Network
