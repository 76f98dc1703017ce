// The track generator on the authored start city: laying and retiring over a 100,000-unit run (cost per laid
// piece), and one headless frame at top speed with the full laid window.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/physics/CharacterController.h"
#include "foundation/PlayerInfo.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// A headless engine with the start city loaded and a runner the moving obstacles follow.
struct World {
    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    TrackController* controller = nullptr;
    engine::Transform* runner = nullptr;
    int laid = 0;
    engine::Subscription laidSub;

    World() {
        engine::Log::SetConsole(false);
        char pattern[] = "/tmp/bench_track_XXXXXX";
        dir = mkdtemp(pattern);
        engine::Files::SetUserDataPath(dir);
        PlayerInfo::ResetInstance();
        PlayerInfo::Instance().SetTutorialStep(2);
        eng = std::make_unique<engine::Engine>();
        engine::Random::InitState(7);
        TrackModels::Register();
        controller = engine::GameObject::Create("TrackController")->AddComponent<TrackController>();
        engine::GameObject* r = engine::GameObject::Create("Runner");
        r->AddComponent<engine::CharacterController>();
        runner = r->transform();
        engine::SceneManager::LoadScene("Bangkok", engine::LoadSceneMode::Additive);
        laidSub = controller->OnPieceLaid.Subscribe([this](TrackPiece*) { ++laid; });
        controller->Restart();
        controller->LayTrackPieces(0);
        eng->Step();
    }
    ~World() {
        eng.reset();
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // One frame of the run at z: what the running state asks of the track, then the engine's frame.
    void Frame(float z) {
        runner->SetPosition({0, 0, z});
        controller->ChangeBackgroundMusic(z);
        controller->LayTrackPieces(z);
        eng->Step();
    }
};

} // namespace

// The whole 100,000-unit run at top speed (220 units per second, 60 frames per second).
static void BM_LayAndRetire100000(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>();
        const int before = world->laid;
        double layingSeconds = 0;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const float step = 220.0f / 60.0f;
        for (float z = 0; z < 100000; z += step) {
            world->runner->SetPosition({0, 0, z});
            const auto t0 = std::chrono::steady_clock::now();
            world->controller->ChangeBackgroundMusic(z);
            world->controller->LayTrackPieces(z);
            layingSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            world->eng->Step();
        }
        const double runSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        const int pieces = world->laid - before;
        state.counters["pieces"] = pieces;
        // The laying call itself (choice, placing, retiring) per piece, and the whole run's frames per piece
        // (which include the population passes and the objects' activation).
        state.counters["us_lay_per_piece"] = layingSeconds * 1e6 / pieces;
        state.counters["us_run_per_piece"] = runSeconds * 1e6 / pieces;
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LayAndRetire100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// A frame at top speed deep in the run: the laid window full, moving obstacles on, pieces being populated.
static void BM_FrameAtTopSpeed(benchmark::State& state) {
    World world;
    const float step = 220.0f / 60.0f;
    float z = 0;
    for (; z < 6000; z += step)
        world.Frame(z);
    for (auto _ : state) {
        world.Frame(z);
        z += step;
    }
    state.counters["ms_per_frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["laid_pieces"] = static_cast<double>(world.controller->activeTrackPieces.size());
}
BENCHMARK(BM_FrameAtTopSpeed)->Unit(benchmark::kMicrosecond);
