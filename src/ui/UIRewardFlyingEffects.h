#pragma once
// Reward flights: one flying particle effect per reward kind, flown across the screen to the reward's counter.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <functional>
#include <memory>

class FlyEffect;
struct UpdateReward;
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

class UIRewardFlyingEffects : public engine::Behaviour {
public:
    engine::Ref<FlyEffect> scorebooster, turtleShell, coin, key, headSprint, twoPole;

    // The one set at creation, else the first found in the scene.
    static UIRewardFlyingEffects* Instance();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnDestroy() override;

    using Action = std::function<void()>;
    void ScoreBooster(engine::Vector2 start, engine::Vector2 end, float duration, Action action);
    void TurtleShell(engine::Vector2 start, engine::Vector2 end, float duration, Action action);
    void Coin(engine::Vector2 start, engine::Vector2 end, float duration, Action action);
    void Key(engine::Vector2 start, engine::Vector2 end, float duration, Action action);
    void HeadSprint(engine::Vector2 start, engine::Vector2 end, float duration, Action action);
    void TwoPole(engine::Vector2 start, engine::Vector2 end, float duration, Action action);

private:
    static void Fly(const engine::Ref<FlyEffect>& effect, engine::Vector2 start, engine::Vector2 end, float duration,
                    Action action);
};

// The icon and amount of one reward cell.
struct UIReward {
    engine::Ref<widgets::UISprite> Icon;
    engine::Ref<widgets::UILabel> Number;
    void describe(engine::Fields& f);
};

// One reward of an app-update gift in the new-version popup.
class UIRewardHelper : public engine::Behaviour {
public:
    UIReward uiReward;

    void describe(engine::Fields& f) override;
    // A null reward changes nothing; else the cell keeps a copy and shows its icon and "X <number>".
    void RefreshUI(const UpdateReward* reward);
    // Pays the reward held multiple times; nothing before one is shown.
    void GetReward(int multiple);
    const UpdateReward* reward() const { return reward_.get(); }

private:
    std::shared_ptr<UpdateReward> reward_;
};
