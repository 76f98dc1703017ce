// What the built-in player makes of the obstacles it reads: the shapes of the game's own obstacle templates.

#include "devtools/AutoPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Answer = AutoPlayer::Answer;
using Thing = AutoPlayer::Thing;

// The edges are turned into a centre and a size, so the tables below can read as edges: Box(0, 10,
// 100, 102) gets centre (0, 5, 101) and size (16, 10, 2).
Thing Box(float minY, float maxY, float minZ, float maxZ, Thing::Kind kind = Thing::Kind::Hazard) {
    Thing t;
    t.kind = kind;
    t.bounds = engine::Bounds({0, (minY + maxY) / 2, (minZ + maxZ) / 2}, {16, maxY - minY, maxZ - minZ});
    // Fixed for every box: the "water at top speed" case raises only the speed handed to
    // AnswerFor, not this.
    t.closingSpeed = 110;
    return t;
}

struct AnswerCase {
    const char* name;
    Thing hazard;
    float feetY;
    bool withRamp;
    float speed;
    Answer expected;
};

TEST(AutoPlayer, AnswersEachObstacleAsTheRulesAllow) {
    // A ramp deck (train_ramp_*): its top end meets the train's front at z = 160.
    const Thing ramp = Box(-1, 25, 100, 160.8f, Thing::Kind::Walkable);
    // Neighbouring cases differ in one input. The same train is Block from the ground, Climb once
    // the ramp shares its lane, and Ignore with the feet at 24.08, just above its top at 24.
    const AnswerCase cases[] = {
        {"jump barrier", Box(0, 10, 100, 102), 0, false, 110, Answer::Jump},
        {"roll barrier", Box(10, 18, 100, 102), 0, false, 110, Answer::Roll},
        {"high barrier", Box(0, 26, 100, 102), 0, false, 110, Answer::Block},
        {"standing train", Box(0, 24, 160, 340), 0, false, 110, Answer::Block},
        {"train behind a ramp", Box(0, 24, 160, 340), 0, true, 110, Answer::Climb},
        {"train under the feet", Box(0, 24, 160, 340), 24.08f, false, 110, Answer::Ignore},
        {"water", Box(-1, 3, 100, 160), 0, false, 110, Answer::Jump},
        {"water at top speed", Box(-1, 3, 100, 160), 0, false, 220, Answer::Jump},
        {"car", Box(0, 10, 100, 128), 0, false, 110, Answer::Jump},
        {"flower bed", Box(0, 10, 100, 130), 0, false, 110, Answer::Jump},
        {"bus, too tall to jump", Box(0, 16, 100, 160), 0, false, 110, Answer::Block},
        {"gate high above", Box(30, 40, 100, 104), 0, false, 110, Answer::Ignore},
        // On a roof, a barrier on the roof's level is jumped like one on the ground.
        {"barrier on a roof", Box(24, 34, 100, 102), 24.08f, false, 110, Answer::Jump},
    };
    for (const AnswerCase& c : cases) {
        // The hazard is part of its own lane, as it is in the random lanes below, so AnswerFor
        // must cope with meeting it there.
        std::vector<Thing> lane{c.hazard};
        if (c.withRamp) lane.push_back(ramp);
        EXPECT_EQ(AutoPlayer::AnswerFor(c.hazard, c.feetY, lane, c.speed), c.expected) << c.name;
    }
}

