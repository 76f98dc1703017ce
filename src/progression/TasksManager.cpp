/*
 * Counts the player's progress on the missions of the current set and on the achievements, held in
 * one combined list with the missions first, and moves the player on to new sets and levels. Game
 * events arrive through PlayerDidThis, which updates the matching entries and calls Complete for
 * those that reach their goal. Lasting progress is kept in PlayerInfo, while counts that belong to
 * one run live here between SetInRun(true) and SetInRun(false). Methods that use the combined list
 * call fill first, since the tables or the current set may have changed since the last call.
 */
#include "progression/TasksManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/LevelExpManager.h"
#include "progression/RewardManager.h"
#include "progression/TextFormat.h"
#include "run/Character.h"
#include "run/Game.h"
#include "services/NotificationsObserver.h"
#include "ui/UIScreenController.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {
// Held by pointer so that ResetInstance can destroy the manager and the next Instance call builds
// a new one; a reference obtained before the reset must not be used after it.
std::unique_ptr<TasksManager>& instance() {
    static std::unique_ptr<TasksManager> p;
    return p;
}

int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
} // namespace

TasksManager& TasksManager::Instance() {
    if (!instance()) instance() = std::make_unique<TasksManager>();
    return *instance();
}

void TasksManager::ResetInstance() {
    instance().reset();
}

TasksManager::TasksManager() {
    _tasks = TasksData::singleuseTasks;
    _tasks.insert(_tasks.end(), TasksData::repeatableTasks.begin(), TasksData::repeatableTasks.end());
    completedText_.reserve(128);
}

void TasksManager::syncTasks() const {
    if (_tasks.size() != TasksData::singleuseTasks.size() + TasksData::repeatableTasks.size()) {
        // The tables were loaded (or replaced) after the manager was made.
        _tasks = TasksData::singleuseTasks;
        _tasks.insert(_tasks.end(), TasksData::repeatableTasks.begin(), TasksData::repeatableTasks.end());
        // No set counts as loaded now, so the next fill rebuilds the whole list, achievements
        // included, unless the entries are pinned.
        _currentTaskSetLoaded = -1;
    }
}

void TasksManager::fill() const {
    syncTasks();
    PlayerInfo& profile = PlayerInfo::Instance();
    // -1 means the profile has no set yet; it starts with the first one as soon as tables exist.
    if (profile.currentTaskSet() == -1 && !_tasks.empty())
        profile.InitCurrentTaskSet(0, static_cast<int>(_tasks[0].size()), true);
    const int set = profile.currentTaskSet();
    // Pinned entries are left alone even when the profile's set changes; otherwise there is work
    // only for a new set or a list not yet built.
    if (_pinned || (set == _currentTaskSetLoaded && _combinedArray.size() == CombinedCount)) return;
    const bool first = _currentTaskSetLoaded == -1 || _combinedArray.size() != CombinedCount;
    if (first) {
        _combinedArray.assign(CombinedCount, MissionTask());
        _templates.assign(CombinedCount, TaskTemplate());
        if (Achievements::achievementArray)
            for (int k = 0; k < Achievements::NUMBER_OF_ACHIEVEMENTS; ++k)
                if (k < static_cast<int>(Achievements::achievementArray->size()))
                    _combinedArray[TasksPerSet + k] = (*Achievements::achievementArray)[k];
    }
    // Slots that the set does not fill, or all of them when the set number is outside the tables,
    // become empty tasks, so the list keeps its full length.
    for (int i = 0; i < TasksPerSet; ++i)
        _combinedArray[i] = set >= 0 && set < taskSetCount() && i < static_cast<int>(_tasks[set].size())
                                ? _tasks[set][i]
                                : MissionTask();
    for (int i = first ? 0 : TasksPerSet; i < (first ? CombinedCount : TasksPerSet); ++i) {
        const TaskType type = _combinedArray[i].type;
        const TaskTemplate* t = TasksData::GetTemplate(type);
        if (!t && type != TaskType::none)
            engine::Log::Error(std::string("No mission template for ") + std::string(engine::EnumToString(type)));
        _templates[i] = t ? *t : TaskTemplate();
    }
    if (first)
        for (int i = TasksPerSet; i < CombinedCount; ++i) {
            const TaskType type = _combinedArray[i].type;
            const TaskTemplate* t = TasksData::GetTemplate(type);
            _templates[i] = t ? *t : TaskTemplate();
        }
    _currentTaskSetLoaded = set;
    _currentTaskTemplateSetLoaded = set;
    if (inRun_) _currentRunProgress.resize(CombinedCount, 0);
}

