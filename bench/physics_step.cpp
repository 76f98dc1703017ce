// Cost of one physics step on a track: 3,000 colliders over 3,000 units in three lanes, a runner whose controller
// moves every frame (with its own hit volume) and a few trigger volumes; a second case adds 500 coin triggers, a
// third moves 30 trains every frame, and the last tests every trigger at every step as a reference.

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

using namespace engine;

namespace {

constexpr int kObstacleLayer = 8, kRunnerLayer = 9, kPickupLayer = 10, kHitLayer = 11;
constexpr float kLane = 20.0f, kTrackLength = 3000.0f, kPiece = 100.0f;

// The object comes back inactive: the caller sets the collider's shape where needed and then
// activates it, so it goes live with its final size. localPos counts from the parent, when there
// is one.
template <class C> C* AddCollider(const char* name, Transform* parent, Vector3 localPos, int layer, bool trigger) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    go->SetLayer(layer);
    go->transform()->SetLocalPosition(localPos);
    C* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    return c;
}

// Non-owning pointers to scene objects, for use while the engine lives. trains holds the moving
// parents, not the bodies with the colliders, and colliders leaves out the runner's controller and
// hit volume.
struct Track {
    CharacterController* runner = nullptr;
    std::vector<Transform*> trains;
    int colliders = 0;
};

// Pieces of 100 units, each a root with its ground and its objects below it, as the track lays them.
Track BuildTrack(int coins) {
    Track t;
    // The fixed seed gives each case in a build the same obstacles. Coins draw their lanes
    // afterwards, so their number does not shift that layout.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> along(0, kPiece);
    std::uniform_int_distribution<int> lane(-1, 1), kind(0, 9);
    int pieces = static_cast<int>(kTrackLength / kPiece);
    // 3000 / 100 = 30 pieces, and (3000 - 30) / 30 = 99 objects in each; with the ground that
    // makes 100 per piece, 3,000 before coins.
    int perPiece = (3000 - pieces) / pieces; // obstacles and volumes per piece, ground counted apart
    int volumes = 0;
    for (int p = 0; p < pieces; ++p) {
        GameObject* piece = GameObject::Create("piece");
        piece->transform()->SetPosition({0, 0, p * kPiece});
        auto* ground = AddCollider<BoxCollider>("ground", piece->transform(), {0, -0.5f, kPiece / 2}, 0, false);
        ground->size = {3 * kLane + 10, 1, kPiece};
        ground->gameObject()->SetActive(true);
        ++t.colliders;
        for (int i = 0; i < perPiece; ++i) {
            Vector3 at{lane(rng) * kLane, 0, along(rng)};
            int k = kind(rng);
            // i == 0 allows at most one volume per piece, up to 12 on the track. A 0 that misses
            // these conditions falls through to the train branch.
            if (k == 0 && volumes < 12 && i == 0) {
                // A tunnel or speed-up volume spanning the lanes.
                auto* v = AddCollider<BoxCollider>("volume", piece->transform(), {0, 5, 50}, kObstacleLayer, true);
                v->size = {3 * kLane, 10, 40};
                v->gameObject()->SetActive(true);
                ++volumes;
            } else if (k < 3) {
                // A train: a body with a roof the runner can stand on, on a moving child.
                GameObject* train = GameObject::Create("train", piece->transform());
                train->transform()->SetLocalPosition(at);
                t.trains.push_back(train->transform());
                // The collider sits on a child, so moving the train's transform carries it along;
                // centre 6 and height 12 put the roof at y = 12.
                auto* body = AddCollider<BoxCollider>("body", train->transform(), {0, 6, 0}, kObstacleLayer, false);
                body->size = {8, 12, 40};
                body->gameObject()->SetActive(true);
            } else if (k < 7) {
                auto* barrier = AddCollider<BoxCollider>("barrier", piece->transform(), at + Vector3{0, 2, 0},
                                                         kObstacleLayer, false);
                barrier->size = {10, 4, 1};
                barrier->gameObject()->SetActive(true);
            } else {
                auto* post = AddCollider<CapsuleCollider>("post", piece->transform(), at + Vector3{9, 3, 0},
                                                          kObstacleLayer, false);
                post->gameObject()->SetActive(true);
            }
            ++t.colliders;
        }
    }
    for (int i = 0; i < coins; ++i) {
        // 500 coins lie 3000 / 500 = 6 units apart. With no coins the loop body does not run, so
        // the division is not reached.
        auto* coin = AddCollider<SphereCollider>("coin", nullptr, {lane(rng) * kLane, 2, i * (kTrackLength / coins)},
                                                 kPickupLayer, true);
        coin->radius = 1.5f;
        coin->gameObject()->SetActive(true);
        ++t.colliders;
    }

    GameObject* runner = GameObject::Create("runner");
    runner->SetActive(false);
    runner->SetLayer(kRunnerLayer);
    t.runner = runner->AddComponent<CharacterController>();
    t.runner->center = {0, 5, 0};
    t.runner->height = 10;
    t.runner->radius = 2;
    t.runner->stepOffset = 1;
    t.runner->skinWidth = 0.1f;
    runner->transform()->SetPosition({0, 0.1f, 0});
    runner->SetActive(true);
    auto* hitVolume = AddCollider<CapsuleCollider>("hitVolume", runner->transform(), {0, 5, 0}, kHitLayer, true);
    hitVolume->radius = 2.5f;
    hitVolume->height = 10;
    hitVolume->gameObject()->SetActive(true);
    // The runner's controller walks on the ground; its hit volume reports obstacles, volumes and coins.
    Physics::IgnoreLayerCollision(kRunnerLayer, kObstacleLayer);
    // These pairs are scenery and coins among themselves; ignoring them leaves the pairs with the
    // runner and its hit volume to test.
    for (int layer : {0, kObstacleLayer, kPickupLayer}) {
        Physics::IgnoreLayerCollision(kObstacleLayer, layer);
        Physics::IgnoreLayerCollision(kPickupLayer, layer);
    }
    return t;
}

