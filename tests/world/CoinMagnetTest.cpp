/*
 * Drives the coin magnet through its whole life: picked up, running, paused, restarted, stopped
 * and timed out. A pickup goes through the game's attachment, whose updates start and end the
 * magnet, so the checks come after a frame or an explicit Update. While it runs, coins that enter
 * the magnet volume are pulled to the magnet in the hand and counted, provided that coin and
 * runner are in the same height band.
 */
#include "WorldFixture.h"

#include "engine/physics/Collider.h"
#include "world/Coin.h"

#include <cmath>
#include <limits>

using namespace worldtest;

namespace {

class CoinMagnetTest : public WorldTest {
protected:
    CoinMagnet& magnet() { return CoinMagnet::Instance(); }
    engine::Collider* volume() { return magnetVolume->GetComponent<engine::Collider>(); }
    // Only adds the magnet to the attachment; the tests run a frame or more before they look for
    // its effects.
    void pickMagnet() { game->attachment->Add(&magnet()); }
};

TEST_F(CoinMagnetTest, PullDurationsNeverDivideByZero) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float distance, pullSpeed, normalized, seconds;
    };
    // The time is distance / (speed * factor): 400 / 200 = 2 seconds, or 1 with factor 2. A factor
    // that is zero, negative or not finite counts as 1. Without a positive speed, or with a zero
    // or infinite distance, the time is 0.
    for (const Case c : {Case{400, 200, 1, 2}, Case{400, 200, 2, 1}, Case{400, 200, 0, 2}, Case{400, 200, -1, 2},
                         Case{400, 200, inf, 2}, Case{400, 200, nan, 2}, Case{400, 0, 1, 0}, Case{400, -5, 1, 0},
                         Case{0, 200, 1, 0}, Case{inf, 200, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.pullSpeed << " " << c.normalized);
        const float s = CoinMagnet::PullDuration(c.distance, c.pullSpeed, c.normalized);
        EXPECT_TRUE(std::isfinite(s));
        EXPECT_FLOAT_EQ(s, c.seconds);
    }
}

TEST_F(CoinMagnetTest, HeightBands) {
    struct Case {
        float y;
        int band;
    };
    // Below 0 is band 0, from 0 up to but not including 70 is band 1, and 70 itself already
    // belongs to band 2.
    for (const Case c : {Case{-0.01f, 0}, Case{-50, 0}, Case{0, 1}, Case{69.9f, 1}, Case{70, 2}, Case{90, 2}})
        EXPECT_EQ(CoinMagnet::HeightBand(c.y), c.band) << c.y;
}

TEST_F(CoinMagnetTest, RunsForItsDurationThenEndsWithThePowerDownSound) {
    pickMagnet();
    runFrame();
    EXPECT_TRUE(magnet().IsActive());
    EXPECT_TRUE(volume()->enabled());
    EXPECT_TRUE(model->meshCoinMagnet->enabled());
    EXPECT_EQ(count("bmx_magnet_on"), 1);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);
    ASSERT_TRUE(magnet().Powerup);
    // The frame that started the magnet has already been taken off its ten seconds.
    EXPECT_FLOAT_EQ(magnet().Powerup->timeLeft, 10 - engine::Time::deltaTime());
    // The effect object follows the magnet in the hand.
    EXPECT_EQ(particles->CoinEFX->transform()->position(), model->meshCoinMagnet->transform()->position());

    // The two waits enclose the end of the ten seconds: still on after about 9.5, off after about
    // 10.1.
    runSeconds(9.5f);
    EXPECT_TRUE(magnet().IsActive());
    runSeconds(0.6f);
    EXPECT_FALSE(magnet().IsActive());
    EXPECT_FALSE(game->attachment->IsActive(&magnet()));
    EXPECT_FALSE(volume()->enabled());
    EXPECT_FALSE(model->meshCoinMagnet->enabled());
    EXPECT_EQ(particles->CoinEFX->transform()->localPosition(), PickupParticles::coinEfxOffset);
    EXPECT_EQ(count("bmx_magnet_off"), 1);
}

TEST_F(CoinMagnetTest, ASecondPickupRestartsWithAFullTimerAndNoPowerDownBetween) {
    pickMagnet();
    runSeconds(6);
    ASSERT_TRUE(magnet().IsActive());
    pickMagnet();
    runFrame();
    EXPECT_EQ(count("bmx_magnet_on"), 2);
    // A restart must not pass through the normal ending, which would count one here.
    EXPECT_EQ(count("bmx_magnet_off"), 0);
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 2);
    // The second pickup reuses the entries of the first, although the statistics count both.
    EXPECT_EQ(game->attachment->modifiersList().size(), 1u);
    EXPECT_EQ(GameStats::Instance().GetActivePowerups().size(), 1u);
    // By now over 15 seconds have passed since the first pickup, so only a refilled timer can keep
    // the magnet on.
    runSeconds(9.5f);
    EXPECT_TRUE(magnet().IsActive());
    runSeconds(0.6f);
    EXPECT_FALSE(magnet().IsActive());
    EXPECT_EQ(count("bmx_magnet_off"), 1);
}

TEST_F(CoinMagnetTest, StoppedByTheRunItEndsWithoutThePowerDownSound) {
    // The sound count is not reset between the passes, so 0 in the second one covers both ways of
    // stopping.
    for (StopFlag flag : {StopFlag::STOP, StopFlag::STOP_NO_ENDING}) {
        SCOPED_TRACE(static_cast<int>(flag));
        pickMagnet();
        runFrame();
        ASSERT_TRUE(magnet().IsActive());
        if (flag == StopFlag::STOP)
            game->attachment->Stop();
        else
            game->attachment->StopWithNoEnding();
        // The stop is only requested above; this update lets the magnet act on it.
        game->attachment->Update();
        EXPECT_FALSE(magnet().IsActive());
        EXPECT_FALSE(volume()->enabled());
        EXPECT_EQ(count("bmx_magnet_off"), 0);
    }
}

