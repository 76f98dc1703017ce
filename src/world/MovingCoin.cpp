/*
 * Records its local position in Awake, then puts itself and its coin child back whenever the track
 * object beside it activates.
 */
#include "world/MovingCoin.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "world/TrackObject.h"

ENGINE_REGISTER_COMPONENT(MovingCoin);

void MovingCoin::Awake() {
    game.reset(Game::Instance());
    if (transform()->childCount() == 0) engine::Log::Error("No coin child", gameObject());
    // A missing child is logged and leaves this null, which OnActivate tolerates.
    coin.reset(transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr);
    if (auto* trackObject = GetComponent<TrackObject>()) {
        hooks_ += trackObject->OnActivate.Subscribe([this] { OnActivate(); });
        hooks_ += trackObject->OnDeactivate.Subscribe([this] { OnDeactivate(); });
    }
    // Stays disabled until the track object's first activation.
    SetEnabled(false);
    originePos = transform()->localPosition();
}

void MovingCoin::OnActivate() {
    SetEnabled(true);
    transform()->SetLocalPosition(originePos);
    // The coin's rest place is this object's origin, whatever offset it had before.
    if (coin) coin->SetLocalPosition(engine::Vector3::zero());
}

void MovingCoin::OnDeactivate() {
    SetEnabled(false);
}
