#pragma once
// The raft: carries the character over a water stretch until it is stopped.

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "run/ICharacterAttachment.h"

// A plain single instance made on first use; started by the attachment collection.
class Raft : public ICharacterAttachment {
public:
    static Raft& Instance();
    static void ResetInstance();

    bool isAllowed = true;
    // The raft model mounted under the character's raft bone; made from RaftModelPath on first use.
    engine::Ref<engine::GameObject> raft;
    static constexpr const char* RaftModelPath = "templates/run/Raft";
    engine::Event<> _OnEndRaft;
    engine::Event<engine::GameObject*> OnSwitchToRoft;

    bool IsActive() const { return isActive_; }

    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override;
    void Pause() override { paused_ = true; }
    void Reset() override { paused_ = false; }
    void Resume() override { paused_ = false; }

private:
    bool isActive_ = false;
};
