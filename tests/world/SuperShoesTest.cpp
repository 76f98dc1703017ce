/*
 * Checks a timed power-up from pickup to its end through the game's attachment list, which adds,
 * pauses, resumes and stops it. SetUp counts the start and stop events of the shared shoes
 * instance, and the tests compare those counts with the character's jump flag, the visible shoe
 * models and the long magnet. Frames must run between pickup and check, because adding alone does
 * not yet switch the effects on.
 */
#include "WorldFixture.h"

#include "engine/physics/Collider.h"

using namespace worldtest;

namespace {

class SuperShoesTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        subs += shoes().OnSwitchToSuperShoes.Subscribe([this] { ++switched; });
        subs += shoes().SuperShoesOnStop.Subscribe([this] { ++stopped; });
        eng.Step(); // the long magnet takes its references
    }
    SuperShoes& shoes() { return SuperShoes::Instance(); }
    bool wearing() const { return model->leftShoeInstance->activeSelf() && model->rightShoeInstance->activeSelf(); }
    engine::Subscriptions subs;
    int switched = 0, stopped = 0;
};

TEST_F(SuperShoesTest, HigherJumpsShoesAndTheLongMagnetForTheirDuration) {
    game->attachment->Add(&shoes());
    runFrame();
    EXPECT_TRUE(shoes().IsActive());
    EXPECT_TRUE(character->isJumpingHigher);
    EXPECT_TRUE(wearing());
    EXPECT_TRUE(longMagnet->IsSucking());
    EXPECT_TRUE(longVolume->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(switched, 1);
    // One frame has already run, so this goes just past the end of the effect's time.
    runSeconds(10.1f);
    EXPECT_FALSE(shoes().IsActive());
    EXPECT_FALSE(character->isJumpingHigher);
    EXPECT_FALSE(wearing());
    EXPECT_FALSE(longMagnet->IsSucking());
    EXPECT_FALSE(longVolume->GetComponent<engine::Collider>()->enabled());
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 1);
}

TEST_F(SuperShoesTest, ASecondPickupRestartsThemWithoutAStopBetween) {
    game->attachment->Add(&shoes());
    runSeconds(4);
    game->attachment->Add(&shoes());
    EXPECT_FALSE(character->isJumpingHigher); // Reset at the pickup
    runFrame();
    EXPECT_TRUE(character->isJumpingHigher);
    EXPECT_EQ(switched, 2);
    EXPECT_EQ(stopped, 0);
    // By now 13.5 seconds have passed since the first pickup, longer than one pickup lasts, so
    // still being active proves that the time counts from the second.
    runSeconds(9.5f);
    EXPECT_TRUE(shoes().IsActive());
}

TEST_F(SuperShoesTest, PausedInFlightTheyDropTheShoesKeepTheMagnetAndComeBackAtLanding) {
    game->attachment->Add(&shoes());
    runFrame();
    game->attachment->PauseInFlypackMode();
    EXPECT_TRUE(shoes().Paused());
    EXPECT_FALSE(wearing());
    EXPECT_TRUE(longMagnet->IsSucking());
    runSeconds(1);
    game->attachment->Resume();
    EXPECT_TRUE(wearing());
}

TEST_F(SuperShoesTest, StoppedByTheRunTheyEndSilently) {
    game->attachment->Add(&shoes());
    runFrame();
    game->attachment->StopWithNoEnding();
    // The stop is carried out by this Update, called by hand so that no whole frame runs in
    // between.
    game->attachment->Update();
    EXPECT_FALSE(shoes().IsActive());
    EXPECT_FALSE(character->isJumpingHigher);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 0);
}

TEST_F(SuperShoesTest, StopUseTakesTheShoesOffAtOnce) {
    game->attachment->Add(&shoes());
    runFrame();
    shoes().StopUse();
    EXPECT_FALSE(shoes().IsActive());
    EXPECT_FALSE(wearing());
}

} // namespace
