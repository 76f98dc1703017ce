#pragma once
// The shop: chests for coins, keys, a video or free after a cool-down, and the consumable power-ups; the chest
// cell shared with the chest preview.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "progression/ChestsData.h"
#include "ui/UIBaseScreen.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}
namespace widgets {
class UICollider;
class UILabel;
class UIScrollView;
class UISprite;
class UITable;
} // namespace widgets
class UIPlayGameButton;
class UIUpgradeButton;

// A chest cell: its face by how the chest is obtained, and for the free chest the count-down to the next one.
class UIChestButton : public engine::Behaviour {
public:
    // The face shown, which the preview's buy button acts on.
    enum Face { Buy = 1, Video = 2, FreeReady = 4, FreeCooling = 5 };

    ChestType chestType = ChestType::Normal;
    engine::Ref<widgets::UISprite> chestIcon;
    engine::Ref<widgets::UICollider> boxCollider;
    engine::Ref<widgets::UILabel> description;
    engine::Ref<engine::GameObject> buyGo, freeGo, viewGo;
    engine::Ref<widgets::UISprite> buyIcon;
    engine::Ref<widgets::UILabel> buyPrice, freeLbl, timeLbl, viewLbl;
    engine::Ref<widgets::UISprite> fillSpr;
    std::vector<engine::Ref<widgets::UISprite>> viewSprs;
    engine::Ref<engine::GameObject> button;

    int type = 0;
    bool isActive = false;
    float updateTimer = 0;
    bool firstUpdate = true;
    bool isCoolingState = false;
    engine::Event<> onClick;

    void describe(engine::Fields& f) override;
    void Update() override;
    void Init();
    void Refresh();
    void SetChestType(ChestType t) { chestType = t; }
    static std::string GetChestSpriteName(ChestType t);
    uint64_t RegisterOnClickEvent(std::function<void()> handler) { return onClick.Add(std::move(handler)); }
    void UnregisterOnClickEvent(uint64_t id) { onClick.Remove(id); }
    void OnClick();
    // One step of the free chest's count-down (the per-frame update runs it once a second).
    void UpdateFreeState();
};

// "CoinsUI_shop".
class UIShopScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "CoinsUI_shop";
    // The automatic scroll stops this close to its target (in pixels), then lands on it.
    static constexpr float ScrollArrivalDistance = 0.5f;

    engine::Ref<widgets::UIScrollView> scrollView;
    engine::Ref<widgets::UITable> table;
    engine::Ref<engine::GameObject> chestParent;
    std::vector<engine::Ref<UIChestButton>> uiChestButtons;
    engine::Ref<UIChestButton> uiFreeChest;
    std::vector<engine::Ref<UIUpgradeButton>> uiUpgradeButtons;
    engine::Ref<engine::GameObject> chestTitle, upgradeTitle;
    engine::Ref<widgets::UILabel> titleLbl;
    engine::Ref<UIPlayGameButton> m_PlayGameButton;
    std::vector<float> absolutes{0, 0, 0, 0};
    float strength = 10;

    bool autoMove = false;
    engine::Vector3 current, to;
    float origin = 0;
    bool lastPopupState = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void AfterShow() override;
    void Hide() override;
    void OnEnable() override;
    void Update() override;
    void OnButtonClick();
    void Calc();
    void ResetScrollViewImmediately();
    // Springs the list back to its top.
    void ResetScrollViewSmooth();
    // Springs the list by a vertical distance.
    void ScrollBy(float dy);

private:
    void PlaceListOnce();
    bool listPlaced_ = false;
    std::vector<uint64_t> clickIds_;
    engine::Subscription repositioned_;
};
