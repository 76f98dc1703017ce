// The profile's bookkeeping for missions, achievements, trials, the pending-reward queue, runs and hint popups.

#include "foundation/PlayerInfo.h"

#include "progression/Achievements.h"
#include "progression/TasksManager.h"
#include "progression/TrialManager.h"
#include "services/NotificationsObserver.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"
#include "world/TrackController.h"

#include <algorithm>
#include <stdexcept>

void PlayerInfo::RefreshBadge(int type) {
    NotificationsObserver& badges = NotificationsObserver::Instance();
    badges.RefreshNotificationData(static_cast<NotificationType>(type));
    badges.RefreshNotificationListShow(static_cast<NotificationType>(type));
}

// ---- Missions and achievements ----

void PlayerInfo::InitCurrentTaskSet(int taskSet, int taskCount, bool resetProgress) {
    // Setting the set that is already current changes nothing, so a repeated call cannot wipe its
    // progress.
    if (taskSet == _currentTaskSet) return;
    _currentTaskSet = taskSet;
    if (resetProgress) _currentTaskProgress = std::vector<int>(static_cast<size_t>(std::max(0, taskCount)), 0);
    // Without a track, or for set 0, the previous city order is kept.
    if (TrackController* track = TrackController::Instance(); track && _currentTaskSet > 0)
        _forceNextCityOrder = track->CurrentTaskSetChange(_currentTaskSet + 1);
    _dirty = true;
    // rawMultiplier is derived from the set index, so its readers have to be told.
    onScoreMultiplierChanged.Raise();
}

// Indexes 0 to 2 are the missions of the current set, and from 3 on they are achievements: task 5
// reads achievement 2. A mission without progress reads as 0, while an achievement index past the
// end throws.
int PlayerInfo::GetCurrentTaskProgress(int task) const {
    if (task > 2) return _achievementProgress.at(static_cast<size_t>(task - 3));
    if (!_currentTaskProgress || task < 0 || static_cast<size_t>(task) >= _currentTaskProgress->size()) return 0;
    return (*_currentTaskProgress)[static_cast<size_t>(task)];
}

// Uses the same index split as GetCurrentTaskProgress, but writing to a missing mission slot
// throws instead of being ignored.
void PlayerInfo::SetCurrentTaskProgress(int task, int progress) {
    if (task > 2) {
        _achievementProgress.at(static_cast<size_t>(task - 3)) = progress;
    } else {
        if (!_currentTaskProgress) throw std::out_of_range("No progress list for the current mission set");
        _currentTaskProgress->at(static_cast<size_t>(task)) = progress;
    }
    _dirty = true;
}

// Returns true just on the step that reaches the target: with target 3, going from 2 to 3 gives
// true, and a further call gives false without counting. It works on the mission list alone,
// without the achievement offset.
bool PlayerInfo::IncrementCurrentTaskProgress(int task, int target) {
    if (!_currentTaskProgress) throw std::out_of_range("No progress list for the current mission set");
    int& progress = _currentTaskProgress->at(static_cast<size_t>(task));
    if (progress >= target) return false;
    progress += 1;
    _dirty = true;
    return progress == target;
}

int PlayerInfo::taskCompletedSum() {
    // 0 stands for not yet known, so the first read derives the sum: set index 4 gives 5, which is
    // then kept.
    if (_taskCompletedSum == 0) _taskCompletedSum = _currentTaskSet + 1;
    return _taskCompletedSum;
}

void PlayerInfo::SetLevelTaskComplete(bool v) {
    setMarking(_levelTaskComplete, v);
}

bool PlayerInfo::GetCurrentAchievementAward(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= _achievementAwardPayedOut.size()) return false;
    return _achievementAwardPayedOut[static_cast<size_t>(index)];
}

void PlayerInfo::SetCurrentAchivementReward(int index, bool value) {
    if (index < 0 || static_cast<size_t>(index) >= _achievementAwardPayedOut.size()) return;
    _achievementAwardPayedOut[static_cast<size_t>(index)] = value;
    RefreshBadge(static_cast<int>(NotificationType::AchiementFinished));
    _dirty = true;
}

// Returns true as soon as one finished achievement is still unpaid; it does not ask whether all
// are. Achievement k is task k + 3, after the three missions.
bool PlayerInfo::GetAllAchievementAward() const {
    const TasksManager& tasks = TasksManager::Instance();
    for (int k = 0; k < Achievements::NUMBER_OF_ACHIEVEMENTS; ++k)
        if (tasks.GetTaskInfo(k + 3).complete && !GetCurrentAchievementAward(k)) return true;
    return false;
}

// A bad index throws here, whereas SetCurrentTaskReward ignores it.
bool PlayerInfo::GetIndexTaskRewardPayedOut(int index) const {
    return _taskRewardPayedOut.at(static_cast<size_t>(index));
}

void PlayerInfo::SetCurrentTaskReward(int index, bool value) {
    if (index < 0 || static_cast<size_t>(index) >= _taskRewardPayedOut.size()) return;
    _taskRewardPayedOut[static_cast<size_t>(index)] = value;
    _dirty = true;
    RefreshBadge(static_cast<int>(NotificationType::TaskReward));
}