void TasksManager::SetCombinedEntries(std::vector<MissionTask> tasks, std::vector<TaskTemplate> templates) {
    syncTasks();
    // Empty lists hand the entries back to the tables.
    _pinned = !(tasks.empty() && templates.empty());
    // Both lists are brought to the full length, so the loops over CombinedCount can index them
    // without a check: short ones are padded with defaults and long ones cut.
    tasks.resize(CombinedCount);
    templates.resize(CombinedCount);
    _combinedArray = std::move(tasks);
    _templates = std::move(templates);
    // When unpinned, the -1 and the cleared list make the next fill read everything from the
    // tables again.
    _currentTaskSetLoaded = _pinned ? PlayerInfo::Instance().currentTaskSet() : -1;
    if (!_pinned) _combinedArray.clear();
    if (inRun_) _currentRunProgress.assign(CombinedCount, 0);
}

const std::vector<TaskTemplate>& TasksManager::templates() const {
    fill();
    return _templates;
}

const std::vector<MissionTask>& TasksManager::combinedArray() const {
    fill();
    return _combinedArray;
}

int TasksManager::currentTaskSet() const {
    fill();
    return PlayerInfo::Instance().currentTaskSet();
}

void TasksManager::SetCurrentTaskSet(int value) {
    syncTasks();
    // Asking for the set already in use changes nothing. With 10 sets and set 9 current, asking
    // for 15 does pass this test, is clamped to 9, and so clears the progress of set 9.
    if (value == currentTaskSet() || _tasks.empty()) return;
    const int set = std::clamp(value, 0, taskSetCount() - 1);
    // A clamped value may be the current set again: it starts afresh all the same.
    PlayerInfo& profile = PlayerInfo::Instance();
    if (set == profile.currentTaskSet()) {
        for (int i = 0; i < TasksPerSet; ++i)
            setStoredProgress(i, 0);
        return;
    }
    profile.InitCurrentTaskSet(set, static_cast<int>(_tasks[set].size()), true);
    fill();
}

// A slot the profile does not have reads as no progress, so callers can loop over the whole
// combined list; a write to such a slot is only logged.
int TasksManager::storedProgress(int i) const {
    try {
        return PlayerInfo::Instance().GetCurrentTaskProgress(i);
    } catch (const std::out_of_range&) {
        return 0;
    }
}

void TasksManager::setStoredProgress(int i, int value) {
    try {
        PlayerInfo::Instance().SetCurrentTaskProgress(i, value);
    } catch (const std::out_of_range&) {
        engine::Log::Error("Mission progress " + std::to_string(i) + " has no place in the profile");
    }
}

void TasksManager::SetInRun(bool on) {
    fill();
    if (on) {
        _currentRunProgress.assign(CombinedCount, 0);
        inRun_ = true;
        return;
    }
    if (!inRun_) return;
    UIScreenController* screens = UIScreenController::Instance();
    // A run ended from the pause screen does not earn the goals that ask for staying under an
    // amount.
    if (!screens || screens->GetTopScreenName() != "PauseUI") {
        for (int i = 0; i < CombinedCount; ++i) {
            const TaskTemplate& t = _templates[i];
            const int aim = _combinedArray[i].aim;
            // A run that stayed under the goal; an entry already complete (or claimed) stays as it is.
            if (t.singleRun && t.completeIfLess && _currentRunProgress[i] < aim && storedProgress(i) < aim) {
                // Stored before Complete, so a listener that asks about this entry during the
                // notice already finds the goal reached.
                setStoredProgress(i, aim);
                Complete(i);
            }
        }
    }
    if (Character* c = Character::Instance()) {
        const float seconds = engine::Time::time() - c->sameLaneTimeStamp;
        // The stretch in the current lane is still open when the run ends, so it is reported here
        // in whole seconds, 12.9 counting as 12. This must come before inRun_ is cleared, because
        // PlayerDidThis skips single-run entries outside a run.
        PlayerDidThis(TaskTarget::StayInOneLane, std::max(0, static_cast<int>(seconds)), -1);
        RemoveProgressForThis(TaskTarget::StayInOneLane);
    }
    inRun_ = false;
    _currentRunProgress.clear();
}

