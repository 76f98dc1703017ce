// The player leaves the app and comes back: a run in progress is paused, then an interstitial is tried; during
// the intro or after a crash only the interstitial.
#include "run/RunFixture.h"

#include "services/DesktopServicesLibrary.h"

using namespace runtest;

namespace {

class InOutDuringRunTest : public RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        Build({{1, 5000}});
        MySDKManager::SDKInitialize();
        eng->Step();
    }
    Quorvel::DesktopServicesLibrary& library() { return Quorvel::DesktopServicesLibrary::Instance(); }
    void LeaveAndReturn() {
        library().SimulateLeaveAndReturn();
        eng->Step();
        eng->Step();
    }
};

TEST_F(InOutDuringRunTest, ARunningRunPausesAndTheIntroOrTheMenuOnlyTriesTheInterstitial) {
    LeaveAndReturn(); // in the menu
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    game->StartGame();
    LeaveAndReturn(); // during the intro
    EXPECT_EQ(screens->GetTopScreenName(), "IngameUI");
    ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd(); }, 200));
    LeaveAndReturn();
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
    EXPECT_EQ(library().CountCalls("isIntersFlag"), 3);
}

} // namespace
