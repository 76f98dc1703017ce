/*
 * Runs the shop list: chest cells that choose their face from the chest's unlock type, and the
 * screen that places, scrolls and answers them. A tapped cell writes its chest type into
 * ShopManager and raises its event; the screen reads the type back, checks the balance and pushes
 * either a purchase prompt or the box preview. Showing the screen refreshes the cells before it
 * records their colliders, because the refresh decides which colliders are enabled. Scrolling is
 * measured from an origin taken once, on the first show. At tutorial step 2 a copy of the free
 * cell is handed to the tutorial panel.
 */
#include "ui/UIShopScreen.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/InAppManager.h"
#include "progression/ShopManager.h"
#include "services/MySDKManager.h"
#include "ui/UIPlayGameButton.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "ui/UpgradeScreen.h"
#include "widgets/EventDelegate.h"
#include "widgets/Springs.h"
#include "widgets/UICollider.h"
#include "widgets/UIDragScrollView.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"
#include "widgets/UITable.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(UIChestButton);
ENGINE_REGISTER_COMPONENT(UIShopScreen);
WIDGETS_REGISTER_METHOD(UIChestButton, OnClick);

namespace {

// Does nothing when the object is missing or already in the wanted state, so a repeated refresh
// does not switch objects needlessly.
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

} // namespace

// ---- UIChestButton ----

void UIChestButton::describe(engine::Fields& f) {
    f("chestType", chestType)("chestIcon", chestIcon)("boxCollider", boxCollider)("description", description);
    f("buyGo", buyGo)("freeGo", freeGo)("viewGo", viewGo)("buyIcon", buyIcon)("buyPrice", buyPrice);
    f("freeLbl", freeLbl)("timeLbl", timeLbl)("viewLbl", viewLbl)("fillSpr", fillSpr)("viewSprs", viewSprs);
    f("button", button);
}

std::string UIChestButton::GetChestSpriteName(ChestType t) {
    switch (t) {
    case ChestType::Sliver:
        return "icon_bx_2";
    case ChestType::Gold:
        return "icon_bx_3";
    case ChestType::View:
        return "icon_bx_5";
    case ChestType::Free:
        return "icon_bx_4";
    default:
        return "icon_bx_1";
    }
}

void UIChestButton::Init() {
    if (chestIcon) chestIcon->SetSpriteName(GetChestSpriteName(chestType));
}

// Rebuilds the whole face from the chest data, so it can be called on every show. Exactly one of
// the buy, free and view groups ends up active. A chest type without data is logged and leaves the
// face as it was.
void UIChestButton::Refresh() {
    const Chest* chest = ChestsData::GetChest(chestType);
    if (!chest) {
        engine::Log::Error("There is not chest of " + std::string(engine::EnumToString(chestType)), gameObject());
        return;
    }
    switch (chest->unlockType) {
    case UnlockType::coin:
    case UnlockType::key: {
        SetActive(buyGo, true);
        SetActive(freeGo, false);
        SetActive(viewGo, false);
        UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
        if (buyIcon) buyIcon->SetSpriteName(chest->unlockType == UnlockType::coin ? atlas->coin : atlas->key);
        SetText(buyPrice, std::to_string(chest->price));
        if (boxCollider) boxCollider->SetEnabled(true);
        // Only the free face sets this true; for the others Update returns at once, so no
        // countdown touches them.
        isActive = false;
        type = Buy;
        break;
    }
    case UnlockType::view:
        SetActive(buyGo, false);
        SetActive(freeGo, false);
        SetActive(viewGo, true);
        isActive = false;
        // Enabled explicitly because the cooling free face may have switched this collider off.
        if (boxCollider) boxCollider->SetEnabled(true);
        if (!viewSprs.empty()) {
            SetText(viewLbl, Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_WATCH));
            for (auto& s : viewSprs)
                if (s) s->SetColor(engine::Color(1, 1, 1, 1));
        } else {
            SetText(viewLbl, Strings::Get(LanguageKey::SHOP_BOX_LABEL_FERR));
        }
        type = Video;
        break;
    case UnlockType::free:
        SetActive(buyGo, false);
        SetActive(freeGo, true);
        SetActive(viewGo, false);
        SetText(freeLbl, "");
        SetText(timeLbl, "");
        isActive = true;
        type = FreeCooling;
        // The face was just reset, so the next update sets it again whatever state the cool-down is in.
        firstUpdate = true;
        // UpdateFreeState is called directly below, so the face is right before the first frame;
        // with the timer at zero the next Update checks again, and after that about once a second.
        updateTimer = 0;
        UpdateFreeState();
        break;
    }
    if (const ChestTemplate* t = ChestsData::GetChestTemplate(chestType))
        SetText(description, Strings::Get(t->description));
}

