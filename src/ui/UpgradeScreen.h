#pragma once
// The upgrade screen: one row per tiered power-up with its tiers and the price of the next one, and the shop's
// buy button for consumables, which counts the amount owned up after a purchase.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/PropType.h"
#include "progression/PurchaseHandler.h"
#include "ui/UIBaseScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
} // namespace engine
namespace widgets {
class UIAtlas;
class UICollider;
class UILabel;
class UIScrollView;
class UISprite;
class UITable;
} // namespace widgets
class UIPlayGameButton;

// The tier slots of a row: a background slot per tier above the first, lit up to the tier owned.
class UITierHelper : public engine::Behaviour {
public:
    std::shared_ptr<widgets::UIAtlas> usedAtlas;
    std::string m_SlotBgSpriteName = "Ux_slot1";
    std::string m_SlotActiveSpriteName = "Ux_slot2";
    std::vector<engine::Ref<widgets::UISprite>> slots, activeSlots;
    PropType type = PropType::_notset;
    bool hasInited = false;

    static constexpr float SlotSpacing = 71;

    void describe(engine::Fields& f) override;
    void SetupTiers(PropType type);
    void ResetTiers();
};

// The buy button of an upgrade row: the next tier's price, or its top-tier face once nothing is left to buy.
class BuyButtonIngame : public engine::Behaviour, public IPurchaseHandler {
public:
    engine::Ref<widgets::UISprite> fill;
    engine::Ref<widgets::UILabel> freelbl, priceLbl, upgradeLbl;
    engine::Ref<engine::GameObject> showGo, freeGo, buyGo, hideGo;
    engine::Ref<widgets::UICollider> btnCollider;
    std::string m_NormalSpriteName = "btn_yellow";
    std::string m_FreeSpriteName = "btn_green";
    PropType type = PropType::_notset;
    bool inbuy = true;
    bool purchaseInProgress = false;

    void describe(engine::Fields& f) override;
    void Reload(bool forceBuy);
    void OnClick();
    void FreeRewardClick();
    void initBuyButton(PropType t) { type = t; }
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;
};

// One row of the upgrade screen.
class UpgradeHelper : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> powerupIcon;
    engine::Ref<widgets::UILabel> titleLbl, decriptionLbl, durationLbl;
    engine::Ref<BuyButtonIngame> button;
    engine::Ref<UITierHelper> tierHelper;
    PropType type = PropType::_notset;
    bool hasInited = false;

    void describe(engine::Fields& f) override;
    void InitPermanent(PropType type);
    void RefreshUpgrade(PropType freeType);
    void UpdateDurationLabel(PropType type);
    // "Time:" and the current tier's seconds; empty without durations.
    static std::string DurationText(PropType type);
};

// "UpgradesUI_shop".
class UpgradeScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "UpgradesUI_shop";

    std::shared_ptr<engine::Template> PermanentPrefab;
    engine::Ref<widgets::UITable> table;
    engine::Ref<widgets::UIScrollView> parentDragPanel;
    engine::Ref<engine::GameObject> listTitleComponent;
    engine::Ref<UIPlayGameButton> m_PlayGameButton;

    const std::vector<PropType> powerupPermanent{PropType::flypack, PropType::supershoes, PropType::coinmagnet,
                                                 PropType::doubleMultiplier};
    std::vector<engine::Ref<UpgradeHelper>> cachedUpgradeHelpers;
    int numberOfObjects = 0;
    bool hasInited = false;
    PropType freeType = PropType::_notset;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void FillTable();
    engine::GameObject* MakeBuyable(PropType type);
    void RefreshUpgrade();
    void OnUpgradePurchase();
};

// The shop's buy button for a consumable: its price and the amount owned, counted up after a purchase.
class UIUpgradeButton : public engine::Behaviour, public IPurchaseHandler {
public:
    PropType type = PropType::_notset;
    engine::Ref<widgets::UISprite> powerupIcon;
    engine::Ref<widgets::UILabel> titleLbl, priceLbl, haveLbl;
    bool purchaseInProgress = false;
    bool isAnimating = false;
    std::string youHavePrefix;
    int cachedOldAmount = 0;

    static constexpr float CountUpSeconds = 0.6f;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Init();
    void RefreshUpgrade();
    void OnClick();
    void Buy();
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;
    engine::Routine CountUpAnimation(int oldAmount, int newAmount);
    // The shown amount and the label's scale factor at a share p of the count-up.
    static int CountUpValue(int oldAmount, int newAmount, float p);
    static float CountUpScale(float p);

private:
    engine::Subscription amountChanged_;
    engine::RoutineHandle countUp_;
};
