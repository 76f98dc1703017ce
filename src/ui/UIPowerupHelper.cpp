/*
 * Shows the running power-ups in reused slots and keeps them current once a frame. The handler's
 * Update walks the active list from its last entry to its first, gives each entry a slot, lets
 * SetPowerupSlot refresh icon and bar, then places the slot by side and row. Because slots are
 * reused, SetPowerupSlot has to undo what an earlier power-up left behind. The double multiplier
 * also steps a colour pulse on the IngameScreen's multiplier label, which lies outside the slots,
 * and ReturnToNormal puts that label back when the pulse ends.
 */
#include "ui/UIPowerupHelper.h"

#include "engine/Assets.h"
#include "engine/EnumNames.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "run/GameStats.h"
#include "ui/IngameScreen.h"
#include "widgets/UIAnchor.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"

#include <array>
#include <cmath>
#include <exception>

ENGINE_REGISTER_COMPONENT(UIPowerupHelper);
ENGINE_REGISTER_COMPONENT(UIPowerupHandler);

namespace {
float SquaredDistance(const engine::Color& a, const engine::Color& b) {
    // The distance stays squared, which spares a root: the 1e-10 limit used below stands for
    // colours 0.00001 apart.
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}
} // namespace

// ---- One slot ----

void UIPowerupHelper::describe(engine::Fields& f) {
    f("slider", slider)("sliderBG", sliderBG)("icon", icon)("iconBG", iconBG)("container", container)("anchor", anchor);
}

void UIPowerupHelper::Awake() {
    // Taken from a constant and not from the label, which may be in mid-pulse when a slot wakes.
    originalColor = IngameScreen::MULTIPLIER_LABEL_ORIGINAL_COLOR;
}

// sliderSteps serves as a sign that the bar has been measured; while it is 0, SetPowerupSlot
// measures again instead of filling the bar.
void UIPowerupHelper::OnEnable() {
    if (slider && slider->foregroundWidget)
        sliderSteps = std::trunc(static_cast<float>(slider->foregroundWidget->width()));
}

void UIPowerupHelper::OnDisable() {
    ReturnToNormal();
}

// A failed search is not remembered, so it is repeated on the next call until a screen turns up.
IngameScreen* UIPowerupHelper::Screen() {
    if (!_ingameScreen) {
        _ingameScreen = GetComponentInParent<IngameScreen>();
        if (!_ingameScreen) _ingameScreen = engine::FindObjectOfType<IngameScreen>(true);
    }
    return _ingameScreen.get();
}

const std::string& UIPowerupHelper::IconName(PropType type) {
    static const auto names = [] {
        std::array<std::pair<PropType, std::string>, engine::EnumCount<PropType>()> table;
        size_t i = 0;
        for (PropType t : engine::EnumValues<PropType>())
            table[i++] = {t, "powerup_" + std::string(engine::EnumToString(t))};
        return table;
    }();
    for (const auto& [t, name] : names)
        if (t == type) return name;
    // Static, since the method returns a reference that must outlive the call.
    static const std::string unnamed = "powerup_";
    return unnamed;
}

void UIPowerupHelper::SetPowerupSlot(std::shared_ptr<ActiveProp> powerup) {
    if (!powerup) return;
    // A slot handed to another power-up leaves the multiplier pulse behind.
    if (_powerup && _powerup->type == PropType::doubleMultiplier && powerup->type != PropType::doubleMultiplier)
        ReturnToNormal();
    _powerup = std::move(powerup);
    if (icon) icon->SetSpriteName(IconName(_powerup->type));
    if (sliderSteps != 0) {
        // A power-up with 3 left of 12 sets the bar to 0.25; if the lookup throws, full stays 0.
        float full = 0;
        try {
            full = PlayerInfo::Instance().GetPowerupDuration(_powerup->type);
        } catch (const std::exception&) {
            // A tier beyond the duration list: the registration has already reported it.
        }
        // A kind without a duration shows an empty bar rather than dividing by zero.
        if (slider) slider->SetValue(full > 0 ? _powerup->timeLeft / full : 0);
    } else if (slider && slider->foregroundWidget) {
        sliderSteps = std::trunc(static_cast<float>(slider->foregroundWidget->width()));
    }
    // The pulse has no update of its own: it moves on one step per call made here.
    if (_powerup->type == PropType::doubleMultiplier) FadingToWhiteToGreenToDarkGreen(inverse);
    // Below zero the bar gives way to a blinking icon. The cosine repeats every 0.5 of timeLeft:
    // at -0.25 it is -1, so b is 0 and c is 0.5; at -0.5 it is 1 again and c is 1, full
    // brightness.
    if (_powerup->timeLeft < 0) {
        if (slider) slider->gameObject()->SetActive(false);
        const float b = engine::Mathf::Clamp01(0.5f * std::cos(_powerup->timeLeft * 3.141593f * 4) + 0.5f);
        const float c = 0.5f * b + 0.5f;
        if (icon) icon->SetColor({c, c, c, 1});
        if (iconBG) iconBG->SetColor({c, c, c, 1});
    } else {
        // A reused slot may still be dimmed with its bar off from the blinking, so both are put
        // back.
        if (slider) slider->gameObject()->SetActive(true);
        if (icon) icon->SetColor(engine::Color::white());
        if (iconBG) iconBG->SetColor(engine::Color::white());
    }
}

