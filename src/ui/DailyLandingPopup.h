#pragma once
// The daily sign-in popup "DailyRewardsPopup": the days of the cycle, today's claim and its doubling by video.

#include "engine/Component.h"
#include "engine/Object.h"
#include "progression/DailyLandingAwards.h"
#include "ui/UIBaseScreen.h"

#include <vector>

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// One day cell.
class DailyLandingHelp : public engine::Behaviour {
public:
    int dayIndex = 0;
    engine::Ref<widgets::UILabel> dayLbl, rewardLbl;
    engine::Ref<widgets::UISprite> checkMskSpr, backgroundInactive, backgroundActive, rewardIconSpr;
    DailyLandingAward award;
    bool isTodayClaimable = false;

    void describe(engine::Fields& f) override;
    void Init(int dayId);
    void Refresh();
    bool IsTodayClaimable() const { return isTodayClaimable; }
    // A click on the cell (goes to the popup).
    void OnClick();
};

class DailyLandingPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "DailyRewardsPopup";

    engine::Ref<widgets::UILabel> getLbl, tomorrowLbl;
    std::vector<engine::Ref<DailyLandingHelp>> helps;
    engine::Ref<engine::GameObject> getGo, viewGo;
    bool m_IsReceiving = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void Refresh();
    void OnReceiceClick();
    void OnDoubleClick();
    void OnHelpClick(DailyLandingHelp* cell);
    void CloseDailyRewardPopUp();
};
