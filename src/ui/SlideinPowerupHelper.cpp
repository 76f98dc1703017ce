/*
 * Slides a column of power-up buttons in, and out again when the countdown ends, the game ends or
 * the revive popup appears. ShowPowerups starts the countdown that Update runs down. A tap goes
 * from the button's Send to SlideinPowerupClicked with the button's index, and the helper applies
 * the effect there. The state of a button's collider doubles as its shown flag, so Show and Hide
 * must keep switching it.
 */
#include "ui/SlideinPowerupHelper.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "ui/UIScreenController.h"
#include "widgets/Springs.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(SlideinPowerupButton);
ENGINE_REGISTER_COMPONENT(SlideinPowerupHelper);

namespace {
// Needed before a button is placed directly, since a spring still running would go on pulling it
// towards its old target.
void StopSpring(engine::GameObject* go) {
    if (auto* spring = go->GetComponent<widgets::SpringPosition>()) spring->SetEnabled(false);
}
} // namespace

// ---- One button ----

void SlideinPowerupButton::describe(engine::Fields& f) {
    f("model", model)("background", background)("amount", amount);
}

void SlideinPowerupButton::OnDisable() {
    ResetPowerupButtonColor();
}

void SlideinPowerupButton::OnDestroy() {
    amountChanged_.Disconnect();
}

widgets::UICollider* SlideinPowerupButton::collider() const {
    if (!collider_) collider_.reset(GetComponent<widgets::UICollider>());
    return collider_.get();
}

bool SlideinPowerupButton::colliderOn() const {
    auto* c = collider();
    return c && c->enabled();
}

void SlideinPowerupButton::SetColliderOn(bool on) {
    if (auto* c = collider()) c->SetEnabled(on);
}

// Has to run before a tap can have an effect, because Send rejects a button without hasInit or a
// helper. The collider starts off, so the button counts as hidden until Show.
void SlideinPowerupButton::InitSlideinButton(SlideinPowerupHelper* owner, int i, PropType type,
                                             engine::Vector3 position) {
    helper = owner;
    index = i;
    propType = type;
    transform()->SetLocalPosition(position);
    UpdateAmount();
    SetColliderOn(false);
    // The callback captures this, so OnDestroy disconnects it; otherwise it could run on a button
    // that is gone.
    amountChanged_ = PlayerInfo::Instance().onPowerupAmountChanged.Subscribe([this] { UpdateAmount(); });
    hasInit = true;
}

void SlideinPowerupButton::Show(engine::Vector3 off, engine::Vector3 on) {
    SetColliderOn(true);
    ResetPowerupButtonColor();
    // Placed at the off position first, so the slide starts there even if an earlier one stopped
    // halfway.
    transform()->SetLocalPosition(off);
    widgets::SpringPosition::Begin(gameObject(), on, 10);
}

void SlideinPowerupButton::Hide(bool instant, engine::Vector3 off) {
    // Switched off before the movement starts, so a button that is still sliding out takes no taps
    // and no longer counts as shown.
    SetColliderOn(false);
    if (instant) {
        StopSpring(gameObject());
        transform()->SetLocalPosition(off);
    } else {
        widgets::SpringPosition::Begin(gameObject(), off, 10);
    }
}

void SlideinPowerupButton::UpdateAmount() {
    if (amount) amount->SetText(std::to_string(PlayerInfo::Instance().GetUpgradeAmount(propType)));
}

void SlideinPowerupButton::Send() {
    // Set ahead of the checks, so a tap that is turned down further on still counts as a button
    // click.
    if (Game* game = Game::Instance()) game->wasButtonClicked = true;
    if (!hasInit || !helper) {
        engine::Log::Error(gameObject()->name() + " was used without being initialized");
        return;
    }
    helper->SlideinPowerupClicked(index);
}

void SlideinPowerupButton::OnPress(bool pressed) {
    if (pressed)
        OnPressButton();
    else
        OnReleaseButton();
}

void SlideinPowerupButton::OnClick() {
    Send();
}

void SlideinPowerupButton::OnPressButton() {
    Game* game = Game::Instance();
    if (game && game->isPaused()) return;
    SetPowerupColor(false);
}

void SlideinPowerupButton::OnReleaseButton() {
    SetPowerupColor(true);
}

void SlideinPowerupButton::SetPowerupColor(bool animateIn) {
    if (!background) return;
    // One fade at a time may own the background: a fade left from an earlier release would
    // overwrite the highlight of a new press.
    colorFade_.Stop();
    if (animateIn)
        colorFade_ = StartRoutine(
            AnimateColor(background.get(), ACTIVE_BUTTON_BACKGROUND_COLOR, INACTIVE_BUTTON_BACKGROUND_COLOR, 2));
    else
        background->SetColor(ACTIVE_BUTTON_BACKGROUND_COLOR);
}

void SlideinPowerupButton::ResetPowerupButtonColor() {
    colorFade_.Stop();
    if (background) background->SetColor(INACTIVE_BUTTON_BACKGROUND_COLOR);
}

engine::Routine SlideinPowerupButton::AnimateColor(widgets::UISprite* sprite, engine::Color start, engine::Color end,
                                                   float speedFactor) {
    // Held as a Ref and tested at each step, because the sprite can go away while the routine is
    // suspended.
    engine::Ref<widgets::UISprite> s(sprite);
    for (float t = 0; t < 1;) {
        // With speedFactor 2 the fade takes half a second: a frame of 0.1 s adds 0.2 to t.
        // Clamping to 1 makes the last step land exactly on the end colour.
        t = std::min(1.0f, t + engine::Time::deltaTime() * speedFactor);
        if (s) s->SetColor(engine::Color::Lerp(start, end, t));
        if (t < 1) co_await engine::NextFrame{};
    }
}

