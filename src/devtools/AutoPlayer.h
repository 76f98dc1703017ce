#pragma once
// The built-in player: reads the track ahead of the runner and plays the run through the same touch input a person
// uses (scripted pointer events through engine::Input::Push), so what it exercises is the real game.
//
// Playing runs in-process (benchmarks, soak and screenshot tests):
//
//     engine::EngineOptions opt;            // headless: a fixed 1/60 s step
//     opt.seed = 1;
//     opt.hasSeed = true;
//     engine::Engine eng(nullptr, opt);
//     AutoPlaySession session;              // devtools/AutoPlaySession.h
//     session.Boot(1);                      // start-up, the run scene, every random source seeded with 1
//     session.AttachPlayer();               // the player below, on its own object
//     std::vector<RunResult> runs = session.Play(3);   // three whole runs: tap, play, game over, decline, menu
//
// Without a session: `AutoPlayer::Attach()` once the game scene exists; the component taps the main menu's play
// button, plays, declines the revive offer and leaves the game-over screen through their buttons, run after run.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Collider;
class GameObject;
} // namespace engine
class Character;
class Game;

// The player component; one per scene.
class AutoPlayer : public engine::Behaviour {
public:
    // What the player reads of one thing ahead, per lane.
    struct Thing {
        enum class Kind { Hazard, Walkable, Goodie };
        Kind kind = Kind::Hazard;
        engine::Bounds bounds;
        float closingSpeed = 0; // world units per second at which it comes nearer
        // The object's tag and name (they live as long as the object, beyond the frame they are read in).
        std::string_view tag;
        std::string_view name;
        bool trigger = false;
    };
    // What to do about a hazard in the runner's lane.
    enum class Answer { Ignore, Jump, Roll, Climb, Block };

    // Adds the player to a new object "AutoPlayer" in the loaded scenes; returns the existing one when there is one.
    static AutoPlayer* Attach();

    // Seconds ahead the player plans its lanes for.
    float planSeconds = 3.5f;
    // Length of a swipe in pixels (well above the run's shortest swipe on a 960-pixel screen).
    float swipePixels = 160;
    // When above 0: after this many game seconds of a run the player stops dodging, so the run ends soon
    // (short soak and regression runs).
    float giveUpAfterSeconds = 0;
    // Taps the play button, declines revive offers and leaves the game-over screen through their buttons (off: the
    // menus are left to someone else).
    bool handleMenus = true;
    // For tuning: what the player saw and did in the last two seconds before each game over, to the log (info).
    // Attach turns it on when the environment variable RUNNER_AUTOPLAY_TRACE is set.
    bool trace = false;
    // Reads beyond the plan's reach only what changed since the last frame; off, the whole look-ahead box every
    // frame (the same decisions at more cost: for tests).
    bool readOnlyWhatChanged = true;

    // Seeds the player's own choices (revive or not, when to ride a board), so a seed repeats a run; its draws
    // never touch the game's random generator.
    void Seed(uint32_t seed);
    // Share of revive offers taken with keys when the keys suffice, and the span of run seconds in which an owned
    // board is started.
    float reviveShare = 0.5f;
    float boardFromSeconds = 3;
    float boardToSeconds = 20;

    // Gestures sent so far, by kind (for tools).
    int swipes = 0;
    int taps = 0;

    void describe(engine::Fields& f) override;
    void Update() override;

    // Pure helpers, public for tests: the answer to one hazard for a runner whose feet are at feetY.
    static Answer AnswerFor(const Thing& hazard, float feetY, const std::vector<Thing>& laneThings, float speed);
    // The same answer from a lane's ramps and what may be a roof over it, as SortLane picks them for any feet at or
    // above lowestFeet (so each hazard does not look through the whole lane).
    static Answer AnswerFor(const Thing& hazard, float feetY, const std::vector<const Thing*>& ramps,
                            const std::vector<const Thing*>& roofs, float speed);
    static void SortLane(const std::vector<Thing>& laneThings, float lowestFeet, std::vector<const Thing*>& ramps,
                         std::vector<const Thing*>& roofs);
    // Seconds from the take-off of a jump until the runner's feet rise above and fall back below `height`
    // (no solution: both 0).
    static std::pair<float, float> AirWindow(float height, float jumpHeight, float gravity);
    // The screen point a finger would tap on a button: its touch area's centre, when the button is shown, takes
    // taps and is the topmost thing there.
    static std::optional<engine::Vector2> ScreenPointOf(const engine::GameObject* button);

