/*
 * Runs the revive offer from enabling to its end, with a countdown routine and an optional video
 * request. Enabling resets the request state, starts the clock and picks the buttons to show. A
 * video result revives the player only if it carries the current request number and the offer is
 * still open and waiting. While a video is pending the countdown holds, and a second routine
 * limits that wait. The clock running out, a successful video and the buttons all close the offer
 * through CloseOffer.
 */
#include "run/SaveMePopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/Strings.h"
#include "progression/PurchaseHandler.h"
#include "run/GameStats.h"
#include "run/Revive.h"
#include "run/SaveMeAnimateClock.h"
#include "run/SaveMeManager.h"
#include "services/MySDKManager.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/UIEventListener.h"
#include "widgets/UILabel.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SaveMePopup);

namespace {
void SetPauseButtonVisible(bool visible) {
    UIScreenController* screens = UIScreenController::Instance();
    // A popup drawn on its own (a preview) has no run to go back to.
    if (!screens) return;
    auto* ingame =
        screens ? dynamic_cast<IngameScreen*>(screens->GetScreenFromCache(screens->GetTopScreenName())) : nullptr;
    if (!ingame) {
        engine::Log::Error("IngameScreen == NULL");
        return;
    }
    ingame->SetPauseButtonVisibility(visible);
}
} // namespace

void SaveMePopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("saveMeAnimateClock", saveMeAnimateClock)("titleLabel", titleLabel)("WatchVideoBtn", WatchVideoBtn)(
        "UseKeysBtn", UseKeysBtn)("FreeBtn", FreeBtn);
}

void SaveMePopup::Awake() {
    // A name already set on the component is kept.
    if (screenName.empty()) screenName = PopupName;
    if (titleLabel) titleLabel->SetText(Strings::Get(LanguageKey::SAVE_ME_POPUP_BUTTON_LABEL));
}

void SaveMePopup::Init() {
    UIBaseScreen::Init();
    if (WatchVideoBtn)
        widgets::UIEventListener::Get(WatchVideoBtn.get())->onClick = [this](engine::GameObject*) {
            OnWatchVideoClicked();
        };
}

void SaveMePopup::OnEnable() {
    MySDKManager::Track("UI", {{"scene", "revive_panel"}, {"ui_action", "show"}});
    open_ = true;
    // A new offer: results of earlier video requests no longer belong to it.
    ++videoRequest_;
    m_IsReceiving = false;
    m_AdTimedOut = false;
    StartRoutine(Clock());
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = true;
    SetPauseButtonVisible(false);
    // A stored free revive replaces the other two choices: with a count of 1 only the free button
    // shows, with 0 the video and keys buttons do.
    const bool free = GameStats::Instance().reviveCount() > 0;
    if (FreeBtn) FreeBtn->SetActive(free);
    if (WatchVideoBtn) WatchVideoBtn->SetActive(!free);
    if (UseKeysBtn) UseKeysBtn->SetActive(!free);
}

void SaveMePopup::GainFocus() {
    UIBaseScreen::GainFocus();
    engine::Time::SetTimeScale(1);
}

// Stops scaled time while another screen covers the offer. Clock and AdTimeoutGuard measure real
// time, so a zero scale does not slow their counting.
void SaveMePopup::LooseFocus() {
    UIBaseScreen::LooseFocus();
    engine::Time::SetTimeScale(0);
}