TEST_F(CoinMagnetTest, PausedItHidesTheMagnetAndCannotEndUntilResumed) {
    pickMagnet();
    runFrame();
    magnet().Pause();
    EXPECT_FALSE(model->meshCoinMagnet->enabled());
    // Longer than the full duration, so the magnet is overdue when it is resumed.
    runSeconds(11);
    EXPECT_TRUE(magnet().IsActive()); // its timer ran out, but the routine was not stepped
    EXPECT_EQ(count("bmx_magnet_off"), 0);
    magnet().Resume();
    EXPECT_TRUE(model->meshCoinMagnet->enabled());
    // Resuming shows the mesh again even though the time is up; the ending waits for this frame to
    // step the routine.
    runFrame();
    EXPECT_FALSE(magnet().IsActive());
    EXPECT_EQ(count("bmx_magnet_off"), 1);
}

TEST_F(CoinMagnetTest, WithoutACharacterModelNothingStarts) {
    character->characterModel.reset();
    // Makes the magnet drop the model it remembers and look for it again, so that it finds none.
    magnet().InvalidateCache();
    pickMagnet();
    runFrame();
    EXPECT_FALSE(magnet().IsActive());
    EXPECT_TRUE(GameStats::Instance().GetActivePowerups().empty());
    EXPECT_EQ(count("bmx_magnet_on"), 0);
}

TEST_F(CoinMagnetTest, TheBoardsOwnMagnetKeepsTheTriggerAndMesh) {
    Helmet::Instance().useMagnet = true;
    // The board has to be active before the coin magnet starts, because the magnet then leaves the
    // shared trigger and mesh alone.
    game->attachment->Add(&Helmet::Instance());
    game->attachment->Update();
    ASSERT_TRUE(Helmet::Instance().IsActive());
    pickMagnet();
    runFrame();
    EXPECT_TRUE(magnet().IsActive());
    EXPECT_EQ(GameStats::Instance().pickedUpPowerups(), 1);
    EXPECT_FALSE(model->meshCoinMagnet->enabled());
    EXPECT_FALSE(volume()->enabled());
    // The board's magnet switched them on; the coin magnet's end leaves them so.
    volume()->SetEnabled(true);
    // Ends only the coin magnet; the board stays in the attachment.
    magnet().SetStop(StopFlag::STOP);
    game->attachment->Update();
    EXPECT_FALSE(magnet().IsActive());
    EXPECT_TRUE(volume()->enabled());
}

TEST_F(CoinMagnetTest, CoinsInTheRunnersHeightBandArePulledInOnceAndCounted) {
    game->IsInGame.SetValue(true);
    // Puts the runner on the right track, which is where the pulled coins are counted below.
    character->trackIndex = 2;
    pickMagnet();
    runFrame();
    struct Case {
        float runnerY, coinY;
        bool pulled;
    };
    // Coin and runner must share a band: 0 and 5 are both in band 1, 90 and 85 both in band 2, -10
    // and -20 both in band 0. The other two pairs straddle a limit, one at 70 and one at 0.
    for (const Case c :
         {Case{0, 5, true}, Case{90, 5, false}, Case{90, 85, true}, Case{0, -5, false}, Case{-10, -20, true}}) {
        SCOPED_TRACE(testing::Message() << c.runnerY << " " << c.coinY);
        character->transform()->SetPosition({20, c.runnerY, 0});
        // Each case starts from zero, so the totals below are 0 or 1.
        GameStats::ResetInstance();
        TrackObject* coin = lendCoinAt({0, c.coinY, 40});
        auto* box = coin->GetComponent<engine::Collider>();
        // Raised by hand, so the pull is tested without relying on the physics to report the
        // overlap.
        magnetVolume->OnEnter.Raise(*box);
        // Taking a coin switches its collider off at once, before the pull has run.
        EXPECT_EQ(box->enabled(), !c.pulled);
        // The volume overlaps the coin all along: with its trigger off the coin never enters it again.
        for (int i = 0; i < 60; ++i)
            eng.Step();
        EXPECT_EQ(GameStats::Instance().coins(), c.pulled ? 1 : 0);
        EXPECT_EQ(GameStats::Instance().coinsCoinMagnet(), c.pulled ? 1 : 0);
        if (c.pulled) {
            EXPECT_EQ(GameStats::Instance().coinsCollectedOnRightTrack(), 1);
            const engine::Vector3 hand = model->meshCoinMagnet->transform()->position();
            EXPECT_LT(engine::Vector3::Distance(coin->transform()->position(), hand), 1e-3f);
        }
        // A coin left lying would be pulled once the runner comes into its band.
        coin->Deactivate();
        pool->Put(coin);
    }
}

// Here the physics itself has to report the coin entering the volume; no event is raised by hand.
TEST_F(CoinMagnetTest, AnEnteringCoinIsPulledByTheTrigger) {
    game->IsInGame.SetValue(true);
    pickMagnet();
    runFrame();
    character->transform()->SetPosition({0, 0, 0});
    lendCoinAt({20, 0, 50});
    for (int i = 0; i < 60; ++i)
        runFrame();
    // One coin in both totals: it was counted once, and as a magnet coin.
    EXPECT_EQ(GameStats::Instance().coinsCoinMagnet(), 1);
    EXPECT_EQ(GameStats::Instance().coins(), 1);
}

} // namespace
