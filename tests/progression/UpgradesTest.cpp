// The shipped upgrade table drives the modes that read it: a head start flies on its values.

#include "world/MovementScene.h"

#include <cmath>

namespace {

using movetest::MovementScene;

// Warnings logged while the test runs.
struct Warnings {
    std::vector<std::string> lines;
    int id;
    Warnings() {
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) lines.push_back(e.message);
        });
    }
    ~Warnings() { engine::Log::Unsubscribe(id); }
    bool Mentions(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

class UpgradesTest : public MovementScene {};

TEST_F(UpgradesTest, TheShippedTableGivesTheHeadStartAFlightAndALandingFurtherUpTheRamp) {
    BuildMovement(30, 12); // enough jetpack pieces for the longest head start
    Warnings warnings;
    Upgrades::LoadFile();
    ASSERT_TRUE(Upgrades::upgrades.count(PropType::headstart)) << "the table has no head start";
    const Upgrade head = Upgrades::upgrades.at(PropType::headstart);
    ASSERT_EQ(head.durations.size(), 1u);
    const float duration = head.durations[0];
    // It outruns the run's top speed, lasts longer than its climb, and lands at most at the ramp's end.
    EXPECT_GT(head.speed, Game::SpeedInfo{}.max);
    EXPECT_GT(duration, flypack->flyAheadDuration);
    EXPECT_GT(head.landSpeed, 0);
    EXPECT_LE(head.landSpeed, 1);

    game->speed.rampUpDuration = 200;
    StartRunOnTheGround();
    const float rampOrigin = game->internalStartTime;
    const float z0 = Z();
    game->Megaheadstart();
    eng->Step();
    ASSERT_TRUE(flypack->isActive);
    EXPECT_FLOAT_EQ(flypack->flypackSpeed, head.speed);
    int frames = 1;
    while (!game->IsInRunningMode() && frames < 60 * 60) {
        eng->Step();
        ++frames;
    }
    ASSERT_TRUE(game->IsInRunningMode());
    // The flight ends 50 before the landing piece, which lies at the first piece end beyond speed x duration.
    const float flown = Z() - z0;
    EXPECT_GT(flown, head.speed * duration - 50 - 400);
    EXPECT_LT(flown, head.speed * duration + 400);
    EXPECT_NEAR(static_cast<float>(frames) / 60.0f, flown / head.speed, 0.1f);
    EXPECT_NEAR(game->internalStartTime, rampOrigin - 200 * head.landSpeed, 1e-3);
    EXPECT_FALSE(warnings.Mentions("lands at once"));
    EXPECT_FALSE(warnings.Mentions("Upgrades"));
}

} // namespace