// The track is built untimed; each timed iteration moves the runner and the first movingTrains
// trains and then runs one physics step, so the moves count in the figure.
void RunTrack(benchmark::State& state, int coins, size_t movingTrains = 0, bool exhaustive = false) {
    Log::SetConsole(false);
    Engine eng;
    Track t = BuildTrack(coins);
    PhysicsSystem* sys = eng.GetSystem<PhysicsSystem>();
    sys->SetExhaustiveContacts(exhaustive);
    // The loop below indexes trains up to this count, and the random layout decides how many there
    // are.
    movingTrains = std::min(movingTrains, t.trains.size());
    eng.Step();
    const float speed = 3.0f; // units per frame
    int frame = 0;
    for (auto _ : state) {
        Vector3 p = t.runner->transform()->position();
        // Back to the start before the ground runs out; at 3 units a frame a lap takes about 1,000
        // frames.
        if (p.z > kTrackLength - 10) t.runner->transform()->SetPosition({0, p.y, 0});
        float sideways = (frame / 60) % 2 ? 0.5f : -0.5f; // drifts between lanes
        // Stops the drift at the outer lanes: from x = 0, 40 frames of -0.5 reach -20, and the
        // other 20 of that stretch go straight ahead.
        if (std::fabs(p.x + sideways) > kLane) sideways = 0;
        t.runner->Move({sideways, -0.2f, speed});
        for (size_t i = 0; i < movingTrains; ++i) {
            Vector3 at = t.trains[i]->localPosition();
            // Positions are local to the piece: 99.8 goes to 100.3, and the next frame returns to
            // 0.
            at.z = at.z > kPiece ? 0 : at.z + 0.5f;
            t.trains[i]->SetLocalPosition(at);
        }
        // Called directly instead of eng.Step(), so the rest of the engine's frame is not timed.
        sys->PhysicsUpdate();
        ++frame;
    }
    state.counters["colliders"] = t.colliders;
    state.counters["contacts"] = static_cast<double>(sys->contactCount());
    state.counters["grounded"] = t.runner->isGrounded();
    state.counters["ms_per_step"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

static void BM_PhysicsStep(benchmark::State& state) {
    RunTrack(state, 0);
}
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsStepWithCoins(benchmark::State& state) {
    RunTrack(state, 500);
}
BENCHMARK(BM_PhysicsStepWithCoins)->Unit(benchmark::kMicrosecond);

static void BM_PhysicsStepWithMovingTrains(benchmark::State& state) {
    RunTrack(state, 500, 30);
}
BENCHMARK(BM_PhysicsStepWithMovingTrains)->Unit(benchmark::kMicrosecond);

// Same layout as BM_PhysicsStepWithCoins, with the trains still; only the exhaustive setting
// differs, so the two times compare directly.
static void BM_PhysicsStepWithCoinsTestingEverything(benchmark::State& state) {
    RunTrack(state, 500, 0, true);
}
BENCHMARK(BM_PhysicsStepWithCoinsTestingEverything)->Unit(benchmark::kMicrosecond);
