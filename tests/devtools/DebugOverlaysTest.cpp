// The developer overlays: the on-screen log keeps nothing while off, the frame rate's average and colours.

#include "devtools/DebugOverlays.h"

#include <gtest/gtest.h>

namespace {

TEST(DebugOverlaysTest, OnScreenLogKeepsMessagesOnlyWhileOn) {
    DebugShow::messages.clear();
    DebugShow::SetWillShowDebugInfoByGUI(false);
    DebugShow::Log("hidden");
    EXPECT_TRUE(DebugShow::messages.empty());
    DebugShow::SetWillShowDebugInfoByGUI(true);
    DebugShow::Log("shown");
    EXPECT_EQ(DebugShow::messages, std::vector<std::string>{"shown"});
    DebugShow::messages.clear();
}

TEST(DebugOverlaysTest, FrameRateColourThresholds) {
    struct Case {
        float fps;
        engine::Color colour;
    };
    const engine::Color red(1, 0, 0, 1), yellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1), green(0, 1, 0, 1);
    const Case cases[] = {{0, red}, {19.99f, red}, {20, yellow}, {29.99f, yellow}, {30, green}, {60, green}};
    for (const Case& c : cases) {
        const engine::Color got = FPS::ColorFor(c.fps);
        EXPECT_EQ(got.r, c.colour.r) << c.fps;
        EXPECT_EQ(got.g, c.colour.g) << c.fps;
        EXPECT_EQ(got.b, c.colour.b) << c.fps;
    }
    EXPECT_EQ(FPS::Text(59.996f), "60.00 FPS");
}

TEST(DebugOverlaysTest, FrameRateAveragesOverItsIntervalAndSkipsZeroFrames) {
    FPS f;
    f.timeleft = f.updateInterval;
    for (int i = 0; i < 10; ++i)
        f.Count(1.0f / 30.0f, 1.0f);
    f.Count(0.0f, 1.0f); // a frame of no length: no division by zero
    EXPECT_EQ(f.frames, 10);
    for (int i = 0; i < 10; ++i)
        f.Count(1.0f / 30.0f, 1.0f);
    EXPECT_NEAR(f.fps, 30.0f, 0.01f);
    EXPECT_LT(f.frames, 10) << "a new interval began";
}

} // namespace
