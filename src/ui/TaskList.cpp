/*
 * Fills a popup with either three task rows or a waiting panel, and pays out finished tasks. Show
 * asks TasksManager for the current state, whose callback leads to RefreshContents and from there
 * to LabelAndNumberUpdate for each row. A claim pays at once, then FinishClaim waits for the
 * flying reward before it asks for the next set. Widget lists are matched by row index, and the
 * reward amounts stored by RefreshContents are the ones a claim pays.
 */
#include "ui/TaskList.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/LevelExpManager.h"
#include "progression/TextFormat.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "services/MySDKManager.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "world/FlyHelper.h"

#include <memory>

ENGINE_REGISTER_COMPONENT(TaskList);
WIDGETS_REGISTER_METHOD(TaskList, OnClickGetReward);
WIDGETS_REGISTER_METHOD(TaskList, OnClickSkipWaitTime);

namespace {
// Gives null for an index outside the list. The helpers below accept null, so a row with missing
// widgets is skipped instead of failing.
template <class T> T* At(const std::vector<engine::Ref<T>>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)].get() : nullptr;
}
void SetText(widgets::UILabel* l, const std::string& text) {
    if (l) l->SetText(text);
}
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
std::string Describe(LanguageKey key, int goal) {
    return FormatText(Strings::Get(key), {std::to_string(goal)});
}
} // namespace

void TaskList::describe(engine::Fields& f) {
    f("taskRows", taskRows)("taskDescriptions", taskDescriptions)("CompleteGameObjs", CompleteGameObjs);
    f("completeLabel", completeLabel)("taskProgressSilders", taskProgressSilders)("progressLabel", progressLabel);
    f("getRewardButtons", getRewardButtons)("getRewardLabel", getRewardLabel)("taskReward_Coin", taskReward_Coin);
    f("taskReward_Exp", taskReward_Exp)("rewardTitleLabel", rewardTitleLabel)("waitGroup", waitGroup);
    f("waitNextTaskTime", waitNextTaskTime)("waitNextTaskDescription", waitNextTaskDescription);
    f("waitNextTaskBtnLabel", waitNextTaskBtnLabel)("adLbl", adLbl)("flyDuration", flyDuration);
    f("fly", fly)("getRewardPar", getRewardPar);
}

void TaskList::Awake() {
    for (auto& b : getRewardButtons)
        getBtnColliders.emplace_back(b ? b->GetComponent<widgets::UICollider>() : nullptr);
}

void TaskList::OnEnable() {
    SetText(waitNextTaskDescription.get(), Strings::Get("TASK_POPUP_NEXT_MISSION_IN"));
    SetText(waitNextTaskBtnLabel.get(), Strings::Get("TASK_POPUP_REFRESH_MISSION"));
    SetText(adLbl.get(), Strings::Get("UI_POPUP_TASK_AD_MORE_MISSION_TIP"));
    // The loop has no end of its own, so the handle is kept for OnDisable to stop it. Without a
    // time label there is nothing to tick.
    if (waitNextTaskTime) m_CooldownCoroutine = StartRoutine(CountDown());
}

void TaskList::OnDisable() {
    m_CooldownCoroutine.Stop();
}

engine::Routine TaskList::CountDown() {
    for (;;) {
        SetText(waitNextTaskTime.get(), WaitText());
        // Counts real seconds, so the display keeps moving while game time is stopped or scaled.
        co_await engine::WaitForSecondsRealtime(1);
    }
}

// Empty once the cooldown is over, which blanks the time label.
std::string TaskList::WaitText() {
    LevelExpManager& level = LevelExpManager::Instance();
    return level.IsCoolingDownOver() ? std::string() : level.GetCoolingDownTime();
}

int TaskList::oneOfEach() {
    Game* game = Game::Instance();
    if (!game || !game->IsInGame.Value()) return 4;
    const GameStats& s = GameStats::Instance();
    return (s.doubleMultiplierPickups() == 0) + (s.coinMagnetsPickups() == 0) + (s.superShoesPickups() == 0) +
           (s.flypackPickups() == 0);
}

bool TaskList::showsWait() const {
    return waitGroup && waitGroup->activeSelf();
}

