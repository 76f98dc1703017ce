#pragma once
// The jetpack mode and the head start: the character climbs to a fixed height, flies a distance fixed at take-off
// over laid jetpack pieces along a weaving line of air coins, then lands and hands back to the running state.

#include "engine/Event.h"
#include "engine/Object.h"
#include "progression/PropType.h"
#include "run/ActiveProp.h"
#include "run/CharacterState.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class CharacterController;
class GameObject;
class ParticleSystem;
class Template;
class Transform;
} // namespace engine
class Character;
class CharacterCamera;
class Game;
class InAirCoinsManager;
class IPickup;
class TrackController;

// Scene singleton (Flypack::Instance). Game::StartFlypack and Game::Megaheadstart set headStart and powerType, then
// make it the current state.
class Flypack : public CharacterState {
public:
    static Flypack* Instance();

    // ---- designer fields ----
    // Jetpack speed = the level's current speed x speedup.
    float speedup = 2;
    float flyHeight = 95;
    // World height at which a climb out of an underground section breaks through its ceiling.
    float hitCeilingZPosition = 10;
    engine::Ref<engine::ParticleSystem> ceilingBrickExpolsion;
    // Distance between the end of the climb and the first air coin.
    float coinOffset = 200;
    // Seconds of the climb.
    float flyAheadDuration = 1.5f;
    // Seconds of the camera's descent at landing.
    float flyAfterDuration = 0.2f;
    // Distance (at normal game speed) before the landing piece where the flight ends.
    float stopBeforeLandingChunkDistance = 50;
    // Track length a lane change takes in flight.
    float characterChangeTrackLength = 60;
    // A group of pickups of which one is shown over a head start's landing.
    std::shared_ptr<engine::Template> HeadstartPickupPrefab;

    // ---- state ----
    // From take-off to landing.
    bool isActive = false;
    bool headStart = false;
    // flypack for the pickup, headstart for the head start.
    PropType powerType = PropType::flypack;
    // The timer registered at take-off.
    std::shared_ptr<ActiveProp> Powerup;
    engine::Ref<InAirCoinsManager> coinsManager;
    engine::Ref<Character> character;
    engine::Ref<CharacterCamera> characterCamera;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<engine::Transform> characterTransform;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;
    // Turbo head-start flag; nothing in the game raises it.
    bool activateHeadstart = false;
    // Seconds of the cruise.
    float extendedFlyDuration = 0;
    // Distance covered by the climb.
    float flyAheadDistance = 0;
    float headStartSpeed = 0;
    // Distance of the whole flight.
    float flypackDistance = 0;
    float flypackSpeed = 0;
    // Game time when the current phase began.
    float startTime = 0;
    // For each head-start group, its pickups in hierarchy order.
    std::vector<std::vector<engine::Ref<IPickup>>> pickupLists;
    std::array<engine::Ref<engine::GameObject>, 3> HeadstartPickups;

    // ---- events ----
    engine::Event<bool> OnStart; // isHeadstart
    engine::Event<> OnStop;
    engine::Event<> OnFlyAheadStart;
    engine::Event<float> OnFlyAheadUpdate; // the climb's ratio
    engine::Event<> OnFlyAheadEnd;
    engine::Event<> OnHidTurboHeadstartButtons;
    // Never raised by the flight itself.
    engine::Event<> OnDeactivateTurboHeadstart;

    bool ActivateTurboHeadstart() const { return activateHeadstart; }
    void ResetTurboHeadstart() { activateHeadstart = false; }
    // Called when a jetpack-landing piece is laid, with its z: a head start hangs three different pickups there.
    void PlacePickups(float z);
    // Forgets the character-side references (the character model was replaced).
    void InvalidateCache();
    // Makes the three head-start groups from HeadstartPickupPrefab; again when the template is set later.
    void CreateHeadstartPickups();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;

private:
    // Takes the run controller and the track, and subscribes to them once they exist.
    void Bind();
    void BindCharacter();
    // Camera, metres and track: the end of every flight step.
    void CommonTail(float dt);
    void OnStageMenuSequence();
    void DestroyHeadstartPickups();

    engine::Subscriptions subscriptions_;
    bool gameHooked_ = false;
    bool trackHooked_ = false;
    bool ceilingBroken_ = false;
};
