#pragma once
// The trial offer's popup: what the offered character or board can do, its price, the time left and the trial
// slots filled; tried after a video, or bought outright.

#include "engine/Clock.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/PurchaseHandler.h"
#include "progression/TrialManager.h"
#include "ui/UIBaseScreen.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// "TrialPopup", opened by the main menu's trial button.
class TrialPopup : public UIBaseScreen, public IPurchaseHandler {
public:
    static constexpr const char* ScreenName = "TrialPopup";
    static constexpr const char* VideoPlacement = "trial";

    engine::Ref<widgets::UILabel> titleLbl, tryLbl, messageLbl, timeLbl, skillLbl, skill1Lbl, skill2Lbl, tipTitleLbl,
        tipOneLbl, tipTwoLbl, tipThreeLbl, priceLbl, sliderLbl;
    engine::Ref<widgets::UISprite> buyIcon, tryFill, tryIcon, skill1Icon, skill2Icon;
    std::vector<engine::Ref<widgets::UISprite>> slots;
    engine::Ref<engine::GameObject> tryGo, buyGo, tipGo;

    std::optional<TrialInfo> _trialInfo;
    engine::Vector3 _tryLocalPos{}, _buyLocalPos{};
    engine::Color _tryLblColor = engine::Color::white();
    bool _purchaseInProgress = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void AfterShow() override;
    void PrepareHide() override;
    void Hide() override;
    void GainFocus() override;
    void LooseFocus() override;

    void OnTryClick();
    void OnBuyClick();
    void OnQuestionClick();
    void OnQuestionClose();
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;

    // The slots filled by a trial level of level out of aim.
    void SetSlots(int level, int aim);
    // What is left of the offer: "----" once past, else days and hours.
    static std::string TimeLeftText(engine::TimeSpan left);

private:
    void SetPrice();
    void SetTexts();
    void SetTime();
    void CloseSelf();
    void ShowTutorialModel();
};
