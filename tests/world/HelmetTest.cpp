// The board power-up: starting, the cool-down, a crash on land and in water, the catalogue's abilities.

#include "WorldFixture.h"
#include "engine/render/ParticleSystem.h"
#include "world/FlagObject.h"
#include "world/HelmetManager.h"
#include "world/TrackController.h"
#include "world/TrackPiece.h"

namespace worldtest {
namespace {

class HelmetTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Stands in the model for the bone that carries the board. The tests watch whether it is
        // active to see if the board is shown.
        boardBone = engine::GameObject::Create("BoneHelmet", model->transform());
        model->helmetRoot = boardBone->transform();
        // Two boards in stock: enough for two starts, which is what the cool-down test and the
        // crash cases use up.
        PlayerInfo::Instance().SetUpgradeAmount(PropType::helmet, 2);
        subs += board().OnJump.Subscribe([this] { ++jumps; });
        subs += board().OnJumpFromWater.Subscribe([this] { ++waterJumps; });
        subs += board().OnHardReset.Subscribe([this] { ++hardResets; });
    }
    void TearDown() override {
        // The callbacks count in this fixture, so they are removed while it still exists. The
        // board is a shared object and outlives the test.
        subs.Clear();
        HelmetManager::Instance().SetDatabase(saved);
        WorldTest::TearDown();
    }
    static Helmet& board() { return Helmet::Instance(); }
    // Adding alone is not enough for the checks that follow; the update gives the attachment its
    // turn to start the board.
    void start() {
        game->attachment->Add(&board());
        game->attachment->Update();
    }
    // A catalogue of one board, the equipped one, with the given abilities.
    void equipBoard(bool magnet, bool multiplier) {
        auto db = std::make_shared<RailvaneBase::Data::HelmetDatabase>();
        auto entry = std::make_shared<RailvaneBase::Data::HelmetData>();
        // The entry must have the type of the equipped board, otherwise a look-up for that board
        // would not find these abilities.
        entry->Type = PlayerInfo::Instance().currentHelmet();
        entry->UseMagent = magnet;
        entry->UseMutiplier = multiplier;
        db->Helmets.push_back(entry);
        HelmetManager::Instance().SetDatabase(db);
    }

    engine::Collider* volume() const { return magnetVolume->GetComponent<engine::Collider>(); }

    std::shared_ptr<RailvaneBase::Data::HelmetDatabase> saved = HelmetManager::Instance().database;
    engine::GameObject* boardBone = nullptr;
    engine::Subscriptions subs;
    int jumps = 0, waterJumps = 0, hardResets = 0;
};

TEST_F(HelmetTest, StartingWhileCoolingDownConsumesNothing) {
    start();
    ASSERT_TRUE(board().IsActive());
    EXPECT_EQ(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet), 1);
    board().SetStop(StopFlag::STOP_NO_ENDING);
    // With no time left the next frame ends the ride, so the test need not wait for the full
    // duration.
    board().Powerup->timeLeft = 0;
    runFrame();
    ASSERT_FALSE(board().IsActive());
    ASSERT_TRUE(board().isInCooldown);

    start();
    runFrame();
    EXPECT_FALSE(board().IsActive());
    // The refused start takes no board from the stock and, as the next check shows, reports no
    // second use to the tasks.
    EXPECT_EQ(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet), 1);
    EXPECT_EQ(reportsOf(TaskTarget::Helmet), 1);

    // The end of the cool-down makes it startable again.
    board().HardReset();
    start();
    EXPECT_TRUE(board().IsActive());
    EXPECT_EQ(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet), 0);
}

TEST_F(HelmetTest, PausedTheBoardIsHiddenAndShownAgain) {
    // Switched off beforehand, so the start has to show it.
    boardBone->SetActive(false);
    start();
    ASSERT_TRUE(board().IsActive());
    EXPECT_TRUE(boardBone->activeSelf());
    ASSERT_TRUE(model->currentHelmet);
    EXPECT_TRUE(model->currentHelmet->activeInHierarchy());
    game->attachment->PauseInFlypackMode();
    EXPECT_FALSE(boardBone->activeSelf());
    game->attachment->Resume();
    EXPECT_TRUE(boardBone->activeSelf());
    // The ride ends: the board model goes away, the timer logic went on while paused.
    board().Powerup->timeLeft = 0;
    runFrame();
    EXPECT_FALSE(board().IsActive());
    // The model object is kept after the ride and merely switched off.
    EXPECT_FALSE(model->currentHelmet->activeSelf());
}

TEST_F(HelmetTest, CrashOnLandAndInWater) {
    struct Case {
        Character::CriticalHitType hit;
        int jumps, waterJumps;
    };
    for (const Case c :
         {Case{Character::CriticalHitType::Train, 1, 0}, Case{Character::CriticalHitType::FallIntoWater, 0, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.hit));
        // Ends the cool-down left by the case before; without this the second start would be
        // refused.
        board().HardReset();
        jumps = waterJumps = 0;
        played.clear();
        start();
        ASSERT_TRUE(board().IsActive());
        // The kind of hit has to be set before the frame that ends the ride, because it decides
        // between the jump event and the one from the water.
        game->type = c.hit;
        board().SetStop(StopFlag::STOP);
        board().Powerup->timeLeft = 0;
        runFrame();
        EXPECT_FALSE(board().IsActive());
        EXPECT_TRUE(board().isInCooldown);
        EXPECT_EQ(count("fenwa_Kq_H_crash"), 1);
        // The burst: the runner had none, so it got the board's own.
        ASSERT_TRUE(character->helmetCrashParticleSystem);
        EXPECT_TRUE(character->helmetCrashParticleSystem->gameObject()->activeSelf());
        // This is the sound of a ride that simply runs out. A crash plays its own sound instead.
        EXPECT_EQ(count("fenwa_Kq_powerDown"), 0);
        EXPECT_EQ(jumps, c.jumps);
        EXPECT_EQ(waterJumps, c.waterJumps);
        // The character hops on after the burst.
        character->isJumping = false;
        runSeconds(0.3f);
        EXPECT_TRUE(character->isJumping);
        EXPECT_GT(character->verticalSpeed, 0);
        runSeconds(3);
        EXPECT_FALSE(character->helmetCrashParticleSystem->gameObject()->activeSelf());
        // Puts the type back after the water case.
        game->type = Character::CriticalHitType::Train;
    }
}

