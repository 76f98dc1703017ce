/*
 * Ties a shared on/off switch to the character's long trigger: while the switch is on, the trigger
 * is enabled and whatever enters it goes to CoinHit. A coin then gets its own LongPull routine,
 * which moves it to the runner and reports it at the end, while other pickups are notified at
 * once. Start has to run before any of this works, because it fetches the collider and subscribes
 * OnSuctionChanged to the switch.
 */
#include "world/LongMagnet.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "ui/myTween.h"
#include "world/BoundJumpPickup.h"
#include "world/Coin.h"
#include "world/CoinMagnet.h"
#include "world/OnTriggerObject.h"

#include <algorithm>
#include <functional>

ENGINE_REGISTER_COMPONENT(LongMagnet);

void LongMagnet::describe(engine::Fields& f) {
    f("pullSpeed", pullSpeed);
}

void LongMagnet::Start() {
    character = Character::Instance();
    characterRendering = CharacterRendering::Instance();
    if (character) {
        characterModel = character->characterModel;
        coinMagnetCollider = character->coinMagnetLongCollider;
        characterController = character->characterController;
    }
    game = Game::Instance();
    if (game)
        subscriptions_ += game->IsInGame.OnChange.Subscribe([this](bool inGame) {
            if (inGame) longMagnetSuction.Clear();
        });
    subscriptions_ += longMagnetSuction.OnChange.Subscribe([this](bool on) { OnSuctionChanged(on); });
    // Switched on before the first frame: take it up now.
    if (longMagnetSuction.Value()) OnSuctionChanged(true);
}

engine::Collider* LongMagnet::Trigger() const {
    return coinMagnetCollider ? coinMagnetCollider->GetComponent<engine::Collider>() : nullptr;
}

void LongMagnet::OnSuctionChanged(bool on) {
    if (!coinMagnetCollider) return;
    if (on) {
        // Drops every handler on the event, not just this component's, so a coin is not counted
        // twice when the switch comes on again.
        coinMagnetCollider->OnEnter.Clear();
        hitHandler_ = coinMagnetCollider->OnEnter.Add([this](engine::Collider& c) { CoinHit(c); });
        // Remembers where the handler was added, so that switching off removes it from that same
        // object even if coinMagnetCollider has been reassigned.
        hooked_ = coinMagnetCollider;
        if (engine::Collider* trigger = Trigger()) trigger->SetEnabled(true);
    } else {
        if (engine::Collider* trigger = Trigger()) trigger->SetEnabled(false);
        if (hooked_ && hitHandler_) hooked_->OnEnter.Remove(hitHandler_);
        hitHandler_ = 0;
        hooked_.reset();
    }
}

void LongMagnet::CoinHit(engine::Collider& collider) {
    if (game && game->IsInFlypackMode()) return;
    engine::GameObject* go = collider.gameObject();
    if (Coin* coin = go->GetComponent<Coin>()) {
        // With its collider off, the coin cannot enter a trigger again during the pull, so it is
        // reported once.
        collider.SetEnabled(false);
        if (coin->meshRenderer) coin->meshRenderer->SetEnabled(false);
        if (gameObject()->activeInHierarchy()) StartRoutine(LongPull(coin));
        return;
    }
    IPickup* pickup = go->GetComponentInChildren<IPickup>();
    if (!pickup || dynamic_cast<BoundJumpPickup*>(pickup)) return;
    pickup->NotifyPickup(character ? character->CharacterPickupParticleSystem.get() : nullptr);
}

engine::Routine LongMagnet::LongPull(engine::Ref<Coin> coin) {
    if (!coin) co_return;
    engine::Ref<engine::Transform> pivot =
        coin->pivot ? coin->pivot : engine::Ref<engine::Transform>(coin->transform());
    const engine::Vector3 p0 = pivot->position();
    // Read afresh at each step, since the runner keeps moving. With neither controller nor
    // character it yields p0, which makes the distance zero and leaves the coin near its place.
    auto controllerPosition = [this, p0] {
        if (characterController) return characterController->transform()->position();
        return character ? character->transform()->position() : p0;
    };
    const float duration = CoinMagnet::PullDuration(engine::Vector3::Distance(p0, controllerPosition()), pullSpeed,
                                                    game ? game->NormalizedGameSpeed() : 1.0f);
    // Built outside the co_await: a temporary inside it would be destroyed twice by this compiler.
    auto step = [=](float t) {
        // Squaring makes the coin start slowly and speed up: halfway through the time it has
        // covered a quarter of the way. The cap stops it from overshooting the target, which lies
        // 6 units below the controller's position.
        const float s = std::min(t * t, 1.0f);
        const engine::Vector3 c = controllerPosition() + engine::Vector3{0, -6, 0};
        if (pivot) pivot->SetPosition(p0 + (c - p0) * s);
    };
    engine::Routine tween = myTween::ToCallable(duration, std::move(step));
    co_await std::move(tween);
    // The coin may have gone while the tween ran, so it is checked again before it is reported.
    if (coin && character) character->NotifyPickup(coin.get());
}
