#include "ui/UIScreenController.h"

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "progression/CelebrationReward.h"
#include "progression/TasksManager.h"
#include "ui/UIBaseScreen.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(UIScreenController);

namespace {
// A new identity within the queue: the clock's ticks plus a random number.
int64_t newUid() {
    static engine::RandomGenerator random;
    return engine::Clock::Now().ticks + random.Next();
}

void queueReward(CelebrationReward reward) {
    reward.Uid = newUid();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddPendingReward(reward);
    profile.SaveIfDirty();
}
} // namespace

engine::Ref<UIScreenController>& UIScreenController::cached() {
    static engine::Ref<UIScreenController> ref;
    return ref;
}

UIScreenController* UIScreenController::Instance() {
    auto& ref = cached();
    // Outside a running engine (tools, tests, early start-up) no scene object exists.
    if (!engine::World::exists()) return nullptr;
    if (!ref) ref.reset(engine::FindObjectOfType<UIScreenController>(true));
    return ref.get();
}

void UIScreenController::AddUnlockForCharacterToReward(const std::string& characterID, int themeIndex) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    reward.rewardType = CelebrationRewardType::character;
    reward.characterType = characterID;
    reward.characterThemeIndex = themeIndex;
    queueReward(std::move(reward));
}

void UIScreenController::AddUnlockForHelmetToReward(Helmets::HelmType helmType) {
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::HelmetUnlock;
    reward.rewardType = CelebrationRewardType::specialHelm;
    reward.helmType = helmType;
    queueReward(std::move(reward));
}

// ---- Screens ----

void UIScreenController::RegisterScreen(UIBaseScreen* screen) {
    if (!screen || screen->screenName.empty()) return;
    cache_[screen->screenName].reset(screen);
}

UIBaseScreen* UIScreenController::GetScreenFromCache(const std::string& name) {
    if (name.empty()) return nullptr;
    auto it = cache_.find(name);
    if (it != cache_.end() && it->second) return it->second.get();
    // A screen placed in the loaded scenes counts as loaded.
    for (UIBaseScreen* s : engine::FindObjectsOfType<UIBaseScreen>(true))
        if (s->screenName == name) {
            cache_[name].reset(s);
            return s;
        }
    return nullptr;
}

UIBaseScreen* UIScreenController::LoadScreen(const std::string& name) {
    if (UIBaseScreen* s = GetScreenFromCache(name)) return s;
    // Screens that are not made yet have no template: quietly none.
    if (!engine::Resources::Exists("UI/" + name)) return nullptr;
    auto tmpl = engine::Assets::LoadTemplate("UI/" + name);
    if (!tmpl) return nullptr;
    engine::GameObject* go = engine::Instantiate(tmpl, transform());
    UIBaseScreen* s = go ? go->GetComponentInChildren<UIBaseScreen>(true) : nullptr;
    if (!s) {
        engine::Log::Warning("The screen template UI/" + name + " holds no screen.");
        return nullptr;
    }
    if (s->screenName.empty()) s->screenName = name;
    cache_[name].reset(s);
    s->gameObject()->SetActive(false);
    return s;
}

void UIScreenController::ShowScreen(UIBaseScreen* s) {
    if (!s) return;
    if (!s->initialized()) s->Init();
    s->Show();
    s->GainFocus();
    s->AfterShow();
}

void UIScreenController::HideScreen(UIBaseScreen* s) {
    if (!s || !s->isShowing()) return;
    if (!s->TryHide()) return;
    s->PrepareHide();
    s->Hide();
}

void UIScreenController::PushScreen(const std::string& name) {
    if (!screenStack_.empty() && screenStack_.back() == name) return;
    auto it = std::find(screenStack_.begin(), screenStack_.end(), name);
    if (it != screenStack_.end()) {
        // Back to a screen already in the stack: everything above it goes.
        for (auto j = screenStack_.end(); j-- != it + 1;)
            HideScreen(GetScreenFromCache(*j));
        screenStack_.erase(it + 1, screenStack_.end());
        ShowScreen(GetScreenFromCache(name));
        return;
    }
    if (!screenStack_.empty()) HideScreen(GetScreenFromCache(screenStack_.back()));
    screenStack_.push_back(name);
    ShowScreen(LoadScreen(name));
}

std::string UIScreenController::GetTopScreenName() const {
    return screenStack_.empty() ? std::string() : screenStack_.back();
}

void UIScreenController::ShowMainMenu() {
    PushScreen("FrontUI");
}

void UIScreenController::GameOverTriggered() {
    if (GetTopScreenName() == "GameoverUI") return;
    PlayerInfo::Instance().RunCompleted();
    TasksManager::Instance().SetInRun(false);
    PushScreen("GameoverUI");
}

// ---- Popups ----

bool UIScreenController::IsPopupActive(const std::string& name) const {
    return std::find(activePopups_.begin(), activePopups_.end(), name) != activePopups_.end();
}

void UIScreenController::QueuePopup(const std::string& name) {
    popupQueue_.push_back(name);
    if (activePopups_.empty()) ShowNextPopup();
}

void UIScreenController::ShowNextPopup() {
    while (activePopups_.empty() && !popupQueue_.empty()) {
        const std::string name = popupQueue_.front();
        popupQueue_.pop_front();
        UIBaseScreen* s = LoadScreen(name);
        if (!s) {
            engine::Log::Warning("No popup named " + name + ".");
            continue;
        }
        activePopups_.push_back(name);
        ShowScreen(s);
    }
}

void UIScreenController::PushPopup(const std::string& name) {
    if (IsPopupActive(name)) return;
    UIBaseScreen* s = LoadScreen(name);
    if (!s) {
        engine::Log::Warning("No popup named " + name + ".");
        return;
    }
    if (!activePopups_.empty())
        if (UIBaseScreen* front = GetScreenFromCache(activePopups_.back())) front->LooseFocus();
    activePopups_.push_back(name);
    ShowScreen(s);
}

void UIScreenController::ClosePopup(const std::string& name) {
    auto it = std::find(activePopups_.begin(), activePopups_.end(), name);
    if (it == activePopups_.end()) return;
    const bool wasFront = it + 1 == activePopups_.end();
    activePopups_.erase(it);
    if (UIBaseScreen* s = GetScreenFromCache(name)) {
        s->PrepareHide();
        s->Hide();
    }
    if (!activePopups_.empty()) {
        if (wasFront)
            if (UIBaseScreen* front = GetScreenFromCache(activePopups_.back())) front->GainFocus();
        return;
    }
    ShowNextPopup();
}
