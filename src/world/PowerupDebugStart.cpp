/*
 * Drives a chosen movement power-up into each run. DebugStartPowerup parses the name, makes sure
 * the scene has the needed content and sets the mode on a single starter object. From then on
 * Update counts the delay during normal running and calls Trigger until it reports success, after
 * which done_ holds it back until the game leaves the in-game state. Most modes succeed in one
 * call, while wall walking needs several frames and reports false until the wall state is reached.
 */
#include "world/PowerupDebugStart.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/SoundManager.h"
#include "progression/Upgrades.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/Running.h"
#include "world/CoinPool.h"
#include "world/FlybackLoop.h"
#include "world/Flypack.h"
#include "world/InAirCoinsManager.h"
#include "world/MovementModeLooks.h"
#include "world/MovementModels.h"
#include "world/PickupModels.h"
#include "world/SpringJump.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"
#include "world/TrackObject.h"
#include "world/Wall.h"
#include "world/WallWalking.h"

#include <algorithm>
#include <cctype>

ENGINE_REGISTER_COMPONENT(PowerupDebugStart);

using engine::GameObject;

namespace {
// World length of the test wall; the collider's depth, its centre and the scale of the visible
// mesh all follow from it.
constexpr float kWallLength = 700;
} // namespace

std::optional<PowerupDebugStart::Mode> PowerupDebugStart::Parse(std::string_view name) {
    std::string n(name);
    // The character is taken as unsigned because std::tolower is undefined for negative values
    // other than EOF, which a plain char may hold.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (n == "jetpack" || n == "flypack") return Mode::Jetpack;
    if (n == "headstart") return Mode::Headstart;
    if (n == "springjump" || n == "pogo") return Mode::SpringJump;
    if (n == "boundjump") return Mode::BoundJump;
    if (n == "speedup") return Mode::SpeedUp;
    if (n == "wallwalk" || n == "wallwalking") return Mode::WallWalking;
    return std::nullopt;
}

// The manager and the pool are made only when no instance exists, so a scene that brings its own
// keeps it.
void PowerupDebugStart::EnsureContent(engine::Transform* parent) {
    TrackModels::Register();
    PickupModels::Register();
    MovementModels::Register();
    if (!InAirCoinsManager::Instance())
        GameObject::Create("InAirCoinsManager", parent)->AddComponent<InAirCoinsManager>();
    if (!CoinPool::Instance()) engine::Instantiate(engine::Assets::LoadTemplate("templates/pickups/CoinPool"), parent);
    MovementModeLooks::Ensure(parent);
}

void PowerupDebugStart::Update() {
    Game* game = Game::Instance();
    if (!game) return;
    if (!game->IsInGame.Value()) {
        // A new run comes: it gets the power-up again.
        done_ = false;
        waited_ = 0;
        return;
    }
    // Time counts only while all of these hold. An interruption pauses waited_ without clearing
    // it, so the delay is the sum of the running time and not one unbroken stretch.
    if (done_ || !game->IsIntroEnd() || game->isDead || !game->IsInRunningMode()) return;
    waited_ += engine::Time::deltaTime();
    if (waited_ < delay) return;
    // On false, done_ stays clear and waited_ stays past the delay, so Trigger is called again on
    // the next eligible frame. Wall walking depends on this repetition.
    done_ = Trigger();
}

bool PowerupDebugStart::Trigger() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    if (!game || !c) return false;
    switch (mode) {
    case Mode::Jetpack:
        game->PickupFlypack();
        return true;
    case Mode::Headstart:
        // The run controller flies the head start as "headstart"; a table without that entry borrows the long
        // head start's numbers here, or the flight would have no speed.
        if (!Upgrades::upgrades.count(PropType::headstart)) {
            const auto it = Upgrades::upgrades.find(PropType::headstart2000);
            // A copy, so the changes below leave the long head start's own entry as it was. Speed
            // and durations are filled in only where they are missing, while landSpeed is always
            // overwritten.
            Upgrade u = it != Upgrades::upgrades.end() ? it->second : Upgrade{};
            if (u.speed <= 0) u.speed = 400;
            if (u.durations.empty()) u.durations = {10};
            u.landSpeed = 0.1f;
            Upgrades::upgrades[PropType::headstart] = u;
            engine::Log::Info("PowerupDebugStart: the upgrade table has no headstart entry; using test values.");
        }
        game->Megaheadstart();
        return true;
    case Mode::SpringJump:
        game->PickupPogostick(true);
        return true;
    case Mode::BoundJump:
        game->PickupBound(70, 400, 400, c->transform()->position().y);
        return true;
    case Mode::SpeedUp: {
        // Removes the strip laid for an earlier run before a new one is placed, so at most one is
        // kept.
        if (strip_) engine::Destroy(strip_.get());
        auto strip = engine::Assets::LoadTemplate("templates/obstacles/speedstrip");
        TrackController* track = TrackController::Instance();
        // With no strip template or no track to place it on, the dash is started directly.
        if (!strip || !track) {
            game->StartSpeedUp();
            return true;
        }
        // A strip on the runner's lane a little ahead: running into it starts the dash as on the track.
        const engine::Vector3 at = track->GetPosition(track->GetTrackX(c->trackIndexTarget), c->rolePosZ + 60);
        strip_ = engine::Instantiate(strip, at, engine::Quaternion::identity());
        // Laying the strip counts as success here; the dash itself begins when the runner reaches
        // it, 60 units on from the position at this moment.
        return true;
    }
    case Mode::WallWalking:
        return StartWallWalking();
    }
    return true;
}

