#pragma once
// The mission list: the three tasks of the current set with their progress and claim buttons, or, while the next
// set cools down, a countdown with a button that skips the wait for a video. Over the main menu only, rewards are
// claimable.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/TasksManager.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine
class FlyHelper;
namespace widgets {
class UILabel;
class UIProgressBar;
class UICollider;
} // namespace widgets

// Sits in "Task_popup" and in the pause screen; every array has one entry per task row.
class TaskList : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> taskRows;
    std::vector<engine::Ref<widgets::UILabel>> taskDescriptions;
    std::vector<engine::Ref<engine::GameObject>> CompleteGameObjs;
    std::vector<engine::Ref<widgets::UILabel>> completeLabel;
    std::vector<engine::Ref<widgets::UIProgressBar>> taskProgressSilders;
    std::vector<engine::Ref<widgets::UILabel>> progressLabel;
    std::vector<engine::Ref<engine::GameObject>> getRewardButtons;
    std::vector<engine::Ref<widgets::UILabel>> getRewardLabel;
    std::vector<engine::Ref<widgets::UILabel>> taskReward_Coin;
    std::vector<engine::Ref<widgets::UILabel>> taskReward_Exp;
    std::vector<engine::Ref<widgets::UILabel>> rewardTitleLabel;
    engine::Ref<engine::GameObject> waitGroup;
    engine::Ref<widgets::UILabel> waitNextTaskTime, waitNextTaskDescription, waitNextTaskBtnLabel, adLbl;
    // Seconds of real time the reward flies before the list settles.
    float flyDuration = 0.5f;
    // The reward's flight to the counters, from the claimed row; the row's burst of particles.
    engine::Ref<FlyHelper> fly;
    std::vector<engine::Ref<engine::ParticleSystem>> getRewardPar;

    std::vector<TaskInfo> _currentTasks;
    int rewardCoinsNum = 0;
    int rewardExpNum = 0;
    bool m_IsFrontUI = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void RefreshContents(bool showWaitingTime);
    void OnClickGetReward(engine::GameObject* button);
    void OnClickSkipWaitTime();
    void RefreshTime();
    void GetRewardButtomEnable(bool enable);
    // Outside a run 4; in a run, the power-up kinds not picked up yet.
    static int oneOfEach();
    // The remaining cool-down as "HH:MM:SS"; empty once it is over.
    static std::string WaitText();
    bool showsWait() const;
    // A claim is flying; the buttons are off until it settles.
    bool claiming() const { return claiming_; }

private:
    void LabelAndNumberUpdate(int i, const TaskInfo& info);
    engine::Routine CountDown();
    engine::Routine FinishClaim();

    std::vector<engine::Ref<widgets::UICollider>> getBtnColliders;
    engine::RoutineHandle m_CooldownCoroutine;
    bool claiming_ = false;
};
