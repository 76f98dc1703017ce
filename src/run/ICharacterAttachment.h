#pragma once
// A power-up that rides along with whatever character state is current (board, super shoes, magnet, double score,
// raft), stepped by the run controller's attachment collection.

#include "engine/Routine.h"
#include "run/StopFlag.h"

// Implementations are plain single instances made on first use.
class ICharacterAttachment {
public:
    virtual ~ICharacterAttachment() = default;

    // The routine the collection steps; set by the collection to the result of Begain.
    virtual engine::StepRoutine& Current() { return current_; }
    virtual void SetCurrent(engine::StepRoutine routine) { current_ = std::move(routine); }
    // While true the collection does not step the routine.
    virtual bool Paused() const { return paused_; }
    virtual void SetPaused(bool paused) { paused_ = paused; }
    // Whether the high movement modes (jetpack, spring jump, bound jump, wall walking) pause this attachment.
    virtual bool ShouldPauseInFlypack() const = 0;
    // Read by the routine at its next step.
    virtual StopFlag Stop() const { return stop_; }
    virtual void SetStop(StopFlag flag) { stop_ = flag; }

    // A fresh routine: first step prepares (timer, effect on, Stop := DONT_STOP, Paused := false); later steps
    // yield while the timer lasts and no stop is asked; then the effect goes off and the routine ends.
    virtual engine::StepRoutine Begain() = 0;
    // Paused := true and the model hidden.
    virtual void Pause() = 0;
    // Added again while active, before its routine is replaced: Paused := false, per-kind side effects undone.
    virtual void Reset() = 0;
    // Paused := false and the model shown again while still active.
    virtual void Resume() = 0;

protected:
    engine::StepRoutine current_;
    bool paused_ = false;
    StopFlag stop_ = StopFlag::DONT_STOP;
};