// Called once per frame until it returns true. Each call does what the runner's present lane
// allows: build the wall if needed, move towards lane 0, or swipe at the wall.
bool PowerupDebugStart::StartWallWalking() {
    Game* game = Game::Instance();
    Character* c = Character::Instance();
    TrackController* track = TrackController::Instance();
    if (!game || !c || !game->running) return false;
    // A wall is reused across calls and replaced only once its far end lies behind the runner.
    // Without this test every retry would build another one.
    if (!wall_ || wall_->Bounds().max().z < c->rolePosZ) {
        if (wall_) engine::Destroy(wall_->gameObject());
        // A wall beside lane 0 from a little ahead; its volume reaches over the lane, as the runner must stand in
        // it to swipe towards the wall.
        const float z = c->rolePosZ + 40;
        const engine::Vector3 origin = track ? track->GetPosition(track->GetTrackX(1), z) : engine::Vector3{0, 0, z};
        GameObject* go = GameObject::Create("DebugWall");
        go->transform()->SetPosition(origin);
        auto* trackObject = go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        // Measured from the object's origin on lane 1, the box spans x from -30 to -14, y from 0
        // to 24 and z from 0 to 700, so it begins at the origin and runs forward.
        box->size = {16, 24, kWallLength};
        box->center = {-22, 12, kWallLength / 2};
        GameObject* look = GameObject::Create("Look", go->transform());
        // Stretches the mesh along z by 700 / 200 = 3.5.
        look->transform()->SetLocalScale({1, 1, kWallLength / 200});
        look->AddComponent<engine::MeshFilter>()->SetMesh(engine::MeshLibrary::Find("runwall_left"));
        look->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(TrackModels::WorldMaterial());
        Wall* wall = go->AddComponent<Wall>();
        wall->trackIndex = 0;
        wall->swipeDir = SwipeDir::Left;
        wall->bCollider = box;
        wall->height = 20;
        // Activated only after the Wall component has its lane, swipe side, collider and height.
        trackObject->Activate();
        wall_ = wall;
    }
    // Over to lane 0, then the swipe towards the wall, the way a player does it.
    if (c->trackIndexTarget > 0) {
        // A swipe is sent only when no lane change is under way; otherwise the repeated calls
        // would pile up swipes during one move. The false result brings the next call, which looks
        // at the lane again.
        if (c->trackMovement == 0) game->running->HandleSwipe(SwipeDir::Left);
        return false;
    }
    if (!c->CanWallWithSwipeDir(SwipeDir::Left)) return false;
    game->running->HandleSwipe(SwipeDir::Left);
    // Success is judged by the state the character ended up in, not by the swipe having been sent,
    // so a swipe that had no effect is tried again next frame.
    return game->CharacterState() == static_cast<CharacterState*>(game->wallWalking.get());
}

bool DebugStartPowerup(const std::string& name) {
    const auto mode = PowerupDebugStart::Parse(name);
    if (!mode) {
        engine::Log::Error("Unknown power-up \"" + name + "\" to start with; known: " + PowerupDebugStart::Names() +
                           ".");
        return false;
    }
    PowerupDebugStart::EnsureContent();
    auto* starter = engine::FindObjectOfType<PowerupDebugStart>(true);
    // An existing starter is reused, so a second call changes the mode instead of adding a rival.
    // If that starter has already fired in the current run, the new mode waits for the next run.
    if (!starter) starter = GameObject::Create("PowerupDebugStart")->AddComponent<PowerupDebugStart>();
    starter->mode = *mode;
    engine::Log::Info("Every run starts with the power-up \"" + name + "\".");
    return true;
}
