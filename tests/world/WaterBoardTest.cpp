// The water board's lane from its x.

#include "world/WaterBoard.h"

#include <gtest/gtest.h>

namespace {

TEST(WaterBoardTest, LaneFromX) {
    struct Case {
        float x;
        int lane;
    };
    for (const Case c : {Case{-12, 0}, Case{-10, 1}, Case{0, 1}, Case{10, 1}, Case{10.5f, 2}, Case{20, 2}})
        EXPECT_EQ(WaterBoard::LaneFromX(c.x), c.lane) << c.x;
}

} // namespace
