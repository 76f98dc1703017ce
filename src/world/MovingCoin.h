#pragma once
// A coin beside a track object that returns to its place each time its piece switches it on.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

class Game;

// Not a moving object of the track: it only resets its coin child when activated.
class MovingCoin : public engine::Behaviour {
public:
    engine::Vector3 originePos;
    engine::Ref<engine::Transform> coin;
    engine::Ref<Game> game;

    void OnActivate();
    void OnDeactivate();

    void Awake() override;

private:
    engine::Subscriptions hooks_;
};
