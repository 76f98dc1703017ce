#pragma once
// The run scene of the run controller's tests, made ready for the movement power-ups: a track of short pieces with
// jetpack stretches and landing pieces, a coin pool, the air-coin placer and fixed speeds.

#include "run/RunFixture.h"

#include "engine/Assets.h"
#include "engine/physics/SphereCollider.h"
#include "foundation/ObliqueMotion.h"
#include "world/BoundJumpCoinManager.h"
#include "world/CoinLineManager.h"
#include "world/CoinPool.h"
#include "world/InAirCoinsManager.h"
#include "world/JumpCoinsManager.h"
#include "world/PickupModels.h"
#include "world/TrackModels.h"
#include "world/TrackObject.h"

#include <nlohmann/json.hpp>

#include <span>
#include <string>

namespace movetest {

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

class MovementScene : public runtest::RunScene {
public:
    void SetUp() override {
        RunScene::SetUp();
        TrackModels::Register(); // the looks the power-up templates name
        PickupModels::Register();
        JumpCoinsManager::ResetInstance();
    }
    void TearDown() override {
        JumpCoinsManager::ResetInstance();
        RunScene::TearDown();
    }

    // The scene with pieces of pieceSize: the long piece of the run fixture cut down, more normal ones,
    // jetpackPieces jetpack pieces and two landing pieces. The level speed stays at levelSpeed.
    void BuildMovement(float levelSpeed = 30, int jetpackPieces = 6, float pieceSize = 400) {
        auto* poolGo = engine::GameObject::Create("CoinPool");
        poolGo->SetActive(false);
        pool = poolGo->AddComponent<CoinPool>();
        pool->coinPrefab = std::make_shared<engine::Template>(nlohmann::json::parse(kCoinTemplate), "coin");
        poolGo->SetActive(true);
        airCoins = engine::GameObject::Create("InAirCoinsManager")->AddComponent<InAirCoinsManager>();
        lines = engine::GameObject::Create("CoinLineManager")->AddComponent<CoinLineManager>();
        arcs = engine::GameObject::Create("BoundJumpCoinManager")->AddComponent<BoundJumpCoinManager>();

        Build();
        piece->zSize = pieceSize;
        auto add = [&](TrackPieceType type, int n) {
            for (int i = 0; i < n; ++i) {
                auto* go = engine::GameObject::Create(std::string(engine::EnumToString(type)) + std::to_string(i),
                                                      track->transform());
                go->SetActive(false); // a piece files itself by its type when it wakes
                go->transform()->SetPosition({0, -1000, 0});
                auto* p = go->AddComponent<TrackPiece>();
                p->trackPieceType = type;
                p->zSize = pieceSize;
                go->SetActive(true);
            }
        };
        add(TrackPieceType::Normal, 5);
        add(TrackPieceType::Jetpack, jetpackPieces);
        add(TrackPieceType::Jetpacklanding, 2);
        game->speed.min = levelSpeed;
        game->speed.max = levelSpeed;
        game->speed.rampUpDuration = 0;
        flypack = game->flypack.get();
        spring = game->springJump.get();
        bound = game->boundJump.get();
        speedUp = game->speedup.get();
        wallWalking = game->wallWalking.get();
    }

    // Frames until the state is the given one (true) or the limit passes.
    bool StepUntilState(const CharacterState* state, int maxFrames = 2000) {
        return StepUntil([&] { return game->CharacterState() == state; }, maxFrames);
    }
    // Past the intro protection with the character down on the ground (a run may begin where the last one left
    // it, up in the air).
    void StartRunOnTheGround() {
        StartRunAndRun();
        eng->Step();
        ASSERT_TRUE(StepUntil([&] { return character->characterController->isGrounded() && Y() < 0.5f; }, 600));
    }
    // A designer layout laid on the track with its piece at z and its track objects switched on; null when the
    // template does not load (the test's own assertion says so).
    engine::GameObject* LayLayout(const std::string& path, float z) {
        auto layoutTemplate = engine::Assets::LoadTemplate(path);
        if (!layoutTemplate) return nullptr;
        engine::GameObject* layout =
            engine::Instantiate(layoutTemplate, {0, 0, z}, engine::Quaternion::identity(), track->transform());
        if (layout)
            for (TrackObject* o : layout->GetComponentsInChildren<TrackObject>())
                o->Activate();
        return layout;
    }
    float Y() const { return character->transform()->position().y; }
    float Z() const { return character->transform()->position().z; }
    // The z of the last laid landing piece, or -1.
    float LandingZ() const {
        float z = -1;
        for (const auto& p : trackController->activeTrackPieces)
            if (p && p->trackPieceType == TrackPieceType::Jetpacklanding) z = p->transform()->position().z;
        return z;
    }
    static std::vector<engine::Vector3> Positions(std::span<const engine::Ref<TrackObject>> coins) {
        std::vector<engine::Vector3> v;
        for (const auto& c : coins)
            if (c) v.push_back(c->transform()->position());
        return v;
    }

    CoinPool* pool = nullptr;
    InAirCoinsManager* airCoins = nullptr;
    CoinLineManager* lines = nullptr;
    BoundJumpCoinManager* arcs = nullptr;
    Flypack* flypack = nullptr;
    SpringJump* spring = nullptr;
    BoundJump* bound = nullptr;
    SpeedUp* speedUp = nullptr;
    WallWalking* wallWalking = nullptr;
};

} // namespace movetest
