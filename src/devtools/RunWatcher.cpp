/*
 * Follows runs through events of the game and the runner and records each as a RunResult. Attach
 * subscribes, OnRunStarted resets the per-run state, and Poll, which must be called regularly,
 * writes progress lines and reports a stalled run. An end is handled in two steps: OnGameEnded
 * fixes the frame and the times at once, and FinishEnd adds the statistics and the cause at the
 * next Poll, or earlier if another start or end comes first. The hit and stumble handlers leave
 * behind the names and frames from which that cause is built.
 */
#include "devtools/RunWatcher.h"

#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "run/Character.h"
#include "run/CharacterState.h"
#include "run/Game.h"
#include "run/GameStats.h"

#include <cmath>
#include <cstdio>

namespace {
// A hit and a stumble this many frames apart belong to the same contact.
constexpr int64_t sameContactFrames = 2;
// A run that ends this many frames after a hit ended by it.
constexpr int64_t hitEndsRunFrames = 120;
} // namespace

std::string RunResult::ToLine() const {
    char buf[512];
    // snprintf cuts the line to fit the buffer, so a very long cause shortens the text instead of
    // overrunning it.
    std::snprintf(buf, sizeof buf,
                  "run %d: distance %.0f m, coins %d, score %d, powerups %d, cause %s, frames %lld, game %.1f s, "
                  "speed %.1fx",
                  index, distance, coins, score, powerups, cause.c_str(), static_cast<long long>(frames), gameSeconds,
                  simulationSpeed());
    return buf;
}

// Compares how two runs ended, exactly and without tolerance. Index, frames, times and powerups
// are left out, so runs played at different simulation speeds can still match.
bool RunResult::SameEnd(const RunResult& o) const {
    return distance == o.distance && coins == o.coins && score == o.score && cause == o.cause;
}

bool RunWatcher::Attach() {
    if (attached_) return true;
    Game* game = Game::Instance();
    ::Character* character = game ? game->Character() : nullptr;
    if (!character) character = ::Character::Instance();
    // Nothing has been subscribed up to here, so Poll can retry until both objects exist without
    // doubling a subscription.
    if (!game || !character) return false;
    subscriptions_ += game->OnIntroRun.Subscribe([this] { OnRunStarted(); });
    subscriptions_ += game->OnGameEnded.Subscribe([this] { OnGameEnded(); });
    subscriptions_ += character->OnCriticalHit.Subscribe([this](::Character::CriticalHitType type) {
        ::Character* c = ::Character::Instance();
        lastHit_.assign(engine::EnumToString(type));
        lastHit_ += " tag=";
        if (c) lastHit_ += c->lastHitTag;
        lastHitFrame_ = engine::Time::frameCount();
    });
    // A fall into water and a moving train end the run before the hit itself is reported.
    subscriptions_ += character->OnFallIntoWater.Subscribe([this] {
        lastHit_ = "FallIntoWater tag=FallIntoWater";
        lastHitFrame_ = engine::Time::frameCount();
    });
    subscriptions_ += character->OnHitByTrain.Subscribe([this] {
        lastHit_ = "MovingTrain tag=HitMovingTrain";
        lastHitFrame_ = engine::Time::frameCount();
    });
    subscriptions_ += character->OnStumble.Subscribe([this](::Character::StumbleType, ::Character::StumbleHorizontalHit,
                                                            ::Character::StumbleVerticalHit, const std::string& name) {
        lastStumble_ = name;
        lastStumbleFrame_ = engine::Time::frameCount();
    });
    attached_ = true;
    // Room for a session's results and the longer names of hits, so that a run's end or a stumble allocates nothing.
    results_.reserve(64);
    lastHit_.reserve(64);
    lastStumble_.reserve(64);
    // Attached in the middle of a run: it counts from now.
    if (game->IsInGame.Value() && !game->isDead) OnRunStarted();
    return true;
}