TEST_F(HelmetTest, ACrashClearsTheObstaclesWithinTheDistanceAhead) {
    auto* trackGo = engine::GameObject::Create("Track");
    // The controller is added to an inactive object and disabled before that object is switched
    // on. It still registers as the instance, as the check below confirms.
    trackGo->SetActive(false);
    auto* track = trackGo->AddComponent<TrackController>();
    track->SetEnabled(false);
    auto* pieceGo = engine::GameObject::Create("Piece");
    auto* piece = pieceGo->AddComponent<TrackPiece>();
    // The piece is entered by hand, so the crash finds its obstacles among the active pieces.
    track->activeTrackPieces.emplace_back(piece);
    trackGo->SetActive(true);
    ASSERT_EQ(TrackController::Instance(), track);

    game->currentSpeed = game->speed.min * 1.5f;
    // The distance grows with speed: at 1.5 times the lowest speed, 100 would become 150, with the
    // near obstacle at 135 and the far one at 165.
    const float reach = board().RemoveObstaclesDistance * 1.5f;
    ASSERT_GT(reach, 0);
    // With the runner at 0, the z of an obstacle is its distance ahead.
    character->rolePosZ = 0;
    auto obstacleAt = [&](const char* name, float z) {
        auto* go = engine::GameObject::Create(name, pieceGo->transform());
        go->AddComponent<FlagObject>();
        go->transform()->SetLocalPosition({0, 0, z});
        return go;
    };
    auto* near = obstacleAt("Near", reach * 0.9f);
    auto* far = obstacleAt("Far", reach * 1.1f);

    start();
    // The run's crash handling hands the deadly hit to the ridden board.
    game->WillDie();
    EXPECT_EQ(board().Stop(), StopFlag::STOP);
    EXPECT_FALSE(game->isDead);
    runSeconds(0.3f);
    EXPECT_TRUE(board().isInCooldown);
    EXPECT_FALSE(board().IsActive());
    // A cleared obstacle is not destroyed but moved far below the track. The one beyond the reach
    // keeps its height.
    EXPECT_FLOAT_EQ(near->transform()->localPosition().y, -1000);
    EXPECT_FLOAT_EQ(far->transform()->localPosition().y, 0);
}

TEST_F(HelmetTest, TheCatalogueGivesTheAbilitiesUntilTheEnd) {
    // The catalogue must be in place before the start, which is when the board takes on its
    // abilities.
    equipBoard(true, true);
    start();
    ASSERT_TRUE(board().IsActive());
    EXPECT_TRUE(board().UseMagent());
    EXPECT_TRUE(board().useMutiplier);
    EXPECT_TRUE(GameStats::Instance().scoreBooster10Activated());
    EXPECT_TRUE(model->meshCoinMagnet->enabled());
    EXPECT_TRUE(volume()->enabled());
    EXPECT_EQ(count("bmx_magnet_on"), 1);

    // The board's magnet pulls only the coins in the runner's height band.
    game->IsInGame.SetValue(true);
    character->transform()->SetPosition({0, 10, 0});
    struct Case {
        float coinY;
        bool pulled;
    };
    // The runner is at height 10. A coin at 75 is too far above, one at 5 is within the band.
    for (const Case c : {Case{75, false}, Case{5, true}}) {
        SCOPED_TRACE(c.coinY);
        const int before = GameStats::Instance().coinsCoinMagnet();
        TrackObject* coin = lendCoinAt({0, c.coinY, 40});
        auto* box = coin->GetComponent<engine::Collider>();
        // The contact is raised by hand, so the height check is tested without moving the coin
        // into the volume.
        magnetVolume->OnEnter.Raise(*box);
        // A pulled coin loses its collider at once, a refused one keeps it and can still be
        // touched.
        EXPECT_EQ(box->enabled(), !c.pulled);
        for (int i = 0; i < 60; ++i)
            eng.Step();
        // The count rises after the coin has had a second to reach the runner, hence the steps
        // before it.
        EXPECT_EQ(GameStats::Instance().coinsCoinMagnet(), before + (c.pulled ? 1 : 0));
        // Each coin goes back to the pool before the next case borrows one.
        coin->Deactivate();
        pool->Put(coin);
    }

    // No stop flag is set here, so the ride runs out by itself: it plays the power-down sound and
    // reports the expiry.
    board().Powerup->timeLeft = 0;
    runFrame();
    EXPECT_FALSE(board().IsActive());
    EXPECT_FALSE(board().UseMagent());
    EXPECT_FALSE(GameStats::Instance().scoreBooster10Activated());
    EXPECT_FALSE(model->meshCoinMagnet->enabled());
    EXPECT_FALSE(volume()->enabled());
    // The coin effect must be back at its usual offset once the magnet is gone.
    EXPECT_EQ(particles->CoinEFX->transform()->localPosition(), PickupParticles::coinEfxOffset);
    EXPECT_EQ(count("fenwa_Kq_powerDown"), 1);
    EXPECT_EQ(reportsOf(TaskTarget::HelmetExpire), 1);
}

} // namespace
} // namespace worldtest