int UIPowerupHelper::getSliderWidth() const {
    return (sliderBG ? sliderBG->width() : 0) + getHalfIconBGWidth();
}

int UIPowerupHelper::getHalfIconBGWidth() const {
    return iconBG ? iconBG->width() / 2 : 0;
}

int UIPowerupHelper::getSliderHeight() const {
    return iconBG ? iconBG->height() : 0;
}

void UIPowerupHelper::setContainerPosition(float x, float y, float z) {
    if (container) container->SetLocalPosition({x, y, z});
}

// The slot itself stays visible here; Update moves it off screen and switches it off afterwards.
void UIPowerupHelper::HidePowerupSlot() {
    if (_powerup && _powerup->type == PropType::doubleMultiplier) ReturnToNormal();
}

void UIPowerupHelper::ReturnToNormal() {
    // Starting at 1 puts the next pulse straight at full green, with the blend to dark green
    // following.
    lerpTime = 1;
    inverse = false;
    currentFadeTarget = FadeTarget::none;
    oldFadeTarget = FadeTarget::none;
    IngameScreen* screen = Screen();
    widgets::UILabel* label = screen ? screen->multiplierLabel.get() : nullptr;
    if (!label) return;
    // An active score booster has its own resting colour, which takes the place of the original
    // one.
    if (GameStats::Instance().scoreBooster5Activated())
        label->SetColor(IngameScreen::SCOREBOOSTER_ACTIVE_COLOR);
    else if (SquaredDistance(label->color(), originalColor) >= 1e-10f)
        label->SetColor(originalColor);
}

// While lerpTime runs from 0 to 2 the label blends to green, then to dark green, or to white when
// inverted; passing 2 flips the direction. The label thus goes green, dark green, green, white and
// round again.
void UIPowerupHelper::FadingToWhiteToGreenToDarkGreen(bool sendInverse) {
    IngameScreen* screen = Screen();
    widgets::UILabel* label = screen ? screen->multiplierLabel.get() : nullptr;
    float amount = 0;
    if (lerpTime <= 1) {
        currentFadeTarget = FadeTarget::green;
        amount = engine::Mathf::Clamp01(lerpTime);
    } else if (lerpTime <= 2) {
        currentFadeTarget = sendInverse ? FadeTarget::white : FadeTarget::darkgreen;
        amount = engine::Mathf::Clamp01(lerpTime - 1);
    } else {
        currentFadeTarget = FadeTarget::none;
        inverse = !sendInverse;
        lerpTime = 0;
    }
    // none has the value 3, one past the last index of colorTargets, so it must not reach the
    // lookup.
    if (currentFadeTarget != FadeTarget::none && label) {
        // The start colour is caught once per stage; blending from the label's current colour each
        // frame would make the blend uneven.
        if (currentFadeTarget != oldFadeTarget) storedColor = label->color();
        const engine::Color c =
            engine::Color::Lerp(storedColor, colorTargets[static_cast<size_t>(currentFadeTarget)], amount);
        if (SquaredDistance(label->color(), c) >= 1e-10f) label->SetColor(c);
    }
    // One stage lasts about 0.12 seconds (1 / 8.2343).
    lerpTime += engine::Time::deltaTime() * 8.2343f;
    oldFadeTarget = currentFadeTarget;
}

