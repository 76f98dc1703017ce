#pragma once
// The raft: carries the character over a water stretch until it is stopped.

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "run/ICharacterAttachment.h"

class Character;
class CharacterModel;

// A plain single instance made on first use; started by the attachment collection.
class Raft : public ICharacterAttachment {
public:
    static Raft& Instance();
    static void ResetInstance();

    bool isAllowed = true;
    // The raft model mounted under the character's raft bone; made from RaftModelPath on first use, since nothing
    // in the scene content hands one over.
    engine::Ref<engine::GameObject> raft;
    static constexpr const char* RaftModelPath = "templates/run/Raft";
    engine::Event<> _OnEndRaft;
    engine::Event<engine::GameObject*> OnSwitchToRoft;

    bool IsActive() const { return isActive_; }
    // The model's board bone object, shown while the raft is ridden.
    engine::GameObject* roftRoot() const { return roftRoot_.get(); }

    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override;
    void Pause() override;
    void Reset() override;
    void Resume() override;
    void OnEndRaft() { _OnEndRaft.Raise(); }
    void InvalidateCache();

private:
    void LazyInitialize();
    // The raft model, made from its template when none is assigned (or it was destroyed).
    engine::GameObject* RaftModel();

    bool isActive_ = false;
    engine::Ref<Character> character_;
    engine::Ref<CharacterModel> characterModel_;
    engine::Ref<engine::GameObject> roftRoot_;
};
