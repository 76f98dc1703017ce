#pragma once
// The single owner of every screen and popup: the screen cache, the screen stack, the popup queue, the shared
// background panel, the banner, the between-screens advert counter and the tutorial panel.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "world/Helmets.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

class UIBaseScreen;
class CelebrationReward;

namespace engine {
class Camera;
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UIRoot;
}

// The scene's screen controller. Screens and popups are named; each is loaded on first use from the template
// "Prefabs/screens/<name>" or "Prefabs/popups/<name>" (or taken from a screen of that name already in the scene),
// initialised once and cached for the life of the scene.
class UIScreenController : public engine::Behaviour {
public:
    enum class DeviceType { Android = 0, iPhone = 1, iPad = 2, iPhoneX = 3 };

    // ---- scene settings ----
    engine::Ref<engine::Transform> backgroundAnchor;
    engine::Ref<engine::Transform> screenAnchor;
    engine::Ref<engine::Transform> popupAnchor;
    engine::Ref<engine::Transform> superPopupAnchor;
    engine::Ref<widgets::UIRoot> root;
    // The 3D menu stage whose animations pause under popups.
    engine::Ref<engine::GameObject> MenuElements3D;
    bool LoadMenuOnStart = false;
    engine::Ref<engine::Camera> mainCamera;

    // ---- defaults ----
    std::string text = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    int size = 16;
    int minCycleCount = 6;
    int maxCycleCount = 9;
    std::string uiPrefabNameSuffix;
    DeviceType curDeviceType = DeviceType::Android;
    float bannerHeight = 0;
    // One-shot flags read when a popup has closed.
    bool doSaveAndDelayRemainingPopups = false;
    bool ignoreLastPopupClosed = false;
    // Between-screens advert counter.
    int curAdCount = 0;
    int currentCycleCount = 6;
    std::string lastAdScreenName;

    // While true the focus and pause callbacks are ignored (the run intro sets it, the run's start clears it).
    static inline bool isGetBtnPressed = false;

    // ---- events ----
    // The new top screen, or the popup that became the front.
    std::function<void(const std::string&)> OnChangedScreen;
    engine::Event<> OnPopupShown;
    engine::Event<const std::string&> OnPopupClosed;
    engine::Event<> OnLastPopupClosed;
    static engine::Event<>& OnApplicationResumed();

    static constexpr const char* ScreenFolder = "Prefabs/screens/";
    static constexpr const char* PopupFolder = "Prefabs/popups/";

    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static UIScreenController* Instance();
    static bool isInstanced() { return Instance() != nullptr; }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationPause(bool paused) override;

    // ---- screens ----
    // Activates the screen unless the name is empty, is "PauseUI" while no run goes on or the runner is dead, or is
    // "IngameUI" over "PauseUI".
    void PushScreen(const std::string& screenName);
    // Activates the screen without those checks.
    void SwitchScreen(const std::string& screenName);
    // Back to the screen below the top (hides the top without waiting).
    void BackToPrevious();
    // The top name; empty when the stack is empty.
    std::string GetTopScreenName() const;
    // The cached screen or popup (a screen of that name in the loaded scenes counts as cached); null otherwise.
    UIBaseScreen* GetScreenFromCache(const std::string& screenName);
    // Makes a screen built in code known under its screenName (tests and tools).
    void RegisterScreen(UIBaseScreen* screen);
    // Unless "GameoverUI" is the top: counts the run as completed, ends the missions' run and shows "GameoverUI".
    void GameOverTriggered();
    // Leaves the run for the menu stage, then shows "FrontUI" two frames later.
    void GoToMainMenuFromGame(engine::GameObject* sender = nullptr);
    // Shows "FrontUI" once loading has finished.
    void ShowMainMenu();
    bool CheckNetwork() const { return true; }
    static void LogError(const std::string& msg, engine::GameObject* context = nullptr);
    bool GameIsFocused() const { return _gameIsFocused; }
    bool isShowingPopup() const { return !_popupQueue.empty(); }
    const std::vector<std::string>& screenStack() const { return _screenStack; }

