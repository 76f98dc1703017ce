#pragma once
// The walkers of the menu stage: starts, breaks and stops the runner's, the chasers' and the bystanders' walks.

#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <vector>

class PointsManager;

// Scene component (Game::topMenu).
class TopMenuAnimations : public engine::Behaviour {
public:
    using Action = std::function<void()>;

    std::vector<engine::Ref<PointsManager>> managers;
    engine::Ref<PointsManager> player;
    engine::Ref<PointsManager> enemy;
    bool enableNPCPerformance = true;

    PointsManager* Player() const { return player.get(); }
    PointsManager* Enemy() const { return enemy.get(); }

    void describe(engine::Fields& f) override;

    void StartPlayIdleRummagesAnimation();
    void StopPlayIdleRummagesAnimation();
    void OnNewGameStart();
    void Continue();
    // The returned id removes the action again.
    uint64_t AddPlayerOnStopEvent(Action action);
    uint64_t AddEnemyOnStopEvent(Action action);
    void RemovePlayerOnStopEvent(uint64_t id);
    void RemoveEnemyOnStopEvent(uint64_t id);

private:
    // The stage's data may leave the runner's and the chasers' actors to the scene: they are the runner, the chaser
    // object, the guard's adapter and the other chasers' clip-list component.
    void bindActors();
};