void UIChestButton::Update() {
    if (!isActive) return;
    // Unscaled time keeps the countdown moving while the game's time scale is zero.
    updateTimer -= engine::Time::unscaledDeltaTime();
    if (updateTimer > 0) return;
    // Set to 1 rather than increased by 1, so a long frame causes one refresh and no catching up:
    // after a 3 second stall the next check is still a full second away.
    updateTimer = 1;
    UpdateFreeState();
}

// Works on changes of state: label, sprite, collider and type are written only on the first pass
// or when cooling starts or ends, while the remaining time is rewritten on every pass during
// cooling. For example, passes that see cooling, cooling, over write the cooling face once, the
// time twice and the ready face once.
void UIChestButton::UpdateFreeState() {
    ShopManager& shop = ShopManager::Instance();
    if (shop.IsCoolingDownOver()) {
        if (firstUpdate || isCoolingState) {
            SetText(freeLbl, Strings::Get(LanguageKey::SHOP_BOX_LABEL_FERR));
            if (fillSpr) fillSpr->SetEnabled(true);
            if (boxCollider) boxCollider->SetEnabled(true);
            SetText(timeLbl, "");
            type = FreeReady;
        }
        isCoolingState = false;
    } else {
        SetText(timeLbl, shop.GetCoolingDownTime());
        if (firstUpdate || !isCoolingState) {
            SetText(freeLbl, "");
            if (fillSpr) fillSpr->SetEnabled(false);
            // The cell takes no taps while cooling; the ready branch above enables it again.
            if (boxCollider) boxCollider->SetEnabled(false);
            type = FreeCooling;
        }
        isCoolingState = true;
    }
    firstUpdate = false;
}

void UIChestButton::OnClick() {
    // Must be set before the event is raised: the event carries no argument, and the screen's
    // handler reads the chosen chest from here.
    ShopManager::Instance().chestType = chestType;
    onClick.Raise();
}

// ---- UIShopScreen ----

void UIShopScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("scrollView", scrollView)("table", table)("chestParent", chestParent)("uiChestButtons", uiChestButtons);
    f("uiFreeChest", uiFreeChest)("uiUpgradeButtons", uiUpgradeButtons)("chestTitle", chestTitle);
    f("upgradeTitle", upgradeTitle)("m_PlayGameButton", m_PlayGameButton)("absolutes", absolutes);
    f("strength", strength)("titleLbl", titleLbl);
}

void UIShopScreen::Init() {
    UIBaseScreen::Init();
    InitializeCoinbox(true, true, true, true);
    for (auto& cell : uiChestButtons) {
        if (!cell) continue;
        cell->Init();
        clickIds_.push_back(cell->RegisterOnClickEvent([this] { OnButtonClick(); }));
    }
    for (auto& button : uiUpgradeButtons)
        if (button) button->Init();
    // A new player's first free chest waits for the shop's turn in the tutorial.
    if (PlayerInfo::Instance().tutorialStep() <= 1) ShopManager::Instance().SetNewTime();
}

// Runs its body on the first show only. The order matters: the table is laid out, the list is
// dragged to its start, and only then is the clip offset stored as the origin that later resets
// return to. Calc needs that origin, so it is called and subscribed last.
void UIShopScreen::PlaceListOnce() {
    if (listPlaced_) return;
    listPlaced_ = true;
    // The table lays out only what is active, so the list's top is found once the screen is shown.
    if (table) table->Reposition();
    if (scrollView) scrollView->SetDragAmount(0, 0);
    if (widgets::UIPanel* panel = scrollView ? scrollView->panel() : nullptr) origin = panel->clipOffset().y;
    Calc();
    // Later layouts recompute the positions through this subscription, so code that repositions
    // the table need not call Calc itself.
    if (table) repositioned_ = table->onReposition.Subscribe([this] { Calc(); });
}