    // ---- popups ----
    // Appends the popup; it is shown now when no popup is active.
    void QueuePopup(const std::string& popupName);
    // Puts the popup in front of the queue and shows it at once above the current front (which loses focus).
    void PushPopup(const std::string& popupName);
    // Inserts behind the front; queues normally when the queue is empty.
    void QueuePopupRightAfterCurrentActivePopup(const std::string& popupName);
    // Makes sure the celebration popup is shown.
    void QueueChest();
    // Closes the popup of that name (the front one when the name is empty); a name not queued changes nothing.
    void ClosePopup(const std::string& popupName);
    // Closes the shown popups up to and including the named one.
    void CloseActivePopups(const std::string& popupToStopAt);
    void CloseAllPopups();
    // The front name, or "".
    std::string GetCurrentPopupName() const;
    bool IsPopupAlreadyQueued(const std::string& popupName) const;
    bool IsPopupQueueEmpty() const { return _popupQueue.empty(); }
    void SaveAndDelayPopups();
    void RequeueDelayedPopups();
    const std::vector<std::string>& popupQueue() const { return _popupQueue; }
    // The queued popups that are shown now, the front last.
    std::vector<std::string> activePopups();
    // The popup is queued and shown.
    bool IsPopupActive(const std::string& popupName);
    bool popupActive() const { return _popupActive; }

    // ---- around the screens ----
    // Shows or hides the menu stage and the model anchors (hidden while popups are up).
    void ActivateAnchors(bool active);
    void SetCharacterAnchorVisible(bool visible);
    void InvalidateCharacterAnchorCache();
    // The tutorial panel ("TutorialPanel"): loaded and readied; a finger at a copy of go; hidden.
    void ReadyTutorial();
    void ShowTutorial(engine::GameObject* go, engine::Vector3 offset, float angle);
    void HideTutorial();
    bool isBannerShowing() const { return _isBannerShowing; }

    // ---- celebration entries ----
    void PayoutCelebrationReward(const CelebrationReward& reward);
    void ShowUnlockAnimationForCharacter(const std::string& ctype, int themeIndex);
    void ShowUnlockAnimationForHelmet(Helmets::HelmType helmType);
    // Queue an unlock among the profile's pending rewards for the celebration popup, and save the profile.
    // They touch only the profile, so they also work before the screens exist.
    static void AddUnlockForCharacterToReward(const std::string& characterID, int themeIndex);
    static void AddUnlockForHelmetToReward(Helmets::HelmType helmType);

    // A floating text that rises and fades above the popups.
    void SpawnCollectText(engine::Vector3 startPosition, const std::string& text);
    void RecalculateViewportRectForClipCamera(engine::Camera* camera, bool popupSizedClip);

    // The touch thresholds for a screen dpi: a tenth of it, or 30 pixels when the dpi is unknown.
    static float TouchThresholdForDpi(float dpi) { return dpi <= 0 ? 30.0f : dpi * 0.1f; }

private:
    static engine::Ref<UIScreenController>& cached();
    UIBaseScreen* _LoadScreenToCache(const std::string& screenName, bool isPopup);
    UIBaseScreen* _ActivateScreen(const std::string& screenName);
    void _ShowScreen(const std::string& screenName);
    void _SetBackground(const std::string& screenName);
    void _SetCycleAd(const std::string& screenName);
    void _UpdateBannerVisibility();
    void _ActivateNextPopup(const std::string& previousPopupName);
    void _RemovePopup(const std::string& popupName);
    // The game-over routing after the celebration or the open box has gone (or could not show).
    void _ContinueAfterPopup(const std::string& popupName);
    void PopupClosed(const std::string& popupName);
    void GainFocusOnTop();
    UIBaseScreen* TopScreen();
    UIBaseScreen* LoadNamed(const std::string& folder, const std::string& screenName);
    void Adopt(const std::string& screenName, UIBaseScreen* screen);
    engine::Transform* AnchorOr(const engine::Ref<engine::Transform>& anchor);
    engine::Routine ShowMainMenuRoutine();
    engine::Routine GoToMainMenuRoutine();
    engine::Routine CollectTextRoutine(engine::Ref<engine::GameObject> label);
    void DrawCycleCount();

    std::map<std::string, engine::Ref<UIBaseScreen>> _cachedScreens;
    std::vector<std::string> _screenStack;
    std::vector<std::string> _popupQueue;
    std::vector<std::string> _delayedPopups;
    bool _gameIsFocused = true;
    bool _popupActive = false;
    bool _isApplicationResuming = false;
    bool _isBannerShowing = false;
    engine::RoutineHandle showMainMenu_;

    const std::vector<std::string> _screenNamesWithoutBackground{"FrontUI", "IngameUI"};
    const std::vector<std::string> _screenNamesWithBackground2{"CoinsUI_shop", "CharacterScreen", "HelmScreen",
                                                               "UpgradesUI_shop", "RankScreen"};
    const std::vector<std::string> _screenNamesWithCycleAd{"SettingsPopup",   "Task_popup",   "DailyRewardsPopup",
                                                           "HelmetPopup",     "CoinsUI_shop", "UpgradesUI_shop",
                                                           "CharacterScreen", "HelmScreen"};
    const std::vector<std::string> _bannerVisibleScreenNames{"IngameUI", "PauseUI"};
};
