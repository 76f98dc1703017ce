#include "MovementScene.h"

#include "run/GameStats.h"
#include "world/BoundJump.h"
#include "world/SpringJump.h"

#include <functional>

using namespace movetest;

namespace {

class ArcJumpStateTest : public MovementScene {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
    }
};

// Both arc jumps share the take-off and stop bookkeeping; each case starts its jump the way its pickup does.
TEST_F(ArcJumpStateTest, BothJumpsTakeOffStopAndRebindAlike) {
    struct Case {
        const char* name;
        ArcJumpState* state;
        std::function<void()> pickUp;
    };
    const Case cases[] = {
        {"bound jump", bound, [this] { game->PickupBound(70, 400, 400, 0); }},
        {"spring jump", spring, [this] { game->PickupPogostick(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartRunOnTheGround();
        const int powerups = GameStats::Instance().pickedUpPowerups();
        character->StartStumble();
        character->inAirJump = true;
        int starts = 0, stops = 0;
        bool activeAtStart = false;
        engine::Subscriptions subs;
        subs += c.state->OnStart.Subscribe([&] {
            ++starts;
            activeAtStart = c.state->isActive;
        });
        subs += c.state->OnStop.Subscribe([&] { ++stops; });

        c.pickUp();
        eng->Step();
        ASSERT_EQ(game->CharacterState(), c.state);
        EXPECT_EQ(starts, 1);
        EXPECT_TRUE(activeAtStart); // the looks read the flag when they hear the start
        EXPECT_FALSE(character->isStumbling);
        EXPECT_FALSE(character->inAirJump);
        EXPECT_FALSE(character->IsGrounded.Value());
        EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), powerups + 1);

        // The jetpack's way of ending it; the menu after that must not report a second stop.
        c.state->Stop();
        EXPECT_FALSE(c.state->isActive);
        EXPECT_EQ(stops, 1);
        game->StartTopMenu();
        eng->Step();
        EXPECT_EQ(stops, 1);

        // A replaced character model: the references go and the next take-off looks them up again.
        c.state->InvalidateCache();
        EXPECT_FALSE(c.state->character);
        EXPECT_FALSE(c.state->characterTransform);
        StartRunOnTheGround();
        c.pickUp();
        eng->Step();
        EXPECT_EQ(game->CharacterState(), c.state);
        EXPECT_EQ(c.state->character.get(), character);
        EXPECT_TRUE(c.state->characterTransform);
        EXPECT_EQ(starts, 2);
        game->StartTopMenu();
        eng->Step();
        EXPECT_EQ(stops, 2);
    }
}

} // namespace
