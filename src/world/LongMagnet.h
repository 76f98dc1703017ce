#pragma once
// The long magnet on the runner, switched on by the super shoes: sucks in coins and collects other pickups from a
// distance.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "foundation/VariableBool.h"

#include <cstdint>

namespace engine {
class CharacterController;
class Collider;
class Fields;
} // namespace engine
class Character;
class CharacterModel;
class CharacterRendering;
class Coin;
class Game;
class OnTriggerObject;

// A component in the character's hierarchy; ignores everything during jetpack flight.
class LongMagnet : public engine::Behaviour {
public:
    engine::Ref<Character> character;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterModel> characterModel;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<Game> game;
    // The character's long magnet trigger.
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    // On while any holder has switched it on; a new run clears every holder.
    VariableBool longMagnetSuction;
    // Units per second at normal game speed.
    float pullSpeed = 200;

    void Activate() { longMagnetSuction.Add(this); }
    void Deactivate() { longMagnetSuction.Remove(this); }
    bool IsSucking() const { return longMagnetSuction.Value(); }
    // Something entered the trigger: a coin is pulled in, any other pickup but a bound jump is collected at once.
    void CoinHit(engine::Collider& collider);

    void describe(engine::Fields& f) override;
    void Start() override;

private:
    void OnSuctionChanged(bool on);
    engine::Collider* Trigger() const;
    engine::Routine LongPull(engine::Ref<Coin> coin);
    engine::Subscriptions subscriptions_;
    uint64_t hitHandler_ = 0;
    engine::Ref<OnTriggerObject> hooked_;
};