// Announces entry i as finished; the caller has already stored its progress. Missions also raise
// the completed count in the statistics, while achievements refresh the notifications.
void TasksManager::Complete(int i) {
    PlayerInfo& profile = PlayerInfo::Instance();
    const TaskTemplate& t = _templates[i];
    // The notice's text goes to a kept string; one raised from inside a listener gets its own.
    auto raise = [&](engine::Event<const std::string&>& event) {
        // Without listeners the text is not built at all.
        if (!event.Count()) return;
        std::string nested;
        // Listeners hold the text by reference, so a completion raised from inside one must not
        // overwrite the string still in use.
        std::string& text = raisingText_ ? nested : completedText_;
        text.clear();
        char aim[16];
        const char* end = std::to_chars(aim, aim + sizeof aim, _combinedArray[i].aim).ptr;
        AppendFormattedText(text, Strings::Text(t.ultraShortDescription), std::string_view(aim, end - aim));
        // Only the outermost call clears the flag; if a nested one did, a further completion in
        // the same notice would reuse the kept string too early.
        const bool outer = !raisingText_;
        raisingText_ = true;
        event.Raise(text);
        if (outer) raisingText_ = false;
    };
    if (i < TasksPerSet) {
        raise(onTaskComplete);
        profile.stats()[Stat::TaskCompleted] = profile.stats()[Stat::TaskCompleted] + 1;
        return;
    }
    // An achievement completed during a run is told about after it.
    if (inRun_) return;
    if (i - TasksPerSet >= Achievements::NUMBER_OF_ACHIEVEMENTS) {
        engine::Log::Error("Tasks.Complete: achievement index is out of bounds");
        return;
    }
    raise(onAchievementComplete);
    NotificationsObserver::Instance().RefreshNotificationData(NotificationType::AchiementFinished);
    NotificationsObserver::Instance().RefreshNotificationListShow(NotificationType::AchiementFinished);
}

// Adds magnitude to each entry whose template waits for myTask, except the entry numbered
// taskToIgnore; -1 ignores none. Listeners of OnPlayerDidThis hear the event first, even when no
// entry wants it.
void TasksManager::PlayerDidThis(TaskTarget myTask, int magnitude, int taskToIgnore) {
    OnPlayerDidThis.Raise(myTask, magnitude);
    fill();
    for (int i = 0; i < CombinedCount; ++i) {
        const TaskTemplate& t = _templates[i];
        if (i == taskToIgnore || t.taskTarget != myTask || (t.singleRun && !inRun_)) continue;
        const int aim = _combinedArray[i].aim;
        const int stored = storedProgress(i);
        int a = stored;
        // An unfinished single-run entry counts from this run's number, a finished one from the
        // stored goal, which prevents a second notice. Goal 20, run count 18, magnitude 5: 23
        // reaches the goal, 20 is stored and Complete is called. At the next event a is 20, no
        // longer below the goal, so it stays quiet.
        if (t.singleRun && inRun_ && a < aim) a = _currentRunProgress[i];
        // Added in 64 bits and then clamped, so a huge magnitude stops at the int limit instead of
        // wrapping round.
        const int p = saturate(int64_t{a} + magnitude);
        if (t.completeIfLess) {
            if (p <= aim) {
                if (t.singleRun && inRun_) _currentRunProgress[i] = p;
                setStoredProgress(i, aim);
                if (stored < aim) Complete(i);
            } else if (t.singleRun) {
                // A count above the goal also fails the test in SetInRun, so the end of the run
                // does not complete the entry.
                _currentRunProgress[i] = p; // the run has failed it
            } else {
                setStoredProgress(i, p);
            }
        } else if (t.completeIfEqual) {
            // For GetExactlyAmountOfCoins the magnitude itself is compared, not a running sum:
            // with a goal of 50, an event of 50 completes the entry, and 49 or 51 changes nothing.
            const int value = myTask == TaskTarget::GetExactlyAmountOfCoins ? magnitude : p;
            if (value == aim) {
                setStoredProgress(i, aim);
                Complete(i);
            }
        } else if (p >= aim) {
            setStoredProgress(i, aim);
            if (a < aim) Complete(i);
        } else if (t.singleRun) {
            // Kept out of the profile, so an unfinished single-run count is gone when the run
            // ends.
            _currentRunProgress[i] = p;
        } else {
            if (inRun_) _currentRunProgress[i] = p;
            setStoredProgress(i, p);
        }
    }
}

