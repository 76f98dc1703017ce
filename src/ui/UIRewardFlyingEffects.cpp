/*
 * Sends a reward's effect flying between two points, and shows and pays out single reward cells.
 * The six public flight methods differ in the effect they pick and all pass through Fly, which
 * hands the caller's action to the effect or, without one, runs it itself. UIRewardHelper works
 * apart from the flights: RefreshUI must store a reward before GetReward has anything to pay.
 */
#include "ui/UIRewardFlyingEffects.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "progression/UpdateRewardManager.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "world/FlyEffect.h"

ENGINE_REGISTER_COMPONENT(UIRewardFlyingEffects);
ENGINE_REGISTER_COMPONENT(UIRewardHelper);

namespace {
engine::Ref<UIRewardFlyingEffects>& instance() {
    static engine::Ref<UIRewardFlyingEffects> ref;
    return ref;
}
} // namespace

UIRewardFlyingEffects* UIRewardFlyingEffects::Instance() {
    auto& ref = instance();
    // The search is repeated while none is found, and left out when there is no world to search.
    if (!ref && engine::World::exists()) ref.reset(engine::FindObjectOfType<UIRewardFlyingEffects>(true));
    return ref.get();
}

void UIRewardFlyingEffects::describe(engine::Fields& f) {
    f("scorebooster",
      scorebooster)("turtleShell", turtleShell)("coin", coin)("key", key)("headSprint", headSprint)("twoPole", twoPole);
}

void UIRewardFlyingEffects::Awake() {
    // The last one to wake takes the place, whatever was found before.
    instance().reset(this);
}

void UIRewardFlyingEffects::OnDestroy() {
    // A newer instance may hold the place by now, and its entry must survive the end of this one.
    if (instance().get() == this) instance().reset(nullptr);
}

void UIRewardFlyingEffects::Fly(const engine::Ref<FlyEffect>& effect, engine::Vector2 start, engine::Vector2 end,
                                float duration, Action action) {
    if (!effect) {
        // No effect for this kind: the reward still arrives.
        engine::Log::Warning("UIRewardFlyingEffects: no effect for this reward kind.");
        // Runs before Fly returns, so callers must be ready for the action during their own call.
        if (action) action();
        return;
    }
    effect->Flying(start.x, start.y, end.x, end.y, duration, std::move(action));
}

void UIRewardFlyingEffects::ScoreBooster(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(scorebooster, s, e, d, std::move(a));
}
void UIRewardFlyingEffects::TurtleShell(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(turtleShell, s, e, d, std::move(a));
}
void UIRewardFlyingEffects::Coin(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(coin, s, e, d, std::move(a));
}
void UIRewardFlyingEffects::Key(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(key, s, e, d, std::move(a));
}
void UIRewardFlyingEffects::HeadSprint(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(headSprint, s, e, d, std::move(a));
}
void UIRewardFlyingEffects::TwoPole(engine::Vector2 s, engine::Vector2 e, float d, Action a) {
    Fly(twoPole, s, e, d, std::move(a));
}

void UIReward::describe(engine::Fields& f) {
    f("Icon", Icon)("Number", Number);
}

void UIRewardHelper::describe(engine::Fields& f) {
    f("uiReward", uiReward);
}

void UIRewardHelper::RefreshUI(const UpdateReward* reward) {
    if (!reward) return;
    // A copy: the manager's list may be replaced while the popup is open.
    reward_ = std::make_shared<UpdateReward>(*reward);
    if (uiReward.Icon) uiReward.Icon->SetSpriteName(reward_->icon);
    if (uiReward.Number) {
        uiReward.Number->SetText("X " + std::to_string(reward_->number));
        uiReward.Number->SetColor(reward_->color);
    }
}

void UIRewardHelper::GetReward(int multiple) {
    // The copy stays held after paying, so a second call passes it on again.
    if (reward_) UpdateRewardManager::GetReward(reward_.get(), multiple);
}
