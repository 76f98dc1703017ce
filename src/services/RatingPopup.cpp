/*
 * Runs a five-star prompt from the first tap to closing. A tap climbs from RatingStar to the
 * popup, which restarts the star animation and starts the StopAni routine. The animation and the
 * routine both add up frame time, so the stars light one by one until the tapped star's moment is
 * reached. StopAni then freezes the animation there, shows the submit button and updates the
 * labels. While isInAni is set, further taps are ignored.
 */
#include "services/RatingPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/Strings.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(RatingStarAnimation);
ENGINE_REGISTER_COMPONENT(RatingStar);
ENGINE_REGISTER_COMPONENT(RatingPopup);
WIDGETS_REGISTER_METHOD(RatingStar, OnClick);
WIDGETS_REGISTER_METHOD(RatingPopup, OkClicked);

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
} // namespace

void RatingStarAnimation::describe(engine::Fields& f) {
    f("length", length)("stars", stars)("litColor", litColor)("offColor", offColor);
}

void RatingStarAnimation::Play() {
    // Only the time is rewound; speed stays as the caller set it, so Play with speed 0 shows a
    // still row of unlit stars.
    time = 0;
    Apply();
}

void RatingStarAnimation::Update() {
    // The time stops at length, so a finished animation holds its last picture.
    if (speed != 0) time = std::min(length, time + speed * engine::Time::deltaTime());
    Apply();
}

int RatingStarAnimation::Lit() const {
    if (length <= 0 || stars.empty()) return 0;
    // Each star lights at the end of its fifth (a hair early, so a stop on the mark keeps it lit).
    const float step = length / static_cast<float>(stars.size());
    // With length 1 and five stars a step is 0.2: time 0.5 gives 2 lit stars. At 0.6 the division
    // may land just under 3, and the small addition lifts it over before the floor.
    return std::clamp(static_cast<int>(std::floor(time / step + 1e-3f)), 0, static_cast<int>(stars.size()));
}

void RatingStarAnimation::Apply() {
    const int lit = Lit();
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetColor(static_cast<int>(i) < lit ? litColor : offColor);
}

void RatingStar::OnClick() {
    // The walk starts at the star's own object and stops at the nearest popup above it; without
    // one the tap does nothing.
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (auto* popup = t->gameObject()->GetComponent<RatingPopup>()) {
            popup->OnStarClick(gameObject());
            return;
        }
}

void RatingPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("descripeLbl", descripeLbl)("rateLbl", rateLbl)("rateStarAni", rateStarAni);
    f("star1", star1)("star2", star2)("star3", star3)("star4", star4)("star5", star5)("SubmitButton", SubmitButton);
}

void RatingPopup::Init() {
    UIBaseScreen::Init();
    // Each star's tap reaches OnStarClick through its RatingStar.
    for (engine::GameObject* star : {star1.get(), star2.get(), star3.get(), star4.get(), star5.get()})
        if (star && !star->GetComponent<RatingStar>()) star->AddComponent<RatingStar>();
}

void RatingPopup::Show() {
    UIBaseScreen::Show();
    SetActive(SubmitButton.get(), false);
    isInAni = false;
    if (rateStarAni) {
        rateStarAni->speed = 0;
        rateStarAni->Play();
    }
    RefreshLabel(true);
}

void RatingPopup::RefreshLabel(bool lowStar) {
    if (titleLbl) titleLbl->SetText(Strings::Get("UI_POPUP_RATE_TITLE"));
    if (descripeLbl) {
        // The description's object is hidden for a low rating, and its text is set only when it is
        // shown.
        SetActive(descripeLbl->gameObject(), !lowStar);
        if (!lowStar) descripeLbl->SetText(Strings::Get("UI_POPUP_RATE_CONTENT"));
    }
    if (rateLbl) rateLbl->SetText(Strings::Get("UI_POPUP_RATE_BUTTON_GOOD"));
}

void RatingPopup::OnStarClick(engine::GameObject* go) {
    if (isInAni) return;
    const float length = rateStarAni ? rateStarAni->length : 0;
    // The fixed 5 agrees with Lit only while the animation's stars list also holds five sprites.
    const float l = length / 5;
    float playTime = 0;
    const engine::GameObject* stars[] = {star1.get(), star2.get(), star3.get(), star4.get(), star5.get()};
    for (int i = 0; i < 5; ++i)
        if (go && go == stars[i]) {
            // For star4, i is 3, so the rating is not low and, with length 1, the play time is
            // 0.8. An object that is none of the five leaves playTime at 0, and StopAni finishes
            // without waiting.
            isLowStar = i < 3;
            playTime = l * static_cast<float>(i + 1);
        }
    if (rateStarAni) {
        rateStarAni->Stop();
        rateStarAni->speed = 1;
        rateStarAni->Play();
    }
    StartRoutine(StopAni(playTime));
}

engine::Routine RatingPopup::StopAni(float alltime) {
    isInAni = true;
    float t = 0;
    // The loop ends on the first frame at or past alltime, so it usually overshoots a little.
    while (t < alltime) {
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    SetActive(SubmitButton.get(), true);
    isInAni = false;
    RefreshLabel(isLowStar);
    if (rateStarAni) {
        // Setting the exact time removes the overshoot, and speed 0 keeps Update from lighting
        // more stars.
        rateStarAni->time = std::min(rateStarAni->length, alltime);
        rateStarAni->speed = 0;
        rateStarAni->Apply();
    }
}

void RatingPopup::OkClicked() {
    SetActive(SubmitButton.get(), false);
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}
