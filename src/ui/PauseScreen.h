#pragma once
// The pause screen ("PauseUI"), the settings popup with its on/off switches, the new-city popup, and the small
// components other screens use (particle group, card, reward slot, resume-button guard).

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
} // namespace engine
namespace widgets {
class UILabel;
class UISprite;
class UITexture;
} // namespace widgets

class PauseScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "PauseUI";

    // The mission list shown while missions remain.
    engine::Ref<engine::GameObject> taskList;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Show() override;
    void Hide() override;
    void Update() override;

    // Bound to the buttons: back to the run (through its countdown), to the main menu, the settings.
    void OnResumeClick();
    void OnHomeClick();
    void OnSettingsClick();
};

class SettingsPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "SettingsPopup";

    engine::Ref<widgets::UILabel> m_TitleLbl;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Show() override;
    void Hide() override;
    void RefreshLabel();
    // Bound to the close button.
    void OnCloseClick();
};

// One on/off switch of the settings popup, bound to its two buttons.
class SoundButton : public engine::Behaviour {
public:
    enum class SwitchType { Music = 0, Sound = 1, Vibration = 2 };

    SwitchType m_SwitchType = SwitchType::Sound;
    engine::Ref<widgets::UILabel> m_TitleLbl, m_OnLbl, m_OffLbl;
    engine::Ref<engine::GameObject> m_OnGo, m_OffGo;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;

    bool CurrentValue() const;
    void SetCurrentValue(bool on);
    void ClickON();
    void ClickOFF();

private:
    void Refresh();
};

ENGINE_ENUM_NAMES(SoundButton::SwitchType, {SoundButton::SwitchType::Music, "Music"},
                  {SoundButton::SwitchType::Sound, "Sound"}, {SoundButton::SwitchType::Vibration, "Vibration"})

class UnlockNewScreenPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "UnlockNewScreenPopup";

    engine::Ref<widgets::UILabel> titleLbl, tipLbl, contentLbl;
    engine::Ref<widgets::UITexture> cityTexture;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Show() override;
    void OnCloseClick();
};

// Taps on the resume control are ignored for a second after the application comes back.
class ResumeButtonHelper : public engine::Behaviour {
public:
    bool buttonEnabled = true;
    bool isButtonEnabled() const { return buttonEnabled; }
    void EnableButton() { buttonEnabled = true; }
    void DisableButton() { buttonEnabled = false; }

    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;

private:
    engine::Routine EnableAfterResume();
    void Resumed();
    engine::RoutineHandle waiting_;
};

// All the particle systems below an object, played and stopped together.
class PaticlesHelper : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    void Awake() override;
    void Play();
    void Stop();
    bool IsPlaying() const;
};

class UICard : public engine::Behaviour {
public:
    engine::Ref<widgets::UISprite> bg, icon;
    void describe(engine::Fields& f) override;
    void Set(const std::string& bgName, const std::string& iconName);
};

// One slot of the prize wheel popup.
struct RewardUI {
    engine::Ref<widgets::UISprite> icon;
    engine::Ref<widgets::UILabel> count;
    void describe(engine::Fields& f);
};
