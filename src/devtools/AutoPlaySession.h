#pragma once
// Plays whole runs in the current engine: start-up as the runner does it, the built-in player (or a recorded input
// stream), and one RunResult per finished run. For the runner's --autoplay, benchmarks and tests.
//
//     engine::Engine eng(nullptr, opt);       // one engine per process at a time; headless steps 1/60 s
//     AutoPlaySession session;
//     if (!session.Boot(seed)) ...            // start-up, the run scene, every random source seeded
//     session.AttachPlayer()->giveUpAfterSeconds = 20;   // optional settings of the player
//     for (const RunResult& r : session.Play(5)) std::puts(r.ToLine().c_str());
//
// Play steps the engine itself. The runner instead drives its own frame loop and calls Follow once.
// Runs are deterministic for a seed when the clock is fixed (engine::Clock::SetFixedUtc) and the save folder starts
// empty: the profile (coins, tutorial progress, upgrades) changes what the track lays and what the run pays.

#include "devtools/AutoPlayer.h"
#include "devtools/RunWatcher.h"
#include "engine/Event.h"
#include "engine/headless/InputRecorder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {
class Engine;
class ScriptedInput;
} // namespace engine

// Owns the run watcher, the input recorder and (weakly) the player; lives beside the engine.
class AutoPlaySession {
public:
    // Seeds the game's random sources: the shared generator and the power-up spawns' own generator.
    static void SeedRandomSources(uint32_t seed);

    // Start-up as the runner does it: GlobalInit::Boot, frames until loading has finished, then the playable run
    // scene; then seeds every random source with `seed` and attaches the watcher. False (logged) when loading does
    // not finish within maxFrames or no run controller appears.
    bool Boot(uint32_t seed, int64_t maxFrames = 3600);
    // The built-in player on its own object (AutoPlayer::Attach); keep the pointer only for settings.
    AutoPlayer* AttachPlayer();
    AutoPlayer* player() const { return player_.get(); }

    // Steps frames until `runs` more runs have ended and the game is back on the menu stage, or until maxFrames
    // frames have run (negative: no limit). Returns the runs that ended during the call.
    std::vector<RunResult> Play(int runs, int64_t maxFrames = -1);
    // Every run that ended since the watcher was attached.
    const std::vector<RunResult>& results() const { return watcher_.results(); }
    RunWatcher& watcher() { return watcher_; }

    // Records every raw input event applied from the next frame on (frames relative to that frame, see
    // RecordedInput). Replay plays such a recording from the next frame on, with no player.
    void StartRecording();
    // The recording as a script for ScriptedInput::LoadText, frames counted from the first recorded frame.
    std::string RecordedInput() const;
    void Replay(std::shared_ptr<engine::ScriptedInput> script);

    // The runner's own loop: from the frame the run scene appears, attaches the watcher and the player (seeding
    // the power-up spawns with `seed`), calls onRun at each game over, and asks the engine to quit once `runs` runs
    // have ended and the game is back on the menu stage.
    void Follow(engine::Engine& eng, int runs, uint32_t seed, std::function<void(const RunResult&)> onRun);

    // Back on the menu stage with the main menu up, not in a run.
    static bool OnMenuStage();

private:
    bool AttachWatcher();

    RunWatcher watcher_;
    engine::Ref<AutoPlayer> player_;
    static inline uint32_t seed_ = 1;
    engine::InputRecorder recorder_;
    int64_t recordStart_ = 0;
    engine::Subscription follow_;
    engine::Subscription onRun_;
};
