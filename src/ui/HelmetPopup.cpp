/*
 * Shows the player's coins, keys and boards, sells board packs, and animates the board counter
 * when the amount grows. A tap on the buy button hands the order to PurchaseHandler, which answers
 * through PurchaseSuccessful or PurchaseFailure; success adds the pack to the amount in
 * PlayerInfo. The popup and the counter both listen to PlayerInfo's onPowerupAmountChanged and
 * read the amount afresh, so the button needs no link to either. The popup writes the new number
 * at once, while the counter steps up to it in a routine.
 */
#include "ui/HelmetPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/PropType.h"
#include "ui/ScrollingTextLabel.h"
#include "ui/UISliderInController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(HelmetPopup);
ENGINE_REGISTER_COMPONENT(BuyHelmetButton);
ENGINE_REGISTER_COMPONENT(UIHelmetUpdateLabel);
WIDGETS_REGISTER_METHOD(BuyHelmetButton, OnBuyClick);
WIDGETS_REGISTER_METHOD(BuyHelmetButton, OnFreeViewClick);

// ---- HelmetPopup ----

void HelmetPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("popupTitle", popupTitle)("helmetAmountLabel", helmetAmountLabel)("helmetDescription1", helmetDescription1);
    f("helmetDescription2", helmetDescription2)("adLbl", adLbl)("coinsLabel", coinsLabel)("gemsLabel", gemsLabel);
    f("getLbl", getLbl);
}

void HelmetPopup::OnEnable() {
    PlayerInfo& p = PlayerInfo::Instance();
    // The handlers hold a Ref and test it before use instead of relying on a raw this.
    engine::Ref<HelmetPopup> self(this);
    subscriptions_ += p.onCoinsChanged.Subscribe([self] {
        if (self) self->UpdateCoinsUI();
    });
    subscriptions_ += p.onKeysChanged.Subscribe([self] {
        if (self) self->UpdateGemsUI();
    });
    subscriptions_ += p.onPowerupAmountChanged.Subscribe([self] {
        if (self) self->UpdateLabels();
    });
    if (popupTitle) popupTitle->SetText(Strings::Get(LanguageKey::BOARD_POPUP));
    if (helmetDescription1) helmetDescription1->SetText(Strings::Get(LanguageKey::BOARD_POPUP_DESCRIPTION_1));
    if (helmetDescription2) helmetDescription2->SetText(Strings::Get(LanguageKey::BOARD_POPUP_DESCRIPTION_2));
    if (getLbl) getLbl->SetText(Strings::Get(LanguageKey::UI_SCREEN_SHOP_FREE_GEMS_GET) + " 3");
    if (adLbl) adLbl->SetText(Strings::Get(LanguageKey::UI_POPUP_HELMET_AD_GET_TIP));
}

void HelmetPopup::OnDisable() {
    subscriptions_.Clear();
}

void HelmetPopup::Show() {
    UIBaseScreen::Show();
    // The subscriptions report changes only, so the current amounts have to be written once when
    // the popup is shown.
    UpdateCoinsUI();
    UpdateGemsUI();
    UpdateLabels();
}

void HelmetPopup::UpdateCoinsUI() {
    if (coinsLabel) coinsLabel->SetText(std::to_string(PlayerInfo::Instance().amountOfCoins()));
}

void HelmetPopup::UpdateGemsUI() {
    if (gemsLabel) gemsLabel->SetText(std::to_string(PlayerInfo::Instance().amountOfKeys()));
}

void HelmetPopup::UpdateLabels() {
    if (helmetAmountLabel)
        helmetAmountLabel->SetText(std::to_string(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet)));
}

// ---- BuyHelmetButton ----

void BuyHelmetButton::describe(engine::Fields& f) {
    f("number", number)("freeViewSprs", freeViewSprs)("freeViewLbl", freeViewLbl)("priceLabel", priceLabel);
}

void BuyHelmetButton::Awake() {
    // The price the pack is charged, so that the label never promises another one.
    if (priceLabel) priceLabel->SetText(std::to_string(PurchaseHandler::HelmetPackPrice(number)));
    if (freeViewLbl) freeViewLblColor = freeViewLbl->color();
}

void BuyHelmetButton::OnEnable() {
    freeState = 2;
    const engine::Color tint{0, 1, 1, 1};
    for (auto& s : freeViewSprs)
        if (s) s->SetColor(tint);
    if (freeViewLbl) freeViewLbl->SetColor(tint);
}

