#pragma once
// A small world for the runner's tests: the fixture track (three lanes 20 apart, lane 1 at x = 0) with its
// ground, the runner and the run camera, a resting run controller and running state for the flags the runner
// reads, and a driver that performs the running state's motion steps each frame.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "foundation/Layers.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/RunFixtureScene.h"
#include "run/Running.h"
#include "world/Helmet.h"
#include "world/SuperShoes.h"
#include "world/TrackController.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace chartest {

// The running state's per-frame motion: gravity, forward move, buffered jump, at a fixed speed.
class MotionDriver : public engine::Behaviour {
public:
    engine::Ref<Character> character;
    engine::Ref<Game> game;
    float speed = 110;
    bool applyGravity = true;

    void Update() override {
        if (!character) return;
        if (game) game->currentSpeed = speed;
        if (applyGravity) character->ApplyGravity();
        character->MoveForward();
        character->CheckInAirJump();
    }
};

// One reported stumble.
struct StumbleRecord {
    Character::StumbleType type;
    Character::StumbleHorizontalHit horizontal;
    Character::StumbleVerticalHit vertical;
    std::string name;
    bool operator==(const StumbleRecord&) const = default;
};

class CharacterWorld : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/character_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        PlayerInfo::ResetInstance();
        ResetSingletons();
        eng = std::make_unique<engine::Engine>();

        // A resting controller and running state: found by the runner, never woken.
        engine::GameObject* rest = engine::GameObject::Create("Resting");
        rest->SetActive(false);
        game = rest->AddComponent<Game>();
        running = rest->AddComponent<Running>();

        RunFixtureOptions options;
        options.withObstacles = false;
        options.withVisuals = false;
        fixture = RunFixtureScene::Build(options);
        character = fixture.character.get();
        camera = fixture.camera.get();
        track = fixture.track.get();
        driver = engine::GameObject::Create("Driver")->AddComponent<MotionDriver>();
        driver->character = character;
        driver->game = game;

        subs += character->OnStumble.Subscribe([this](Character::StumbleType t, Character::StumbleHorizontalHit h,
                                                      Character::StumbleVerticalHit v, std::string name) {
            stumbles.push_back({t, h, v, name});
        });
        subs += character->OnCriticalHit.Subscribe([this](Character::CriticalHitType t) { criticals.push_back(t); });
        game->IsInGame.SetValue(true);
        SetLane(1);
        Step(10); // settle on the ground
    }

    void TearDown() override {
        subs.Clear();
        eng.reset();
        ResetSingletons();
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    static void ResetSingletons() {
        GameStats::ResetInstance();
        Helmet::ResetInstance();
        SuperShoes::ResetInstance();
        TasksManager::Instance().SetCombinedEntries({}, {});
        Upgrades::upgrades.clear();
        engine::Time::SetTimeScale(1);
        engine::Input::Reset();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    // Frames until pred holds (its count), or -1 after maxFrames.
    template <class P> int FramesUntil(P pred, int maxFrames = 600) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (pred()) return i;
            eng->Step();
        }
        return -1;
    }
    engine::Vector3 Position() const { return character->transform()->position(); }
    // Puts the runner (and its run position) at world x, y, z.
    void Place(float x, float y, float z) {
        character->transform()->SetPosition({x, y, z});
        character->rolePosX = x + 20;
        character->rolePosZ = z;
    }
    // Settles the runner on a lane without a move in progress.
    void SetLane(int lane) {
        character->trackIndex = character->trackIndexTarget = lane;
        character->trackIndexPosition = static_cast<float>(lane);
        character->trackMovement = character->trackMovementNext = 0;
        character->rolePosX = track->GetTrackX(lane);
        const engine::Vector3 p = Position();
        character->transform()->SetPosition({track->GetPosition(character->rolePosX, p.z).x, p.y, p.z});
    }
    // Switches the board on (the player owns one and its timer is configured).
    void ActivateBoard() {
        Upgrade board;
        board.durations = {10};
        Upgrades::upgrades[PropType::helmet] = board;
        PlayerInfo::Instance().SetUpgradeAmount(PropType::helmet, 1);
        boardRoutine = Helmet::Instance().Begain();
        boardRoutine.step();
        ASSERT_TRUE(Helmet::Instance().IsActive());
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    Game* game = nullptr;
    Running* running = nullptr;
    RunFixture fixture;
    Character* character = nullptr;
    CharacterCamera* camera = nullptr;
    TrackController* track = nullptr;
    MotionDriver* driver = nullptr;
    engine::StepRoutine boardRoutine;
    engine::Subscriptions subs;
    std::vector<StumbleRecord> stumbles;
    std::vector<Character::CriticalHitType> criticals;
};

} // namespace chartest