// ---- Layout ----

void UIPowerupHandler::describe(engine::Fields& f) {
    f("_bottomOffset", _bottomOffset)("_offScreenPosition", _offScreenPosition)("_screenOffset", _screenOffset)(
        "PowerupPrefab", PowerupPrefab);
}

// Integer division throughout: with _screenOffset 26, an i of 0 or 1 gives 6 and an i of 2 or 3
// gives 12.
int UIPowerupHandler::getNumberOfSpaces(int i) const {
    return (_screenOffset / 4) * (i / 2 + 1);
}

int UIPowerupHandler::getSliderHights(int i, int slotPosition) const {
    if (slotPosition < 0 || slotPosition >= static_cast<int>(_powerupSlots.size()) || !_powerupSlots[slotPosition])
        return 0;
    return (i / 2) * _powerupSlots[slotPosition]->getSliderHeight();
}

// Even slots go to the left corner, odd ones to the right. On failure _powerupSlots stays as it
// was.
UIPowerupHelper* UIPowerupHandler::MakeSlot(int slot) {
    engine::GameObject* go = PowerupPrefab ? engine::Instantiate(PowerupPrefab, transform()) : nullptr;
    UIPowerupHelper* made = go ? go->GetComponentInChildren<UIPowerupHelper>(true) : nullptr;
    if (!made) {
        engine::Log::Error("The power-up slot template holds no UIPowerupHelper.");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalPosition(_offScreenPosition);
    if (made->anchor) {
        made->anchor->side = slot % 2 == 0 ? widgets::UIAnchorSide::BottomLeft : widgets::UIAnchorSide::BottomRight;
        made->anchor->pixelOffset = {0, 0};
    }
    _powerupSlots.emplace_back(made);
    return made;
}

void UIPowerupHandler::Start() {
    if (!PowerupPrefab) return;
    _powerupSlots.reserve(PreparedSlots);
    while (static_cast<int>(_powerupSlots.size()) < PreparedSlots) {
        UIPowerupHelper* made = MakeSlot(static_cast<int>(_powerupSlots.size()));
        if (!made) return;
        made->gameObject()->SetActive(false);
    }
    // The icon names are made once, here rather than at the first pick-up.
    UIPowerupHelper::IconName(PropType::_notset);
}

void UIPowerupHandler::Update() {
    auto& list = GameStats::Instance().GetActivePowerups();
    const int n = static_cast<int>(list.size());
    int slot = 0;
    // slot and i run in opposite directions. With three entries, i = 2, 1, 0 take slots 0, 1, 2:
    // left in row 1, right in row 0, left in row 0, so no two share a place.
    for (int i = n - 1; i >= 0; --i, ++slot) {
        // slot grows by one at a time, so a missing slot is the next index, as MakeSlot requires.
        if (slot >= static_cast<int>(_powerupSlots.size()) && !MakeSlot(slot)) return;
        UIPowerupHelper* helper = _powerupSlots[slot].get();
        if (!helper) continue;
        helper->SetPowerupSlot(list[i]);
        if (!helper->gameObject()->activeSelf()) helper->gameObject()->SetActive(true);
        const bool right = helper->anchor && helper->anchor->side == widgets::UIAnchorSide::BottomRight;
        const float x = right ? static_cast<float>(-helper->getSliderWidth() - _screenOffset)
                              : static_cast<float>(_screenOffset + helper->getHalfIconBGWidth());
        // For i = 2, an icon background 40 high and the default offsets this is 40 + 12 + 5 = 57.
        const float y = static_cast<float>(getSliderHights(i, slot) + getNumberOfSpaces(i) + _bottomOffset);
        helper->setContainerPosition(x, y, 0);
    }
    // Slots already switched off are skipped, so the clean-up is done once when a slot falls free.
    for (int s = n; s < static_cast<int>(_powerupSlots.size()); ++s) {
        UIPowerupHelper* helper = _powerupSlots[s].get();
        if (!helper || !helper->gameObject()->activeSelf()) continue;
        helper->HidePowerupSlot();
        helper->setContainerPosition(_offScreenPosition.x, _offScreenPosition.y, _offScreenPosition.z);
        helper->gameObject()->SetActive(false);
    }
}
