/*
 * Decides which screen and which popups are visible, and in what order. Screens are kept by name
 * on a stack, popups in a queue whose front is the current one; both get their objects from one
 * cache that loads templates on demand. A new screen usually waits for the Closed callback of the
 * old one, and a closing popup's callback brings up the next in the queue. Along the way
 * background, banner, focus and the advert count are brought in line. A return to the application
 * is first noted in a flag, which LateUpdate then acts on.
 */
#include "ui/UIScreenController.h"

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "progression/CelebrationReward.h"
#include "progression/RewardManager.h"
#include "progression/ShopManager.h"
#include "progression/TasksManager.h"
#include "progression/TrialManager.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/TutorialPanel.h"
#include "services/MySDKManager.h"
#include "ui/GameOverScreen.h"
#include "ui/UIBaseScreen.h"
#include "ui/UILayoutHelpers.h"
#include "widgets/UICamera.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"

#include <algorithm>
#include <climits>

ENGINE_REGISTER_COMPONENT(UIScreenController);

namespace {
// A new identity within the queue: the clock's ticks plus a random number.
int64_t newUid() {
    static engine::RandomGenerator random;
    // The random part keeps two rewards queued within the same tick apart, unless the same number
    // is drawn twice.
    return engine::Clock::Now().ticks + random.Next();
}

// The reward is stored in the profile before any popup is asked for, so the celebration can find
// it there when it opens.
void queueReward(CelebrationReward reward) {
    reward.Uid = newUid();
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddPendingReward(reward);
    profile.SaveIfDirty();
}

bool Contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Being cached is not enough: a popup that was loaded but not yet opened, or has been closed
// again, does not count as shown.
bool Shown(UIBaseScreen* s) {
    return s && s->isActive() && s->isShowing();
}

// Does nothing when the top is null or another kind of screen, so callers can pass TopScreen()
// unchecked.
void CallGameOverSetupAfterChest(UIBaseScreen* top) {
    if (auto* gameOver = dynamic_cast<GameOverScreen*>(top)) gameOver->SetupAfterChest();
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

// The event belongs to no controller, so listeners can subscribe before one exists and stay
// subscribed when it is replaced.
engine::Event<>& UIScreenController::OnApplicationResumed() {
    static engine::Event<> event;
    return event;
}

void UIScreenController::LogError(const std::string& msg, engine::GameObject* context) {
    engine::Log::Error(msg, context);
}

void UIScreenController::describe(engine::Fields& f) {
    f("backgroundAnchor", backgroundAnchor)("screenAnchor", screenAnchor)("popupAnchor", popupAnchor)(
        "superPopupAnchor", superPopupAnchor)("root", root)("MenuElements3D", MenuElements3D)(
        "LoadMenuOnStart", LoadMenuOnStart)("mainCamera", mainCamera)("minCycleCount", minCycleCount)("maxCycleCount",
                                                                                                      maxCycleCount);
}

void UIScreenController::DrawCycleCount() {
    currentCycleCount = engine::Random::Range(minCycleCount, maxCycleCount + 1);
}

void UIScreenController::Awake() {
    if (!mainCamera) mainCamera = engine::Camera::main();
    DrawCycleCount();
    uiPrefabNameSuffix.clear();
    curDeviceType = DeviceType::Android;
    // 50 density-independent units, which are one pixel each at 160 dpi: a 320 dpi display gives
    // 100 pixels.
    bannerHeight = engine::Screen::dpi() / 160.0f * 50.0f;
}

void UIScreenController::Start() {
    if (LoadMenuOnStart) ShowMainMenu();
    PlayerInfo::Instance().BragCompleted();
    const float threshold = TouchThresholdForDpi(engine::Screen::dpi());
    // Reaches the cameras that exist at this moment; one created later keeps its own thresholds.
    for (widgets::UICamera* cam : engine::FindObjectsOfType<widgets::UICamera>(true)) {
        cam->touchDragThreshold = threshold;
        cam->touchClickThreshold = threshold;
    }
}

// ---------------------------------------------------------------- the cache

engine::Transform* UIScreenController::AnchorOr(const engine::Ref<engine::Transform>& anchor) {
    // An anchor left unset falls back to the controller's own transform, so a screen gets a parent
    // in either case.
    return anchor ? anchor.get() : transform();
}

// The screen enters the cache before Init runs, so a lookup of its own name from within Init finds
// it. Init is skipped for a screen that has had it. An earlier entry under the same name is
// replaced.
void UIScreenController::Adopt(const std::string& screenName, UIBaseScreen* screen) {
    if (screen->screenName.empty()) screen->screenName = screenName;
    _cachedScreens[screenName].reset(screen);
    if (!screen->initialized()) screen->Init();
}

void UIScreenController::RegisterScreen(UIBaseScreen* screen) {
    // The name is the cache key, so a screen without one cannot be registered.
    if (!screen || screen->screenName.empty()) return;
    Adopt(screen->screenName, screen);
}

// More than a plain lookup: it can adopt a screen from the scene and so run its Init. It does not
// load templates; LoadNamed does that. Callers must expect null even for a name that was cached
// before.
UIBaseScreen* UIScreenController::GetScreenFromCache(const std::string& screenName) {
    if (screenName.empty()) return nullptr;
    auto it = _cachedScreens.find(screenName);
    if (it != _cachedScreens.end()) {
        if (it->second) return it->second.get();
        // The entry outlived its screen. It is removed so that the search below can put a living
        // one in its place.
        _cachedScreens.erase(it);
    }
    // A screen placed in the loaded scenes under that name counts as loaded.
    for (UIBaseScreen* s : UIBaseScreen::Existing())
        if (s->alive() && s->gameObject() && s->gameObject()->alive() && s->screenName == screenName) {
            Adopt(screenName, s);
            return s;
        }
    return nullptr;
}

// The folder decides the parent: screens go under screenAnchor, popups under popupAnchor, anything
// else under backgroundAnchor. A screen already cached is returned as it is, whatever folder is
// given. A missing or unusable template gives a warning and null, with nothing added to the cache.
UIBaseScreen* UIScreenController::LoadNamed(const std::string& folder, const std::string& screenName) {
    if (UIBaseScreen* s = GetScreenFromCache(screenName)) return s;
    const std::string path = folder + screenName + uiPrefabNameSuffix;
    if (!engine::Resources::Exists(path)) {
        engine::Log::Warning("No screen template " + path + ".");
        return nullptr;
    }
    auto tmpl = engine::Assets::LoadTemplate(path);
    const bool popup = folder == PopupFolder;
    engine::Transform* parent = folder == ScreenFolder ? AnchorOr(screenAnchor)
                                : popup                ? AnchorOr(popupAnchor)
                                                       : AnchorOr(backgroundAnchor);
    engine::GameObject* go = tmpl ? engine::Instantiate(tmpl, parent) : nullptr;
    UIBaseScreen* s = go ? go->GetComponentInChildren<UIBaseScreen>(true) : nullptr;
    if (!s) {
        engine::Log::Warning("The screen template " + path + " holds no screen.");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    // Inactive until its first Show (templates keep their root switched off, so nothing wakes early).
    s->gameObject()->SetActive(false);
    // Overrides a name stored in the template, so that the screen's own name and its cache key
    // agree.
    s->screenName = screenName;
    Adopt(screenName, s);
    return s;
}

UIBaseScreen* UIScreenController::_LoadScreenToCache(const std::string& screenName, bool isPopup) {
    return LoadNamed(isPopup ? PopupFolder : ScreenFolder, screenName);
}

// ---------------------------------------------------------------- the stack

UIBaseScreen* UIScreenController::TopScreen() {
    // Null can also mean that the stack has a top entry whose object no longer exists.
    return _screenStack.empty() ? nullptr : GetScreenFromCache(_screenStack.back());
}

std::string UIScreenController::GetTopScreenName() const {
    return _screenStack.empty() ? std::string() : _screenStack.back();
}

// The pause screen is refused without a living run, and the in-game screen while the pause screen
// is on top. SwitchScreen and BackToPrevious do not pass these checks; BackToPrevious is thus a
// way from the pause screen back to the run.
void UIScreenController::PushScreen(const std::string& screenName) {
    if (screenName.empty()) return;
    if (screenName == "PauseUI") {
        Game* game = Game::Instance();
        if (!game || game->isDead) return;
    }
    if (GetTopScreenName() == "PauseUI" && screenName == "IngameUI") return;
    _ActivateScreen(screenName);
}

void UIScreenController::SwitchScreen(const std::string& screenName) {
    _ActivateScreen(screenName);
}

// Brings a screen to the front. One already on top is shown again in place; on an empty stack it
// appears at once; otherwise the current top is hidden first and the new name is pushed when its
// Closed callback runs. Until then GetTopScreenName still gives the old screen. Null means the
// name is empty or could not be loaded.
UIBaseScreen* UIScreenController::_ActivateScreen(const std::string& screenName) {
    if (screenName.empty()) return nullptr;
    UIBaseScreen* cachedScreen = GetScreenFromCache(screenName);
    if (cachedScreen) {
        auto it = std::find(_screenStack.rbegin(), _screenStack.rend(), screenName);
        if (it != _screenStack.rend()) {
            // Turns the reverse iterator into a forward index: in a stack of 3, a match at the
            // back has distance 3 and gives index 2.
            const size_t i = static_cast<size_t>(std::distance(it, _screenStack.rend())) - 1;
            const size_t n = _screenStack.size();
            // The entries strictly between it and the top go; the top stays (and is closed below).
            if (i + 2 < n) _screenStack.erase(_screenStack.begin() + static_cast<long>(i) + 1, _screenStack.end() - 1);
            // n is the size before the erase, which is still right here: for the top entry the
            // erase above does not happen.
            if (i == n - 1) {
                _ShowScreen(screenName);
                return cachedScreen;
            }
        }
    } else if (!_LoadScreenToCache(screenName, false)) {
        // A name without a template is refused before anything is hidden.
        return nullptr;
    } else {
        cachedScreen = GetScreenFromCache(screenName);
    }
    if (_screenStack.empty()) {
        _screenStack.push_back(screenName);
        _ShowScreen(screenName);
        return cachedScreen;
    }
    // May run long after this method has returned, so it holds its own copy of the name and looks
    // the screen up again, loading it anew if it has gone in the meantime.
    auto show = [this, screenName] {
        _screenStack.push_back(screenName);
        if (!GetScreenFromCache(screenName)) _LoadScreenToCache(screenName, false);
        _ShowScreen(screenName);
    };
    UIBaseScreen* top = TopScreen();
    // With no object to hide there is no Closed callback to wait for, so the new screen comes at
    // once.
    if (!top) {
        show();
        return cachedScreen;
    }
    // Replaces a continuation still waiting: only the last screen asked for is shown.
    top->Closed = show;
    // Closed has to be set before this call, in case the hiding completes at once.
    top->TryHide();
    return cachedScreen;
}

// The caller must have put the name on the stack already, because the banner is chosen from the
// stack's top and not from screenName. Background, advert count and listeners are served even when
// the screen itself is not found.
void UIScreenController::_ShowScreen(const std::string& screenName) {
    UIBaseScreen* s = GetScreenFromCache(screenName);
    _SetBackground(screenName);
    _SetCycleAd(screenName);
    if (s) s->Show();
    if (OnChangedScreen) OnChangedScreen(screenName);
    _UpdateBannerVisibility();
}

// Unlike _ActivateScreen, this shows the screen below without waiting for the old one to close. It
// neither tells OnChangedScreen nor counts towards the next advert. The last screen cannot be
// removed, so the stack does not run empty here.
void UIScreenController::BackToPrevious() {
    if (_screenStack.size() < 2) {
        LogError("Tried to remove the only screen in the stack. You dun goofed.", gameObject());
        return;
    }
    const std::string old = _screenStack.back();
    _screenStack.pop_back();
    if (UIBaseScreen* s = GetScreenFromCache(old)) s->TryHide();
    const std::string top = GetTopScreenName();
    if (UIBaseScreen* s = GetScreenFromCache(top)) s->Show();
    _SetBackground(top);
    _UpdateBannerVisibility();
}

void UIScreenController::GameOverTriggered() {
    // A repeated trigger while the game-over screen is on top must not complete the run a second
    // time.
    if (GetTopScreenName() == "GameoverUI") return;
    PlayerInfo::Instance().RunCompleted();
    TasksManager::Instance().SetInRun(false);
    _ActivateScreen("GameoverUI");
}

void UIScreenController::GoToMainMenuFromGame(engine::GameObject*) {
    StartRoutine(GoToMainMenuRoutine());
}

// Without a Game the clean-up is skipped and the menu still appears. With one, the trial is ended
// and the run reset before the menu stage starts, and the pause is lifted last, ahead of the two
// frames that pass before the switch.
engine::Routine UIScreenController::GoToMainMenuRoutine() {
    if (Game* game = Game::Instance()) {
        TrialManager::Instance().End();
        game->ResetTest(false);
        TasksManager::Instance().SetInRun(false);
        // The dying state has already put the menu stage up behind the game-over screen.
        if (!game->IsInTopMenu.Value() || game->IsInGame.Value()) game->StartTopMenu();
        game->TriggerPause(false);
    }
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    _ActivateScreen("FrontUI");
}

void UIScreenController::ShowMainMenu() {
    // A call made while an earlier one still waits for loading replaces it, so the menu is
    // activated once.
    showMainMenu_.Stop();
    showMainMenu_ = StartRoutine(ShowMainMenuRoutine());
}

engine::Routine UIScreenController::ShowMainMenuRoutine() {
    while (!LoadScene::finished)
        co_await engine::NextFrame{};
    _ActivateScreen("FrontUI");
}

// ---------------------------------------------------------------- focus and pause

void UIScreenController::OnApplicationFocus(bool focus) {
    _gameIsFocused = focus;
    if (isGetBtnPressed) return;
    OnApplicationPause(!focus);
    // Time is frozen at once when a living run loses focus, as the pause screen itself comes up in
    // LateUpdate after the return.
    if (!focus && GetTopScreenName() == "IngameUI")
        if (Game* game = Game::Instance(); game && !game->isDead) engine::Time::SetTimeScale(0);
}

// Pausing saves the profile straight away. Resuming only sets a flag, so a focus change and an
// unpause arriving in the same frame lead to one resume in LateUpdate.
void UIScreenController::OnApplicationPause(bool paused) {
    if (isGetBtnPressed) return;
    if (paused)
        PlayerInfo::Instance().SaveIfDirty();
    else
        _isApplicationResuming = true;
}

void UIScreenController::LateUpdate() {
    if (!_isApplicationResuming) return;
    _isApplicationResuming = false;
    Game* game = Game::Instance();
    // The pause screen is brought up just for a living run past its intro; the resumed event below
    // is raised in any case.
    if (GetTopScreenName() == "IngameUI" && game && !game->isDead && game->IsIntroEnd()) {
        PushScreen("PauseUI");
        // Without a pause screen to resume from, the run must not stay frozen.
        if (!GetScreenFromCache("PauseUI")) engine::Time::SetTimeScale(1);
    }
    OnApplicationResumed().Raise();
}

// ---------------------------------------------------------------- popups

void UIScreenController::QueuePopup(const std::string& popupName) {
    if (popupName.empty()) return;
    _popupQueue.push_back(popupName);
    if (!_popupActive) _ActivateNextPopup("");
}

// Puts the popup in front of the current one, which stays queued and open beneath it. The old
// popup's name must be read before the insert, since the current popup is by definition the front
// of the queue.
void UIScreenController::PushPopup(const std::string& popupName) {
    if (popupName.empty()) return;
    // A second tap on what opened it does not stack the same popup twice.
    if (!_popupQueue.empty() && _popupQueue.front() == popupName) return;
    const std::string old = GetCurrentPopupName();
    // Stays -1 when there is no old popup to lie above, and the raising below is then skipped.
    int d = -1;
    if (UIBaseScreen* oldPopup = old.empty() ? nullptr : GetScreenFromCache(old))
        for (widgets::UIPanel* p : oldPopup->gameObject()->GetComponentsInChildren<widgets::UIPanel>(true))
            d = std::max(d, p->depth());
    _popupQueue.insert(_popupQueue.begin(), popupName);
    _ActivateNextPopup(old);
    UIBaseScreen* pushed = GetScreenFromCache(popupName);
    if (!pushed || d < 0) return;
    const auto panels = pushed->gameObject()->GetComponentsInChildren<widgets::UIPanel>(true);
    if (panels.empty()) return;
    // Example: old panels at 3 and 7 give d = 7; new ones at 2 and 4 give m = 2 and a raise of 6,
    // so they move to 8 and 10 and keep their spacing. If the lowest new panel were at 9, the
    // raise would be -1 and nothing would move.
    int m = INT_MAX;
    for (widgets::UIPanel* p : panels)
        m = std::min(m, p->depth());
    // Depths are only ever raised: the new popup's lowest panel lies one above the old popup's highest.
    const int raise = d - m + 1;
    if (raise >= 0)
        for (widgets::UIPanel* p : panels)
            p->SetDepth(p->depth() + raise);
}

void UIScreenController::QueuePopupRightAfterCurrentActivePopup(const std::string& popupName) {
    // The insert below needs an existing front entry to go behind. Nothing has to be activated
    // there, because the front does not change.
    if (_popupQueue.empty()) {
        QueuePopup(popupName);
        return;
    }
    _popupQueue.insert(_popupQueue.begin() + 1, popupName);
}

// A celebration already in front gets no second entry. Otherwise it goes ahead of whatever is
// queued, so an unlock is celebrated before the remaining popups.
void UIScreenController::QueueChest() {
    if (GetCurrentPopupName() == "CelebrationPopup") return;
    if (_popupQueue.empty())
        QueuePopup("CelebrationPopup");
    else
        PushPopup("CelebrationPopup");
}

// Makes the front of the queue the visible popup, loading it if needed, and moves the focus to it.
// An empty queue brings the menu stage back to life instead. previousPopupName is the popup it was
// opened over, or empty when it follows one that has closed.
void UIScreenController::_ActivateNextPopup(const std::string& previousPopupName) {
    OnPopupShown.Raise();
    if (_popupQueue.empty()) {
        ActivateAnchors(true);
        return;
    }
    const std::string front = _popupQueue.front();
    // Popups left open below the front lose focus, and a front that is still open gets it back.
    for (const std::string& name : _popupQueue) {
        UIBaseScreen* s = GetScreenFromCache(name);
        if (!Shown(s)) continue;
        if (name == front)
            s->GainFocus();
        else
            s->LooseFocus();
    }
    ActivateAnchors(false);
    UIBaseScreen* popup = GetScreenFromCache(front);
    if (!popup) popup = _LoadScreenToCache(front, true);
    if (!popup) {
        // A name without a template would hold the queue for good: it is dropped and the next one comes.
        engine::Log::Warning("The popup " + front + " has no template; it is skipped.");
        _popupQueue.erase(_popupQueue.begin());
        // What follows its closing still follows (the game-over tally waits for it).
        _ContinueAfterPopup(front);
        _ActivateNextPopup(previousPopupName);
        return;
    }
    // Paired with _ContinueAfterPopup, which shows this screen again after the celebration. The
    // game-over screen is left visible, and both places test for it.
    if (front == "CelebrationPopup" && !_screenStack.empty() && GetTopScreenName() != "GameoverUI")
        if (UIBaseScreen* top = TopScreen()) top->Hide();
    // With a single entry this is the first popup over the screen, which gives up its focus now;
    // GainFocusOnTop returns it when the queue is empty.
    if (_popupQueue.size() == 1)
        if (UIBaseScreen* top = TopScreen()) top->LooseFocus();
    _SetCycleAd(front);
    // A front that is already open was given its focus above; showing it again or changing its
    // parent would be wrong.
    if (!Shown(popup)) {
        if (!previousPopupName.empty()) popup->parentScreen = previousPopupName;
        popup->Show();
    }
    _popupActive = true;
    if (OnChangedScreen) OnChangedScreen(front);
    _UpdateBannerVisibility();
}

void UIScreenController::ClosePopup(const std::string& popupName) {
    _RemovePopup(popupName);
}

// An empty name stands for the front popup, and a name that is not queued changes nothing. The
// entry leaves the queue before the popup is hidden, so PopupClosed sees what remains. A popup
// that is not open gets no Closed callback, yet _ContinueAfterPopup still runs for it.
void UIScreenController::_RemovePopup(const std::string& popupName) {
    if (_popupQueue.empty()) return;
    std::string name = popupName;
    if (name.empty()) {
        name = _popupQueue.front();
        _popupQueue.erase(_popupQueue.begin());
    } else {
        auto it = std::find(_popupQueue.begin(), _popupQueue.end(), name);
        if (it == _popupQueue.end()) return;
        _popupQueue.erase(it);
    }
    UIBaseScreen* popup = GetScreenFromCache(name);
    if (Shown(popup)) {
        popup->Closed = [this, name] { PopupClosed(name); };
        popup->TryHide();
        popup->parentScreen.clear();
    }
    _ContinueAfterPopup(name);
}

// After a celebration the hidden screen comes back, except on the game-over screen. There, with
// chests still to open, Box_Open is queued, and its own closing leads to SetupAfterChest; with
// none left, SetupAfterChest is called directly.
void UIScreenController::_ContinueAfterPopup(const std::string& name) {
    if (name == "CelebrationPopup") {
        if (GetTopScreenName() != "GameoverUI") {
            // The screen below was hidden for the celebration; with no screen there is nothing to show.
            if (UIBaseScreen* top = TopScreen()) top->Show();
        } else if (GameStats::Instance().chestPickups() <= 0) {
            CallGameOverSetupAfterChest(TopScreen());
        } else {
            // Set before the popup is queued, because Box_Open may open within that very call.
            ShopManager::Instance().chestType = ChestType::Game;
            QueuePopup("Box_Open");
        }
    }
    if (name == "Box_Open" && GetTopScreenName() == "GameoverUI") CallGameOverSetupAfterChest(TopScreen());
}

// Listeners are told of the top screen again, since the last name they heard may have been a
// popup's.
void UIScreenController::GainFocusOnTop() {
    if (UIBaseScreen* top = TopScreen()) top->GainFocus();
    if (!_screenStack.empty() && OnChangedScreen) OnChangedScreen(GetTopScreenName());
}

// Runs from the Closed callback of a popup that has already left the queue. _popupActive is
// cleared before the next popup is activated, which sets it again.
void UIScreenController::PopupClosed(const std::string& popupName) {
    OnPopupClosed.Raise(popupName);
    _popupActive = false;
    if (_popupQueue.empty()) GainFocusOnTop();
    _UpdateBannerVisibility();
    // Empties the queue before the next activation, so the remaining popups are held back and this
    // one counts as the last.
    if (doSaveAndDelayRemainingPopups) SaveAndDelayPopups();
    _ActivateNextPopup("");
    // Tested anew, because the activation above may have dropped names without a template.
    // ignoreLastPopupClosed swallows a single event and then resets itself.
    if (_popupQueue.empty()) {
        if (ignoreLastPopupClosed)
            ignoreLastPopupClosed = false;
        else
            OnLastPopupClosed.Raise();
    }
}

// Closes the open popups from the front up to and including popupToStopAt. With three open popups
// and the second one given, the first two close. A name that is not queued closes nothing.
void UIScreenController::CloseActivePopups(const std::string& popupToStopAt) {
    if (!IsPopupAlreadyQueued(popupToStopAt)) return;
    std::vector<std::string> toClose;
    for (const std::string& name : _popupQueue) {
        if (Shown(GetScreenFromCache(name))) toClose.push_back(name);
        if (name == popupToStopAt) break;
    }
    // The names were gathered first because _RemovePopup changes the queue while it works.
    for (const std::string& name : toClose)
        _RemovePopup(name);
}

void UIScreenController::CloseAllPopups() {
    // Names never shown only leave the queue, so closing the front does not bring them up first.
    std::vector<std::string> shown;
    std::vector<std::string> kept;
    for (const std::string& name : _popupQueue)
        (Shown(GetScreenFromCache(name)) ? shown : kept).push_back(name);
    _popupQueue = shown;
    // Walks the local copy, as each removal takes a name out of _popupQueue.
    for (const std::string& name : shown)
        _RemovePopup(name);
}

std::string UIScreenController::GetCurrentPopupName() const {
    return _popupQueue.empty() ? std::string() : _popupQueue.front();
}

bool UIScreenController::IsPopupAlreadyQueued(const std::string& popupName) const {
    return Contains(_popupQueue, popupName);
}

void UIScreenController::SaveAndDelayPopups() {
    doSaveAndDelayRemainingPopups = false;
    // Goes behind names delayed earlier, so their order is kept when they are queued again.
    _delayedPopups.insert(_delayedPopups.end(), _popupQueue.begin(), _popupQueue.end());
    _popupQueue.clear();
}

void UIScreenController::RequeueDelayedPopups() {
    std::vector<std::string> delayed;
    // The member is emptied before the first popup is queued: opening one may cause new delays,
    // which must not disturb this loop or be lost.
    delayed.swap(_delayedPopups);
    for (const std::string& name : delayed)
        QueuePopup(name);
}

std::vector<std::string> UIScreenController::activePopups() {
    std::vector<std::string> out;
    // Walks the queue backwards, so the current popup comes last in the result.
    for (auto it = _popupQueue.rbegin(); it != _popupQueue.rend(); ++it)
        if (Shown(GetScreenFromCache(*it))) out.push_back(*it);
    return out;
}

bool UIScreenController::IsPopupActive(const std::string& popupName) {
    // Both tests are needed: a popup may be queued and still wait its turn, or be on its way out
    // after leaving the queue.
    return IsPopupAlreadyQueued(popupName) && Shown(GetScreenFromCache(popupName));
}

// ---------------------------------------------------------------- background, banner, adverts

void UIScreenController::_SetBackground(const std::string& screenName) {
    const bool withoutBackground = Contains(_screenNamesWithoutBackground, screenName);
    if (!withoutBackground) {
        if (UIBaseScreen* panel = LoadNamed("Prefabs/Screens/", "NotebookPanel")) panel->Show();
    } else if (UIBaseScreen* panel = GetScreenFromCache("NotebookPanel")) {
        panel->Hide();
    }
    // Menu screens with the background are drawn without the 3D stage.
    if (engine::Camera* cam = mainCamera.get()) cam->SetEnabled(withoutBackground);
}

// Depends on the top of the screen stack alone, so popups do not change the result. The service is
// called when the state changes, not on each screen or popup change.
void UIScreenController::_UpdateBannerVisibility() {
    bool show = false;
    if (!_screenStack.empty()) show = Contains(_bannerVisibleScreenNames, GetTopScreenName());
    if (show == _isBannerShowing) return;
    _isBannerShowing = show;
    if (show)
        MySDKManager::ShowBanner();
    else
        MySDKManager::HideBanner();
}

// Counts the listed screens and popups that appear. With currentCycleCount at 3, the third one
// completes the cycle and a new length is drawn. The same name twice in a row counts once, even
// with an unlisted screen between, since an unlisted name does not touch lastAdScreenName.
void UIScreenController::_SetCycleAd(const std::string& screenName) {
    if (!Contains(_screenNamesWithCycleAd, screenName) || screenName == lastAdScreenName) return;
    if (++curAdCount >= currentCycleCount) {
        DrawCycleCount();
        curAdCount = 0;
        // The advert is not shown from here: the fields on Game are set for it. The cycle starts
        // over even when these conditions are not met.
        Game* game = Game::Instance();
        if (game && !game->show20sAd && game->GetNextAdDuration() > 20) {
            game->showAdTime = engine::Time::time();
            game->lastShowAd = "show_interstitial_betweenUI";
            game->closePopupOnAdEvent = false;
        }
    }
    lastAdScreenName = screenName;
}

// ---------------------------------------------------------------- menu stage under popups

void UIScreenController::ActivateAnchors(bool active) {
    SetCharacterAnchorVisible(active);
    engine::GameObject* stage = MenuElements3D.get();
    if (!stage) return;
    // On the helmet screen the models stay still when the popups are gone.
    const bool resume = active && GetTopScreenName() != "HelmScreen";
    // Children before their parents.
    std::vector<engine::Transform*> order;
    // A depth-first walk with its own stack; each entry holds a transform and the index of its
    // next child. A parent with two children comes out as first child, second child, parent.
    std::vector<std::pair<engine::Transform*, size_t>> stack{{stage->transform(), 0}};
    while (!stack.empty()) {
        auto& [t, next] = stack.back();
        if (static_cast<int>(next) < t->childCount()) {
            // The index moves on before the push, which may relocate the stack and leave t and
            // next dangling.
            engine::Transform* child = t->GetChild(static_cast<int>(next++));
            stack.push_back({child, 0});
        } else {
            order.push_back(t);
            stack.pop_back();
        }
    }
    for (engine::Transform* t : order)
        if (CharacterModel* model = t->GetComponent<CharacterModel>()) {
            if (!active)
                model->StopIdleAnimations();
            else if (resume)
                model->ResumeAnimations();
        }
}

void UIScreenController::SetCharacterAnchorVisible(bool) {
    // The menu model viewer's character anchor belongs to the viewer; without one there is nothing to switch.
}

void UIScreenController::InvalidateCharacterAnchorCache() {}

// ---------------------------------------------------------------- tutorial panel

void UIScreenController::ReadyTutorial() {
    auto* panel = dynamic_cast<TutorialPanel*>(LoadNamed("Prefabs/Screens/", "TutorialPanel"));
    if (!panel) return;
    // Named through the base class because the panel's own Show takes a target, an offset and an
    // angle, which are not known yet.
    panel->UIBaseScreen::Show();
    panel->Ready();
}

void UIScreenController::ShowTutorial(engine::GameObject* go, engine::Vector3 offset, float angle) {
    // Does not load the panel, so ReadyTutorial has to come first unless the scene already holds
    // one.
    if (auto* panel = dynamic_cast<TutorialPanel*>(GetScreenFromCache("TutorialPanel"))) panel->Show(go, offset, angle);
}

void UIScreenController::HideTutorial() {
    if (UIBaseScreen* panel = GetScreenFromCache("TutorialPanel")) panel->Hide();
}

// ---------------------------------------------------------------- celebration entries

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

// The reward has to be in the profile before QueueChest, which may open the celebration at once.
// The helmet version keeps the same order.
void UIScreenController::ShowUnlockAnimationForCharacter(const std::string& ctype, int themeIndex) {
    AddUnlockForCharacterToReward(ctype, themeIndex);
    QueueChest();
}

void UIScreenController::ShowUnlockAnimationForHelmet(Helmets::HelmType helmType) {
    AddUnlockForHelmetToReward(helmType);
    QueueChest();
}

// Adds the amount to what the player owns; coins also count towards the coin-earning task. Types
// not listed, such as characters and helmets, add nothing here but are still reported as paid out.
// The profile is saved once, after the change.
void UIScreenController::PayoutCelebrationReward(const CelebrationReward& reward) {
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (reward.rewardType) {
    case CelebrationRewardType::coins:
        profile.SetAmountOfCoins(profile.amountOfCoins() + reward.amount);
        TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, reward.amount, -1);
        break;
    case CelebrationRewardType::keys:
        profile.SetAmountOfKeys(profile.amountOfKeys() + reward.amount);
        break;
    case CelebrationRewardType::powerup:
        profile.IncreaseUpgradeAmount(reward.powerupType, reward.amount);
        break;
    default:
        break;
    }
    RewardManager::RewardPayedOut(reward);
    profile.SaveIfDirty();
}

// ---------------------------------------------------------------- floating text and clipping cameras

void UIScreenController::SpawnCollectText(engine::Vector3 startPosition, const std::string& label) {
    engine::Transform* parent = AnchorOr(superPopupAnchor);
    engine::GameObject* go = engine::GameObject::Create("CollectText", parent);
    go->SetLayer(parent->gameObject()->layer());
    const engine::Vector3 local = go->transform()->localPosition();
    // Takes x and y from the caller but keeps the new object's own depth.
    go->transform()->SetLocalPosition({startPosition.x, startPosition.y, local.z});
    go->AddComponent<widgets::UIPanel>()->SetDepth(11);
    auto* text = go->AddComponent<widgets::UILabel>();
    text->SetText(label);
    text->SetFontSize(20);
    text->SetSupportEncoding(false);
    text->SetMultiLine(false);
    text->SetOverflowMethod(widgets::UILabelOverflow::ResizeFreely);
    // The last value is the opacity: the text starts invisible and the routine fades it in.
    text->SetColor(engine::Color::FromBytes(250, 198, 60, 0));
    StartRoutine(CollectTextRoutine(engine::Ref<engine::GameObject>(go)));
}

namespace {
// Linear: each frame t grows by the frame time over the duration; the routine ends in the frame t reaches 1.
engine::Routine Fade(engine::Ref<engine::GameObject> go, float to, float duration) {
    auto* label = go ? go->GetComponent<widgets::UILabel>() : nullptr;
    if (!label) co_return;
    const float from = label->alpha();
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame{};
        // The object may be destroyed during the wait, and label is a plain pointer into it, so
        // this check must come before the label is used.
        if (!go) co_return;
        // With a duration of 0.1 and frames of 0.05 seconds, t goes 0.5, 1; the cap keeps a long
        // frame from overshooting the target.
        t = std::min(1.0f, t + engine::Time::deltaTime() / duration);
        engine::Color c = label->color();
        c.a = from + t * (to - from);
        label->SetColor(c);
    }
}

engine::Routine Rise(engine::Ref<engine::GameObject> go, float by, float duration) {
    if (!go) co_return;
    // The start is read once, so the path stays a straight, even rise and each frame computes the
    // position afresh.
    const engine::Vector3 from = go->transform()->localPosition();
    const engine::Vector3 to = from + engine::Vector3(0, by, 0);
    for (float t = 0; t < 1;) {
        co_await engine::NextFrame{};
        if (!go) co_return;
        t = std::min(1.0f, t + engine::Time::deltaTime() / duration);
        go->transform()->SetLocalPosition(from + (to - from) * t);
    }
}
} // namespace

// Fades in for 0.1 seconds, then rises for 1 second while this routine waits alongside. The
// fade-out starts 0.8 seconds into the rise and takes 0.2, so both end together at about 1.1; the
// object goes at about 1.15, once neither needs it.
engine::Routine UIScreenController::CollectTextRoutine(engine::Ref<engine::GameObject> label) {
    engine::Routine fadeIn = Fade(label, 1, 0.1f);
    co_await std::move(fadeIn);
    StartRoutine(Rise(label, 50, 1));
    co_await engine::WaitForSeconds(0.8f);
    StartRoutine(Fade(label, 0, 0.2f));
    co_await engine::WaitForSeconds(0.25f);
    if (label) engine::Destroy(label.get());
}

void UIScreenController::RecalculateViewportRectForClipCamera(engine::Camera* camera, bool popupSizedClip) {
    if (!camera) return;
    // A camera without the clipping component is left as it is.
    if (auto* clipping = camera->gameObject()->GetComponent<UICameraScreenClipping>())
        clipping->CalculateClipping(popupSizedClip);
}
