#pragma once
// The screen stack and the popup queue, and the unlocks queued for the celebration screen.

#include "engine/Component.h"
#include "engine/Object.h"
#include "world/Helmets.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class UIBaseScreen;

// The scene's screen controller. Screens and popups are named; each is looked up on first use (a screen object of
// the loaded scenes with that name, else the template "UI/<name>" from the resources) and cached.
class UIScreenController : public engine::Behaviour {
public:
    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static UIScreenController* Instance();
    static bool isInstanced() { return Instance() != nullptr; }

    // While true the controller does not pause the game when the application loses focus.
    static inline bool isGetBtnPressed = false;

    // ---- Screens ----
    // Shows the screen on top of the stack (a name already in the stack brings the stack back to it).
    void PushScreen(const std::string& name);
    // The name of the top screen; empty when the stack is empty.
    std::string GetTopScreenName() const;
    // The screen of that name, or null when it is not loaded (and cannot be found or loaded).
    UIBaseScreen* GetScreenFromCache(const std::string& name);
    // Makes a screen made in code known under its screenName.
    void RegisterScreen(UIBaseScreen* screen);
    void ShowMainMenu();
    // Unless the game-over screen is already on top: counts the run as completed, ends the missions' run
    // bookkeeping and shows "GameoverUI".
    void GameOverTriggered();
    const std::vector<std::string>& screenStack() const { return screenStack_; }

    // ---- Popups ----
    // Appends a popup name; the popup is shown when no popup is active.
    void QueuePopup(const std::string& name);
    // Shows a popup at once in front of the active one (which loses focus).
    void PushPopup(const std::string& name);
    // Closes the popup of that name if it is showing (whether in front or under another), then gives the focus
    // back to the popup below, or shows the next queued popup. Other popups are left alone.
    void ClosePopup(const std::string& name);
    bool IsPopupQueueEmpty() const { return popupQueue_.empty(); }
    const std::deque<std::string>& popupQueue() const { return popupQueue_; }
    // The popups showing, front last.
    const std::vector<std::string>& activePopups() const { return activePopups_; }
    bool IsPopupActive(const std::string& name) const;

    // Queue an unlock among the profile's pending rewards for the celebration screen, and save the profile.
    // They touch only the profile, so they also work before the screens exist.
    static void AddUnlockForCharacterToReward(const std::string& characterID, int themeIndex);
    static void AddUnlockForHelmetToReward(Helmets::HelmType helmType);

private:
    static engine::Ref<UIScreenController>& cached();
    UIBaseScreen* LoadScreen(const std::string& name);
    void ShowScreen(UIBaseScreen* screen);
    void HideScreen(UIBaseScreen* screen);
    void ShowNextPopup();

    std::deque<std::string> popupQueue_;
    std::vector<std::string> activePopups_;
    std::vector<std::string> screenStack_;
    std::map<std::string, engine::Ref<UIBaseScreen>> cache_;
};