    // When a lane is closed over the next seconds (seconds from now): for running on in it, and for moving into it
    // from the side.
    struct Interval {
        float from, to;
        bool entryOnly; // a ramp or the train it leads onto: fine ahead, a wall beside
    };
    // The plan's tables, kept between frames so that planning allocates nothing.
    struct PlanTables {
        // The plan's values by step and lane: steps survived, then goodies less a little per change (one number).
        std::vector<int64_t> value;
        std::vector<int> stepGoodies; // in halves
        std::vector<float> stepFrom, stepTo;
        std::vector<uint8_t> stepClosed;
        std::vector<uint16_t> stepMask; // three lanes: by step, the lanes and changes closed (and any goodie)
        // By end step of a change and lane: a change that starts before this step meets a closed interval (a row
        // by end: the lanes for staying, then from reachWidth on those for entering).
        std::vector<uint8_t> reach;
        size_t reachWidth = 0;
    };
    // The lane to head for now, from lane `cur` (one list of closed intervals and of goodie times per lane): a
    // short plan over the next planSeconds that stays alive longest, then takes the most coins and power-ups with
    // the fewest lane changes; a change takes laneSeconds.
    static int PlanLane(const std::vector<std::vector<Interval>>& closed,
                        const std::vector<std::vector<float>>& goodieTimes, int cur, float laneSeconds,
                        float planSeconds, PlanTables& tables);

private:
    enum class Gesture { Left, Right, Up, Down, Tap, Back, Enter };
    void Queue(Gesture g);
    void PumpGestures();
    void Perceive(const Character& character, const Game& game);
    void Decide(Character& character, const Game& game);
    bool HandleMenus(Game& game);
    // Queues a tap at the button's screen point (at most one every half second); false when none was queued.
    bool TapButton(const engine::GameObject* button);
    // Starts an owned board once per run at its seeded moment; true when it sent the taps.
    bool RideBoard(const Game& game);
    // Keeps the frame's view for the trace (written out when the run ends).
    void Trace(const Character& character, const Game& game, float feetY, int cur);
    void BuildIntervals(float feetY, float supportEndZ);
    float SecondsTo(const Thing& t) const;
    bool PendingEmpty() const { return pendingHead_ == pending_.size(); }

    // Every list below is kept between frames, so that a frame of play allocates nothing.
    std::vector<engine::InputEvent> pending_; // one pointer or key event per frame, from pendingHead_ on
    size_t pendingHead_ = 0;
    std::vector<std::vector<Thing>> lanes_;
    std::vector<std::vector<const Thing*>> ramps_, roofs_; // by lane, into lanes_ (BuildIntervals)
    std::vector<std::vector<Interval>> closed_;
    std::vector<std::vector<float>> goodieTimes_;
    std::vector<float> laneX_;
    std::vector<engine::Collider*> found_, still_;
    std::vector<Thing> seen_; // this frame's things before those out of reach are left out
    std::vector<std::pair<float, float>> stillRanges_; // where to ask for what stands still beyond the split
    // Where each collider's front was last frame and this frame, by instance id, in the query's order.
    std::vector<std::pair<uint64_t, float>> lastZ_, seenZ_;
    uint64_t aheadStamp_ = 0; // the physics system's count of changes at the last look
    PlanTables plan_;
    float runnerZ_ = 0;
    float runnerFront_ = 0;
    float speed_ = 0;
    bool canJumpAndRoll_ = true;
    float lastLaneChange_ = -10;
    float lastAction_ = -10;
    float lastMenuTap_ = -10;
    int64_t lastFrame_ = -1;
    std::deque<std::string> traceLines_; // the last frames' view, written out when a run ends
    std::mt19937 rng_{1};
    // The answer to the revive offer now open (decided once per offer) and the run second at which to ride a board.
    int offerAnswer_ = -1; // -1 undecided, 0 decline, 1 revive
    float boardAt_ = -1;
    bool boardTried_ = false;
};
