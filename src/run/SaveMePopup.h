#pragma once
// The revive offer: a ten-second popup after a crash to continue for free, for keys or by watching a video.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

#include <cstdint>

class SaveMeAnimateClock;

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
}

// A popup of the screen stack, named "SaveMePopup".
class SaveMePopup : public UIBaseScreen {
public:
    static constexpr float AD_TIMEOUT = 30.0f;
    static constexpr const char* PopupName = "SaveMePopup";

    // A video was requested and its result has not arrived.
    bool m_IsReceiving = false;
    // The last video request timed out; a late result is ignored.
    bool m_AdTimedOut = false;
    engine::RoutineHandle adTimeoutGuard;
    engine::Ref<SaveMeAnimateClock> saveMeAnimateClock;
    engine::Ref<widgets::UILabel> titleLabel;
    engine::Ref<engine::GameObject> WatchVideoBtn;
    engine::Ref<engine::GameObject> UseKeysBtn;
    engine::Ref<engine::GameObject> FreeBtn;
    // Seconds left on the offer's clock.
    float timeLeft = 10;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void GainFocus() override;
    void Hide() override;
    void Init() override;
    void LooseFocus() override;

    float getAnimationDuration() const { return 10; }
    float getAnimationTimeLeft() const { return timeLeft; }

    void OnWatchVideoClicked();
    // Every way out of the offer ends here: closes the key top-up above it (if open) and the offer itself, by
    // name, and clears the purchase flags.
    void CloseOffer();
    // The offer is showing and not yet decided.
    bool isOpen() const { return open_; }

private:
    engine::Routine Clock();
    engine::Routine AdTimeoutGuard();
    void OnVideoSuccess(uint64_t request);
    void OnVideoFailure(uint64_t request);
    bool open_ = false;
    // Identifies the video request a result belongs to; a result of an older request, or of an offer that has
    // closed, is ignored.
    uint64_t videoRequest_ = 0;
};
