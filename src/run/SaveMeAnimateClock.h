#pragma once
// The revive offer's clock display: the seconds left and a draining bar.

#include "engine/Component.h"
#include "engine/Object.h"

namespace widgets {
class UILabel;
class UISlider;
} // namespace widgets

// Scene component of the offer popup.
class SaveMeAnimateClock : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> timeLabel;
    engine::Ref<widgets::UISlider> countdownSlider;

    void describe(engine::Fields& f) override;
    // Label := amount x 10 truncated; bar := amount.
    void FillSpriteAmount(float amount);
    // What the display shows, for screens without widgets and for tests.
    int shownSeconds() const { return shownSeconds_; }
    float shownAmount() const { return shownAmount_; }

private:
    int shownSeconds_ = 10;
    float shownAmount_ = 1;
};