void RunWatcher::Poll() {
    if (!attached_) Attach();
    // Must precede the inRun_ test, because OnGameEnded has already cleared that flag when an end
    // is waiting.
    if (endPending_) FinishEnd();
    if (!inRun_) return;
    // A long run reports itself now and then, and a run whose distance stops growing is a fault worth a line.
    const float now = engine::Time::time();
    Game* game = Game::Instance();
    if (!game || !game->IsInGame.Value() || game->isDead) {
        // Keeps moving the stall clock forward while the runner is dead or out of the game, so a
        // revived run gets the full allowance again.
        progressTime_ = now; // a revive offer is no stall
        return;
    }
    const float meters = GameStats::Instance().meters;
    if (now - lastReport_ >= reportEverySeconds) {
        lastReport_ = now;
        // The current run joins results_ when it ends, so with two results stored this one is run
        // 3.
        engine::Log::Info("Run " + std::to_string(results_.size() + 1) + " at " +
                          std::to_string(static_cast<int>(runSeconds())) +
                          " s: " + std::to_string(static_cast<int>(meters)) + " m, " + DescribeRunner(*game));
    }
    // progressMeters_ starts at -1, so a distance of 0 already counts as the first progress.
    if (meters > progressMeters_) {
        progressMeters_ = meters;
        progressTime_ = now;
    } else if (!stallReported_ && now - progressTime_ > stallSeconds) {
        // Limits the error to one per run; the flag is cleared by the next OnRunStarted, not by
        // renewed progress.
        stallReported_ = true;
        engine::Log::Error("Run " + std::to_string(results_.size() + 1) + " stalled: no distance gained in " +
                           std::to_string(static_cast<int>(stallSeconds)) + " s at " +
                           std::to_string(static_cast<int>(meters)) + " m, " + DescribeRunner(*game));
    }
}

std::string RunWatcher::DescribeRunner(const Game& game) {
    std::string s = "state ";
    const ::CharacterState* state = game.CharacterState();
    s += state ? state->typeName() : std::string("none");
    // Marks a runner whose state is set but whose current thread has finished, which helps to
    // explain a stall.
    s += game.currentThread.finished() ? " (not stepping)" : "";
    if (const ::Character* c = game.Character()) {
        const engine::Vector3 p = c->transform()->position();
        s += ", runner at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) +
             ") lane " + std::to_string(c->trackIndex);
        // What the runner is pressed against.
        const auto found = engine::Physics::OverlapBox(p + engine::Vector3(0, 5, 4), engine::Vector3(4, 5, 4),
                                                       engine::Quaternion::identity(), engine::Physics::AllLayers,
                                                       engine::QueryTriggerInteraction::Collide);
        std::string against;
        for (engine::Collider* col : found) {
            engine::GameObject* go = col ? col->gameObject() : nullptr;
            // The box also reaches the runner's own colliders, so the runner and its children are
            // left out of the list.
            if (!go || go->transform() == c->transform() || go->transform()->IsChildOf(c->transform())) continue;
            const engine::Bounds b = col->bounds();
            char buf[200];
            std::snprintf(buf, sizeof buf, " %s[%s%s z %.1f..%.1f y %.1f..%.1f x %.1f..%.1f]", go->name().c_str(),
                          go->tag().c_str(), col->isTrigger ? ",trigger" : "", b.min().z, b.max().z, b.min().y,
                          b.max().y, b.min().x, b.max().x);
            against += buf;
        }
        if (!against.empty()) s += ", against" + against;
    }
    s += game.isPaused() ? ", paused" : "";
    return s;
}

float RunWatcher::runSeconds() const {
    return inRun_ ? engine::Time::time() - startTime_ : 0.0f;
}

