#pragma once
// The super-shoes power-up: higher jumps while its timer lasts.

#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

// A plain single instance made on first use; started by the attachment collection.
class SuperShoes : public ICharacterAttachment {
public:
    static SuperShoes& Instance();
    static void ResetInstance();

    std::shared_ptr<ActiveProp> Powerup;

    bool IsActive() const { return isActive_; }
    // Ends the effect at once (the menu stage).
    void StopUse();

    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override;
    void Pause() override { paused_ = true; }
    void Reset() override { paused_ = false; }
    void Resume() override { paused_ = false; }

private:
    bool isActive_ = false;
};
