#pragma once
// The screen stack and the popup queue; here the popup queue and the unlocks queued for the celebration screen.

#include "engine/Component.h"
#include "engine/Object.h"
#include "world/Helmets.h"

#include <deque>
#include <string>

// The scene's screen controller.
class UIScreenController : public engine::Behaviour {
public:
    // The controller of the loaded scenes, found on first use and cached; null when none exists.
    static UIScreenController* Instance();
    static bool isInstanced() { return Instance() != nullptr; }

    // Appends a popup name; the popup is shown when no popup is active.
    void QueuePopup(const std::string& name);
    bool IsPopupQueueEmpty() const { return popupQueue_.empty(); }
    const std::deque<std::string>& popupQueue() const { return popupQueue_; }

    // Queue an unlock among the profile's pending rewards for the celebration screen, and save the profile.
    // They touch only the profile, so they also work before the screens exist.
    static void AddUnlockForCharacterToReward(const std::string& characterID, int themeIndex);
    static void AddUnlockForHelmetToReward(Helmets::HelmType helmType);

private:
    static engine::Ref<UIScreenController>& cached();
    std::deque<std::string> popupQueue_;
};
