/*
 * Fills the popup from the data ShopManager holds at the moment of showing, and runs that data's
 * callback on a press. Show copies the data into popupData, so a press acts on what was last shown
 * even if the shop has moved on since.
 */
#include "ui/UIBuyPopup.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "foundation/Strings.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(UIBuyPopup);
WIDGETS_REGISTER_METHOD(UIBuyPopup, OnButtonClick);

void UIBuyPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("amountLbl", amountLbl)("priceLbl", priceLbl)("payLbl", payLbl);
    f("iconSpr", iconSpr)("buyIconSpr", buyIconSpr);
}

void UIBuyPopup::Show() {
    UIBaseScreen::Show();
    popupData = ShopManager::Instance().GetShopPopupData();
    if (titleLbl) titleLbl->SetText(Strings::Get(popupData.title));
    if (amountLbl) amountLbl->SetText(std::to_string(popupData.num));
    if (priceLbl) priceLbl->SetText(popupData.price);
    if (payLbl) payLbl->SetText(popupData.price);
    if (iconSpr) {
        iconSpr->SetSpriteName(popupData.icon);
        iconSpr->MakePixelPerfect();
    }
    // Unlock types 1 and 2 pay with an in-game currency: 1 shows the coin sprite, 2 the key,
    // beside priceLbl. Other types hide both and show the same price text in payLbl.
    const bool currency = popupData.unlockType == 1 || popupData.unlockType == 2;
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    if (buyIconSpr) {
        buyIconSpr->SetEnabled(currency);
        if (currency) buyIconSpr->SetSpriteName(popupData.unlockType == 1 ? atlas->coin : atlas->key);
    }
    if (priceLbl) priceLbl->gameObject()->SetActive(currency);
    if (payLbl) payLbl->gameObject()->SetActive(!currency);
}

void UIBuyPopup::OnButtonClick() {
    if (popupData.buyCallback) popupData.buyCallback();
}
