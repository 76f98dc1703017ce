#include "world/Raft.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/CharacterModel.h"

Raft& Raft::Instance() {
    static Raft instance;
    return instance;
}

void Raft::ResetInstance() {
    Raft& r = Instance();
    r.isAllowed = true;
    r.current_.reset();
    r.paused_ = false;
    r.stop_ = StopFlag::DONT_STOP;
    r.isActive_ = false;
    r.raft = engine::Ref<engine::GameObject>();
}

engine::StepRoutine Raft::Begain() {
    if (!isAllowed) co_return;
    TasksManager::Instance().PlayerDidThis(TaskTarget::Raft, 1, -1);
    paused_ = false;
    isActive_ = true;
    stop_ = StopFlag::DONT_STOP;
    // Ridden until the water stretch ends and stops it.
    while (stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};
    isActive_ = false;
    _OnEndRaft.Raise();
}
