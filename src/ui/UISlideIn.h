#pragma once
// The notices that slide down from the top of the screen: the shared slide-in/slide-out timing and the five
// presenters (mission, mission set, unlock, error text, top-run tip).

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <string>

namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// One notice object: springs to posOn, stays 1.5 s of real time, springs back to posOff and, 0.5 s later, hands
// over to the next queued notice. Real time, so notices run on while the game is paused.
class UISlideIn : public engine::Behaviour {
public:
    std::function<void()> _onDidShowCallback;
    float _readyForNextTimer = 1;
    float _slideOutTimer = 3;
    bool _triggerReadyForNext = false;
    bool _triggerSlideOut = false;
    engine::Vector3 posOff{0, 250, 0};
    engine::Vector3 posOn{0, 0, 0};

    void describe(engine::Fields& f) override;

    virtual void ReadyForNewMessage();
    virtual void SlideIn(std::function<void()> onDidShowCallback);
    virtual void SlideOut();
    void Awake() override;
    void Start() override;
    void Update() override;

    void SetupSlideIn();
    // Activates the presenter for two frames, so its widgets are built before the first real notice.
    engine::Routine PreloadSlideIn();
    // Busy from the slide-in until it has handed over.
    bool sliding() const { return _triggerSlideOut || _triggerReadyForNext; }

protected:
    static void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text);

private:
    engine::Routine InvokeDidShowCallback(float delay);
    bool preloading_ = false;
};

class UISlideInErrorMessage : public UISlideIn {
public:
    engine::Ref<widgets::UILabel> messageLabel;
    void describe(engine::Fields& f) override;
    void SetupErrorMessage(const std::string& message);
};

class UISlideInTaskHelper : public UISlideIn {
public:
    engine::Ref<widgets::UILabel> line1, line2;
    void describe(engine::Fields& f) override;
    void SetupSlideInTask(const std::string& message);
    void SetupSlideInAchievement(const std::string& message);
};

class UISlideInTaskSetHelper : public UISlideIn {
public:
    engine::Ref<widgets::UILabel> line1, lineReward, lineRewardShadow;
    engine::Ref<widgets::UISprite> superChest, coinIcon;
    engine::Ref<widgets::UILabel> coinLabel;
    void describe(engine::Fields& f) override;
    void SetupSlideInTaskSet(int multiplier);
    void EnableCoinLabel(bool enable);
};

class UISlideInTopRunTip : public UISlideIn {
public:
    engine::Ref<widgets::UILabel> _tipLabel;
    void describe(engine::Fields& f) override;
    void SetupSlideTopRunTip(const std::string& tip);
};

class UISlideInUnlock : public UISlideIn {
public:
    engine::Ref<widgets::UILabel> youUnlockLbl, UnlockName;
    void describe(engine::Fields& f) override;
    void SetupSlideInUnlock(const std::string& message);
};
