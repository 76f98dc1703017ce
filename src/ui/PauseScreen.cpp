/*
 * Holds the pause screen, the settings and new-city popups and a few small helpers. Showing the
 * pause screen pauses the run, and its resume button or the back key switches to the in-game
 * screen unless ResumeButtonHelper is still holding input after a return to the application. The
 * sound buttons keep no state of their own: they read and write Settings and redraw from it. The
 * new-city popup takes its city from an order stored in PlayerInfo and marks that order as
 * announced while showing it.
 */
#include "ui/PauseScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/PlayerInfo.h"
#include "foundation/RealTimeTracker.h"
#include "foundation/Settings.h"
#include "foundation/Strings.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITexture.h"
#include "world/City.h"
#include "world/TrackController.h"

ENGINE_REGISTER_COMPONENT(PauseScreen);
ENGINE_REGISTER_COMPONENT(SettingsPopup);
ENGINE_REGISTER_COMPONENT(SoundButton);
ENGINE_REGISTER_COMPONENT(UnlockNewScreenPopup);
ENGINE_REGISTER_COMPONENT(ResumeButtonHelper);
ENGINE_REGISTER_COMPONENT(PaticlesHelper);
ENGINE_REGISTER_COMPONENT(UICard);

WIDGETS_REGISTER_METHOD(PauseScreen, OnResumeClick);
WIDGETS_REGISTER_METHOD(PauseScreen, OnHomeClick);
WIDGETS_REGISTER_METHOD(PauseScreen, OnSettingsClick);
WIDGETS_REGISTER_METHOD(SettingsPopup, OnCloseClick);
WIDGETS_REGISTER_METHOD(SoundButton, ClickON);
WIDGETS_REGISTER_METHOD(SoundButton, ClickOFF);
WIDGETS_REGISTER_METHOD(UnlockNewScreenPopup, OnCloseClick);

namespace {
void TrackUI(const char* scene, const char* action) {
    MySDKManager::Track("UI", {{"scene", scene}, {"ui_action", action}});
}

void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}
} // namespace

// ---- Pause screen ----

void PauseScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("taskList", taskList);
}

void PauseScreen::Awake() {
    // A name that is already set is kept; the constant only fills an empty one.
    if (screenName.empty()) screenName = ScreenName;
}

void PauseScreen::Show() {
    UIBaseScreen::Show();
    TrackUI("pause_panel", "show");
    if (Game* game = Game::Instance()) {
        game->TriggerPause(true);
        // The lane kept so far is reported now and counted afresh, so the pause is not counted twice.
        if (Character* c = game->Character()) {
            const float now = engine::Time::time();
            // Only whole seconds are reported: a stamp of 10.0 and a pause at 13.7 count as 3. The
            // stamp then moves to the present, so the fraction is dropped.
            const int elapsed = static_cast<int>(now - c->sameLaneTimeStamp);
            c->sameLaneTimeStamp = now;
            TasksManager::Instance().PlayerDidThis(TaskTarget::StayInOneLane, elapsed);
        }
    }
    // The set index counts from zero, so the list shows for indexes 0 to 28 and is hidden from 29
    // on.
    if (taskList) taskList->SetActive(PlayerInfo::Instance().currentTaskSet() + 1 < 30);
}

void PauseScreen::Hide() {
    TrackUI("pause_panel", "click_hide");
    UIBaseScreen::Hide();
}

void PauseScreen::Update() {
    // The back key on the pause screen goes back to the run, unless a popup stands over it.
    UIScreenController* screens = UIScreenController::Instance();
    // The controller is tested before it is used, and the top screen must be this one, so a back
    // press meant for another screen does not resume the run.
    if (engine::Input::backPressed() && screens && screens->GetCurrentPopupName().empty() &&
        screens->GetTopScreenName() == ScreenName)
        OnResumeClick();
}

