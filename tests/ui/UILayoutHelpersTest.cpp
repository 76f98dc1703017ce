// The clipping camera's fits, and the value tweens on game time and on real time.

#include "ScreenFixture.h"

#include "engine/Component.h"
#include "ui/UILayoutHelpers.h"
#include "ui/myTween.h"

using namespace uitest;

namespace {

// Checks two layout helpers that share no state. The clipping camera's fit is a static
// calculation, so it is tested from a table without an engine. The tween tests need a host
// behaviour to run the routines, and they stop the game clock to tell scaled tweens from real-time
// ones.
TEST(UICameraScreenClippingTest, FitsForATallPhoneATabletAndAMinimisedWindow) {
    const engine::Rect before{0.2f, 0.1f, 0.5f, 0.8f};
    struct Case {
        const char* what;
        int w, h;
        bool popup;
        bool fits;
        float x, width;
    } cases[] = {
        {"tall phone", 1080, 2340, false, true, 0.05f, 0.9f},
        {"tall phone, popup", 1080, 2340, true, true, 0.085f, 0.83f},
        {"tablet", 1536, 2048, false, true, 0.5f - 300.0f / 360 / 2, 300.0f / 360},
        {"tablet, popup", 1536, 2048, true, true, 0.5f - 265.0f / 360 / 2, 265.0f / 360},
        {"zero height", 1080, 0, false, false, 0, 0},
        {"zero width", 0, 1920, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = UICameraScreenClipping::ClippedViewport(c.w, c.h, c.popup, before);
        ASSERT_EQ(r.has_value(), c.fits);
        // No fit means no rectangle, so the remaining checks have nothing to read.
        if (!r) continue;
        EXPECT_NEAR(r->x, c.x, 1e-5f);
        EXPECT_NEAR(r->width, c.width, 1e-5f);
        EXPECT_EQ(r->y, before.y);
        EXPECT_EQ(r->height, before.height);
    }
}

class MyTweenTest : public ScreenFixture {
protected:
    struct Host : engine::Behaviour {};
};

TEST_F(MyTweenTest, GameTimeTweensStopWithTheClockAndRealTimeOnesDoNot) {
    auto* host = engine::GameObject::Create("Host")->AddComponent<MyTweenTest::Host>();
    int completes = 0;
    // The callback is static and captures a local by reference, so it is cleared before the test
    // ends.
    myTween::complete = [&] { ++completes; };
    std::vector<float> scaled, real;
    host->StartRoutine(myTween::To(1, 10, 20, [&](float v) { scaled.push_back(v); }));
    host->StartRoutine(myTween::RealtimeTo(1, 0, 1, [&](float v) { real.push_back(v); }));
    // Each tween delivers its start value during StartRoutine, before any frame has run.
    ASSERT_FALSE(scaled.empty());
    EXPECT_EQ(scaled.front(), 10);
    EXPECT_EQ(real.front(), 0);
    engine::Time::SetTimeScale(0);
    // 1.2 seconds outlast the one-second real-time tween, while the scaled one stays short of 20
    // until the clock runs again.
    Seconds(1.2f);
    EXPECT_EQ(real.back(), 1);
    EXPECT_LT(scaled.back(), 20);
    EXPECT_EQ(completes, 0) << "a real-time tween does not run complete";
    engine::Time::SetTimeScale(1);
    Seconds(1.1f);
    EXPECT_EQ(scaled.back(), 20);
    EXPECT_EQ(completes, 1);
    myTween::complete = nullptr;
}

} // namespace
