/*
 * Fills a popup with the contents of one chest and routes its button to the matching way of
 * opening it. Show takes the chest type from ShopManager, looks up the template and fills labels,
 * icons and cards; AfterShow adds the tutorial's finger. A tap reaches OnButtonClick through the
 * embedded UIChestButton, and the video, purchase and free paths all end in OpenChest. A purchase
 * reports back through PurchaseSuccessful or PurchaseFailure, which release the flag that blocks a
 * second one.
 */
#include "ui/BoxPreviewPopup.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Screen.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/ShopManager.h"
#include "services/MySDKManager.h"
#include "ui/PauseScreen.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "ui/UIShopScreen.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIButton.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIScrollView.h"
#include "widgets/UISprite.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BoxPreviewPopup);

void BoxPreviewPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("scoreView", scoreView)("titleLbl", titleLbl)("rewardLbl", rewardLbl)("chestModelParent", chestModelParent);
    f("chestIconSpr", chestIconSpr)("oneSpr", oneSpr)("oneLbl", oneLbl)("twoSpr", twoSpr)("twoLbl", twoLbl);
    f("featureParent", featureParent)("defaultFeature", defaultFeature)("cusomFeature", cusomFeature);
    f("chestButton", chestButton);
}

// The two cards placed in the template set the spacing for the cards Show adds. With
// defaultFeature at x = -100 and cusomFeature at x = 100, the step is 200.
void BoxPreviewPopup::Awake() {
    if (defaultFeature && cusomFeature)
        distanceBetweenButtons =
            cusomFeature->transform()->localPosition() - defaultFeature->transform()->localPosition();
    features = {defaultFeature, cusomFeature};
}

void BoxPreviewPopup::OnEnable() {
    if (rewardLbl) rewardLbl->SetText(Strings::Get(LanguageKey::BOX_PREVIEW_POPUP_REWARD_LABEL));
}

void BoxPreviewPopup::Show() {
    // Read again on each Show, so ShopManager.chestType must name the wanted chest before the
    // popup comes up.
    chestType = ShopManager::Instance().chestType;
    chestTemplate = ChestsData::GetChestTemplate(chestType);
    if (!chestTemplate) {
        engine::Log::Error("There is not ChestTemplate of " + std::string(engine::EnumToString(chestType)),
                           gameObject());
        // Leaves before the base class's Show, so nothing below runs with a null chestTemplate.
        return;
    }
    UIBaseScreen::Show();
    if (PlayerInfo::Instance().tutorialStep() == 2)
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ReadyTutorial();
    if (titleLbl) titleLbl->SetText(Strings::Get(chestTemplate->description));
    if (UIChestButton* cell = chestButton.get()) {
        cell->SetChestType(chestType);
        cell->Init();
        cell->Refresh();
        // Show can run again without a Hide between. Dropping the earlier registration first keeps
        // one tap from calling OnButtonClick twice.
        if (registeredOn_) registeredOn_->UnregisterOnClickEvent(clickId_);
        clickId_ = cell->RegisterOnClickEvent([this] { OnButtonClick(); });
        registeredOn_ = cell;
    }
    if (chestIconSpr) chestIconSpr->SetSpriteName(UIChestButton::GetChestSpriteName(chestType));
    if (scoreView) scoreView->ResetPosition();
    if (oneSpr) oneSpr->SetSpriteName(chestTemplate->one.icon);
    if (oneLbl) oneLbl->SetText(std::to_string(chestTemplate->one.min) + "-" + std::to_string(chestTemplate->one.max));
    if (twoSpr) twoSpr->SetSpriteName(chestTemplate->two.icon);
    if (twoLbl) twoLbl->SetText(std::to_string(chestTemplate->two.min) + "-" + std::to_string(chestTemplate->two.max));
    // Cards are kept from one chest to the next. After a chest with four features, one with two
    // must not show the last two cards, so all are hidden and the needed ones switched on below.
    for (auto& card : features)
        if (card) card->gameObject()->SetActive(false);
    for (size_t i = 0; i < chestTemplate->features.size(); ++i) {
        if (i >= features.size()) features.resize(i + 1);
        if (!features[i] && cusomFeature) {
            engine::Transform* parent =
                featureParent ? featureParent->transform() : cusomFeature->transform()->parent();
            engine::GameObject* go = engine::Instantiate(cusomFeature->gameObject(), parent);
            if (!go) continue;
            // Counts steps from the second card: with that card at x = 100 and a step of 200, the
            // third (i = 2) lands at 300 and the fourth at 500.
            go->transform()->SetLocalPosition(cusomFeature->transform()->localPosition() +
                                              distanceBetweenButtons * static_cast<float>(i - 1));
            go->transform()->SetLocalScale(engine::Vector3::one());
            go->SetName(std::to_string(i + 1) + "Card");
            // The copy stays in its slot, so a later Show reuses it instead of making another.
            features[i] = go->GetComponent<UICard>();
        }
        UICard* card = features[i].get();
        if (!card) continue;
        card->gameObject()->SetActive(true);
        if (const PrizeEntryTemplate* prize = ChestsData::GetPrizeEntryTemplate(chestTemplate->features[i]))
            card->Set(prize->bg_small, prize->icon);
    }
    // The embedded cell's face decides whether its collider takes taps, also after a popup over this one.
    colliders.clear();
    // Entry i of the three lists belongs to the same collider, so each pass adds to all of them,
    // even when the object has no UIButtonColor. They are rebuilt after the cell and cards are set
    // up, to record the enabled states of this chest.
    collidersActivate.clear();
    uiButtonColors.clear();
    for (widgets::UICollider* c : gameObject()->GetComponentsInChildren<widgets::UICollider>(false)) {
        colliders.emplace_back(c);
        collidersActivate.push_back(c->enabled());
        uiButtonColors.emplace_back(c->gameObject()->GetComponent<widgets::UIButtonColor>());
    }
}