TEST(AutoPlayer, ALanesRampsAndRoofsGiveTheAnswersOfTheWholeLane) {
    // Random lanes of barriers, trains, ramps, roofs, triggers and goodies around a few hazards; the runner on the
    // ground, on a roof, or a little below the ground. The lane is sorted once for the lowest feet that ask.
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> z(80, 260), y(-2, 45), h(1, 30), len(2, 190);
    // Indexed by the numeric value of Answer, so the size has to follow the enum: a sixth answer
    // would write past the end.
    int answers[5] = {};
    for (int round = 0; round < 400; ++round) {
        std::vector<Thing> lane;
        for (int i = std::uniform_int_distribution<int>(1, 12)(rng); i > 0; --i) {
            const float minY = y(rng), minZ = z(rng);
            const auto kind = static_cast<Thing::Kind>(std::uniform_int_distribution<int>(0, 2)(rng));
            Thing t = Box(minY, minY + h(rng), minZ, minZ + len(rng), kind);
            t.trigger = std::uniform_int_distribution<int>(0, 4)(rng) == 0;
            lane.push_back(t);
        }
        const float feetY = std::array<float, 4>{0, 24.08f, -1, 12}[static_cast<size_t>(round % 4)];
        std::vector<const Thing*> ramps, roofs;
        // The two lists hold pointers, so the lane is complete before it is sorted and stays
        // untouched while they are in use. With feetY 24.08 it is sorted for 0, with feetY -1 for
        // -1; both heights asked below are then at or above the sorted one.
        AutoPlayer::SortLane(lane, std::min(feetY, 0.0f), ramps, roofs);
        for (const Thing& hazard : lane)
            for (float feet : {0.0f, feetY}) {
                const Answer a = AutoPlayer::AnswerFor(hazard, feet, lane, 110);
                // The overload that searches the whole lane is the yardstick; the one given the
                // sorted lists must agree for each hazard at both heights.
                ASSERT_EQ(AutoPlayer::AnswerFor(hazard, feet, ramps, roofs, 110), a) << "round " << round;
                ++answers[static_cast<int>(a)];
            }
    }
    // Every answer comes up.
    for (int n : answers)
        EXPECT_GT(n, 20) << n;
}

TEST(AutoPlayer, TheAirWindowIsTheJumpsOwnArc) {
    // Jump height 20 under gravity 200: 0.894 s in the air, the top at 0.447 s.
    const auto [up0, down0] = AutoPlayer::AirWindow(0, 20, 200);
    EXPECT_NEAR(up0, 0, 1e-5);
    EXPECT_NEAR(down0, 0.894f, 1e-3);
    const auto [up, down] = AutoPlayer::AirWindow(10, 20, 200);
    // Rise and fall mirror each other around the top, so the middle of the window is 0.447 s
    // whatever the height. Here the window runs from about 0.131 s to 0.763 s.
    EXPECT_NEAR((up + down) / 2, 0.447f, 1e-3);
    // Feet at height 10 after t: 89.44 t - 100 t^2 = 10.
    EXPECT_NEAR(89.4427f * up - 100 * up * up, 10, 1e-2);
    EXPECT_NEAR(89.4427f * down - 100 * down * down, 10, 1e-2);
    // Nothing above the top of the jump is cleared.
    const auto [upHigh, downHigh] = AutoPlayer::AirWindow(21, 20, 200);
    // A height out of reach gives the empty window (0, 0), compared exactly and not within a
    // tolerance.
    EXPECT_EQ(upHigh, 0);
    EXPECT_EQ(downHigh, 0);
}

using Interval = AutoPlayer::Interval;
using Lanes = std::vector<std::vector<Interval>>;
using Goodies = std::vector<std::vector<float>>;

