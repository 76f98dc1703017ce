/*
 * Runs the raft ride as a step routine. Begain shows the board bone and the model, raises
 * OnSwitchToRoft and then yields every frame until stop_ changes; afterwards it takes the model
 * off, raises the end event and sends the character into a jump. Pause and Resume only set paused_
 * and hide or show the bone, so they do not end the ride. The character, its model and the bone
 * are cached together and checked again by Begain and Reset.
 */
#include "world/Raft.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/CharacterModel.h"

Raft& Raft::Instance() {
    static Raft instance;
    return instance;
}

// Drops the reference to the model without destroying it, and leaves the subscribers of both
// events in place.
void Raft::ResetInstance() {
    Raft& r = Instance();
    r.isAllowed = true;
    r.current_.reset();
    r.paused_ = false;
    r.stop_ = StopFlag::DONT_STOP;
    r.isActive_ = false;
    r.raft = nullptr;
    r.InvalidateCache();
}

void Raft::InvalidateCache() {
    character_ = nullptr;
    characterModel_ = nullptr;
    roftRoot_ = nullptr;
}

void Raft::LazyInitialize() {
    Character* current = Character::Instance();
    // The model is compared as well as the character, because the cached bone belongs to the model
    // and would be stale after a model change.
    if (character_ && character_.get() == current && characterModel_ == character_->characterModel) return;
    InvalidateCache();
    if (!current) return;
    character_ = current;
    characterModel_ = current->characterModel;
    if (characterModel_)
        if (engine::Transform* bone = characterModel_->BoneHelmet()) roftRoot_ = bone->gameObject();
}

engine::GameObject* Raft::RaftModel() {
    if (raft) return raft.get();
    auto t = engine::Assets::LoadTemplate(RaftModelPath);
    if (!t) {
        engine::Log::Error(std::string("[Raft] the raft model ") + RaftModelPath + " could not be loaded");
        return nullptr;
    }
    raft = engine::Instantiate(t);
    return raft.get();
}

engine::StepRoutine Raft::Begain() {
    LazyInitialize();
    // A refused ride ends here, before it counts towards the raft task or changes the character.
    if (!isAllowed) co_return;
    TasksManager::Instance().PlayerDidThis(TaskTarget::Raft, 1, -1);
    paused_ = false;
    if (character_ && character_->isStumbling) character_->StopStumble();
    isActive_ = true;
    if (roftRoot_) roftRoot_->SetActive(true);
    engine::GameObject* model = RaftModel();
    if (model) {
        model->SetActive(true);
        if (characterModel_) characterModel_->SetRaft(model);
    }
    OnSwitchToRoft.Raise(model);
    // Cleared just before the loop, so a stop flag left from an earlier ride cannot end this one
    // at once.
    stop_ = StopFlag::DONT_STOP;
    // Ridden until the run stops the power-ups; the raft has no timer.
    while (stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};

    isActive_ = false;
    if (characterModel_) characterModel_->RemoveRaft();
    // Taken off the bone, the model would stay behind in the world.
    if (raft) raft->SetActive(false);
    _OnEndRaft.Raise();
    // Uses the character the ride began with, and the current one only if that reference is empty.
    if (Character* c = character_ ? character_.get() : Character::Instance()) {
        c->isFalling = false;
        c->isJumping = true;
        c->verticalSpeed = c->CalculateJumpVerticalSpeed(10);
    }
}

void Raft::Pause() {
    paused_ = true;
    if (roftRoot_) roftRoot_->SetActive(false);
}

void Raft::Reset() {
    LazyInitialize();
    if (character_) {
        if (character_->characterController) character_->characterController->SetEnabled(true);
        if (character_->characterCollider) character_->characterCollider->SetEnabled(true);
    }
    if (roftRoot_) roftRoot_->SetActive(true);
    paused_ = false;
}

void Raft::Resume() {
    paused_ = false;
    if (roftRoot_) roftRoot_->SetActive(true);
}