void TasksManager::RemoveProgressForThis(TaskTarget target) {
    OnRemoveProgressForThis.Raise(target);
    fill();
    for (int i = 0; i < CombinedCount; ++i) {
        // Finished entries keep their progress; only a count still short of its goal falls back to
        // 0.
        if (_templates[i].taskTarget != target || storedProgress(i) >= _combinedArray[i].aim) continue;
        setStoredProgress(i, 0);
        if (inRun_) _currentRunProgress[i] = 0;
    }
}

bool TasksManager::IsTaskTargetActive(TaskTarget target) const {
    fill();
    // The first entry with this target decides, and missions come before achievements.
    for (int i = 0; i < CombinedCount; ++i)
        if (_templates[i].taskTarget == target) return storedProgress(i) < _combinedArray[i].aim;
    return false;
}

void TasksManager::OnChangeIsCharacterOnGround(engine::Transform* characterTransform) {
    // A local height below 1 counts as touching the ground, which ends the unfinished count of
    // coins earned in the air.
    if (characterTransform && characterTransform->localPosition().y < 1)
        RemoveProgressForThis(TaskTarget::EarnCoinWithoutTouchingGround);
}

TaskInfo TasksManager::GetTaskInfo(int taskNumber) const {
    fill();
    TaskInfo info;
    // A number outside the list gives a default TaskInfo instead of an error.
    if (taskNumber < 0 || taskNumber >= CombinedCount) return info;
    info.task = _combinedArray[taskNumber];
    info.taskTemplate = _templates[taskNumber];
    info.progress = storedProgress(taskNumber);
    // An empty slot (no kind, no goal) is never complete.
    const bool empty = info.task.type == TaskType::none && info.task.aim == 0;
    info.complete = !empty && info.progress >= info.task.aim;
    // Completion is judged by the stored value, but an unfinished single-run entry shows the run's
    // count: with goal 20, stored 0 and 7 in this run, it reports 7 and not complete.
    if (!info.complete && info.taskTemplate.singleRun && inRun_) info.progress = _currentRunProgress[taskNumber];
    return info;
}

std::vector<TaskInfo> TasksManager::GetTaskInfo() const {
    std::vector<TaskInfo> out;
    out.reserve(CombinedCount);
    for (int i = 0; i < CombinedCount; ++i)
        out.push_back(GetTaskInfo(i));
    return out;
}

const AchievementInfo* TasksManager::GetAchievementInfo(int taskNumber) const {
    if (taskNumber < TasksPerSet) return nullptr;
    return Achievements::GetInfo(taskNumber - TasksPerSet);
}

void TasksManager::SkipTask(int taskNumber) {
    fill();
    if (taskNumber < 0 || taskNumber >= TasksPerSet) return;
    // A skipped mission is treated like an earned one, with the same notice and statistic;
    // achievements cannot be skipped.
    setStoredProgress(taskNumber, _combinedArray[taskNumber].aim);
    Complete(taskNumber);
}

// ---- Task sets ----

void TasksManager::GetNewTaskSet() {
    PlayerInfo& profile = PlayerInfo::Instance();
    // Sent before the change, so it counts for entries of the set being left; ReachTaskSet at the
    // end counts for those of the new set.
    PlayerDidThis(TaskTarget::TaskSet, 1, -1);
    // Cleared so that the new missions do not inherit the run counts of the old ones in the same
    // slots.
    if (inRun_)
        for (int i = 0; i < TasksPerSet; ++i)
            _currentRunProgress[i] = 0;
    const int set = profile.currentTaskSet();
    if (set >= taskSetStoryCount()) {
        // Every repeatable set finished pays a super chest.
        CelebrationReward chest;
        chest.CelebrationRewardOrigin = CelebrationRewardOrigin::SuperChest;
        chest.rewardType = CelebrationRewardType::powerup;
        chest.powerupType = PropType::superchest;
        chest.amount = 1;
        RewardManager::AddChestToUnlock(chest, false);
        // During a run the chest only waits in the queue, and no popup is asked for.
        if (!inRun_) RewardManager::QueueChestCelebration();
    }
    int next = set + 1;
    // After the last set the cycle returns to the first repeatable one. With 5 story and 3
    // repeatable sets, set 7 leads to 7 - 3 + 1 = 5. With 5 story sets and no repeatable ones, set
    // 4 gives 5, which the clamp brings back to 4, so that set starts over.
    if (set >= taskSetCount() - 1) next = set - static_cast<int>(TasksData::repeatableTasks.size()) + 1;
    next = std::clamp(next, 0, std::max(0, taskSetCount() - 1));
    profile.SetTaskCompletedSum(profile.taskCompletedSum() + 1);
    if (next == set) {
        // A single repeatable set follows itself.
        for (int i = 0; i < TasksPerSet; ++i)
            setStoredProgress(i, 0);
    } else {
        profile.InitCurrentTaskSet(next, _tasks.empty() ? TasksPerSet : static_cast<int>(_tasks[next].size()), true);
    }
    fill();
    PlayerDidThis(TaskTarget::ReachTaskSet, 1, -1);
}

