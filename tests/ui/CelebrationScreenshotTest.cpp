// The celebration in a real window: the closed chest stands drawn over the popup's backdrop, and once opened the
// reward rises with its label; a super chest glows and sparkles. Each is found by drawing the same frame again with
// that part switched off.
// Needs a display (Xvfb); skipped without one.

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/RewardManager.h"
#include "support/Pictures.h"
#include "support/WindowEngine.h"
#include "ui/CelebrationPopup.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UITemplates.h"
#include "world/SuperChestEffect.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string PicturePath(const std::string& name) {
    return ::PicturePath("celebration", name);
}

class CelebrationScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: the pictures need an X server (Xvfb)";
        char pattern[] = "/tmp/celebration_shot_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        engine::Files::SetUserDataPath(dir_);
        engine::Preferences::Reset();
        PlayerInfo::ResetInstance();
        engine::AnimationSystem::SetPoseEvaluation(true);
        engine::EngineOptions opt;
        opt.width = 540;
        opt.height = 960;
        opt.dataDir = dir_;
        WindowEngine window = OpenWindowEngine(opt);
        if (!window.eng) GTEST_SKIP() << window.failure;
        eng_ = std::move(window.eng);
        rs_ = eng_->GetSystem<engine::RenderSystem>();
        LoadScene::finished = true;
        Strings::SetLanguage(GlobalInit::English);
        engine::GameObject* root = widgets::CreateUIRoot();
        screens_ = engine::GameObject::Create("Screens", root->transform())->AddComponent<UIScreenController>();
        engine::GameObject* front = engine::GameObject::Create("FrontUI", screens_->transform());
        front->SetActive(false);
        auto* s = front->AddComponent<UIBaseScreen>();
        s->screenName = "FrontUI";
        screens_->RegisterScreen(s);
        screens_->PushScreen("FrontUI");
    }
    void TearDown() override {
        if (eng_) eng_->Shutdown();
        eng_.reset();
        engine::Time::SetTimeScale(1);
        engine::AnimationSystem::SetPoseEvaluation(false);
        LoadScene::finished = false;
        PlayerInfo::ResetInstance();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    Picture Shoot(const std::string& path) {
        rs_->RequestScreenshot(path);
        eng_->Step();
        return LoadPicture(path);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            eng_->Step();
    }
    // The window's frames last as long as they take: steps until that much game time has passed.
    void GameSeconds(float s) {
        const float until = engine::Time::time() + s;
        for (int i = 0; i < 100000 && engine::Time::time() < until; ++i)
            eng_->Step();
    }

    std::string dir_;
    std::unique_ptr<engine::Engine> eng_;
    engine::RenderSystem* rs_ = nullptr;
    UIScreenController* screens_ = nullptr;
};

TEST_F(CelebrationScreenshotTest, TheClosedChestThenTheRewardAndItsLabelAreDrawn) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::Chest;
    reward.rewardType = CelebrationRewardType::coins;
    reward.amount = 2500;
    RewardManager::AddChestToUnlock(reward, false);
    screens_->QueuePopup(CelebrationPopup::ScreenName);
    auto* popup = dynamic_cast<CelebrationPopup*>(screens_->GetScreenFromCache(CelebrationPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    GameSeconds(0.5f);
    popup->stopIdleAnim = true; // a still box for the two pictures
    GameSeconds(1);
    const Picture closed = Shoot(PicturePath("closed"));
    popup->boxParent->gameObject()->SetActive(false);
    const Picture noBox = Shoot(PicturePath("closed-hidden"));
    popup->boxParent->gameObject()->SetActive(true);
    // The chest stands in the middle of the screen.
    EXPECT_GT(ChangedPixels(closed, noBox, 0.3f, 0.3f, 0.7f, 0.6f), 4000);

    engine::Input::Push(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, engine::KeyCode::Escape));
    Steps(1);
    engine::Input::Push(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, engine::KeyCode::Escape));
    ASSERT_TRUE(popup->celebrationHasStarted);
    // The lid swings open.
    GameSeconds(0.3f);
    Shoot(PicturePath("opening"));
    // Mid count-up: the coins risen out of the chest, the label counting.
    GameSeconds(3.1f);
    ASSERT_TRUE(popup->celPopLabelTemple);
    const Picture opened = Shoot(PicturePath("opened"));
    popup->boxParent->gameObject()->SetActive(false);
    popup->celPopLabelTemple->gameObject()->SetActive(false);
    const Picture bare = Shoot(PicturePath("opened-hidden"));
    EXPECT_GT(ChangedPixels(opened, bare, 0.3f, 0.25f, 0.7f, 0.55f), 3000); // the coins
    EXPECT_GT(ChangedPixels(opened, bare, 0.1f, 0.62f, 0.9f, 0.78f), 1500); // the label
}

TEST_F(CelebrationScreenshotTest, ASuperChestGlowsAndSparklesAroundItself) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
    reward.rewardType = CelebrationRewardType::keys;
    reward.amount = 3;
    RewardManager::AddChestToUnlock(reward, false);
    screens_->QueuePopup(CelebrationPopup::ScreenName);
    auto* popup = dynamic_cast<CelebrationPopup*>(screens_->GetScreenFromCache(CelebrationPopup::ScreenName));
    ASSERT_NE(popup, nullptr);
    GameSeconds(0.5f);
    popup->stopIdleAnim = true;
    GameSeconds(0.5f);
    SuperChestEffect* effect = popup->boxParent->gameObject()->GetComponentInChildren<SuperChestEffect>(true);
    ASSERT_NE(effect, nullptr);
    ASSERT_TRUE(effect->isRendering());
    const Picture sparkling = Shoot(PicturePath("super-chest"));
    effect->gameObject()->SetActive(false);
    const Picture plain = Shoot(PicturePath("super-chest-hidden"));
    // The sparkles and the glow stand around the chest, above and beside it too.
    EXPECT_GT(ChangedPixels(sparkling, plain, 0.15f, 0.2f, 0.85f, 0.7f), 3000);
}

} // namespace
