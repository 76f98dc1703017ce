/*
 * Gives each world test a fresh temporary data folder and a hand-wired scene, and clears both away
 * afterwards. SetUp resets the shared state and fills the upgrade table before it creates the
 * first component, so components start from known values. Sounds and task reports arrive through
 * subscriptions in two vectors, which count and reportsOf search. Time moves only when a test
 * steps the engine, usually through runFrame or runSeconds, which also drive the attachments and
 * power-up timers that the disabled Game leaves alone.
 */
#pragma once
// A small run for the pickup tests: a runner with its model, magnets and pickup feedback, a disabled run
// controller (for its attachments), an audio player whose requests are recorded, a coin pool with a tiny coin
// template, an upgrade table with round numbers, and the run's singletons put back to rest between tests.

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Settings.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/CoinMagnet.h"
#include "world/CoinPool.h"
#include "world/DoubleScoreMultiplier.h"
#include "world/Helmet.h"
#include "world/LongMagnet.h"
#include "world/OnTriggerObject.h"
#include "world/PickupParticles.h"
#include "world/SpawnUpgradeManager.h"
#include "world/SuperShoes.h"
#include "world/TrackObject.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace worldtest {

// Durations by tier, spawn weight and spacing in metres: the fixture's upgrade table.
inline Upgrade upgrade(std::vector<float> durations, int weight, int minimumMeters) {
    Upgrade u;
    u.durations = std::move(durations);
    u.spawnProbability = weight;
    u.minimumMeters = minimumMeters;
    return u;
}

inline void fillUpgrades() {
    // The table is static and shared by all tests, so it is emptied before it is filled.
    Upgrades::upgrades.clear();
    Upgrades::upgrades[PropType::coinmagnet] = upgrade({10, 12}, 30, 500);
    Upgrades::upgrades[PropType::doubleMultiplier] = upgrade({10, 12}, 20, 400);
    Upgrades::upgrades[PropType::supershoes] = upgrade({10, 12}, 20, 400);
    Upgrades::upgrades[PropType::flypack] = upgrade({10, 12}, 10, 600);
    // The gem has no durations at all, so code that picks one by tier has nothing to index here.
    Upgrades::upgrades[PropType::gem] = upgrade({}, 5, 1000);
    Upgrades::upgrades[PropType::helmet] = upgrade({30}, 0, 0);
}

