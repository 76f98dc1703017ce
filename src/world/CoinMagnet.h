#pragma once
// The coin-magnet power-up: nearby coins fly to the character while its timer lasts.

#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

// A plain single instance made on first use; started by the attachment collection.
class CoinMagnet : public ICharacterAttachment {
public:
    static CoinMagnet& Instance();
    static void ResetInstance();

    float pullSpeed = 200;
    std::shared_ptr<ActiveProp> Powerup;

    bool IsActive() const { return isActive_; }

    bool ShouldPauseInFlypack() const override { return false; }
    engine::StepRoutine Begain() override;
    void Pause() override { paused_ = true; }
    void Reset() override { paused_ = false; }
    void Resume() override { paused_ = false; }

private:
    bool isActive_ = false;
};