void RunWatcher::OnRunStarted() {
    // The waiting end has to be completed first: FinishEnd still reads the hit and stumble data
    // that are cleared below.
    if (endPending_) FinishEnd();
    inRun_ = true;
    startFrame_ = engine::Time::frameCount();
    startTime_ = engine::Time::time();
    // The steady clock measures real duration, independent of game time, for wallSeconds.
    startWall_ = std::chrono::steady_clock::now();
    lastHit_.clear();
    lastStumble_.clear();
    // -1 means that none has happened in this run; FinishEnd tests for it before comparing frames.
    lastHitFrame_ = lastStumbleFrame_ = -1;
    lastReport_ = progressTime_ = startTime_;
    progressMeters_ = -1;
    stallReported_ = false;
}

// Gives the runner's own lane and its z rounded to a whole number, so z 1234.6 reads "z=1235".
// Without a runner the text is empty.
std::string RunWatcher::DescribeNearestObstacle() const {
    ::Character* c = ::Character::Instance();
    if (!c) return {};
    const engine::Vector3 p = c->transform()->position();
    return "lane=" + std::to_string(c->trackIndex) + " z=" + std::to_string(static_cast<int>(std::lround(p.z)));
}

void RunWatcher::OnGameEnded() {
    // Two ends without a Poll between them would otherwise share one pending slot, and the first
    // would be lost.
    if (endPending_) FinishEnd();
    endPending_ = true;
    endFrame_ = engine::Time::frameCount();
    endWasInRun_ = inRun_;
    endRunner_.clear();
    // Described right away, while the runner still stands where it stalled. A non-empty endRunner_
    // is also what later tells FinishEnd that the cause was a stall.
    if (const Game* game = Game::Instance(); game && game->endedByStall) endRunner_ = DescribeRunner(*game);
    // A run that ends again after a revive finds inRun_ already false, so no second record is
    // added and FinishEnd writes into the existing one.
    if (inRun_) {
        RunResult r;
        r.index = static_cast<int>(results_.size()) + 1;
        r.frames = endFrame_ - startFrame_;
        r.gameSeconds = engine::Time::time() - startTime_;
        r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startWall_).count();
        results_.push_back(r);
    }
    inRun_ = false;
}

void RunWatcher::FinishEnd() {
    endPending_ = false;
    // A revived run that ended again updates its record; a run the watcher never saw start gets none.
    if (results_.empty()) return;
    RunResult& r = results_.back();
    GameStats& stats = GameStats::Instance();
    r.distance = stats.meters;
    r.coins = stats.coins();
    r.score = stats.score();
    r.powerups = stats.pickedUpPowerups();
    const int64_t frame = endFrame_;
    // With an end at frame 1000, a hit at frame 880 counts and one at 879 does not. A hit reported
    // just after the end gives a negative difference and still counts, which the delayed finish
    // makes possible.
    const bool hit = lastHitFrame_ >= 0 && frame - lastHitFrame_ <= hitEndsRunFrames;
    const bool stumble = lastStumbleFrame_ >= 0 && frame - lastStumbleFrame_ <= hitEndsRunFrames;
    // The order sets the priority: a stall outranks a hit, and a hit outranks a stumble, which
    // names the cause alone only when no recent hit is known.
    if (!endRunner_.empty()) {
        r.cause = "Stalled";
        engine::Log::Error("Run " + std::to_string(r.index) + " ended stalled: " + endRunner_);
    } else if (hit) {
        r.cause = lastHit_;
        // A hit at frame 995 and a stumble at 997 are taken as one contact, so the obstacle's name
        // is added; a stumble at 998 is left out.
        if (stumble && std::llabs(lastStumbleFrame_ - lastHitFrame_) <= sameContactFrames)
            r.cause += " obstacle=" + lastStumble_;
    } else if (stumble) {
        r.cause = "Stumble obstacle=" + lastStumble_;
    } else {
        r.cause = "Unknown";
    }
    r.cause += " " + DescribeNearestObstacle();
    // Raised last, so listeners receive the record with its statistics and cause filled in.
    runEnded.Raise(results_.back());
}
