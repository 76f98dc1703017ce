/*
 * Runs one button with three faces for the shown board: select it, buy it, or tell the player
 * which level it needs. InitButton has to come first, since UpdateSelectState and OnClick do
 * nothing before it. UpdateSelectState then loads the board's data into the fields, picks the
 * state and draws the matching face, and OnClick acts on that stored state. Buying goes through
 * PurchaseHandler, which calls back into PurchaseSuccessful or PurchaseFailure.
 */
#include "ui/HelmetSelectButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "ui/HelmScreen.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "ui/UISliderInController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "world/HelmetManager.h"

ENGINE_REGISTER_COMPONENT(HelmetSelectButton);
WIDGETS_REGISTER_METHOD(HelmetSelectButton, OnClick);
WIDGETS_REGISTER_METHOD(HelmetSelectButton, OnTryClick);

namespace {
void SetActiveIfChanged(const engine::Ref<engine::GameObject>& go, bool active) {
    // Skips unset references and objects already in the wanted state, so repeated refreshes do not
    // switch them again.
    if (go && go->activeSelf() != active) go->SetActive(active);
}
} // namespace

void HelmetSelectButton::describe(engine::Fields& f) {
    f("watchLbl", watchLbl)("tryLbl", tryLbl)("fillSprite", fillSprite)("buycoinSprite", buycoinSprite);
    f("buykeySprite", buykeySprite)("buypriceSprite", buypriceSprite)("selectLabel", selectLabel);
    f("levelLabel", levelLabel)("buyGo", buyGo)("select", select)("level", level)("tryGo", tryGo);
    f("greenBtnSpriteName", greenBtnSpriteName)("blueBtnSpriteName", blueBtnSpriteName);
    f("grayBtnSpriteName", grayBtnSpriteName)("freeTrySprs", freeTrySprs)("selectOutlineColor", selectOutlineColor);
    f("selectedOutlineColor", selectedOutlineColor)("col", col);
}

void HelmetSelectButton::InitButton(HelmScreen* screen) {
    screen_ = screen;
    isInited = true;
    if (!col) col = GetComponent<widgets::UICollider>();
    if (tryLbl) tryLblColor = tryLbl->color();
    // Starts on the board in use, until UpdateSelectState is called with another type.
    UpdateSelectState(PlayerInfo::Instance().currentHelmet());
}

void HelmetSelectButton::UpdateSelectState(Helmets::HelmType type) {
    if (!isInited) return;
    HelmetManager& boards = HelmetManager::Instance();
    helmunlocked = boards.isHelmetUnlocked(type);
    currentHelm = boards.GetHelmetData(type);
    currentHelmtype = type;
    // A type without data gets neutral values here, so the faces never read through a null
    // pointer. The fields must be filled before a face is drawn, because the faces take the type,
    // price and currency from them.
    unlocktype = currentHelm ? currentHelm->UnlockType : Helmets::UnlockType::alwaysUnlocked;
    price = currentHelm ? currentHelm->Price : 0;
    // The order matters: an unlocked board can be selected whatever its level, and the level is
    // checked before a price is offered. For a locked board of level 10, a player at level 7 gets
    // the level face and one at level 10 the buy face.
    if (helmunlocked) {
        SetState(State::select);
        SelectFace();
    } else if (currentHelm && PlayerInfo::Instance().amountOfLevel() < currentHelm->Level) {
        SetState(State::level);
        LevelFace();
    } else {
        SetState(State::buy);
        BuyFace();
    }
    SetActiveIfChanged(tryGo, false);
    tryState = 0;
    if (watchLbl) watchLbl->SetText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_WATCH));
    if (tryLbl) tryLbl->SetText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_TRY));
}

void HelmetSelectButton::SetState(State state) {
    activeState = state;
    SetActiveIfChanged(buyGo, state == State::buy);
    SetActiveIfChanged(select, state == State::select);
    SetActiveIfChanged(level, state == State::level);
}

void HelmetSelectButton::SelectFace() {
    const bool played = PlayerInfo::Instance().currentHelmet() == currentHelmtype;
    // 0 marks the board already in use and 1 one that can be selected; OnClick acts only on 1.
    selectInt = played ? 0 : 1;
    if (fillSprite) fillSprite->SetSpriteName(played ? blueBtnSpriteName : greenBtnSpriteName);
    // The board in use takes no taps. The other two faces turn the collider back on, as it may
    // still be off from here.
    if (col) col->SetEnabled(!played);
    if (selectLabel) {
        selectLabel->SetText(Strings::Get(played ? LanguageKey::BOARD_SELCTECT_BUTTON_SELECTED
                                                 : LanguageKey::BOARD_SELCTECT_BUTTON_SELECT));
        selectLabel->SetEffectColor(played ? selectedOutlineColor : selectOutlineColor);
    }
}

void HelmetSelectButton::LevelFace() {
    if (fillSprite) fillSprite->SetSpriteName(grayBtnSpriteName);
    // A tap stays possible on a board locked by level, because OnClick answers it with a notice of
    // the level needed.
    if (col) col->SetEnabled(true);
    if (levelLabel && currentHelm)
        levelLabel->SetText(FormatText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_LEVELLOCK),
                                       std::to_string(currentHelm->Level)));
}

void HelmetSelectButton::BuyFace() {
    if (fillSprite) fillSprite->SetSpriteName(greenBtnSpriteName);
    if (col) col->SetEnabled(true);
    // The icon follows the unlock type: coins or keys. With other unlock types both icons are
    // hidden and the price stands alone.
    if (buycoinSprite) buycoinSprite->gameObject()->SetActive(unlocktype == Helmets::UnlockType::coins);
    if (buykeySprite) buykeySprite->gameObject()->SetActive(unlocktype == Helmets::UnlockType::keys);
    if (buypriceSprite) buypriceSprite->SetText(std::to_string(price));
}

void HelmetSelectButton::OnClick() {
    if (!isInited) return;
    switch (activeState) {
    case State::level:
        if (currentHelm)
            if (UISliderInController* notices = UISliderInController::Instance())
                notices->OnNeedEnoughLevel(currentHelm->Level);
        break;
    case State::select:
        if (selectInt != 1) break;
        PlayerInfo::Instance().SetCurrentHelmet(currentHelmtype);
        // Compares with the player's current board again, so the button changes to its selected
        // look without a full UpdateSelectState.
        SelectFace();
        break;
    case State::buy:
        PurchaseHelmetTheme();
        break;
    }
}

void HelmetSelectButton::PurchaseHelmetTheme() {
    if (purchaseInProgress) return;
    // Raised before the order goes out, so further taps are ignored and an answer given during the
    // call can still lower it.
    purchaseInProgress = true;
    PurchaseHandler::Instance().PurchaseHelmetTheme(currentHelmtype, this);
}

void HelmetSelectButton::PurchaseSuccessful() {
    purchaseInProgress = false;
    // A bought board is put to use at once, even when there is no screen controller to play the
    // unlock animation.
    PlayerInfo::Instance().SetCurrentHelmet(currentHelmtype);
    // The screen refreshes the icons and this button when it has the focus again.
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->ShowUnlockAnimationForHelmet(currentHelmtype);
}

void HelmetSelectButton::PurchaseFailure() {
    // Lowering the flag is enough: the button keeps its buy face and the player can try again.
    purchaseInProgress = false;
}
