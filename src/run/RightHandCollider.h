#pragma once
// A touch target on the character model's right hand.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

class CharacterModel;

// Switched off until Enable() attaches it to the model's right-hand bone; presses raise the events.
class RightHandCollider : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    engine::Ref<CharacterModel> _characterModel;
    engine::Event<> OnHi5Pressed;
    engine::Event<> OnHi5Released;

    void Enable();

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnPress(bool pressed) override;
};