// A coin: TrackObject, Coin with its trigger and look, the pivot as first child, a spinning part.
inline const char* kCoinTemplate = R"({
  "name": "Coin",
  "components": [
    {"type": "TrackObject"},
    {"type": "BoxCollider", "isTrigger": true, "size": [4, 4, 4]},
    {"type": "Coin", "pickupCollider": ".", "meshRenderer": "Pivot"},
    {"type": "PickupRotate", "target": "Pivot"}
  ],
  "children": [{"name": "Pivot", "components": [{"type": "MeshFilter", "mesh": "cylinder"},
                                              {"type": "MeshRenderer"}]}]
})";

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the folder's final name over the six X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/world_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Log::SetConsole(false);
        resetSingletons();
        fillUpgrades();
        // Set before a test acts, and put back in TearDown, because the task manager is not among
        // the singletons that are reset.
        TasksManager::Instance().SetInRun(true);
        reports = TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int magnitude) {
            reported.push_back({t, magnitude});
        });

        auto* audioGo = engine::GameObject::Create("AudioPlayer");
        audio = audioGo->AddComponent<AudioPlayer>();
        sounds = audio->OnSoundPlayed.Subscribe([this](const std::string& name) { played.push_back(name); });

        buildRunner();
        auto* gameGo = engine::GameObject::Create("Game");
        gameGo->SetActive(false);
        game = gameGo->AddComponent<Game>();
        // Disabled while its object is still inactive, so switching the object on doesn't start
        // the controller's own updates. runFrame steps the attachments by hand instead.
        game->SetEnabled(false);
        gameGo->SetActive(true);

        auto* poolGo = engine::GameObject::Create("CoinPool");
        poolGo->SetActive(false);
        pool = poolGo->AddComponent<CoinPool>();
        // The pool gets its template before its object is switched on, so it never wakes without
        // one.
        pool->coinPrefab = std::make_shared<engine::Template>(nlohmann::json::parse(kCoinTemplate), "coin");
        poolGo->SetActive(true);
    }

    void TearDown() override {
        // The task manager outlives this fixture and the handler captures it, so the link is cut
        // before anything else is taken down.
        reports.Disconnect();
        sounds.Disconnect();
        TasksManager::Instance().SetInRun(false);
        resetSingletons();
        Upgrades::upgrades.clear();
        engine::Log::SetConsole(true);
        // The path is dropped before the folder is deleted. The error_code overload below reports
        // a failure without throwing, so cleaning up can't break a test.
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Called at both ends of a test: at the start against leftovers from other tests, at the end
    // so that nothing is passed on.
    static void resetSingletons() {
        GameStats::ResetInstance();
        PlayerInfo::ResetInstance();
        CoinMagnet::ResetInstance();
        DoubleScoreMultiplier::ResetInstance();
        SuperShoes::ResetInstance();
        Helmet::ResetInstance();
        SpawnUpgradeManager::ResetInstance();
    }

    // The runner: body trigger, controller, model with the magnet mesh and shoes, pickup feedback, both magnet
    // volumes (off until a magnet switches them on) and the long magnet.
    void buildRunner() {
        auto* go = engine::GameObject::Create("Character");
        // Stays inactive until the last line, so the runner's components wake with colliders,
        // model and magnet volumes already linked.
        go->SetActive(false);
        character = go->AddComponent<Character>();
        controller = go->AddComponent<engine::CharacterController>();
        character->characterController = controller;
        auto* body = engine::GameObject::Create("Body", go->transform());
        auto* capsule = body->AddComponent<engine::CapsuleCollider>();
        capsule->isTrigger = true;
        character->characterCollider = capsule;

        auto* modelGo = engine::GameObject::Create("Model", go->transform());
        model = modelGo->AddComponent<CharacterModel>();
        auto* magnetMesh = engine::GameObject::Create("Magnet", modelGo->transform());
        magnetMesh->transform()->SetLocalPosition({2, 5, 0});
        magnetMesh->AddComponent<engine::MeshFilter>();
        model->meshCoinMagnet = magnetMesh->AddComponent<engine::MeshRenderer>();
        // Hidden at first, like the shoes below, so a test can tell that a pickup made it visible.
        model->meshCoinMagnet->SetEnabled(false);
        for (const char* name : {"LeftShoe", "RightShoe"}) {
            auto* shoe = engine::GameObject::Create(name, modelGo->transform());
            shoe->SetActive(false);
            (std::string(name) == "LeftShoe" ? model->leftShoeInstance : model->rightShoeInstance) = shoe;
        }
        character->characterModel = model;

        auto* particlesGo = engine::GameObject::Create("Pickups", go->transform());
        particles = particlesGo->AddComponent<PickupParticles>();
        particles->CoinEFX = engine::GameObject::Create("CoinEFX", particlesGo->transform());

        magnetVolume = makeVolume("MagnetVolume", go, 60);
        character->coinMagnetCollider = magnetVolume;
        // Twice the radius of the normal volume, so a coin between 60 and 120 away is within reach
        // of the long one only.
        longVolume = makeVolume("LongMagnetVolume", go, 120);
        character->coinMagnetLongCollider = longVolume;
        longMagnet = go->AddComponent<LongMagnet>();
        go->SetActive(true);
    }

    OnTriggerObject* makeVolume(const char* name, engine::GameObject* parent, float radius) {
        auto* v = engine::GameObject::Create(name, parent->transform());
        auto* sphere = v->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        sphere->radius = radius;
        // Only the collider is switched off. The object stays active, so enabling the sphere is
        // enough to make the volume work.
        sphere->SetEnabled(false);
        return v->AddComponent<OnTriggerObject>();
    }

    // Counts exact matches of the name; each comparison adds 1 or 0.
    int count(const std::string& sound) const {
        int n = 0;
        for (auto& s : played)
            n += s == sound;
        return n;
    }
    // Counts the reports and ignores their magnitudes: one report of 5 counts as 1.
    int reportsOf(TaskTarget t) const {
        int n = 0;
        for (auto& r : reported)
            n += r.first == t;
        return n;
    }
    // One run frame of the power-ups: the attachments step, then the timers count down.
    void runFrame() {
        // The engine steps first, since the timers below are reduced by the deltaTime read after
        // it.
        eng.Step();
        game->attachment->Update();
        GameStats::Instance().UpdatePowerupTimes(engine::Time::deltaTime());
    }
    void runSeconds(float s) {
        // Rounds to the nearest whole frame at 60 per second: 0.1 seconds gives 6 frames. Without
        // the 0.5, a product just under a whole number would lose a frame.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            runFrame();
    }
    // Takes a coin from the pool, detaches it from its parent and places it before activating it,
    // so activation already sees the final position.
    TrackObject* lendCoinAt(engine::Vector3 p) {
        TrackObject* coin = pool->GetCoin();
        coin->transform()->SetParent(nullptr, true);
        coin->transform()->SetPosition(p);
        coin->Activate();
        return coin;
    }

    std::string dir;
    // The scene objects below are held as plain pointers that the fixture never deletes.
    engine::Engine eng;
    AudioPlayer* audio = nullptr;
    Character* character = nullptr;
    engine::CharacterController* controller = nullptr;
    CharacterModel* model = nullptr;
    PickupParticles* particles = nullptr;
    OnTriggerObject* magnetVolume = nullptr;
    OnTriggerObject* longVolume = nullptr;
    LongMagnet* longMagnet = nullptr;
    Game* game = nullptr;
    CoinPool* pool = nullptr;
    std::vector<std::string> played;
    std::vector<std::pair<TaskTarget, int>> reported;
    // Declared last and so destroyed first, before the vectors their handlers write to.
    engine::Subscription reports, sounds;
};

} // namespace worldtest