// Puts the table back at its local zero and derives the list positions from the origin and the
// chest section's height in the list. With an origin of 0 and the chest section at y -400, the
// first entry is 0 and the other three are 0 + 400 - 50 = 350.
void UIShopScreen::Calc() {
    if (table) table->transform()->SetLocalPosition({0, 0, 0});
    if (absolutes.size() < 4) absolutes.resize(4, 0);
    absolutes[0] = -origin;
    const float chestY = chestParent ? chestParent->transform()->localPosition().y : 0;
    for (size_t i = 1; i < 4; ++i)
        absolutes[i] = -origin - chestY - 50;
}

void UIShopScreen::Show() {
    MySDKManager::Track("UI", {{"scene", "shop_panel"}, {"ui_action", "show"}});
    UIScreenController* screens = UIScreenController::Instance();
    if (PlayerInfo::Instance().tutorialStep() == 2) {
        // Has to come before the cells are refreshed below, so that the free cell already shows
        // its ready face and accepts the tutorial tap.
        ShopManager::Instance().ForceCoolingDownOver();
        if (screens) screens->ReadyTutorial();
    }
    UIBaseScreen::Show();
    PlaceListOnce();
    SetText(titleLbl, Strings::Get(LanguageKey::COIN_SCREEN_STORE));
    for (auto& cell : uiChestButtons)
        if (cell) cell->Refresh();
    for (auto& button : uiUpgradeButtons)
        if (button) button->RefreshUpgrade();
    if (table) table->Reposition();
    ResetScrollViewImmediately();
    // Starts unlocked with the popup state recorded as false; if a popup is already up, the next
    // Update sees the difference and locks the button.
    if (m_PlayGameButton) m_PlayGameButton->SetLocked(false);
    lastPopupState = false;
    // The cells' faces decide which colliders take taps; a popup over the shop keeps them so.
    for (size_t i = 0; i < colliders.size() && i < collidersActivate.size(); ++i)
        if (widgets::UICollider* c = colliders[i].get()) collidersActivate[i] = c->enabled();
}

void UIShopScreen::AfterShow() {
    if (PlayerInfo::Instance().tutorialStep() != 2 || !uiFreeChest) return;
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    ShopManager::Instance().barIndex = 3;
    // The list is brought to its start before the cell's position is read, so the copy lands where
    // the cell rests.
    ResetScrollViewImmediately();
    engine::Transform* cell = uiFreeChest->transform();
    engine::GameObject* copy = engine::Instantiate(uiFreeChest->gameObject(), cell->parent());
    if (!copy) return;
    copy->transform()->SetPosition(cell->position());
    copy->transform()->SetLocalScale(engine::Vector3::one());
    // The copy must not drag the list under the tutorial. Immediate destruction removes these
    // components before the copy is passed on, rather than at the end of the frame.
    for (auto* drag : copy->GetComponentsInChildren<widgets::UIDragScrollView>(true))
        engine::DestroyImmediate(drag);
    if (UIChestButton* chest = copy->GetComponent<UIChestButton>()) {
        chest->SetChestType(ChestType::Free);
        // The callback holds a reference instead of a bare this, so a tap after the screen is
        // destroyed hides the tutorial and goes no further.
        engine::Ref<UIShopScreen> self(this);
        chest->RegisterOnClickEvent([self] {
            if (UIScreenController* s = UIScreenController::Instance()) s->HideTutorial();
            if (self) self->OnButtonClick();
        });
    }
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    // The offset is scaled so that a full screen height counts as 2: an offset of 96 on a screen
    // 1920 high gives 0.1. The minimum of 1 prevents division by zero.
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    screens->ShowTutorial(copy, atlas->shopScreenFreeFingerOffset / h * 2, atlas->shopScreenFreeFingerRotZ);
}

