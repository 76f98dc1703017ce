#pragma once
// The power-up timers of the in-run display: one slot per active power-up near the bottom corners, an icon and a
// bar that empties; the double multiplier also makes the multiplier label pulse.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/ActiveProp.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Template;
}
namespace widgets {
class UIAnchor;
class UIProgressBar;
class UISprite;
} // namespace widgets
class IngameScreen;

// One slot, made from the handler's template on demand and reused.
class UIPowerupHelper : public engine::Behaviour {
public:
    enum class FadeTarget { white = 0, green = 1, darkgreen = 2, none = 3 };

    engine::Ref<widgets::UIProgressBar> slider;
    engine::Ref<widgets::UISprite> sliderBG, icon, iconBG;
    engine::Ref<engine::Transform> container;
    engine::Ref<widgets::UIAnchor> anchor;
    engine::Ref<IngameScreen> _ingameScreen;
    std::shared_ptr<ActiveProp> _powerup;
    std::array<engine::Color, 3> colorTargets{engine::Color{1, 1, 1, 1},
                                              engine::Color{149 / 255.0f, 192 / 255.0f, 34 / 255.0f, 1},
                                              engine::Color{84 / 255.0f, 118 / 255.0f, 64 / 255.0f, 1}};
    FadeTarget currentFadeTarget = FadeTarget::none;
    FadeTarget oldFadeTarget = FadeTarget::none;
    bool inverse = false;
    float lerpTime = 1;
    engine::Color originalColor;
    float sliderSteps = 0;
    engine::Color storedColor;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    widgets::UIAnchor* Anchor() const { return anchor.get(); }
    void SetPowerupSlot(std::shared_ptr<ActiveProp> powerup);
    int getSliderWidth() const;
    int getHalfIconBGWidth() const;
    int getSliderHeight() const;
    void setContainerPosition(float x, float y, float z);
    void HidePowerupSlot();
    void ReturnToNormal();
    void FadingToWhiteToGreenToDarkGreen(bool sendInverse);

    // The icon sprite of a power-up kind (kept: slots ask for it every frame).
    static const std::string& IconName(PropType type);

private:
    IngameScreen* Screen();
};

// Lays the slots out every frame from the run's active power-ups, newest first.
class UIPowerupHandler : public engine::Behaviour {
public:
    int _bottomOffset = 5;
    engine::Vector3 _offScreenPosition{0, -1000, 0};
    std::vector<engine::Ref<UIPowerupHelper>> _powerupSlots;
    int _screenOffset = 26;
    std::shared_ptr<engine::Template> PowerupPrefab;

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    int getNumberOfSpaces(int i) const;
    int getSliderHights(int i, int slotPosition) const;

private:
    // Slots for this many power-ups at once are made hidden before the run, so that one picked up mid-run only
    // fills a slot; more are made when needed.
    static constexpr int PreparedSlots = 4;
    // The slot at index slot (== _powerupSlots.size()), made from the template; null when it cannot be.
    UIPowerupHelper* MakeSlot(int slot);
};
