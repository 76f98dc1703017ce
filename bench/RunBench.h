#pragma once
// Shared by the whole-game benchmarks (bench/run_*.cpp): a fresh save folder, the game booted as the runner boots
// it with the built-in player attached, frame-time figures, and the process's memory figures.
//
// Short mode: scripts/bench --smoke sets RUNNER_BENCH_SMOKE=1, and each benchmark then plays a few seconds of game
// time instead of minutes.

#include "devtools/AutoPlaySession.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "run/Game.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// Helpers for the whole-game benchmarks; static access only.
class RunBench {
public:
    static constexpr uint32_t Seed = 1;

    static bool Smoke() {
        const char* s = std::getenv("RUNNER_BENCH_SMOKE");
        return s && *s && std::string(s) != "0";
    }

    // A save folder of its own for the life of the object, so that every start is a first install.
    class SaveFolder {
    public:
        SaveFolder() {
            char pattern[] = "/tmp/bench_run_XXXXXX";
            if (mkdtemp(pattern)) path_ = pattern;
        }
        ~SaveFolder() {
            std::error_code ec;
            if (!path_.empty()) std::filesystem::remove_all(path_, ec);
        }
        SaveFolder(const SaveFolder&) = delete;
        SaveFolder& operator=(const SaveFolder&) = delete;
        const std::string& path() const { return path_; }

    private:
        std::string path_;
    };

    // The process-wide state a previous engine in this process may have left: the preferences, the profile and
    // the language table are read again from the (new) save folder, as on a fresh start.
    static void ForgetProcessState(const std::string& saveFolder) {
        engine::Files::SetUserDataPath(saveFolder);
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        Strings::Reset();
        engine::AudioClipLibrary::Clear();
        LoadScene::finished = false;
    }

    static engine::EngineOptions Options(bool headless, const std::string& saveFolder) {
        engine::EngineOptions opt;
        opt.headless = headless;
        opt.width = 540;
        opt.height = 960;
        opt.seed = Seed;
        opt.hasSeed = true;
        opt.dataDir = saveFolder;
        return opt;
    }

    // Before the engine: quiet log, the runner's pose setting.
    static void Prepare(bool headless) {
        engine::Log::SetConsole(false);
        // Bones are only posed where something is drawn, as in the runner.
        engine::AnimationSystem::SetPoseEvaluation(!headless);
    }

    // The tutorial track holds the speed ramp; the benchmarks play the ordinary track from the first run.
    static void SkipTutorial() { PlayerInfo::Instance().SetTutorialStep(2); }

    // Runs at top speed from their first second (the designer's ramp length set to almost nothing).
    static void RampAtOnce() {
        if (Game* game = Game::Instance()) game->speed.rampUpDuration = 0.01f;
    }

    // In a run, alive, in the running state, at the top of the ramp.
    static bool AtTopSpeed() {
        Game* game = Game::Instance();
        return game && game->IsInGame.Value() && !game->isDead && game->IsInRunningMode() &&
               game->currentLevelSpeed >= game->speed.max - 0.01f;
    }

    static bool InRun() {
        Game* game = Game::Instance();
        return game && game->IsInGame.Value() && !game->isDead;
    }

    // Steps frames (and the session's watcher) until pred holds or maxFrames have run; true when it holds.
    template <class P> static bool StepUntil(engine::Engine& eng, AutoPlaySession& session, P pred, int maxFrames) {
        for (int i = 0; i < maxFrames && !pred(); ++i) {
            eng.Step();
            session.watcher().Poll();
        }
        return pred();
    }

