/*
 * Holds the state of a small slide machine: Init parks target off screen, Show or a hard reset
 * starts it inwards, and Update moves it until it rests.
 */
#pragma once
// The in-run board button: slides in while the player owns boards and starts the board power-up when tapped.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

namespace widgets {
class UILabel;
}

class HelmetButtonHelp : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    enum class AnimatingState { _notset = 0, OnScreen = 1, OffScreen = 2, AnimatingIn = 3, AnimatingOut = 4 };

    engine::Ref<engine::Transform> target;
    // Both end positions are local to the parent of target, as Update sets them with
    // SetLocalPosition.
    engine::Vector3 onScreen;
    engine::Vector3 offScreen;
    engine::Ref<widgets::UILabel> amountLbl;
    float duration = 0.5f;
    AnimatingState animatingState = AnimatingState::OffScreen;
    // Seconds spent in the running slide, counted up to duration; Update leaves it alone while the
    // button rests.
    float current = 0;
    bool IsActive = false;

    void describe(engine::Fields& f) override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void Show();
    void AnimatIn();
    void AnimatOut();
    void OnStartHelmet();
    void OnHardReset();
    void UpdateLabels();
    void OnClick() override;

private:
    engine::Subscriptions subscriptions_;
};