void UIShopScreen::Hide() {
    MySDKManager::Track("UI", {{"scene", "shop_panel"}, {"ui_action", "click_hide"}});
    ShopManager::Instance().barIndex = 0;
    autoMove = false;
    UIBaseScreen::Hide();
}

void UIShopScreen::OnEnable() {
    for (auto* title : {&chestTitle, &upgradeTitle})
        if (*title) {
            engine::Destroy(title->get());
            // Clearing the reference makes a later enable skip the title, so each is destroyed
            // once.
            title->reset();
        }
}

void UIShopScreen::Update() {
    widgets::UIScrollView* view = scrollView.get();
    if (autoMove && view) {
        if (view->isPressed()) {
            // The player took the list over.
            autoMove = false;
        } else {
            // The vector to holds the distance still to go, not a position, and current stays
            // zero, so each step is a fraction of the remainder. With 100 left and a fraction of
            // 0.2 the step is 20, leaving 80, and the next equal fraction moves 16.
            const engine::Vector3 step =
                engine::Vector3::Lerp(current, to, widgets::SpringLerp(strength, engine::Time::unscaledDeltaTime()));
            view->MoveRelative(step);
            to = to - step;
            current = {};
            if (std::fabs(to.y) <= ScrollArrivalDistance) {
                // The spring only nears its target; the last sliver is covered at once.
                view->MoveRelative(to);
                to = {};
                autoMove = false;
            }
        }
    }
    if (UIScreenController* screens = UIScreenController::Instance()) {
        const bool popup = screens->isShowingPopup();
        // The lock is written only when the popup state changes, not on every frame.
        if (popup != lastPopupState) {
            lastPopupState = popup;
            if (m_PlayGameButton) m_PlayGameButton->SetLocked(popup);
        }
    }
}

// Chests priced in keys or coins are checked against the balance first; a balance equal to the
// price passes, so 100 coins suffice for a price of 100. Nothing is spent here. Free and view
// chests go straight to the preview.
void UIShopScreen::OnButtonClick() {
    UIScreenController* screens = UIScreenController::Instance();
    const ChestType type = ShopManager::Instance().chestType;
    if (const Chest* chest = ChestsData::GetChest(type)) {
        PlayerInfo& profile = PlayerInfo::Instance();
        if (chest->unlockType == UnlockType::key && profile.amountOfKeys() < chest->price) {
            InAppManager::SetupNativePopup(chest->price, true, InAppData::DataType::Key);
            return;
        }
        if (chest->unlockType == UnlockType::coin && profile.amountOfCoins() < chest->price) {
            InAppManager::SetupNativePopup(chest->price, true, InAppData::DataType::Coin);
            return;
        }
    }
    if (screens) screens->PushPopup("BoxPreviewPopup");
}

void UIShopScreen::ResetScrollViewImmediately() {
    autoMove = false;
    widgets::UIScrollView* view = scrollView.get();
    widgets::UIPanel* panel = view ? view->panel() : nullptr;
    if (!panel) return;
    // Spring and momentum are stopped first, otherwise leftover motion would carry the list away
    // from the origin after the jump.
    view->DisableSpring();
    view->SetCurrentMomentum({});
    const float dy = panel->clipOffset().y - origin;
    if (dy != 0) view->MoveRelative({0, dy, 0});
}

void UIShopScreen::ResetScrollViewSmooth() {
    widgets::UIScrollView* view = scrollView.get();
    widgets::UIPanel* panel = view ? view->panel() : nullptr;
    if (!panel) return;
    ScrollBy(panel->clipOffset().y - origin);
}

// Starts a glide that Update carries out over the following frames. A new call replaces the
// remaining distance of an earlier one, and a distance of zero leaves the glide off.
void UIShopScreen::ScrollBy(float dy) {
    widgets::UIScrollView* view = scrollView.get();
    if (!view) return;
    view->DisableSpring();
    view->SetCurrentMomentum({});
    current = {};
    to = {0, dy, 0};
    autoMove = std::fabs(dy) > 0;
}