void BuyHelmetButton::OnBuyClick() {
    // A second tap is dropped until the handler has answered, so one order is open at a time.
    if (purchaseInProgress) return;
    // Set before the call: if the handler answers from inside it, the callback clears the flag and
    // it stays cleared.
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseHelmet(number, this);
}

void BuyHelmetButton::PurchaseSuccessful() {
    purchaseInProgress = false;
    // The boards are credited here, by the same number that the order and the price label used.
    PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::helmet, number);
}

void BuyHelmetButton::PurchaseFailure() {
    purchaseInProgress = false;
}

void BuyHelmetButton::OnFreeViewClick() {
    if (freeState == 2)
        if (UISliderInController* notices = UISliderInController::Instance()) notices->OnNetErrorPickedUp();
}

// ---- UIHelmetUpdateLabel ----

void UIHelmetUpdateLabel::describe(engine::Fields& f) {
    f("amountLabel", amountLabel)("blinkSprite", blinkSprite)("scrollingLabelPrefab", scrollingLabelPrefab);
}

void UIHelmetUpdateLabel::OnEnable() {
    engine::Ref<UIHelmetUpdateLabel> self(this);
    amountChanged_ = PlayerInfo::Instance().onPowerupAmountChanged.Subscribe([self] {
        if (self) self->UpdateLabels();
    });
    // -1 means that no amount has been shown yet. It must be set before UpdateLabels, which then
    // writes the amount outright instead of counting up to it.
    lastAmountSet = -1;
    UpdateLabels();
    if (blinkSprite) blinkSprite->gameObject()->SetActive(false);
}

void UIHelmetUpdateLabel::OnDisable() {
    amountChanged_.Disconnect();
    // Reset here so that a count-up cut short before its own end cannot keep UpdateLabels from
    // starting the next one.
    countUpCoroutineRunning = false;
}

void UIHelmetUpdateLabel::ShowAmount(int n) {
    if (amountLabel) amountLabel->SetText(std::to_string(n));
    lastAmountSet = n;
}

void UIHelmetUpdateLabel::UpdateLabels() {
    const int n = PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet);
    // A first, equal or smaller amount is written directly; only growth is animated. Going from 5
    // to 8 shows 6, 7 and 8 in turn, while going from 8 to 7 shows 7 at once.
    if (lastAmountSet == -1 || lastAmountSet >= n) {
        ShowAmount(n);
        return;
    }
    // A running count-up needs no second one, because it reads the amount again before each step
    // and so picks up a later increase by itself.
    if (!countUpCoroutineRunning) StartRoutine(CountUp());
}

engine::Routine UIHelmetUpdateLabel::CountUp() {
    if (countUpCoroutineRunning) co_return;
    countUpCoroutineRunning = true;
    while (true) {
        const int n = PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet);
        if (lastAmountSet >= n) {
            // The amount can drop while a step is playing; the label then falls back to the real
            // number before the routine ends.
            if (lastAmountSet != n) ShowAmount(n);
            countUpCoroutineRunning = false;
            co_return;
        }
        ShowAmount(lastAmountSet + 1);
        SpawnScrollingLabel();
        if (blinkSprite) blinkSprite->gameObject()->SetActive(true);
        float f = 0;
        do {
            // Four times the frame time makes the flash fade in about a quarter of a second. A
            // frame of 0.05 seconds adds 0.2, so the alpha goes from 1 to 0.8. The clamp lets f
            // reach exactly 1, which ends the loop.
            f = std::clamp(f + engine::Time::deltaTime() * 4, 0.0f, 1.0f);
            if (blinkSprite) blinkSprite->SetColor({1, 1, 1, 1 - f});
            // The last pass does not wait, so the sprite is hidden in the same frame in which it
            // has faded out.
            if (f < 1) co_await engine::NextFrame{};
        } while (f < 1);
        if (blinkSprite) blinkSprite->gameObject()->SetActive(false);
        co_await engine::WaitForSeconds(0.1f);
    }
}

void UIHelmetUpdateLabel::SpawnScrollingLabel() {
    engine::GameObject* go = scrollingLabelPrefab ? engine::Instantiate(scrollingLabelPrefab, transform()) : nullptr;
    ScrollingTextLabel* label = go ? go->GetComponentInChildren<ScrollingTextLabel>(true) : nullptr;
    // Covers both an unset prefab and one without the component. CountUp goes on regardless, so
    // only the floating text is lost.
    if (!label) {
        engine::Log::Error("No ScrollingTextLabel component on scrollingLabelPrefab", gameObject());
        return;
    }
    label->StartScrolling("+1", SCROLL_TEXT_STARTOFFSET, SCROLL_TEXT_ENDOFFSET, 1.0f, 0.5f, true);
}
