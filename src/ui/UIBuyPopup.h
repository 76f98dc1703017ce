#pragma once
// The generic buy popup: a title, an amount and a price, and a button that runs what the caller asked for.

#include "engine/Object.h"
#include "progression/ShopManager.h"
#include "ui/UIBaseScreen.h"

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// "BuyPopup", fed by ShopManager.SetShopType.
class UIBuyPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "BuyPopup";

    engine::Ref<widgets::UILabel> titleLbl, amountLbl, priceLbl, payLbl;
    engine::Ref<widgets::UISprite> iconSpr, buyIconSpr;
    ShopPopupData popupData;

    void describe(engine::Fields& f) override;
    void Show() override;
    void OnButtonClick();
};