void PauseScreen::OnResumeClick() {
    // Both the button and the back key pass through this guard. If the scene has no helper,
    // resuming is allowed at once.
    if (auto* guard = engine::FindObjectOfType<ResumeButtonHelper>())
        if (!guard->isButtonEnabled()) return;
    // A push of the display over the pause screen is refused; the way back is a switch.
    if (UIScreenController* screens = UIScreenController::Instance()) screens->SwitchScreen("IngameUI");
}

void PauseScreen::OnHomeClick() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->GoToMainMenuFromGame(gameObject());
}

void PauseScreen::OnSettingsClick() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup(SettingsPopup::ScreenName);
}

// ---- Settings ----

void SettingsPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("m_TitleLbl", m_TitleLbl);
}

void SettingsPopup::Awake() {
    if (screenName.empty()) screenName = ScreenName;
}

void SettingsPopup::Show() {
    UIBaseScreen::Show();
    TrackUI("setting_panel", "show");
    // The title is looked up on every show instead of being kept from the first one.
    RefreshLabel();
}

void SettingsPopup::Hide() {
    TrackUI("setting_panel", "click_hide");
    UIBaseScreen::Hide();
}

void SettingsPopup::RefreshLabel() {
    SetText(m_TitleLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_TITLE));
}

void SettingsPopup::OnCloseClick() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(screenName);
}

void SoundButton::describe(engine::Fields& f) {
    f("m_SwitchType", m_SwitchType)("m_TitleLbl", m_TitleLbl)("m_OnLbl", m_OnLbl)("m_OffLbl", m_OffLbl)(
        "m_OnGo", m_OnGo)("m_OffGo", m_OffGo);
}

void SoundButton::Awake() {
    Refresh();
}

// Sets the caption for the kind of switch and the texts of its two states each time the button is
// enabled.
void SoundButton::OnEnable() {
    switch (m_SwitchType) {
    case SwitchType::Vibration:
        SetText(m_TitleLbl, "Vibration:");
        break;
    case SwitchType::Sound:
        SetText(m_TitleLbl, "Sound:");
        break;
    case SwitchType::Music:
        SetText(m_TitleLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_MUSIC));
        break;
    }
    SetText(m_OnLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_MUSIC_OPEN));
    SetText(m_OffLbl, Strings::Get(LanguageKey::UI_POPUP_SETTING_MUSIC_CLOSE));
    // The switch may have changed elsewhere while the popup was closed.
    Refresh();
}

bool SoundButton::CurrentValue() const {
    switch (m_SwitchType) {
    case SwitchType::Music:
        return Settings::optionMusic();
    case SwitchType::Sound:
        return Settings::optionSound();
    case SwitchType::Vibration:
        return Settings::optionVibration();
    }
    return false;
}

// Only stores the value. The click handlers call Refresh afterwards to bring the display in line.
void SoundButton::SetCurrentValue(bool on) {
    switch (m_SwitchType) {
    case SwitchType::Music:
        Settings::SetOptionMusic(on);
        break;
    case SwitchType::Sound:
        Settings::SetOptionSound(on);
        break;
    case SwitchType::Vibration:
        Settings::SetOptionVibration(on);
        break;
    }
}

// Exactly one of the two states is on at a time, as both are driven by the same stored value.
void SoundButton::Refresh() {
    const bool on = CurrentValue();
    if (m_OnGo) m_OnGo->SetActive(on);
    if (m_OffGo) m_OffGo->SetActive(!on);
}

void SoundButton::ClickON() {
    // A click on a switch that is already on does not write the setting again, but the display is
    // still redrawn from it.
    if (!CurrentValue()) SetCurrentValue(true);
    Refresh();
}

void SoundButton::ClickOFF() {
    if (CurrentValue()) SetCurrentValue(false);
    Refresh();
}

// ---- New city ----

void UnlockNewScreenPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("tipLbl", tipLbl)("contentLbl", contentLbl)("cityTexture", cityTexture);
}

