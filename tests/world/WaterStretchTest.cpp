// The track's water stretches as the city pieces hold them: a lane with a water board or a raft pickup carries the
// runner over the water, a plain water lane drowns it.

#include "MovementScene.h"

#include "world/Raft.h"
#include "world/WaterBoard.h"

#include <cmath>
#include <ostream>

using namespace movetest;

namespace {

// The expected outcome for a lane, which selects the set of checks at the end of the test.
enum class Crossing { Board, Raft, Drowns };

// One row of the table. The z values are relative to the layout; the test adds pieceZ to turn them
// into track positions.
struct Stretch {
    const char* layout;
    int lane;
    float runnerAt; // the runner's z in the layout when the layout appears
    float waterStart, waterEnd;
    Crossing crossing;
};

// GoogleTest finds this overload by argument-dependent lookup and uses it to name the row in its
// output, instead of dumping the struct's bytes.
void PrintTo(const Stretch& s, std::ostream* os) {
    *os << s.layout << " lane " << s.lane;
}

class WaterStretchTest : public MovementScene, public ::testing::WithParamInterface<Stretch> {
protected:
    void SetUp() override {
        MovementScene::SetUp();
        BuildMovement();
        // The board events are static and so shared by all boards. The handlers note the lane and
        // the runner's z at that moment, for the checks on where the ride began and ended.
        subs += WaterBoard::GetOnWaterBoard.Subscribe([this](int lane) {
            on.push_back(lane);
            onAt = character->rolePosZ;
        });
        subs += WaterBoard::GetOffWaterBoard.Subscribe([this](int lane) {
            off.push_back(lane);
            offAt = character->rolePosZ;
        });
    }
    void TearDown() override {
        // Disconnected before the base class tears the scene down, because the handlers read the
        // character and the static events outlive the test.
        subs.Clear();
        MovementScene::TearDown();
    }

    engine::Subscriptions subs;
    std::vector<int> on, off;
    float onAt = 0, offAt = 0;
};

TEST_P(WaterStretchTest, TheRunnerCrossesOnlyOnABoardOrARaft) {
    const Stretch s = GetParam();
    character->initialTrackIndex = s.lane;
    StartRunOnTheGround();
    ASSERT_EQ(character->trackIndex, s.lane);
    int falls = 0;
    subs += character->OnFallIntoWater.Subscribe([&] { ++falls; });

    // Lays the piece so that the runner stands at runnerAt within it: 270 puts the piece's origin
    // 270 behind the runner.
    const float pieceZ = character->rolePosZ - s.runnerAt;
    engine::GameObject* layout = LayLayout(s.layout, pieceZ);
    ASSERT_NE(layout, nullptr);
    WaterBoard* board = nullptr;
    // A layout may have a board in another lane, so the one whose x falls in the runner's lane is
    // picked. The check below then demands a board exactly in the rows that expect one.
    for (WaterBoard* b : layout->GetComponentsInChildren<WaterBoard>())
        if (WaterBoard::LaneFromX(b->transform()->position().x) == s.lane) board = b;
    ASSERT_EQ(board != nullptr, s.crossing == Crossing::Board);

    // Along the stretch: where the raft started, and how far the board strayed from the runner while carrying it.
    float raftAt = -1, boardLead = 0;
    const float start = pieceZ + s.waterStart, end = pieceZ + s.waterEnd;
    // Stops 20 past the water or at the runner's death; 1200 steps cap a run that does neither.
    for (int f = 0; f < 60 * 20 && character->rolePosZ < end + 20 && !game->isDead; ++f) {
        eng->Step();
        // The negative start value means "not yet", so only the first frame with an active raft is
        // recorded, relative to the layout.
        if (raftAt < 0 && Raft::Instance().IsActive()) raftAt = character->rolePosZ - pieceZ;
        if (board && board->IsTravelling()) {
            const engine::Transform* deck = board->target.get();
            // Keeps the largest gap in either direction, so one bad frame during the ride is
            // enough to fail the limit below.
            boardLead = std::max(boardLead, std::fabs(deck->position().z - character->rolePosZ));
            EXPECT_NEAR(deck->position().x, character->transform()->position().x, 0.01f);
        }
    }

    if (s.crossing == Crossing::Drowns) {
        EXPECT_EQ(falls, 1);
        EXPECT_TRUE(game->isDead);
        EXPECT_EQ(game->HitType(), Character::CriticalHitType::FallIntoWater);
        EXPECT_GE(character->rolePosZ, start - 5) << "drowned before the water";
        EXPECT_LE(character->rolePosZ, start + 5);
        return;
    }
    EXPECT_EQ(falls, 0);
    EXPECT_FALSE(game->isDead);
    EXPECT_EQ(game->CharacterState(), running);
    EXPECT_EQ(character->trackIndex, s.lane);
    if (s.crossing == Crossing::Board) {
        // Comparing whole lists also proves that boarding and leaving each happened once.
        EXPECT_EQ(on, std::vector<int>{s.lane});
        EXPECT_EQ(off, std::vector<int>{s.lane});
        // Boarded at the water's edge, carried under the runner's feet to its far end.
        EXPECT_LE(onAt, start);
        EXPECT_GE(onAt, start - 10);
        // For water from 40 to 100 the ride has to begin between 30 and 40 and finish between 94
        // and 100.
        EXPECT_GE(offAt, end - 6);
        EXPECT_LE(offAt, end);
        EXPECT_LT(boardLead, 6);
        EXPECT_FALSE(Raft::Instance().IsActive());
    } else {
        EXPECT_TRUE(on.empty());
        // With water at 320 the raft must start between 290 and 320.
        EXPECT_GE(raftAt, s.waterStart - 30) << "the raft started far before the water";
        EXPECT_LE(raftAt, s.waterStart);
        // Ridden on past the water: the raft has no timer.
        EXPECT_TRUE(Raft::Instance().IsActive());
        EXPECT_EQ(log.Count("task Raft 1"), 1);
    }
}

// The same layout appears with different lanes, so the outcome depends on the lane and not just
// the piece. The third row starts at 270, beyond the wall that fills 60 to 260 of that layout and
// 50 before its water.
INSTANTIATE_TEST_SUITE_P(TrackLayouts, WaterStretchTest,
                         ::testing::Values(Stretch{"templates/layouts/water_240", 0, 0, 40, 100, Crossing::Board},
                                           Stretch{"templates/layouts/water_240", 2, 0, 40, 100, Crossing::Drowns},
                                           Stretch{"templates/layouts/wall_right_400", 2, 270, 320, 380,
                                                   Crossing::Raft},
                                           Stretch{"templates/layouts/canal_240", 0, 0, 80, 140, Crossing::Board},
                                           Stretch{"templates/layouts/canal_240", 1, 0, 80, 140, Crossing::Raft},
                                           Stretch{"templates/layouts/canal_240", 2, 0, 80, 140, Crossing::Drowns}));

} // namespace
