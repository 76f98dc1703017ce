// What the built-in player makes of the obstacles it reads: the shapes of the game's own obstacle templates.

#include "devtools/AutoPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = AutoPlayer::Answer;
using Thing = AutoPlayer::Thing;

Thing Box(float minY, float maxY, float minZ, float maxZ, Thing::Kind kind = Thing::Kind::Hazard) {
    Thing t;
    t.kind = kind;
    t.bounds = engine::Bounds({0, (minY + maxY) / 2, (minZ + maxZ) / 2}, {16, maxY - minY, maxZ - minZ});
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
        std::vector<Thing> lane{c.hazard};
        if (c.withRamp) lane.push_back(ramp);
        EXPECT_EQ(AutoPlayer::AnswerFor(c.hazard, c.feetY, lane, c.speed), c.expected) << c.name;
    }
}

TEST(AutoPlayer, TheAirWindowIsTheJumpsOwnArc) {
    // Jump height 20 under gravity 200: 0.894 s in the air, the top at 0.447 s.
    const auto [up0, down0] = AutoPlayer::AirWindow(0, 20, 200);
    EXPECT_NEAR(up0, 0, 1e-5);
    EXPECT_NEAR(down0, 0.894f, 1e-3);
    const auto [up, down] = AutoPlayer::AirWindow(10, 20, 200);
    EXPECT_NEAR((up + down) / 2, 0.447f, 1e-3);
    // Feet at height 10 after t: 89.44 t - 100 t^2 = 10.
    EXPECT_NEAR(89.4427f * up - 100 * up * up, 10, 1e-2);
    EXPECT_NEAR(89.4427f * down - 100 * down * down, 10, 1e-2);
    // Nothing above the top of the jump is cleared.
    const auto [upHigh, downHigh] = AutoPlayer::AirWindow(21, 20, 200);
    EXPECT_EQ(upHigh, 0);
    EXPECT_EQ(downHigh, 0);
}

} // namespace