// At tutorial step 2 the finger points at a copy of the chest button, laid at the original's
// position. The copy drops its own click handlers and passes a tap to the real cell, so the tap
// takes the usual path.
void BoxPreviewPopup::AfterShow() {
    if (PlayerInfo::Instance().tutorialStep() != 2 || !chestButton || !chestButton->button) return;
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    engine::GameObject* original = chestButton->button.get();
    engine::GameObject* copy = engine::Instantiate(original, original->transform()->parent());
    if (!copy) return;
    copy->transform()->SetPosition(original->transform()->position());
    auto* collider = copy->GetComponent<widgets::UICollider>();
    if (!collider) collider = copy->AddComponent<widgets::UICollider>();
    collider->fitWidget = false;
    collider->size = {320, 120, 0};
    auto* button = copy->GetComponent<widgets::UIButton>();
    if (!button) button = copy->AddComponent<widgets::UIButton>();
    engine::Ref<UIChestButton> cell = chestButton;
    button->onClick.clear();
    button->onClick.emplace_back([cell] {
        if (cell) cell->OnClick();
    });
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    // The offset is divided by the screen height and doubled: 192 on a screen 1920 high becomes
    // 0.2. The lower bound of 1 keeps a height of zero from dividing by zero.
    const float h = static_cast<float>(std::max(1, engine::Screen::height()));
    screens->ShowTutorial(copy, atlas->chestPopupButtoneFingerOffset / h * 2, atlas->chestPopupButtoneFingerRotZ);
}

// Clearing registeredOn_ after the unregistering makes a second Hide skip it.
void BoxPreviewPopup::Hide() {
    if (registeredOn_) registeredOn_->UnregisterOnClickEvent(clickId_);
    registeredOn_.reset();
    UIBaseScreen::Hide();
}

void BoxPreviewPopup::OnButtonClick() {
    UIChestButton* cell = chestButton.get();
    const int type = cell ? cell->type : 0;
    switch (type) {
    case 2:
    case 3:
        OnFreeViewClick(type);
        break;
    case UIChestButton::Buy:
        // Further taps are ignored until the purchase handler calls back.
        if (purchaseInProgress) return;
        purchaseInProgress = true;
        PurchaseHandler::Instance().PurchaseChest(chestType, this);
        break;
    case UIChestButton::FreeReady: {
        ShopManager& shop = ShopManager::Instance();
        // The cooldown is checked at the tap itself, whatever face the button shows.
        if (!shop.IsCoolingDownOver()) return;
        PlayerInfo& profile = PlayerInfo::Instance();
        if (profile.tutorialStep() == 2) {
            profile.SetTutorialStep(3);
            if (UIScreenController* screens = UIScreenController::Instance()) screens->HideTutorial();
        }
        OpenChest();
        shop.SetNewTime();
        // Comes after SetNewTime, so the cell updates with the new cooldown already started.
        if (cell) cell->UpdateFreeState();
        break;
    }
    default:
        break;
    }
}

void BoxPreviewPopup::OnFreeViewClick(int /*type*/) {
    // The popup may be gone when the video's callback runs, so the callback holds a Ref and tests
    // it instead of using a bare this.
    engine::Ref<BoxPreviewPopup> self(this);
    MySDKManager::ShowVideo(
        "shop_chest",
        [self] {
            if (self) self->OpenChest();
        },
        [] {});
}

void BoxPreviewPopup::OpenChest() {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    // Box_Open opens the chest named by the shop's chest type.
    ShopManager::Instance().chestType = chestType;
    screens->ClosePopup("");
    screens->PushPopup(OpenBoxPopupName);
}

void BoxPreviewPopup::PurchaseSuccessful() {
    purchaseInProgress = false;
    OpenChest();
}

void BoxPreviewPopup::PurchaseFailure() {
    purchaseInProgress = false;
}