void TasksManager::startNextSetForNewPlayer() {
    PlayerInfo& profile = PlayerInfo::Instance();
    GetNewTaskSet();
    profile.ResetTaskReward();
    // Without this, the next CheckGetNextTask after the cool-down would move on by yet another
    // set.
    profile.SetLevelTaskComplete(false);
}

// Decides whether the player gets the next set now or must wait for it. callBack receives true
// only when a wait begins, and refreshWait is then called after it; either function may be empty.
void TasksManager::CheckGetNextTask(const std::function<void(bool)>& callBack,
                                    const std::function<void()>& refreshWait) {
    PlayerInfo& profile = PlayerInfo::Instance();
    fill();
    if (_tasks.empty()) {
        if (callBack) callBack(false);
        return;
    }
    LevelExpManager& level = LevelExpManager::Instance();
    // Ends an earlier wait: the set was finished in a previous call and the cool-down has run out
    // since.
    if (level.IsCoolingDownOver() && profile.levelTaskComplete()) {
        startNextSetForNewPlayer();
        profile.SetGetTaskPlayerLevel(profile.amountOfLevel());
    }
    if (profile.TaskRewardAllPayed()) {
        profile.SetLevelTaskComplete(true);
        // Up to and including newPlayerSkipTaskNum completed sets, a player moves on without this
        // wait. If the cool-down still runs, the mark set above lets a later call do it.
        if (profile.taskCompletedSum() > newPlayerSkipTaskNum) {
            if (callBack) callBack(true);
            if (refreshWait) refreshWait();
            return;
        }
        if (level.IsCoolingDownOver()) startNextSetForNewPlayer();
    }
    if (callBack) callBack(false);
}

// ---- Level ----

int TasksManager::ExpNeeded(int level) {
    // The coefficient loses its fraction before multiplying: 5.7 at level 4 gives 5 * 3 + 8 = 23,
    // and level 1 needs 8 whatever the coefficient. The minimum of 1 below keeps the loop in
    // CheckPlayerLevel moving and its remainder free of a division by zero.
    const int64_t need = int64_t{static_cast<int>(Game::GetExpCoefficient(level))} * (level - 1) + 8;
    return saturate(std::max<int64_t>(need, 1));
}

// Turns experience into levels, as many as it pays for in one call. With a coefficient of 5
// throughout, level 1 and 30 experience: 8 is taken for level 2, 13 for level 3, and the remaining
// 9 stay because the next step needs 18.
void TasksManager::CheckPlayerLevel() {
    PlayerInfo& profile = PlayerInfo::Instance();
    const int oldLevel = profile.amountOfLevel();
    int64_t e = profile.amountOfExp();
    int level = std::max(1, oldLevel);
    bool rose = false;
    for (int need = ExpNeeded(level); e >= need; need = ExpNeeded(level)) {
        if (level >= 999) {
            // The top level keeps taking its need without rising.
            e %= need;
            profile.SetAmountOfExp(static_cast<int>(e));
            break;
        }
        e -= need;
        profile.SetAmountOfLevel(level + 1);
        // Read back from the profile, so the next need follows the level it really holds.
        level = profile.amountOfLevel();
        rose = true;
        profile.SetAmountOfExp(static_cast<int>(e));
    }
    if (!rose || lastLevelUpOldLevel != -1) return; // a popup not yet seen shows these levels too
    // The level before the first unseen rise is kept, so that one popup can cover several rises.
    lastLevelUpOldLevel = oldLevel;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->QueuePopup("LevelUpPopup");
}