void TaskList::Show() {
    UIScreenController* screens = UIScreenController::Instance();
    // Kept for later refreshes as well: LabelAndNumberUpdate offers the claim button only if the
    // menu was the top screen when Show ran.
    m_IsFrontUI = screens && screens->GetTopScreenName() == "FrontUI";
    if (m_IsFrontUI) {
        for (auto& l : completeLabel)
            SetText(l.get(), Strings::Get("UI_POPUP_ACHIEVEMENT_COMPLETED_GOTTENLABEL"));
        for (auto& l : getRewardLabel)
            SetText(l.get(), Strings::Get("UI_POPUP_DAILY_BUTTON_GET"));
    }
    for (auto& l : rewardTitleLabel)
        SetText(l.get(), Strings::Get("TASK_POPUP_REWARD"));
    // The rows are filled from the callback, whose flag says whether to show the waiting panel
    // instead.
    TasksManager::Instance().CheckGetNextTask([this](bool wait) { RefreshContents(wait); }, {});
}

void TaskList::RefreshContents(bool showWaitingTime) {
    _currentTasks = TasksManager::Instance().GetTaskInfo();
    // Every task of a set pays the band of the level at which the set was handed out.
    const std::map<int, int> rewards =
        Game::GetTaskLevelRewards(static_cast<float>(PlayerInfo::Instance().GetTaskPlayerLevel()));
    // An award type that is absent from the map pays 0.
    auto amount = [&rewards](LevelExpManager::LevelAwardType t) {
        auto it = rewards.find(static_cast<int>(t));
        return it == rewards.end() ? 0 : it->second;
    };
    rewardCoinsNum = amount(LevelExpManager::LevelAwardType::Coin);
    rewardExpNum = amount(LevelExpManager::LevelAwardType::Exp);

    // Either the caller's flag or a cooldown still running is enough. The panel and the rows
    // exclude each other, so both are switched from this one value.
    const bool wait = showWaitingTime || !LevelExpManager::Instance().IsCoolingDownOver();
    SetActive(waitGroup.get(), wait);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* row = At(taskRows, i);
        SetActive(row, !wait);
        // Hidden rows keep their old texts; the next refresh without a wait rewrites them.
        if (wait) continue;
        if (static_cast<size_t>(i) < _currentTasks.size())
            LabelAndNumberUpdate(i, _currentTasks[static_cast<size_t>(i)]);
        SetText(At(taskReward_Coin, i), std::to_string(rewardCoinsNum));
        SetText(At(taskReward_Exp, i), std::to_string(rewardExpNum));
    }
    if (wait) SetText(waitNextTaskTime.get(), WaitText());
}

// A row is in progress, paid, claimable, or finished but not claimable on this screen. Each of
// these paths sets both the claimed mark and the claim button, because rows are reused and would
// otherwise keep the state of an earlier task.
void TaskList::LabelAndNumberUpdate(int i, const TaskInfo& info) {
    const TaskTemplate* t = TasksData::GetTemplate(info.task.type);
    const int goal = info.task.aim;
    widgets::UIProgressBar* bar = At(taskProgressSilders, i);
    engine::GameObject* claimed = At(CompleteGameObjs, i);
    engine::GameObject* claim = At(getRewardButtons, i);
    auto showProgress = [&](int value) {
        if (bar) {
            SetActive(bar->gameObject(), true);
            // A value of 3 with a goal of 4 fills 0.75 of the bar; a goal of 0 fills it completely
            // instead of dividing by zero.
            bar->SetValue(goal > 0 ? static_cast<float>(value) / static_cast<float>(goal) : 1.0f);
        }
        SetText(At(progressLabel, i), std::to_string(value) + "/" + std::to_string(goal));
    };
    if (info.complete) {
        SetText(At(taskDescriptions, i), t ? Describe(t->ultraShortDescription, goal) : std::string());
        // Stays hidden for paid and claimable tasks; the last branch below brings it back through
        // showProgress.
        if (bar) SetActive(bar->gameObject(), false);
        SetText(At(progressLabel, i), "");
        const bool paid = PlayerInfo::Instance().GetIndexTaskRewardPayedOut(i);
        if (paid) {
            SetActive(claimed, true);
            SetActive(claim, false);
        } else if (m_IsFrontUI) {
            SetActive(claim, true);
            SetActive(claimed, false);
        } else {
            // Away from the menu a finished task only shows that it is full.
            showProgress(goal);
            SetActive(claim, false);
            SetActive(claimed, false);
        }
        return;
    }
    // A task type without a template gets a blank description.
    SetText(At(taskDescriptions, i), t ? Describe(t->description, goal) : std::string());
    showProgress(t && t->taskTarget == TaskTarget::OneOfEachPowerup ? oneOfEach() : info.progress);
    SetActive(claimed, false);
    SetActive(claim, false);
}

