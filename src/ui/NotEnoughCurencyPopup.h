#pragma once
// The popup that says coins or keys are missing, and offers a video for some for free.

#include "engine/Object.h"
#include "progression/InAppManager.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class GameObject;
}
namespace widgets {
class UICollider;
class UILabel;
class UISprite;
} // namespace widgets

// "NotEnoughCurencyPopup", worded by InAppManager.
class NotEnoughCurencyPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "NotEnoughCurencyPopup";

    engine::Ref<widgets::UILabel> popupTitle, popupDescription, freeLbl, amountLbl, buyLbl;
    engine::Ref<widgets::UISprite> fillSpr, viewIconSpr, iconSpr;
    engine::Ref<widgets::UICollider> freeCollider;
    engine::Ref<engine::GameObject> buy;
    InAppManagerPopupData popupData;
    bool hasData = false;

    void describe(engine::Fields& f) override;
    void Show() override;
    void Hide() override;
    void OnFreeViewClick();
    void OnCancelClicked();
};
