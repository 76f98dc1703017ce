#include "progression/TasksManager.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "foundation/PlayerInfo.h"
#include "services/NotificationsObserver.h"

#include <algorithm>

#include <cstdint>

TasksManager& TasksManager::Instance() {
    static TasksManager instance;
    return instance;
}

void TasksManager::SetCombinedEntries(std::vector<MissionTask> tasks, std::vector<TaskTemplate> templates) {
    templates.resize(tasks.size());
    _combinedArray = std::move(tasks);
    _templates = std::move(templates);
    if (inRun_) _currentRunProgress.assign(_combinedArray.size(), 0);
}

void TasksManager::SetInRun(bool on) {
    inRun_ = on;
    if (on)
        _currentRunProgress.assign(_combinedArray.size(), 0);
    else
        _currentRunProgress.clear();
}

int TasksManager::storedProgress(int i) const {
    return PlayerInfo::Instance().GetCurrentTaskProgress(i);
}

void TasksManager::setStoredProgress(int i, int value) {
    PlayerInfo::Instance().SetCurrentTaskProgress(i, value);
}

void TasksManager::Complete(int i) {
    PlayerInfo& profile = PlayerInfo::Instance();
    if (i < 3) {
        profile.stats()[Stat::TaskCompleted] = profile.stats()[Stat::TaskCompleted] + 1;
    } else if (!inRun_) {
        NotificationsObserver::Instance().RefreshNotificationData(NotificationType::AchiementFinished);
        NotificationsObserver::Instance().RefreshNotificationListShow(NotificationType::AchiementFinished);
    }
}

void TasksManager::PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore) {
    OnPlayerDidThis.Raise(myTask, magnitude);
    for (int i = 0; i < static_cast<int>(_combinedArray.size()); ++i) {
        const TaskTemplate& t = _templates[i];
        if (i == taskToIgnore || t.taskTarget != myTask) continue;
        const int aim = _combinedArray[i].aim;
        if (t.singleRun && !inRun_) {
            engine::Log::Error("A run-only mission was reported outside a run: " +
                               std::string(engine::EnumToString(myTask)));
            continue;
        }
        int a = storedProgress(i);
        if (t.singleRun && a < aim) a = _currentRunProgress[i];
        const int64_t sum = int64_t{a} + magnitude;
        const int p = static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
        if (p >= aim) {
            setStoredProgress(i, aim);
            if (a < aim) Complete(i);
        } else if (t.singleRun) {
            _currentRunProgress[i] = p;
        } else {
            if (inRun_) _currentRunProgress[i] = p;
            setStoredProgress(i, p);
        }
    }
}

void TasksManager::RemoveProgressForThis(TaskTarget target) {
    OnRemoveProgressForThis.Raise(target);
    for (int i = 0; i < static_cast<int>(_combinedArray.size()); ++i) {
        if (_templates[i].taskTarget != target || storedProgress(i) >= _combinedArray[i].aim) continue;
        setStoredProgress(i, 0);
        if (inRun_) _currentRunProgress[i] = 0;
    }
}

bool TasksManager::IsTaskTargetActive(TaskTarget target) const {
    for (int i = 0; i < static_cast<int>(_combinedArray.size()); ++i)
        if (_templates[i].taskTarget == target) return storedProgress(i) < _combinedArray[i].aim;
    return false;
}

void TasksManager::OnChangeIsCharacterOnGround(engine::Transform* characterTransform) {
    if (characterTransform && characterTransform->localPosition().y < 1)
        RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
}

TaskInfo TasksManager::GetTaskInfo(int taskNumber) const {
    TaskInfo info;
    if (taskNumber < 0 || taskNumber >= static_cast<int>(_combinedArray.size())) return info;
    info.task = _combinedArray[taskNumber];
    info.taskTemplate = _templates[taskNumber];
    info.progress = storedProgress(taskNumber);
    info.complete = info.progress >= info.task.aim;
    if (!info.complete && info.taskTemplate.singleRun && inRun_) info.progress = _currentRunProgress[taskNumber];
    return info;
}