void TaskList::GetRewardButtomEnable(bool enable) {
    for (auto& c : getBtnColliders)
        if (c) c->SetEnabled(enable);
}

void TaskList::OnClickGetReward(engine::GameObject* button) {
    // claiming_ stays set until FinishClaim clears it, so a second tap during the flight does
    // nothing.
    if (!button || claiming_) return;
    int task = -1;
    // The row is taken from the object's name: "Claim2" gives task 1. Renaming a button breaks its
    // claim, as any other name leaves -1 and is ignored.
    for (int i = 0; i < 3; ++i)
        if (button->name() == "Claim" + std::to_string(i + 1)) task = i;
    if (task < 0) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    // Asks the manager and the profile again, since _currentTasks dates from the last refresh.
    // Without the paid check a reward could be paid twice.
    if (!TasksManager::Instance().GetTaskInfo(task).complete || profile.GetIndexTaskRewardPayedOut(task)) return;
    profile.SetCurrentTaskReward(task, true);
    // The amounts come from the last RefreshContents, so the player receives what the row's labels
    // show.
    profile.SetAmountOfCoins(profile.amountOfCoins() + rewardCoinsNum);
    profile.SetAmountOfExp(profile.amountOfExp() + rewardExpNum);
    if (engine::ParticleSystem* burst = At(getRewardPar, task)) burst->Play();
    // One starting point per row, indexed by task, so another row would need another entry here.
    static const engine::Vector3 flyStarts[] = {{185, 40, 250}, {185, -140, 250}, {185, -340, 250}};
    if (fly) fly->transform()->SetLocalPosition(flyStarts[task]);
    GetRewardButtomEnable(false);
    claiming_ = true;
    if (static_cast<size_t>(task) < _currentTasks.size())
        LabelAndNumberUpdate(task, TasksManager::Instance().GetTaskInfo(task));
    StartRoutine(FinishClaim());
}

// The reward is already in the profile when this starts, so ending early costs the player nothing.
engine::Routine TaskList::FinishClaim() {
    if (fly) {
        // Shared: the flight may outlive this routine when the popup closes first.
        auto landed = std::make_shared<bool>(false);
        fly->Selecte(nullptr, nullptr);
        fly->Flying(flyDuration, [landed] { *landed = true; });
        // Also stops when the flying object is gone, because its landing callback might then never
        // set the flag.
        while (!*landed && fly)
            co_await engine::NextFrame{};
    } else {
        // With no object to fly, the same time passes before the list moves on.
        co_await engine::WaitForSecondsRealtime(flyDuration);
    }
    claiming_ = false;
    // Of the calls to CheckGetNextTask in this class, this one alone passes a second callback,
    // which sets a new time through RefreshTime.
    TasksManager::Instance().CheckGetNextTask([this](bool wait) { RefreshContents(wait); }, [this] { RefreshTime(); });
    TasksManager::Instance().CheckPlayerLevel();
    GetRewardButtomEnable(true);
}

void TaskList::RefreshTime() {
    LevelExpManager::Instance().SetNewTime();
}

void TaskList::OnClickSkipWaitTime() {
    // The video can outlast the popup, so the callbacks hold a Ref and test it instead of
    // capturing this.
    engine::Ref<TaskList> self(this);
    MySDKManager::ShowVideo(
        "mission_refresh",
        [self] {
            if (!self) return;
            // Has to come before the refresh: RefreshContents checks the cooldown itself and would
            // keep the waiting panel up.
            LevelExpManager::Instance().ForceCoolingDownOver();
            TasksManager::Instance().CheckGetNextTask(
                [t = self](bool wait) {
                    if (t) t->RefreshContents(wait);
                },
                {});
        },
        [] {});
}