// The plan as first written: every step asks every interval of the lanes it touches.
int PlanByAskingEveryInterval(const Lanes& closed, const Goodies& goodies, int cur, float laneSeconds,
                              float planSeconds) {
    const int lanes = static_cast<int>(closed.size());
    constexpr float dt = 1.0f / 30.0f;
    // The clamp comes first, then the cast drops the fraction of a step. The random test draws 0.3
    // to 5.5 s, so it passes both ends of the clamp.
    const int steps = static_cast<int>(std::clamp(planSeconds, 0.5f, 5.0f) / dt);
    // A change of 0.3 s plus two frames at 60 per second fills 10 steps. At least one step is
    // needed, or a move would read the row still being filled.
    const int change = std::max(1, static_cast<int>(std::ceil((laneSeconds + 2.0f / 60.0f) / dt)));
    // Spans that merely touch do not collide. An entryOnly interval shuts out a runner coming from
    // the side but not one already in the lane, which is how a ramp is run up.
    auto open = [&](int lane, float from, float to, bool entering) {
        for (const Interval& c : closed[static_cast<size_t>(lane)])
            if ((entering || !c.entryOnly) && c.from < to && c.to > from) return false;
        return true;
    };
    // The outcome of a plan: the step it survives to, the goodies gained less the cost of moves,
    // and the lane of a move made right at this step, or -1 for staying.
    struct Value {
        int alive = 0;
        float gain = 0;
        int first = -1;
    };
    // best[k][l] is the best outcome from lane l at step k. The extra last row is the horizon,
    // where whoever arrives has survived all steps.
    std::vector<std::vector<Value>> best(static_cast<size_t>(steps) + 1, std::vector<Value>(closed.size()));
    for (auto& v : best.back())
        v.alive = steps;
    // Runs backwards because each row is built from later ones: k + 1 for staying, end for a move.
    for (int k = steps - 1; k >= 0; --k) {
        const float t0 = static_cast<float>(k) * dt;
        const int end = std::min(k + change, steps);
        const float t1 = static_cast<float>(end) * dt;
        for (int l = 0; l < lanes; ++l) {
            Value v;
            // The fallback when neither staying nor moving is open: the plan dies at this step.
            v.alive = k;
            if (open(l, t0, t0 + dt, false)) {
                v = best[static_cast<size_t>(k) + 1][static_cast<size_t>(l)];
                for (float t : goodies[static_cast<size_t>(l)])
                    if (t >= t0 && t < t0 + dt) v.gain += 1;
                // The copied outcome may carry a move made at a later step; left in place, it
                // would be reported as a move to make now.
                v.first = -1;
            }
            // The old lane must be open for the whole change as well as the new one. Left is tried
            // first and a tie does not replace it, so with a train ahead and both sides free, lane
            // 1 goes to lane 0.
            for (int j : {l - 1, l + 1}) {
                if (j < 0 || j >= lanes || !open(l, t0, t1, false) || !open(j, t0, t1, true)) continue;
                Value w = best[static_cast<size_t>(end)][static_cast<size_t>(j)];
                // One goodie outweighs a move, but an idle change loses to staying. Goodies passed
                // during the change are not counted, so waiting a step can cost one.
                w.gain -= 0.5f;
                w.first = j;
                // Survival decides before gain. The small margin keeps rounding from turning an
                // equal plan into a move.
                if (w.alive > v.alive || (w.alive == v.alive && w.gain > v.gain + 1e-4f)) v = w;
            }
            best[static_cast<size_t>(k)][static_cast<size_t>(l)] = v;
        }
    }
    const Value& now = best[0][static_cast<size_t>(cur)];
    return now.first >= 0 ? now.first : cur;
}

struct PlanCase {
    const char* name;
    Lanes closed;
    Goodies goodies;
    int cur;
    int expected;
};

TEST(AutoPlayer, PlansTheLaneThatLivesLongestThenGainsMost) {
    // A lane change takes 0.3 s (0.33 s with the swipe), so a move is left to the last step that still makes it.
    const PlanCase cases[] = {
        {"nothing ahead: stay", {{}, {}, {}}, {{}, {}, {}}, 1, 1},
        {"a train ahead: the first free side", {{}, {{0.35f, 3, false}}, {}}, {{}, {}, {}}, 1, 0},
        {"a train ahead, coins on the right", {{}, {{0.35f, 3, false}}, {}}, {{}, {}, {1, 1.2f}}, 1, 2},
        {"a train further ahead: not yet", {{}, {{0.5f, 3, false}}, {}}, {{}, {}, {}}, 1, 1},
        {"coins beside: taken", {{}, {}, {}}, {{}, {}, {0.34f, 0.4f, 0.45f}}, 1, 2},
        {"coins beside a ramp's side: stay", {{}, {}, {{0.1f, 2, true}}}, {{}, {}, {0.34f, 0.4f, 0.45f}}, 1, 1},
        {"a ramp ahead is run up", {{}, {{0.35f, 3, true}}, {}}, {{}, {}, {}}, 1, 1},
        {"walled in: stay with the latest wall",
         {{{0, 2, false}}, {{1, 2, false}}, {{0, 2, false}}},
         {{}, {}, {}},
         1,
         1},
        {"too late to change: stay", {{}, {{0.1f, 3, false}}, {}}, {{}, {}, {}}, 1, 1},
        {"the free lane two away: towards it", {{{0.35f, 4, false}}, {{0.7f, 4, false}}, {}}, {{}, {}, {}}, 0, 1},
        {"the lane beside is closed through the change",
         {{{0.35f, 4, false}}, {{0.1f, 0.2f, false}}, {}},
         {{}, {}, {}},
         0,
         0},
    };
    // Shared by all cases, so anything left over from an earlier plan would show up as a wrong
    // answer.
    AutoPlayer::PlanTables tables;
    for (const PlanCase& c : cases) {
        EXPECT_EQ(AutoPlayer::PlanLane(c.closed, c.goodies, c.cur, 0.3f, 3.5f, tables), c.expected) << c.name;
        // The slow plan is held to the same written answers, since the random test below relies on
        // it as its yardstick.
        EXPECT_EQ(PlanByAskingEveryInterval(c.closed, c.goodies, c.cur, 0.3f, 3.5f), c.expected) << c.name;
    }
}

