#pragma once
// The mission system's entry point: every subsystem reports what the player did, missions and achievements advance.

#include "engine/Event.h"
#include "progression/TaskTarget.h"

#include <vector>

namespace engine {
class Transform;
}

// What a mission or achievement listens to.
struct TaskTemplate {
    TaskTarget taskTarget = TaskTarget::none;
    // Counts within one run only.
    bool singleRun = false;
};

// A mission or achievement goal.
struct MissionTask {
    int aim = 0;
};

// The state of one entry, handed to the screens. (The template is `taskTemplate`: `template` is a keyword.)
struct TaskInfo {
    MissionTask task;
    TaskTemplate taskTemplate;
    int progress = 0;
    bool complete = false;
};

// The single mission manager. Entries 0 to 2 are the missions of the current set, 3 and up the achievements;
// their stored progress lives in the profile.
class TasksManager {
public:
    static TasksManager& Instance();

    // Adds magnitude to every current entry with that target (except taskToIgnore) and completes those that
    // reach their aim. Run-only entries count only while a run is on; outside one the report is logged.
    void PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore = -1);
    // Clears the progress of every unfinished entry with that target.
    void RemoveProgressForThis(TaskTarget target);
    // Whether the first entry with that target is still below its aim; false when none has it.
    bool IsTaskTargetActive(TaskTarget target) const;
    TaskInfo GetTaskInfo(int taskNumber) const;
    // The runner landed (a handler of Character::OnLanding): back on the ground, below a local height of 1, the
    // coins-in-the-air missions start again.
    void OnChangeIsCharacterOnGround(engine::Transform* characterTransform);

    bool inRun() const { return inRun_; }
    void SetInRun(bool on);

    // The current missions and achievements with their templates (the mission tables fill them).
    void SetCombinedEntries(std::vector<MissionTask> tasks, std::vector<TaskTemplate> templates);

    // Every report (target, magnitude) and every progress reset as it arrives, before it is applied: for the
    // developer tools' mission log and for tests of the reporters.
    engine::Event<TaskTarget, int> OnPlayerDidThis;
    engine::Event<TaskTarget> OnRemoveProgressForThis;

private:
    int storedProgress(int i) const;
    void setStoredProgress(int i, int value);
    void Complete(int i);

    std::vector<MissionTask> _combinedArray;
    std::vector<TaskTemplate> _templates;
    std::vector<int> _currentRunProgress;
    bool inRun_ = false;
};
