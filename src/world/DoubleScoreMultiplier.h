#pragma once
// The double-score power-up: the score multiplier doubles while its timer lasts.

#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

// A plain single instance made on first use; started by the attachment collection.
class DoubleScoreMultiplier : public ICharacterAttachment {
public:
    static DoubleScoreMultiplier& Instance();
    static void ResetInstance();

    std::shared_ptr<ActiveProp> Powerup;

    bool ShouldPauseInFlypack() const override { return false; }
    engine::StepRoutine Begain() override;
    void Pause() override { paused_ = true; }
    void Reset() override { paused_ = false; }
    void Resume() override { paused_ = false; }
};