TEST(AutoPlayer, ThePlansTablesAnswerAsAskingEveryIntervalDoes) {
    // Interval ends on, just before and just after the edges of the plan's steps, where a table is most likely off.
    std::mt19937 rng(7);
    auto edge = [&] {
        const float t = static_cast<float>(std::uniform_int_distribution<int>(-2, 110)(rng)) * (1.0f / 30.0f);
        switch (std::uniform_int_distribution<int>(0, 4)(rng)) {
        case 0:
            return t;
        case 1:
            return std::nextafter(t, -1.0f);
        case 2:
            return std::nextafter(t, 10.0f);
        case 3:
            // Adding a step can differ in the last bit from multiplying by the next step's number.
            // The slow plan uses both forms, t0 + dt for staying and end * dt for a move.
            return t + 1.0f / 30.0f;
        default:
            return std::uniform_real_distribution<float>(-0.1f, 3.8f)(rng);
        }
    };
    AutoPlayer::PlanTables tables;
    int moves = 0;
    for (int round = 0; round < 4000; ++round) {
        // Three lanes (the track as built, planned apart) half the time.
        const int lanes = round % 2 ? 3 : std::uniform_int_distribution<int>(1, 4)(rng);
        Lanes closed(static_cast<size_t>(lanes));
        Goodies goodies(static_cast<size_t>(lanes));
        for (int l = 0; l < lanes; ++l) {
            for (int i = std::uniform_int_distribution<int>(0, 3)(rng); i > 0; --i) {
                // Only the two ends are put in order; a lane's intervals may overlap and come
                // unsorted, and so may its goodies.
                const float a = edge(), b = edge();
                closed[static_cast<size_t>(l)].push_back(
                    {std::min(a, b), std::max(a, b), std::uniform_int_distribution<int>(0, 3)(rng) == 0});
            }
            for (int i = std::uniform_int_distribution<int>(0, 4)(rng); i > 0; --i)
                goodies[static_cast<size_t>(l)].push_back(std::max(0.0f, edge()));
        }
        const float laneSeconds = std::uniform_real_distribution<float>(0.05f, 0.6f)(rng);
        const float planSeconds = std::uniform_real_distribution<float>(0.3f, 5.5f)(rng);
        for (int cur = 0; cur < lanes; ++cur) {
            const int expected = PlanByAskingEveryInterval(closed, goodies, cur, laneSeconds, planSeconds);
            // Counts the plans that leave the current lane, so that agreement on staying alone
            // cannot pass the test.
            moves += expected != cur;
            ASSERT_EQ(AutoPlayer::PlanLane(closed, goodies, cur, laneSeconds, planSeconds, tables), expected)
                << "round " << round << " from lane " << cur;
        }
    }
    // The cases are not all "stay".
    EXPECT_GT(moves, 100) << moves;
}

} // namespace