void PlayerInfo::ResetTaskReward() {
    std::fill(_taskRewardPayedOut.begin(), _taskRewardPayedOut.end(), false);
    _dirty = true;
}

bool PlayerInfo::TaskRewardAllPayed() const {
    // all_of is true for an empty list, so without this test an empty list would count as fully
    // paid.
    return !_taskRewardPayedOut.empty() &&
           std::all_of(_taskRewardPayedOut.begin(), _taskRewardPayedOut.end(), [](bool b) { return b; });
}

// ---- Trials ----

int PlayerInfo::NextTrial() {
    // The index is -1 when the save has none, so the first step gives 0; past the last slot it
    // wraps back to 0.
    _currentTrialIndex += 1;
    if (_currentTrialIndex >= static_cast<int>(_currentTrialProgress.size())) _currentTrialIndex = 0;
    return _currentTrialIndex;
}

// The slot comes from TrialManager, not from _currentTrialIndex. The pointer leads into the
// progress list, so it must not be kept across anything that resizes or replaces that list. Null
// means that no valid slot is current.
int* PlayerInfo::CurrentTrialEntry() {
    const int slot = TrialManager::Instance().CurrentTrialIndex();
    if (slot < 0 || static_cast<size_t>(slot) >= _currentTrialProgress.size()) return nullptr;
    return &_currentTrialProgress[static_cast<size_t>(slot)];
}

const int* PlayerInfo::CurrentTrialEntry() const {
    return const_cast<PlayerInfo*>(this)->CurrentTrialEntry();
}

// One entry packs two numbers, the gathered amount times 100 plus the level: 4503 means 45
// gathered at level 3.
int PlayerInfo::CurrentTrialInfoProgress() const {
    const int* entry = CurrentTrialEntry();
    return entry ? *entry / 100 : 0;
}

int PlayerInfo::CurrentTrialInfoLevel() const {
    const int* entry = CurrentTrialEntry();
    return entry ? *entry % 100 : 0;
}

void PlayerInfo::IncreaseTrialProgress(int number) {
    int* entry = CurrentTrialEntry();
    if (!entry) {
        LogError("Trial progress reported while no trial slot is current");
        return;
    }
    // The gathered amount stops at its largest value instead of wrapping round, so that long runs (in
    // milliseconds) cannot turn the entry negative; the level digits stay as they are.
    constexpr int64_t kMaxGathered = (INT32_MAX - 99) / 100;
    // The largest entry still fits an int: 21,474,835 * 100 + 99 = 2,147,483,599.
    const int level = *entry % 100;
    const int64_t gathered = std::clamp<int64_t>(int64_t{*entry / 100} + number, -kMaxGathered, kMaxGathered);
    *entry = static_cast<int>(gathered * 100 + level);
    TrialManager& trials = TrialManager::Instance();
    // The gathered amount is already stored here; without trial details there is just no goal to
    // compare it with.
    if (!trials.currentTrialInfo) return;
    const TrialInfo& info = *trials.currentTrialInfo;
    const int64_t goal = info.type == TrialType::Helmet ? int64_t{info.taskAim} : int64_t{info.taskAim} * 1000;
    // Reaching the goal raises the level and drops the gathered amount, surplus included. With a
    // non-helmet aim of 30 the goal is 30,000, so entry 3000002 becomes 3: nothing gathered, level
    // 3.
    if (*entry / 100 < goal) return;
    *entry = *entry % 100 + 1;
    if (*entry % 100 < info.aim) return;
    // The prize is read from currentTrialInfo, so that may be reset only afterwards. The flag is
    // false because the save below serves both kinds of prize.
    GrantTrialPrize(false);
    SaveIfDirty();
    trials.currentTrialInfo.reset();
}

// Raises the level without the goal being met and drops what was gathered. The trial details are
// cleared even if the level is still short of the aim, so a further call needs new ones or throws.
void PlayerInfo::NextTrialLevel() {
    TrialManager& trials = TrialManager::Instance();
    if (!trials.currentTrialInfo) throw std::logic_error("NextTrialLevel without a current trial");
    int* entry = CurrentTrialEntry();
    if (!entry) throw std::logic_error("NextTrialLevel without a current trial slot");
    *entry = *entry % 100 + 1;
    if (*entry % 100 >= trials.currentTrialInfo->aim) GrantTrialPrize(true);
    trials.currentTrialInfo.reset();
}

