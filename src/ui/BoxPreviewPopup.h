/*
 * Declares the popup together with its role as purchase handler: it passes itself to
 * PurchaseHandler and gets the result through the two Purchase overrides. What Show loads stays in
 * the fields for the later tap.
 */
#pragma once
// The chest preview: what a chest can hold, and its buy, video or free button, which opens the chest.

#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/ChestsData.h"
#include "progression/PurchaseHandler.h"
#include "ui/UIBaseScreen.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UIScrollView;
class UISprite;
} // namespace widgets
class UICard;
class UIChestButton;

// "BoxPreviewPopup", for the chest in ShopManager.chestType.
class BoxPreviewPopup : public UIBaseScreen, public IPurchaseHandler {
public:
    static constexpr const char* ScreenName = "BoxPreviewPopup";
    static constexpr const char* OpenBoxPopupName = "Box_Open";

    engine::Ref<widgets::UIScrollView> scoreView;
    engine::Ref<widgets::UILabel> titleLbl, rewardLbl;
    engine::Ref<engine::GameObject> chestModelParent;
    engine::Ref<widgets::UISprite> chestIconSpr, oneSpr, twoSpr;
    engine::Ref<widgets::UILabel> oneLbl, twoLbl;
    engine::Ref<engine::GameObject> featureParent;
    engine::Ref<UICard> defaultFeature, cusomFeature;
    engine::Ref<UIChestButton> chestButton;

    // Slot i shows feature i of the chest. The first two come from the template, the rest are
    // copies made on demand; a slot may be empty.
    std::vector<engine::Ref<UICard>> features;
    engine::Vector3 distanceBetweenButtons;
    ChestType chestType = ChestType::Normal;
    // Not owned here; null when the chest type has no template.
    const ChestTemplate* chestTemplate = nullptr;
    // True from the buy tap until either purchase callback; Show and Hide leave it alone.
    bool purchaseInProgress = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void AfterShow() override;
    void Hide() override;
    void OnButtonClick();
    void OnFreeViewClick(int type);
    void OpenChest();
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;

private:
    uint64_t clickId_ = 0;
    // The cell that clickId_ was issued by; the two are only meaningful together.
    engine::Ref<UIChestButton> registeredOn_;
};
