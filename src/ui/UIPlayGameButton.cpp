#include "ui/UIPlayGameButton.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "run/Game.h"
#include "run/SaveMeManager.h"
#include "services/MySDKManager.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/UICollider.h"

#include <string>

ENGINE_REGISTER_COMPONENT(UIPlayGameButton);

void UIPlayGameButton::describe(engine::Fields& f) {
    UIBasicButton::describe(f);
    f("sourceScreenName", sourceScreenName);
}

void UIPlayGameButton::SetLocked(bool locked) {
    if (locked == m_IsLocked) return;
    m_IsLocked = locked;
    if (!m_CachedCollider) m_CachedCollider = GetComponent<widgets::UICollider>();
    if (m_CachedCollider) m_CachedCollider->SetEnabled(!locked);
}

void UIPlayGameButton::Send() {
    if (m_IsLocked || s_IsTransitioningToGame || !isActiveAndEnabled()) return;
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    if (!sourceScreenName.empty()) MySDKManager::Track("UI", {{"scene", sourceScreenName}, {"ui_action", "click_go"}});
    // On the controller, so that it outlives the screen this button is on.
    screens->StartRoutine(Transition());
}

namespace {
// Clears the flag however the transition ends (also when its host goes away first).
struct TransitionFlag {
    TransitionFlag() { UIPlayGameButton::s_IsTransitioningToGame = true; }
    ~TransitionFlag() { UIPlayGameButton::s_IsTransitioningToGame = false; }
    TransitionFlag(const TransitionFlag&) = delete;
    TransitionFlag& operator=(const TransitionFlag&) = delete;
};
} // namespace

engine::Routine UIPlayGameButton::Transition() {
    TransitionFlag flag;
    UIScreenController* screens = UIScreenController::Instance();
    engine::Ref<UIBaseScreen> old;
    if (screens) old = screens->GetScreenFromCache(screens->GetTopScreenName());
    if (screens) screens->PushScreen("IngameUI");
    // Waits for the old screen's close animation; a refused push (nothing waits on the old screen's close) ends
    // the wait at once, and the time-out ends it should the close never finish.
    const float until = engine::Time::realtimeSinceStartup() + TransitionTimeout;
    while (old && old->isActive() && old->isShowing() && old->Closed && engine::Time::realtimeSinceStartup() < until)
        co_await engine::NextFrame{};
    screens = UIScreenController::Instance();
    if (screens && screens->GetTopScreenName() == "IngameUI") {
        if (Game* game = Game::Instance()) {
            static int runsStarted = 0;
            engine::Log::Info("Run " + std::to_string(++runsStarted) + " starts");
            game->StartNewRun(false);
            SaveMeManager::ResetSaveMeForNewRun();
        }
    } else {
        engine::Log::Warning("The in-run screen did not come up; the run does not start.");
    }
}
