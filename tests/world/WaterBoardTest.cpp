// The water board: its lane from x, boarding on the first touch and the trip to the end of the water.

#include "world/WaterBoard.h"

#include "WorldFixture.h"

#include <gtest/gtest.h>

namespace {

// The edges at -10 and 10 both belong to the middle lane; x must go past them to count as lane 0
// or 2.
TEST(WaterBoardTest, LaneFromX) {
    struct Case {
        float x;
        int lane;
    };
    for (const Case c : {Case{-12, 0}, Case{-10, 1}, Case{0, 1}, Case{10, 1}, Case{10.5f, 2}, Case{20, 2}})
        EXPECT_EQ(WaterBoard::LaneFromX(c.x), c.lane) << c.x;
}

} // namespace

namespace worldtest {
namespace {

class WaterBoardTouchTest : public WorldTest {};

TEST_F(WaterBoardTouchTest, FirstTouchBoardsOnceAndTheEndMarkerWins) {
    auto* go = engine::GameObject::Create("WaterBoard");
    // Kept inactive until the collider, target and end are in place, so the board is complete when
    // it is switched on.
    go->SetActive(false);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->isTrigger = true;
    box->size = {10, 4, 40};
    auto* boardGo = engine::GameObject::Create("Board", go->transform());
    auto* endGo = engine::GameObject::Create("End");
    endGo->transform()->SetPosition({0, 0, 100});
    auto* wb = go->AddComponent<WaterBoard>();
    wb->target = boardGo->transform();
    wb->end = endGo->transform();
    // On its own this would carry the board far beyond 100. EndZ must still give 100, the z of the
    // End marker.
    wb->MoveZ = 500;
    wb->distance = -5;
    go->SetActive(true);
    go->transform()->SetPosition({-12, 0, 0});
    wb->OnActivate();
    EXPECT_FLOAT_EQ(wb->EndZ(), 100);

    std::vector<int> on, off;
    auto a = WaterBoard::GetOnWaterBoard.Subscribe([&](int lane) { on.push_back(lane); });
    auto b = WaterBoard::GetOffWaterBoard.Subscribe([&](int lane) { off.push_back(lane); });
    character->rolePosZ = -20;
    EXPECT_TRUE(wb->BeTouched());
    // A further touch during the trip still returns true but sends no second boarding event.
    EXPECT_TRUE(wb->BeTouched());
    EXPECT_EQ(on, std::vector<int>{0});

    // The board keeps its lead on the runner until it reaches the marker.
    const float lead = boardGo->transform()->position().z + 20;
    character->rolePosZ = 50;
    wb->LateUpdate();
    EXPECT_FLOAT_EQ(boardGo->transform()->position().z, 50 + lead);
    EXPECT_TRUE(off.empty());
    // Reaching the end exactly is enough to finish the trip; after that a touch is refused.
    character->rolePosZ = 100;
    wb->LateUpdate();
    EXPECT_EQ(off, std::vector<int>{0});
    EXPECT_FALSE(wb->BeTouched());
}

TEST_F(WaterBoardTouchTest, TheAuthoredBoardTrimsItsTriggerAndTravelsItsLength) {
    auto t = engine::Assets::LoadTemplate("templates/boards/water_board");
    ASSERT_TRUE(t);
    engine::GameObject* root = engine::Instantiate(t);
    ASSERT_TRUE(root);
    root->transform()->SetPosition({20, 0, 300});
    auto* wb = root->GetComponentInChildren<WaterBoard>();
    ASSERT_TRUE(wb);
    ASSERT_TRUE(wb->BCollider);
    // The trigger starts `distance` along the board.
    EXPECT_FLOAT_EQ(wb->transform()->localPosition().z, wb->distance - 30);
    EXPECT_FLOAT_EQ(wb->BCollider->size->z, 60 - wb->distance);
    // Half the size as centre puts the near face at the object's own origin. With a distance of 10
    // the object sits at -20, the trigger is 50 long and its far end stays at 30, so only the near
    // end is trimmed.
    EXPECT_FLOAT_EQ(wb->BCollider->center->z, (60 - wb->distance) / 2);
    wb->OnActivate();
    // The trip is measured from the root's z of 300, not from the trigger's shifted origin.
    EXPECT_FLOAT_EQ(wb->EndZ(), 300 + wb->MoveZ);
    std::vector<int> on;
    auto a = WaterBoard::GetOnWaterBoard.Subscribe([&](int lane) { on.push_back(lane); });
    character->rolePosZ = 290;
    EXPECT_TRUE(wb->BeTouched());
    EXPECT_EQ(on, std::vector<int>{2});
}

} // namespace
} // namespace worldtest
