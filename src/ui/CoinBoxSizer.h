#pragma once
// The currency box of menu screens and reward popups: coins, keys, level and experience, either following the
// profile live or showing frozen starting values plus what a popup counts up.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UIAnchor;
class UILabel;
class UISlider;
class UISprite;
class UITexture;
} // namespace widgets

// On the root of "Prefabs/DynamicLoad/CoinboxQuick".
class CoinBoxSizer : public engine::Behaviour {
public:
    static constexpr const char* TemplatePath = "Prefabs/DynamicLoad/CoinboxQuick";

    engine::Ref<engine::GameObject> _coinsParent, _keysParent, _levelParent, _closeParent;
    engine::Ref<widgets::UISprite> coinAdd, keyAdd;
    engine::Ref<widgets::UILabel> coinAmountLabel, keyAmountLabel, levelAmountLabel, expAmountLabel;
    engine::Ref<widgets::UISlider> expSlider;
    engine::Ref<widgets::UITexture> headTexture;
    int _originCoinAmount = 0, _originKeyAmount = 0, _originExpAmount = 0, _originLevelAmount = 0;
    float _depthOffset_default = -1;
    bool isInitialized = false;
    engine::Ref<widgets::UIAnchor> parentAnchor;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Called once by the screen that adds the box.
    void Init(bool fundsEnabled, bool coinsEnabled, bool keysEnabled, bool updateAutomatically);
    // Takes the starting values from the profile and shows them.
    void Refresh();
    bool updateAutomatically() const { return _updateAutomatically; }
    void SetUpdateAutomatically(bool on);

    void SetDisplayCoins(int amount);
    void SetDisplayKeys(int amount);
    // Previews of starting value + amount; the Origin forms also move the starting value. Only while the box does
    // not follow the profile and the group is active.
    void AddCoins(int amount);
    void AddKeys(int amount);
    void AddLevel(int amount);
    void AddExps(int amount);
    void AddOriginCoins(int amount);
    void AddOriginKeys(int amount);
    void AddOriginLevel(int amount);
    void AddOriginExps(int amount);

    void OnCoinPlusClick();
    void OnKeyPlusClick();
    void OnCoinsChanged();
    void OnKeysChanged();
    void OnExpChanged();
    void OnLevelChanged();
    // The player's picture, when one is cached.
    void RefreshHeadUI();

    engine::Transform* coinsParentTransform() const;
    engine::Transform* keysParentTransform() const;
    engine::Transform* levelParentTransform() const;

    // The experience needed to pass a level: coefficient x (level - 1) + 8.
    static float ExpNeeded(int level);
    // "shown/needed" with shown = min(needed, exp) truncated, and the bar's value.
    static std::string ExpText(int level, int exp, float* fill = nullptr);
    // A float in its shortest decimal form ("37", "37.5").
    static std::string ShortFloat(float v);

private:
    bool live(const engine::Ref<engine::GameObject>& group) const;
    bool counted(const engine::Ref<engine::GameObject>& group) const;
    void ShowLevel(int level);
    void ShowExp(int level, int exp);
    static void OpenShop(int tab);

    bool _updateAutomatically = true;
    engine::Subscriptions subscriptions_;
};