void UnlockNewScreenPopup::Awake() {
    if (screenName.empty()) screenName = ScreenName;
}

void UnlockNewScreenPopup::OnEnable() {
    SetText(titleLbl, Strings::Get(LanguageKey::UNLOCK_NEWSCENE_POPUP_TITLE));
}

// The stored order carries its own state: a positive value waits to be announced, a negative one
// has been announced and zero means none. Order 3 is stored back as -3, so the next show returns
// early.
void UnlockNewScreenPopup::Show() {
    UIBaseScreen::Show();
    PlayerInfo& profile = PlayerInfo::Instance();
    const int order = profile.forceNextCityOrder();
    if (order <= 0) return;
    TrackController* track = TrackController::Instance();
    // Without a track controller there is no city either, and both cases take the same path below.
    City* city = track ? track->GetCity(order) : nullptr;
    // Announced either way: an order without a city must not bring an empty popup back after every run.
    profile.SetForceNextCityOrder(-order);
    // The labels are emptied so that no earlier city's name stays on the popup.
    if (!city) {
        SetText(tipLbl, "");
        SetText(contentLbl, "");
        return;
    }
    // cityName is a key into the string table, and the translated name is then put into both
    // texts.
    const std::string name = Strings::Get(city->cityName);
    SetText(tipLbl, FormatText(Strings::Get(LanguageKey::UNLOCK_NEWSCENE_POPUP_SCENE_NAME), name));
    SetText(contentLbl, FormatText(Strings::Get(LanguageKey::UNLOCK_NEWSCENE_POPUP_SCENE_DESCRIP), name));
}

void UnlockNewScreenPopup::OnCloseClick() {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(screenName);
}

// ---- Resume guard ----

void ResumeButtonHelper::OnApplicationPause(bool paused) {
    // The button is disabled on leaving as well as on coming back; only a return starts the wait
    // that enables it again.
    DisableButton();
    if (!paused) Resumed();
}

// Does the same for focus, since a return may be reported through either callback or both.
void ResumeButtonHelper::OnApplicationFocus(bool focused) {
    DisableButton();
    if (focused) Resumed();
}

void ResumeButtonHelper::Resumed() {
    // Drops a wait already running. If a second callback comes 0.4 seconds after the first, the
    // button is enabled 1 second after the second one, not when the first wait would have ended.
    waiting_.Stop();
    waiting_ = StartRoutine(EnableAfterResume());
}

engine::Routine ResumeButtonHelper::EnableAfterResume() {
    // Real time is used because the wait must also end while the game's clock is paused. The check
    // runs once a frame, so the button comes back on the first frame after a full second.
    const float from = engine::Time::realtimeSinceStartup();
    while (engine::Time::realtimeSinceStartup() - from < 1)
        co_await engine::NextFrame{};
    EnableButton();
}

// ---- Small components ----

void PaticlesHelper::Awake() {
    // Emptied first, so a repeated call does not list a system twice. The list is taken at this
    // moment; systems added under the object later are not controlled by it.
    particles.clear();
    for (engine::ParticleSystem* p : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(true))
        particles.emplace_back(p);
}

void PaticlesHelper::Play() {
    for (auto& p : particles)
        if (p) p->Play();
}

void PaticlesHelper::Stop() {
    for (auto& p : particles)
        if (p) p->Stop();
}

// One running system is enough for true; an empty list gives false.
bool PaticlesHelper::IsPlaying() const {
    for (auto& p : particles)
        if (p && p->isPlaying()) return true;
    return false;
}

void UICard::describe(engine::Fields& f) {
    f("bg", bg)("icon", icon);
}

// Either sprite may be absent, and the other is still set.
void UICard::Set(const std::string& bgName, const std::string& iconName) {
    if (bg) bg->SetSpriteName(bgName);
    if (icon) icon->SetSpriteName(iconName);
}

void RewardUI::describe(engine::Fields& f) {
    f("icon", icon)("count", count);
}