// The caller must make sure that currentTrialInfo is set, since it is read unchecked. It is
// copied, so the values hold even if a call below changes the manager. The flag has no effect for
// helmets, whose branch returns early.
void PlayerInfo::GrantTrialPrize(bool saveAfterCharacterOnly) {
    const TrialInfo info = *TrialManager::Instance().currentTrialInfo;
    if (info.type == TrialType::Helmet) {
        UnlockHelmet(info.helmetType);
        UIScreenController::AddUnlockForHelmetToReward(info.helmetType);
        SetCurrentHelmet(info.helmetType);
        return;
    }
    // Theme id 0 stands for the character itself, which is also reported to the missions; a theme
    // is not.
    if (info.characterThemeId != 0) {
        UnlockTheme(info.characterType, info.characterThemeId);
    } else {
        CollectSymbol(info.characterType, INT32_MAX);
        TasksManager::Instance().PlayerDidThis(TaskTarget::HaveCharacters, 1, -1);
    }
    RefreshBadge(static_cast<int>(NotificationType::CharacterCanUnlock));
    UIScreenController::AddUnlockForCharacterToReward(info.characterType, info.characterThemeId);
    UIModelController::SelectCharacterForPlay(info.characterType, info.characterThemeId);
    if (saveAfterCharacterOnly) SaveIfDirty();
}

// ---- Runs, hints and rewards ----

void PlayerInfo::PlayStarted() {
    _numberOfRuns += 1;
    _dirty = true;
    // Saving at the start means that a run broken off later still counts.
    SaveIfDirty();
}

void PlayerInfo::RunCompleted() {
    _numberOfRunsSinceLastGuideline += 1;
    _dirty = true;
    if (!_hasShowDailyLandingPopup) {
        bool isToday = false;
        GetDailyLandingDaysInRow(isToday);
        if (isToday) {
            _hasShowDailyLandingPopup = true;
            _shouldShowDailyLandingPopup = false;
        } else {
            _shouldShowDailyLandingPopup = true;
        }
    }
    // The guideline hints below are considered on every fifth completed run; the landing check
    // above runs each time until it is settled.
    if (_numberOfRunsSinceLastGuideline < 5) return;
    _numberOfRunsSinceLastGuideline = 0;
    if (!_hasShownTask1Popup) {
        // Up to set index 3 the mission hint is requested and the player menu hint has to wait.
        // From index 4 on the mission hint is written off as shown, and the same call goes on to
        // the menu hint.
        if (_currentTaskSet + 1 <= 4) {
            _shouldShowTask1Popup = true;
            _dirty = true;
            return;
        }
        _hasShownTask1Popup = true;
        _shouldShowTask1Popup = false;
        _dirty = true;
    }
    if (_hasShownPlayerMenuPopup) return;
    // With two or more the menu hint is no longer needed, so it is marked as shown without being
    // requested.
    if (HasThemeUnlockedForCharactersNum() < 2) {
        _shouldShownPlayerMenuPopup = true;
    } else {
        _hasShownPlayerMenuPopup = true;
        _shouldShownPlayerMenuPopup = false;
    }
    _dirty = true;
}

bool PlayerInfo::CheckWallWalkingTutorial(const std::string& city) {
    // An unknown city is entered with 0. Counts 0 to 9 give true, and from 10 on the answer is
    // false.
    return _wallWalkTutorialCount.try_emplace(city, 0).first->second < 10;
}

void PlayerInfo::AddWallWalkingTutorial(const std::string& city) {
    _wallWalkTutorialCount.try_emplace(city, 0).first->second += 1;
}

// The reward is remembered as the last added even when a match already waits in the queue and
// nothing is inserted.
void PlayerInfo::AddPendingReward(const CelebrationReward& reward) {
    _lastAddedReward = reward;
    for (const CelebrationReward& r : _pendingRewards)
        if (r.Find(reward)) return;
    // A high score reward stays behind the others, and a newer one replaces it in place: adding B
    // to A, HighScore gives A, B, HighScore.
    auto highScore = std::find_if(_pendingRewards.begin(), _pendingRewards.end(), [](const CelebrationReward& r) {
        return r.CelebrationRewardOrigin == CelebrationRewardOrigin::NewHighScore;
    });
    if (highScore == _pendingRewards.end())
        _pendingRewards.push_back(reward);
    else if (reward.CelebrationRewardOrigin == CelebrationRewardOrigin::NewHighScore)
        *highScore = reward;
    else
        _pendingRewards.insert(highScore, reward);
    _dirty = true;
}

void PlayerInfo::RemovePendingReward(const CelebrationReward& reward) {
    auto it = std::find_if(_pendingRewards.begin(), _pendingRewards.end(),
                           [&](const CelebrationReward& r) { return r.Find(reward); });
    // A chest without an exact match falls back to the first queued reward of the same origin.
    if (it == _pendingRewards.end() && (FindChest(reward) || FindSuperChest(reward)))
        it = std::find_if(_pendingRewards.begin(), _pendingRewards.end(), [&](const CelebrationReward& r) {
            return r.CelebrationRewardOrigin == reward.CelebrationRewardOrigin;
        });
    if (it == _pendingRewards.end()) return;
    // This has to come before the erase, which invalidates the iterator.
    if (_lastAddedReward && _lastAddedReward->Find(*it)) _lastAddedReward.reset();
    _pendingRewards.erase(it);
    _dirty = true;
}

void PlayerInfo::SetPendingRewards(std::vector<CelebrationReward> rewards) {
    _pendingRewards = std::move(rewards);
    _dirty = true;
}
