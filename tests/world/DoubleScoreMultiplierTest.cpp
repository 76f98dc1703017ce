/*
 * Runs the double-score power-up through the attachment that owns its lifetime: added, ticked
 * frame by frame, then expired, renewed or stopped. The flag and the multiplier are read from
 * PlayerInfo, and the change event is counted to catch missing or surplus notices.
 */
#include "WorldFixture.h"

using namespace worldtest;

namespace {

class DoubleScoreMultiplierTest : public WorldTest {
protected:
    DoubleScoreMultiplier& x2() { return DoubleScoreMultiplier::Instance(); }
    void SetUp() override {
        WorldTest::SetUp();
        changes = PlayerInfo::Instance().onScoreMultiplierChanged.Subscribe([this] { ++raised; });
    }
    engine::Subscription changes;
    int raised = 0;
};

TEST_F(DoubleScoreMultiplierTest, DoublesTheMultiplierForItsDurationThenSoundsThePowerDown) {
    const int plain = PlayerInfo::Instance().scoreMultiplier();
    game->attachment->Add(&x2());
    runFrame();
    EXPECT_TRUE(PlayerInfo::Instance().doubleScore());
    EXPECT_EQ(PlayerInfo::Instance().scoreMultiplier(), 2 * plain);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);
    // Slightly more than the ten-second duration, so the power-up has surely run out.
    runSeconds(10.1f);
    EXPECT_FALSE(PlayerInfo::Instance().doubleScore());
    EXPECT_FALSE(game->attachment->IsActive(&x2()));
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 1);
    // One notice for switching on and one for switching off.
    EXPECT_EQ(raised, 2);
}

TEST_F(DoubleScoreMultiplierTest, ASecondPickupDropsTheFlagAndSetsItAgainWithAFullTimer) {
    game->attachment->Add(&x2());
    runSeconds(5);
    // Forgets the first pickup's notice, so the 2 below stands for the flag dropping and being set
    // again.
    raised = 0;
    game->attachment->Add(&x2());
    EXPECT_FALSE(PlayerInfo::Instance().doubleScore()); // Reset at the pickup
    runFrame();
    EXPECT_TRUE(PlayerInfo::Instance().doubleScore());
    EXPECT_EQ(raised, 2);
    // One frame has run since the second pickup, so ten seconds less that frame remain, not the
    // five left over from the first.
    EXPECT_FLOAT_EQ(x2().Powerup->timeLeft, 10 - engine::Time::deltaTime());
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 0);
}

TEST_F(DoubleScoreMultiplierTest, StoppedItClearsTheFlagSilentlyAndTheJetpackDoesNotPauseIt) {
    EXPECT_FALSE(x2().ShouldPauseInFlypack());
    game->attachment->Add(&x2());
    runFrame();
    game->attachment->PauseInFlypackMode();
    EXPECT_FALSE(x2().Paused());
    // A stop clears the flag as expiry does, but without the power-down sound.
    game->attachment->Stop();
    game->attachment->Update();
    EXPECT_FALSE(PlayerInfo::Instance().doubleScore());
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 0);
}

} // namespace
