/*
 * Runs a timed notice as two coroutines that share one handle. Show starts ShowPopup, which fades
 * the backdrop in, waits and asks the screen controller to close the popup; TryHide starts
 * HidePopup, which fades it out and then calls Hide. Each start first stops the routine in the
 * handle, so that a fade in and a fade out do not both write the backdrop's alpha.
 */
#include "services/NoNetworkPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/Strings.h"
#include "ui/UIScreenController.h"
#include "widgets/Tweens.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(NoNetworkPopup);

void NoNetworkPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("tweenAlpha", tweenAlpha)("background", background)("noticeLbl", noticeLbl)("duartion", duartion);
}

void NoNetworkPopup::Init() {
    UIBaseScreen::Init();
    if (!tweenAlpha) tweenAlpha = gameObject()->GetComponentInChildren<widgets::TweenAlpha>(true);
    if (widgets::TweenAlpha* t = tweenAlpha.get()) {
        // Parked at its start value and disabled, so that it does not play before Show.
        t->SetValue(t->from);
        t->SetEnabled(false);
    }
}

void NoNetworkPopup::Show() {
    UIBaseScreen::Show();
    if (noticeLbl) noticeLbl->SetText(Strings::Get("UI_TOP_TIP_NET_ERROR"));
    routine_.Stop();
    routine_ = StartRoutine(ShowPopup());
}

engine::Routine NoNetworkPopup::ShowPopup() {
    const float fade = tweenAlpha ? std::max(tweenAlpha->duration, 0.0f) : 0;
    if (widgets::TweenAlpha* t = tweenAlpha.get()) {
        t->ResetToBeginning();
        t->PlayForward();
    }
    // The alpha climbs from 0.1 towards 0.8: with a fade of 0.5 s, 0.25 s in gives 0.1 + 0.7 * 0.5
    // = 0.45. A fade of 0 skips the loop and with it the division.
    float elapsed = 0;
    while (elapsed < fade) {
        if (background) background->SetAlpha(0.1f + 0.7f * elapsed / fade);
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    if (background) background->SetAlpha(0.8f);
    // The count goes on from the fade, so duartion covers both: 1.5 with a 0.5 s fade leaves about
    // 1 s of holding.
    while (elapsed < duartion) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    // By name: another popup may be in front by now.
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}

void NoNetworkPopup::TryHide() {
    Collider(false);
    PrepareHide();
    routine_.Stop();
    routine_ = StartRoutine(HidePopup());
}

engine::Routine NoNetworkPopup::HidePopup() {
    const float fade = tweenAlpha ? std::max(tweenAlpha->duration, 0.0f) : 0;
    float elapsed = 0;
    while (elapsed < fade) {
        if (background) background->SetAlpha(0.8f - 0.7f * elapsed / fade);
        co_await engine::NextFrame{};
        elapsed += engine::Time::unscaledDeltaTime();
    }
    Hide();
}

void NoNetworkPopup::Hide() {
    if (tweenAlpha) tweenAlpha->SetEnabled(false);
    UIBaseScreen::Hide();
}