void SaveMePopup::Hide() {
    MySDKManager::Track("UI", {{"scene", "revive_panel"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

void SaveMePopup::OnDisable() {
    // Every way out of the offer (closed, lapsed, declined, or its object switched off) ends its purchase state
    // and its pending video request.
    if (!open_) return;
    open_ = false;
    // Makes the number held by pending video callbacks stale, so a late result cannot revive after
    // the offer has ended.
    ++videoRequest_;
    m_IsReceiving = false;
    adTimeoutGuard.Stop();
    SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
}

void SaveMePopup::CloseOffer() {
    UIScreenController* screens = UIScreenController::Instance();
    if (screens) {
        // The top-up popup lies above the offer, so it is closed first.
        screens->ClosePopup(PurchaseHandler::NotEnoughCurrencyPopupName);
        screens->ClosePopup(PopupName);
    }
    // Without a screen controller (or when the offer was not its popup) the offer still ends.
    if (isShowing()) Hide();
    SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
}

engine::Routine SaveMePopup::Clock() {
    timeLeft = getAnimationDuration();
    double last = engine::Time::realtimeAsDouble();
    for (;;) {
        // The limit is slightly below zero, so the bar stands empty for about 0.2 seconds before
        // the offer lapses.
        if (timeLeft <= -0.2f) {
            // The offer lapses.
            CloseOffer();
            if (Revive* revive = Revive::Instance()) revive->SendSkipRevive();
            // A lapse ends like a decline, with the next price back at 2.
            SaveMeManager::ResetSaveMeForNewRun();
            co_return;
        }
        const double realNow = engine::Time::realtimeAsDouble();
        // Only the subtraction is skipped during a video. The timestamp below still advances, so a
        // 12-second video started with 6 seconds left resumes at 6 rather than lapsing at once.
        if (!m_IsReceiving) {
            timeLeft -= static_cast<float>(realNow - last);
            // The clamp keeps the display at zero during the final stretch below zero; 7.4 seconds
            // left gives 0.74, shown as 7.
            if (saveMeAnimateClock)
                saveMeAnimateClock->FillSpriteAmount(std::clamp(timeLeft / getAnimationDuration(), 0.0f, 1.0f));
        }
        last = realNow;
        co_await engine::NextFrame{};
    }
}

void SaveMePopup::OnWatchVideoClicked() {
    // One request at a time: further taps do nothing until a result or the time-out clears the
    // flag.
    if (m_IsReceiving || !open_) return;
    m_IsReceiving = true;
    m_AdTimedOut = false;
    adTimeoutGuard = StartRoutine(AdTimeoutGuard());
    // The callbacks carry this number. If request 2 times out and a new tap makes request 3, the
    // tap has cleared m_AdTimedOut, and only the number mismatch rejects a late success of request
    // 2.
    const uint64_t request = ++videoRequest_;
    engine::Ref<SaveMePopup> self(this);
    MySDKManager::ShowVideo(
        "revive_play",
        [self, request] {
            if (SaveMePopup* p = self.get()) p->OnVideoSuccess(request);
        },
        [self, request] {
            if (SaveMePopup* p = self.get()) p->OnVideoFailure(request);
        });
}

void SaveMePopup::OnVideoSuccess(uint64_t request) {
    // A result of another request, of a lapsed or declined offer, or after the time-out is ignored.
    if (request != videoRequest_ || !open_ || m_AdTimedOut || !m_IsReceiving) return;
    m_IsReceiving = false;
    adTimeoutGuard.Stop();
    SetPauseButtonVisible(true);
    if (Revive* revive = Revive::Instance()) revive->SendRevive();
    CloseOffer();
}

// A failure leaves the offer open: the countdown goes on from where it held, and the video can be
// requested again.
void SaveMePopup::OnVideoFailure(uint64_t request) {
    if (request != videoRequest_ || m_AdTimedOut) return;
    m_IsReceiving = false;
    adTimeoutGuard.Stop();
}

// Bounds the wait for a result that may never arrive, as a pending request would otherwise hold
// the countdown indefinitely. A result that comes in time stops this routine.
engine::Routine SaveMePopup::AdTimeoutGuard() {
    co_await engine::WaitForSecondsRealtime(AD_TIMEOUT);
    if (m_IsReceiving) {
        engine::Log::Warning("Ad SDK timeout, force reset m_IsReceiving", gameObject());
        m_IsReceiving = false;
        m_AdTimedOut = true;
    }
}
