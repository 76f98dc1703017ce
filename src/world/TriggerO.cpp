/*
 * Moves a trigger volume ahead of its object on each activation, so that the runner enters it
 * about interval seconds before arrival. Awake routes the volume's enter event to the virtual
 * TriggerOnEnter, where subclasses put their reaction, then puts the object in its stopped state.
 */
#include "world/TriggerO.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/physics/Collider.h"
#include "foundation/Layers.h"
#include "run/Game.h"
#include "world/OnTriggerObject.h"

ENGINE_REGISTER_COMPONENT(TriggerO);

void TriggerO::describe(engine::Fields& f) {
    f("onTrigger", onTrigger)("anim", anim)("idleClip", idleClip)("interval", interval);
}

bool TriggerO::IsRunner(const engine::Collider& c) {
    return c.gameObject()->layer() == Layers::Instance().Character;
}

void TriggerO::Awake() {
    if (onTrigger) enter_ = onTrigger->OnEnter.Subscribe([this](engine::Collider& c) { TriggerOnEnter(c); });
    BaseO::Awake();
    OnDeactivate();
}

void TriggerO::OnActivate() {
    if (!onTrigger) return;
    Game* game = Game::Instance();
    float s = game ? game->currentSpeed : 0.0f;
    if (s <= 0) s = game ? game->speed.min : Game::SpeedInfo{}.min;
    // Local z is negative because the runner comes from lower z: at speed 100 with interval 0.5
    // the volume sits at -50.
    onTrigger->transform()->SetLocalPosition({0, 0, -(s * interval)});
    if (anim && !idleClip.empty() && anim->GetClip(idleClip)) {
        anim->SetEnabled(true);
        anim->Play(idleClip);
    }
}

void TriggerO::OnDeactivate() {
    if (!onTrigger) return;
    if (anim) {
        anim->Stop();
        anim->SetEnabled(false);
    }
}
