#pragma once
// Watches the run controller and keeps one record per finished run: how far, how many coins, the score, the
// power-ups taken, what ended it, and how long it took in frames, game time and wall time.

#include "engine/Event.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class Game;

// The end of one run, as the run's own statistics report it at game over.
struct RunResult {
    int index = 0;          // 1 for the first run the watcher saw
    float distance = 0;     // metres (GameStats::meters)
    int coins = 0;          // coins of the run
    int score = 0;          // the run's score
    int powerups = 0;       // power-ups picked up in the run
    std::string cause;      // what ended the run, e.g. "Train tag=HitTrain obstacle=train_3 lane=1"
    int64_t frames = 0;     // frames from the start tap's run to game over
    float gameSeconds = 0;  // game time of the same span
    double wallSeconds = 0; // wall time of the same span (measurement only; never read by the game)
    // Game seconds per wall second.
    double simulationSpeed() const { return wallSeconds > 0 ? gameSeconds / wallSeconds : 0; }
    // One line: "run 1: distance 512 m, coins 140, ..." (the figures the runner prints with --autoplay).
    std::string ToLine() const;
    // The fields a replay must reproduce exactly (distance, coins, score, cause).
    bool SameEnd(const RunResult& other) const;
};

// Attach once the run scene exists (the run controller is found through Game::Instance). Polled once per frame
// by its owner (Poll), after the frame's updates.
class RunWatcher {
public:
    // False when there is no run controller yet; call again later.
    bool Attach();
    bool attached() const { return attached_; }
    // Call once per frame (the session does it at the end of each frame).
    void Poll();

    // In the order the runs ended.
    const std::vector<RunResult>& results() const { return results_; }
    bool inRun() const { return inRun_; }
    // Game seconds of the run in progress (0 outside a run).
    float runSeconds() const;
    // Game seconds between the progress lines of a run in the log, and without distance gained before a run
    // counts as stalled (an error in the log).
    float reportEverySeconds = 60;
    float stallSeconds = 10;
    // Raised once per run, at game over.
    engine::Event<const RunResult&> runEnded;

private:
    void OnRunStarted();
    void OnGameEnded();
    // The record of a run that ended in the last frame: written once the frame's hit reports are in (the run
    // controller hears of a fatal hit, and ends the run, before the watcher does).
    void FinishEnd();
    std::string DescribeNearestObstacle() const;
    // The runner's state, place and lane, for a stalled run.
    static std::string DescribeRunner(const Game& game);

    bool attached_ = false;
    bool inRun_ = false;
    int64_t startFrame_ = 0;
    float startTime_ = 0;
    std::chrono::steady_clock::time_point startWall_;
    // The last hit and stumble of the run, for the cause.
    std::string lastHit_;
    int64_t lastHitFrame_ = -1;
    std::string lastStumble_;
    int64_t lastStumbleFrame_ = -1;
    float lastReport_ = 0;
    float progressTime_ = 0;
    float progressMeters_ = -1;
    bool stallReported_ = false;
    bool endPending_ = false;
    int64_t endFrame_ = 0;
    bool endWasInRun_ = false;
    std::string endRunner_;
    std::vector<RunResult> results_;
    engine::Subscriptions subscriptions_;
};
