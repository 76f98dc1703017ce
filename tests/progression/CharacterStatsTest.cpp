// The running character's moves, passes, crashes and stumbles become run statistics and mission events.

#include "ProgressionFixture.h"

#include "progression/CharacterStats.h"
#include "run/Character.h"
#include "run/GameStats.h"

namespace {

using namespace progtest;

// Character and CharacterStats sit on the same game object, so a test can raise the character's
// events by hand and look at what the stats component makes of them.
class CharacterStatsTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        eng = std::make_unique<engine::Engine>();
        // GameStats is a singleton that the base fixture does not reset, so counts from an earlier
        // test would otherwise carry over into this one.
        GameStats::Instance().Reset();
        engine::GameObject* go = engine::GameObject::Create("Runner");
        character = go->AddComponent<Character>();
        go->AddComponent<CharacterStats>();
        eng->Step();
    }
    Character* character = nullptr;
};

TEST_F(CharacterStatsTest, StumblesAreReportedByTheExactColliderName) {
    // The match is case-sensitive and on the whole name: "side" and "collider" report nothing,
    // while "Side" and "collider stumble" count as bumping a train. TaskTarget::none marks the
    // names that must stay silent.
    const std::pair<const char*, TaskTarget> cases[] = {{"blocker_standard", TaskTarget::BumpBarrier},
                                                        {"blocker_jump", TaskTarget::BumpBarrier},
                                                        {"blocker_roll", TaskTarget::BumpBarrier},
                                                        {"bush", TaskTarget::BumpBush},
                                                        {"powerbox", TaskTarget::BumpBush},
                                                        {"lightSignal", TaskTarget::BumpLightSignal},
                                                        {"side", TaskTarget::none},
                                                        {"collider", TaskTarget::none},
                                                        {"Side", TaskTarget::BumpTrain},
                                                        {"collider stumble", TaskTarget::BumpTrain},
                                                        {"train_roof", TaskTarget::BumpTrain}};
    for (auto [name, target] : cases) {
        SCOPED_TRACE(name);
        // A new listener for each name, so that the report of the previous name is not counted
        // again.
        Reports reports;
        character->OnStumble.Raise({}, {}, {}, name);
        if (target == TaskTarget::none)
            EXPECT_TRUE(reports.seen.empty());
        else
            EXPECT_EQ(reports.seen, (std::vector<std::pair<TaskTarget, int>>{{target, 1}}));
    }
}

TEST_F(CharacterStatsTest, MovesPassesAndCrashesRaiseTheirCounters) {
    GameStats& s = GameStats::Instance();
    Reports reports;
    character->OnJump.Raise();
    character->OnJumpOverTrain.Raise();
    // Lane 0 gives one left roll, lane 1 one centre roll and the two 2s two right rolls. Lane 7
    // belongs to none of them, so the total is 5 while the lanes add up to 4.
    for (int lane : {0, 1, 2, 2, 7}) { // a lane outside the three counts the roll only
        character->trackIndex = lane;
        character->OnRoll.Raise();
    }
    // The high barrier counts twice, once as a barrier jumped and once as a high one. None adds to
    // neither.
    character->OnPassedObstacle.Raise(Character::ObstacleType::JumpHighBarrier);
    character->OnPassedObstacle.Raise(Character::ObstacleType::RollBarrier);
    character->OnPassedObstacle.Raise(Character::ObstacleType::None);
    // A hit by a moving train has its own counter and must leave trainHit at 0.
    character->OnCriticalHit.Raise(Character::CriticalHitType::MovingTrain);
    character->OnCriticalHit.Raise(Character::CriticalHitType::FallIntoWater);
    character->OnChangeTrack.Raise({});
    EXPECT_EQ(s.jumps(), 1);
    EXPECT_EQ(s.jumpsOverTrains(), 1);
    EXPECT_EQ(s.rolls(), 5);
    EXPECT_EQ(s.rollsLeftTrack(), 1);
    EXPECT_EQ(s.rollsCenterTrack(), 1);
    EXPECT_EQ(s.rollsRightTrack(), 2);
    EXPECT_EQ(s.jumpBarrier(), 1);
    EXPECT_EQ(s.jumpHighBarrier, 1);
    EXPECT_EQ(s.rollUnderBarrier(), 1);
    EXPECT_EQ(s.movingTrainHit(), 1);
    EXPECT_EQ(s.trainHit(), 0);
    EXPECT_EQ(s.fallIntoWater, 1);
    EXPECT_EQ(s.trackChanges, 1);
    // The counters tell the missions.
    EXPECT_EQ(reports.Sum(TaskTarget::Jump), 1);
    EXPECT_EQ(reports.Sum(TaskTarget::Roll), 5);
    EXPECT_EQ(reports.Sum(TaskTarget::JumpTrain), 1);
    s.Reset();
    // These three are read as plain fields and not through accessors, so Reset has to clear them
    // as well.
    EXPECT_EQ(s.trackChanges + s.jumpHighBarrier + s.fallIntoWater, 0);
}

} // namespace
