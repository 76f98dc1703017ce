#pragma once
// The main menu ("FrontUI") over the menu stage: tap to start, the entries to the other screens, the top bar with
// coins, keys, level and experience, and the welcome popups decided anew at every show.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

#include <string>
#include <vector>

namespace engine {
class Animation;
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UIButton;
class UILabel;
class UIProgressBar;
class UITexture;
} // namespace widgets

// The top bar of the menu.
class MainScreenTopUI : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> keyAmountLabel, coinAmountLabel, levelAmountLabel, expAmountLabel;
    engine::Ref<widgets::UIProgressBar> expSlider;
    engine::Ref<widgets::UITexture> headTexture;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    engine::Subscriptions subscriptions_;
};

// The screen the controller shows at start and after every run.
class MainScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "FrontUI";

    engine::Ref<engine::GameObject> goTween, charTween, chestTween;
    engine::Ref<widgets::UIButton> goBtn;
    engine::Ref<engine::Transform> charBtn, chestBtn;
    engine::Ref<engine::Animation> charAnim, chestAnim;
    engine::Ref<MainScreenTopUI> topUI;
    engine::Ref<engine::GameObject> bottomToolbarBg, tutorialRoot;
    engine::Ref<engine::Transform> finger;
    std::vector<engine::Ref<engine::GameObject>> gameobjectsToTween;
    engine::Ref<widgets::UILabel> helmetNumLabel, tapToStartLabel;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void GainFocus() override;
    void LooseFocus() override;
    void OnEnable() override;
    void OnDisable() override;

    void TapStartOnClick();
    void OnCoinPlusClick();
    void OnKeyPlusClick();
    void OnDailyRewardBtnClick();
    void TestClickAddExp();

    // The welcome popups of one show, queued in this order (and the character menu, pushed).
    void QueueWelcomePopups();
    // Queues a popup unless it is queued or showing already.
    static void QueuePopupOnce(const std::string& name);

    static constexpr const char* ShowDailyRewardsCountKey = "ShowDailyRewardsCount";
    static constexpr const char* PlayerHasLevelKey = "PlayerHasLevel";
    static constexpr const char* NewPlayerShowDailyRewardKey = "NewPlayerShowDailyReward";
    static constexpr const char* NewPlayBackMainTimesKey = "NewPlayBackMainTimes";
    static constexpr const char* OldPlayerShowUnlockNewScreenPopupKey = "OldPlayerShowUnlockNewScreenPopup";

private:
    engine::Routine TutorialCheck();
    engine::Routine TapToStartPulse();
    engine::RoutineHandle tapToStartCoroutine;
    engine::Subscription powerupsChanged_;
    void SetTutorialObjects(bool completed);
    void RefreshHelmetNum();
};
