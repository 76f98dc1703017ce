// The menu's free-view box in the real game window: after its wait it drops in and lands in a puff of dust.
// Needs a display (CI runs the tests under Xvfb).

#include "engine/GameObject.h"
#include "foundation/PlayerInfo.h"
#include "services/WatchFreeViewPopup.h"
#include "support/GameWindowTest.h"
#include "ui/PauseScreen.h"
#include "ui/UIScreenController.h"

namespace {

class FreeViewBoxWindowTest : public GameWindowTest {};

TEST_F(FreeViewBoxWindowTest, TheBoxLandsInAPuffOfDust) {
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetTutorialStep(3);
    profile.SetTutorialCompleted(true);
    profile.SaveIfDirty();
    ASSERT_TRUE(session_.Boot(3));
    auto top = [] { return UIScreenController::Instance() ? UIScreenController::Instance()->GetTopScreenName() : ""; };
    ASSERT_TRUE(StepUntil([&] { return top() == "FrontUI"; }, 600));
    FreeViewBox* box = engine::FindObjectOfType<FreeViewBox>();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->particlesHelp);
    // Popups that greet a new day may stand over the menu first; the box waits for them.
    UIScreenController::Instance()->CloseAllPopups();
    box->time = 0.2f;
    ASSERT_TRUE(StepUntil([&] { return box->isShow; }, 600));
    // Into the landing (the drop lasts 0.45 s), while the dust flies.
    const float landed = engine::Time::time() + 0.55f;
    StepUntil([&] { return engine::Time::time() >= landed; }, 600);
    ASSERT_TRUE(box->particlesHelp->IsPlaying());
    const Picture dust = Shoot(PicturePath("free-view-box", "dust"));
    box->particlesHelp->gameObject()->SetActive(false);
    const Picture none = Shoot(PicturePath("free-view-box", "no-dust"));
    // Over the box and around its foot (the menu's people walk elsewhere).
    EXPECT_GT(ChangedPixels(dust, none, 0.58f, 0.62f, 0.8f, 0.8f), 150);
}

} // namespace
