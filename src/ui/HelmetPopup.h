#pragma once
// The boards held: the board-count popup with the pack button, and the counter that counts a purchase up one
// board at a time with a flash and a floating "+1".

#include "engine/Assets.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/PurchaseHandler.h"
#include "ui/UIBaseScreen.h"

#include <memory>
#include <string>
#include <vector>

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// "HelmetPopup": coins, keys and the number of boards held.
class HelmetPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "HelmetPopup";

    engine::Ref<widgets::UILabel> popupTitle, helmetAmountLabel, helmetDescription1, helmetDescription2, adLbl,
        coinsLabel, gemsLabel, getLbl;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void Show() override;
    void UpdateCoinsUI();
    void UpdateGemsUI();
    void UpdateLabels();

private:
    engine::Subscriptions subscriptions_;
};

// Buys a pack of number boards for coins.
class BuyHelmetButton : public engine::Behaviour, public IPurchaseHandler {
public:
    static constexpr const char* VideoPlacement = "buy_helmet";

    int number = 3;
    std::vector<engine::Ref<widgets::UISprite>> freeViewSprs;
    engine::Ref<widgets::UILabel> freeViewLbl, priceLabel;
    bool purchaseInProgress = false;
    engine::Color freeViewLblColor = engine::Color::white();
    int freeState = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnBuyClick();
    void OnFreeViewClick();
    void PurchaseSuccessful() override;
    void PurchaseFailure() override;
    void OnFreeReward() {}
};

// The number of boards held; a grown amount counts up one by one.
class UIHelmetUpdateLabel : public engine::Behaviour {
public:
    static constexpr engine::Vector3 SCROLL_TEXT_STARTOFFSET{0, -20, 0};
    static constexpr engine::Vector3 SCROLL_TEXT_ENDOFFSET{0, 20, 0};

    engine::Ref<widgets::UILabel> amountLabel;
    engine::Ref<widgets::UISprite> blinkSprite;
    std::shared_ptr<engine::Template> scrollingLabelPrefab;
    bool countUpCoroutineRunning = false;
    int lastAmountSet = -1;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void UpdateLabels();
    void SpawnScrollingLabel();

private:
    engine::Routine CountUp();
    void ShowAmount(int n);
    engine::Subscription amountChanged_;
};