// ---- The column ----

engine::Event<>& SlideinPowerupHelper::OnScoreBoostActivated() {
    static engine::Event<> event;
    return event;
}

void SlideinPowerupHelper::describe(engine::Fields& f) {
    f("powerupButtons", powerupButtons)("types", types)("positionOff", positionOff)("positionOn", positionOn)("yOff",
                                                                                                              yOff);
}

void SlideinPowerupHelper::Start() {
    if (!hasInited) InitHelper();
}

// Goes by the colliders, not by positions, so a button on its way out is already reported as
// hidden.
bool SlideinPowerupHelper::AnyShown() const {
    for (const auto& b : powerupButtons)
        if (b && b->colliderOn()) return true;
    return false;
}

void SlideinPowerupHelper::OnDestroy() {
    gameEnded_.Disconnect();
    // Cuts the buttons' own subscriptions together with the column's.
    for (auto& b : powerupButtons)
        if (b) b->OnDestroy();
}

void SlideinPowerupHelper::InitHelper() {
    hasInited = true;
    for (size_t i = 0; i < powerupButtons.size(); ++i) {
        if (!powerupButtons[i]) continue;
        // Types are matched to buttons by index; a button beyond the end of the types list gets
        // _notset.
        const PropType type = i < types.size() ? types[i] : PropType::_notset;
        // Every button is parked on the same spot here. ShowPowerup moves each one to its own row
        // before sliding it in.
        powerupButtons[i]->InitSlideinButton(this, static_cast<int>(i), type,
                                             positionOff + engine::Vector3{0, yOff, 0});
    }
}

void SlideinPowerupHelper::ShowPowerups() {
    // The column can be shown before its Start has run; hasInited keeps the setup to a single
    // pass.
    if (!hasInited) InitHelper();
    for (size_t i = 0; i < powerupButtons.size(); ++i)
        ShowPowerup(static_cast<int>(i));
    if (Game* game = Game::Instance()) gameEnded_ = game->OnGameEnded.Subscribe([this] { OnGameEnded(); });
    // In seconds, counted down by Update; a further call starts the five seconds again.
    showDuration = 5;
    updating_ = true;
}

void SlideinPowerupHelper::ShowPowerup(int index) {
    if (index < 0 || index >= static_cast<int>(powerupButtons.size()) || !powerupButtons[index]) return;
    const PropType type = index < static_cast<int>(types.size()) ? types[index] : PropType::_notset;
    // A button whose item the player doesn't own stays parked with its collider off.
    if (PlayerInfo::Instance().GetUpgradeAmount(type) < 1) return;
    powerupButtons[index]->Show(OffPosition(index), OnPosition(index));
}

void SlideinPowerupHelper::Update() {
    // The revive offer sends the column away at once (the controller names its front popup).
    if (updating_ || AnyShown())
        if (UIScreenController* screens = UIScreenController::Instance())
            if (screens->GetCurrentPopupName() == "SaveMePopup") {
                ScreenDidChange("SaveMePopup");
                // Ends the countdown too, so the timed slide-out below doesn't run after the
                // instant hide.
                updating_ = false;
            }
    if (!updating_) return;
    showDuration -= engine::Time::deltaTime();
    if (showDuration > 0) return;
    HidePowerups(false);
    updating_ = false;
}

void SlideinPowerupHelper::HidePowerups(bool instant) {
    if (!hasInited) InitHelper();
    // The column is going away, so the end of the game has nothing left to hide. ShowPowerups
    // subscribes again.
    gameEnded_.Disconnect();
    for (size_t i = 0; i < powerupButtons.size(); ++i)
        HidePowerup(instant, static_cast<int>(i));
}

void SlideinPowerupHelper::HidePowerup(bool instant, int index) {
    if (index < 0 || index >= static_cast<int>(powerupButtons.size()) || !powerupButtons[index]) return;
    powerupButtons[index]->Hide(instant, OffPosition(index));
}

void SlideinPowerupHelper::SlideinPowerupClicked(int index) {
    if (index < 0 || index >= static_cast<int>(powerupButtons.size()) || !powerupButtons[index]) return;
    Game* game = Game::Instance();
    // Drops a tap that arrives after Hide, which has already turned the collider off, so a button
    // sliding out can't be used again.
    if ((game && game->isPaused()) || !powerupButtons[index]->colliderOn()) return;
    const PropType type = powerupButtons[index]->propType;
    PlayerInfo& profile = PlayerInfo::Instance();
    if (type == PropType::scorebooster) {
        GameStats::Instance().SetScoreBooster5Activated(true);
        TasksManager::Instance().PlayerDidThis(TaskTarget::ScoreBooster, 1);
        OnScoreBoostActivated().Raise();
        HidePowerup(false, index);
    } else if (type == PropType::headstart2000) {
        ++currentHeadstartGear;
        // Read before the UseUpgrade call at the end, so the check sees the amount from before
        // this use.
        if (profile.GetUpgradeAmount(type) >= 1) {
            HidePowerup(false, index);
            if (game) game->Megaheadstart();
            TasksManager::Instance().PlayerDidThis(TaskTarget::Headstart, 1);
        }
    }
    profile.UseUpgrade(type);
}

void SlideinPowerupHelper::OnGameEnded() {
    HidePowerups(false);
}

void SlideinPowerupHelper::ScreenDidChange(const std::string& screenOrPopupName) {
    // Instant, so the buttons don't slide across the popup.
    if (screenOrPopupName == "SaveMePopup") HidePowerups(true);
}