    // Boots the game, past the tutorial, with `setUp` run before the built-in player is attached, and steps until
    // `ready` holds (the run started, or at top speed) and then `warmUp` frames more, so that the laid window is
    // full and the pools are at their working size. False, with the benchmark told why, when it does not get there.
    template <class P, class S>
    static bool StartRun(engine::Engine& eng, AutoPlaySession& session, benchmark::State& state, P ready, S setUp,
                         int warmUp) {
        if (!session.Boot(Seed)) {
            state.SkipWithError("the game did not start");
            return false;
        }
        SkipTutorial();
        setUp();
        session.AttachPlayer();
        if (!StepUntil(eng, session, ready, 60 * 60)) {
            state.SkipWithError("the run did not get going within a minute");
            return false;
        }
        for (int i = 0; i < warmUp; ++i) {
            eng.Step();
            session.watcher().Poll();
        }
        return true;
    }

    // Durations of single frames, in milliseconds.
    class FrameTimes {
    public:
        void Reserve(size_t n) { ms_.reserve(n); }
        void Add(double ms) { ms_.push_back(ms); }
        size_t size() const { return ms_.size(); }
        // The q-quantile (0..1) by the nearest rank; 0 when empty.
        double Quantile(double q) const {
            if (ms_.empty()) return 0;
            std::vector<double> sorted = ms_;
            std::sort(sorted.begin(), sorted.end());
            const double rank = q * static_cast<double>(sorted.size() - 1);
            return sorted[static_cast<size_t>(rank + 0.5)];
        }
        double Mean() const {
            double sum = 0;
            for (double v : ms_)
                sum += v;
            return ms_.empty() ? 0 : sum / static_cast<double>(ms_.size());
        }
        double Max() const { return ms_.empty() ? 0 : *std::max_element(ms_.begin(), ms_.end()); }
        // median_ms, p99_ms, mean_ms, max_ms and frames as the benchmark's counters (names after `prefix`).
        void Report(benchmark::State& state, const std::string& prefix = "") const {
            state.counters[prefix + "median_ms"] = Quantile(0.5);
            state.counters[prefix + "p99_ms"] = Quantile(0.99);
            state.counters[prefix + "mean_ms"] = Mean();
            state.counters[prefix + "max_ms"] = Max();
            if (prefix.empty()) state.counters["frames"] = static_cast<double>(ms_.size());
        }

    private:
        std::vector<double> ms_;
    };

    // One timed frame, in milliseconds.
    static double TimedStep(engine::Engine& eng) {
        const auto t0 = std::chrono::steady_clock::now();
        eng.Step();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    }

    // A "Vm...:" line of /proc/self/status in megabytes (VmHWM: the peak resident size); 0 when unreadable.
    // Boots the game, lets the built-in player play `playFrames` and reports the resident memory at boot (peak), at
    // the end (peak and current) and the runs played; false (skipped) when the game does not start.
    static bool PlayForMemory(benchmark::State& state, AutoPlaySession& session, int64_t playFrames) {
        if (!session.Boot(Seed)) {
            state.SkipWithError("the game did not start");
            return false;
        }
        state.counters["boot_peak_MB"] = StatusMegabytes("VmHWM");
        SkipTutorial();
        session.AttachPlayer();
        session.Play(1000000, playFrames);
        state.counters["peak_MB"] = StatusMegabytes("VmHWM");
        state.counters["rss_MB"] = StatusMegabytes("VmRSS");
        state.counters["game_s"] = static_cast<double>(playFrames) / 60.0;
        state.counters["runs_ended"] = static_cast<double>(session.results().size());
        float longest = 0;
        for (const RunResult& r : session.results())
            longest = std::max(longest, r.gameSeconds);
        state.counters["longest_run_s"] = longest;
        state.counters["log_errors"] = static_cast<double>(engine::Log::ErrorCount());
        return true;
    }

    static double StatusMegabytes(const std::string& key) {
        std::ifstream in("/proc/self/status");
        std::string line;
        while (std::getline(in, line)) {
            if (line.rfind(key + ":", 0) != 0) continue;
            return std::strtod(line.c_str() + key.size() + 1, nullptr) / 1024.0;
        }
        return 0;
    }
};
