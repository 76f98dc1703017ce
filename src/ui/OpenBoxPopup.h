#pragma once
// The open-box popup ("Box_Open"): opens the chest the shop manager has selected, pays every prize counted at once
// and lays the prizes out as cards; one tap closes it.

#include "engine/Component.h"
#include "engine/Object.h"
#include "progression/ChestsData.h"
#include "ui/UIBaseScreen.h"

#include <vector>

namespace engine {
class Animation;
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine
namespace widgets {
class UICollider;
class UILabel;
class UISprite;
} // namespace widgets
class CoinBoxSizer;

// One prize card: its icon fitted into the card, the amount and what the prize is.
class UIChestReward : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> anim;
    engine::Ref<widgets::UISprite> fillSpr;
    engine::Ref<widgets::UISprite> iconSpr;
    engine::Ref<widgets::UILabel> numberLbl;
    engine::Ref<widgets::UILabel> descripeLbl;
    float iconSize = 0.6f;

    void describe(engine::Fields& f) override;
    void Show(PrizeEntryType type, int amount);
    // Plays "Appear" and returns its length in seconds (0 without an animation).
    float Appear();
    void Stop();
    const PrizeEntryTemplate* shownTemplate() const { return _template; }

    // The icon's size inside a fill of fillW x fillH for an icon of aspect ratio (width / height) a.
    static std::pair<int, int> FitIcon(int fillW, int fillH, float aspect, float iconSize = 0.6f);

private:
    const PrizeEntryTemplate* _template = nullptr;
};

// The panel of cards shown once the chest is open.
class UIFinishPanel : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> okLbl;
    std::vector<engine::Ref<UIChestReward>> uiChestRewards;
    std::vector<engine::Ref<engine::Transform>> points;
    engine::Ref<engine::Animation> anim;

    void describe(engine::Fields& f) override;
    void Hide();
    void InitUIChestRewards(const std::vector<PrizeEntry>& entries);
    void Show();

    // The point a card j of n prizes stands at.
    static int PointIndex(int j, int count);
};

class OpenBoxPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "Box_Open";

    engine::Ref<widgets::UILabel> skipLbl, numberLbl, tapToCollectLabel, titleLbl;
    engine::Ref<engine::Transform> boxParent;
    engine::Ref<engine::GameObject> numberAnim;
    engine::Ref<widgets::UICollider> openButton, skipButton;
    engine::Ref<UIChestReward> uiChestReward;
    engine::Ref<UIFinishPanel> finishPanel;
    engine::Ref<engine::ParticleSystem> appearPs, openPs, endPs;
    engine::Ref<engine::GameObject> fly;

    std::vector<PrizeEntry> _priceEntries;
    ChestType _chestType = ChestType::Normal;
    const Chest* _currentChest = nullptr;
    int _openCount = 0;
    std::vector<int> _gameChestIndexs;
    engine::Ref<CoinBoxSizer> coinBoxSizer;
    bool _isClosed = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void First();
    void PayoutReward(const PrizeEntry& prize);
    void FinishOpen();
    void OnReleased();
    void OnPressed() {}
    void Skip() {}
    // The prizes paid and shown, in order.
    const std::vector<PrizeEntry>& countedPrizes() const { return counted_; }

private:
    std::vector<PrizeEntry> counted_;
};
