#pragma once
// The double-score power-up: the score multiplier doubles while its timer lasts.

#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

// A plain single instance made on first use; started by the attachment collection. No model, nothing on screen:
// the in-run display follows the profile's multiplier.
class DoubleScoreMultiplier : public ICharacterAttachment {
public:
    static DoubleScoreMultiplier& Instance();
    // Tests: back to the state of a new instance.
    static void ResetInstance();

    std::shared_ptr<ActiveProp> Powerup;

    bool ShouldPauseInFlypack() const override { return false; }
    engine::StepRoutine Begain() override;
    void Pause() override { paused_ = true; }
    // Clears the profile's double-score flag; the restart that follows sets it again.
    void Reset() override;
    void Resume() override { paused_ = false; }
};
