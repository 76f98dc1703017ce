#pragma once
// The mission system's entry point: every subsystem reports what the player did, missions and achievements advance.

#include "engine/Event.h"
#include "progression/Achievements.h"
#include "progression/TaskTarget.h"
#include "progression/TasksData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
}

// The state of one entry, handed to the screens. (The template is `taskTemplate`: `template` is a keyword.)
struct TaskInfo {
    MissionTask task;
    TaskTemplate taskTemplate;
    int progress = 0;
    bool complete = false;
};

// The single mission manager. The combined entries 0 to 2 are the missions of the current set, 3 to 22 the
// achievements; their stored progress lives in the profile, the progress of run-only entries in the run.
class TasksManager {
public:
    static constexpr int TasksPerSet = 3;
    static constexpr int CombinedCount = TasksPerSet + Achievements::NUMBER_OF_ACHIEVEMENTS;
    // The finished sets during which the next set follows at once, without the cool-down.
    static constexpr int newPlayerSkipTaskNum = 3;

    static TasksManager& Instance();
    // Forgets the manager; the next Instance builds it again from the tables (tests, clearing all data).
    static void ResetInstance();

    // Adds magnitude to every current entry with that target (except taskToIgnore) and completes those that
    // reach their aim by their template's rule.
    void PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore = -1);
    // Clears the progress of every unfinished entry with that target.
    void RemoveProgressForThis(TaskTarget target);
    // Whether the first entry with that target is still below its aim; false when none has it.
    bool IsTaskTargetActive(TaskTarget target) const;
    std::vector<TaskInfo> GetTaskInfo() const;
    TaskInfo GetTaskInfo(int taskNumber) const;
    // The achievement of a combined index 3 and above; null for the missions or out of range.
    const AchievementInfo* GetAchievementInfo(int taskNumber) const;
    // The runner landed: below a local height of 1, the coins-in-the-air missions start again.
    void OnChangeIsCharacterOnGround(engine::Transform* characterTransform);
    // Completes one mission of the current set at once (developer tools).
    void SkipTask(int taskNumber);

    // Settles the move to the next task set once the set's three rewards are claimed: callBack(true) when the
    // cool-down wait is to be shown (refreshWait then starts it), else callBack(false).
    void CheckGetNextTask(const std::function<void(bool)>& callBack, const std::function<void()>& refreshWait);
    // Turns experience into levels; one "LevelUpPopup" is queued for the level-ups until it was seen.
    void CheckPlayerLevel();
    // The experience needed to pass a level.
    static int ExpNeeded(int level);

    bool inRun() const { return inRun_; }
    // True at a run's start (fresh run progress); false at its end, which settles the run-only entries.
    void SetInRun(bool on);

    int currentTaskSet() const;
    // A different value is clamped to the sets and starts that set with fresh progress.
    void SetCurrentTaskSet(int value);
    int taskSetCount() const {
        return static_cast<int>(TasksData::singleuseTasks.size() + TasksData::repeatableTasks.size());
    }
    // Sets below this index are storyline sets.
    int taskSetStoryCount() const { return static_cast<int>(TasksData::singleuseTasks.size()); }
    const std::vector<TaskSet>& tasks() const { return _tasks; }
    const std::vector<TaskTemplate>& templates() const;
    const std::vector<MissionTask>& combinedArray() const;

    // The level before the first of a series of level-ups not yet shown, -1 when none.
    int lastLevelUpOldLevel = -1;

    // A mission (the ultra-short text with its goal) or achievement completed; achievements only outside a run.
    engine::Event<const std::string&> onTaskComplete;
    engine::Event<const std::string&> onAchievementComplete;
    // For listeners; the mission system itself never raises it.
    engine::Event<> onTaskSetComplete;
    // Every report (target, magnitude) and every progress reset as it arrives, before it is applied: for the
    // developer tools' mission log and for tests of the reporters.
    engine::Event<TaskTarget, int> OnPlayerDidThis;
    engine::Event<TaskTarget> OnRemoveProgressForThis;

    // Replaces the combined entries, whatever the task set, until empty lists hand them back to the tables (tests
    // and the developer tools); missing entries are empty.
    void SetCombinedEntries(std::vector<MissionTask> tasks, std::vector<TaskTemplate> templates);

    TasksManager();

private:
    // The arrays are caches of the tables and the profile's set, refilled by readers too.
    void syncTasks() const;
    void fill() const;
    int storedProgress(int i) const;
    void setStoredProgress(int i, int value);
    void Complete(int i);
    void GetNewTaskSet();
    void startNextSetForNewPlayer();

    mutable std::vector<TaskSet> _tasks;
    mutable std::vector<MissionTask> _combinedArray;
    mutable std::vector<TaskTemplate> _templates;
    mutable int _currentTaskSetLoaded = -1;
    mutable int _currentTaskTemplateSetLoaded = -1;
    mutable std::vector<int> _currentRunProgress;
    bool _pinned = false;
    bool inRun_ = false;
    std::string completedText_;
    bool raisingText_ = false;
};
