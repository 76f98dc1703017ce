/*
 * Turns the remaining fraction of a countdown into a truncated number on the label and a bar
 * position, and keeps both values even when either widget is absent.
 */
#include "run/SaveMeAnimateClock.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "widgets/UILabel.h"
#include "widgets/UISlider.h"

#include <string>

ENGINE_REGISTER_COMPONENT(SaveMeAnimateClock);

void SaveMeAnimateClock::describe(engine::Fields& f) {
    f("timeLabel", timeLabel)("countdownSlider", countdownSlider);
}

void SaveMeAnimateClock::FillSpriteAmount(float amount) {
    // Truncation, not rounding: 0.99 shows 9.
    shownSeconds_ = static_cast<int>(amount * 10);
    shownAmount_ = amount;
    if (timeLabel) timeLabel->SetText(std::to_string(shownSeconds_));
    if (countdownSlider) countdownSlider->SetValue(amount);
}
