#pragma once
// The column of consumable buttons (head start, score booster) that slides in for five seconds at the start of a
// run; a tap uses one.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/PropType.h"
#include "widgets/IUIEventHandler.h"

#include <string>
#include <vector>

namespace widgets {
class UICollider;
}

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

class SlideinPowerupHelper;

// One button of the column; its tap goes to the helper.
class SlideinPowerupButton : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    static inline const engine::Color INACTIVE_BUTTON_BACKGROUND_COLOR{0, 0, 0, 128 / 255.0f};
    static inline const engine::Color ACTIVE_BUTTON_BACKGROUND_COLOR{253 / 255.0f, 225 / 255.0f, 15 / 255.0f,
                                                                     229 / 255.0f};

    engine::Ref<engine::GameObject> model;
    engine::Ref<widgets::UISprite> background;
    engine::Ref<widgets::UILabel> amount;
    int index = 0;
    PropType propType = PropType::_notset;
    engine::Ref<SlideinPowerupHelper> helper;
    bool hasInit = false;

    void describe(engine::Fields& f) override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitSlideinButton(SlideinPowerupHelper* owner, int i, PropType type, engine::Vector3 position);
    void Show(engine::Vector3 off, engine::Vector3 on);
    void Hide(bool instant, engine::Vector3 off);
    void UpdateAmount();
    void Send();
    void OnPressButton();
    void OnReleaseButton();
    void SetPowerupColor(bool animateIn);
    void ResetPowerupButtonColor();
    engine::Routine AnimateColor(widgets::UISprite* sprite, engine::Color start, engine::Color end, float speedFactor);

    // Taps reach the button only while its collider is on.
    bool colliderOn() const;
    void SetColliderOn(bool on);

    void OnPress(bool pressed) override;
    void OnClick() override;

private:
    engine::Subscription amountChanged_;
    engine::RoutineHandle colorFade_;
    // The button's touch area, asked for every frame; looked up again once it is gone.
    mutable engine::Ref<widgets::UICollider> collider_;
    widgets::UICollider* collider() const;
};

class SlideinPowerupHelper : public engine::Behaviour {
public:
    std::vector<engine::Ref<SlideinPowerupButton>> powerupButtons;
    std::vector<PropType> types;
    engine::Vector3 positionOff{-100, 255, 0};
    engine::Vector3 positionOn{100, 255, 0};
    float yOff = 200;
    float showDuration = 0;
    int currentHeadstartGear = 0;
    bool hasInited = false;

    // Raised when the score booster is used.
    static engine::Event<>& OnScoreBoostActivated();

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitHelper();
    void ShowPowerups();
    void ShowPowerup(int index);
    void HidePowerups(bool instant = false);
    void HidePowerup(bool instant, int index);
    void SlideinPowerupClicked(int index);
    void OnGameEnded();
    void ScreenDidChange(const std::string& screenOrPopupName);

    bool updating() const { return updating_; }
    bool AnyShown() const;
    engine::Vector3 OffPosition(int i) const { return positionOff + engine::Vector3{0, yOff * i, 0}; }
    engine::Vector3 OnPosition(int i) const { return positionOn + engine::Vector3{0, yOff * i, 0}; }

private:
    bool updating_ = false;
    engine::Subscription gameEnded_;
};
