#pragma once
// The rating popup "RatingPopup": five stars that light up to the one tapped, then a submit button; the
// description asks for a rating only after four or five stars. Nothing is stored or sent.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

#include <vector>

namespace engine {
class GameObject;
}
namespace widgets {
class UILabel;
class UISprite;
} // namespace widgets

// The stars' light-up: the stars up to the animation's time are lit, one per fifth of its length.
class RatingStarAnimation : public engine::Behaviour {
public:
    float length = 1;
    float time = 0;
    float speed = 0;
    std::vector<engine::Ref<widgets::UISprite>> stars;
    engine::Color litColor{1, 0.79f, 0.16f, 1}, offColor{0.55f, 0.55f, 0.6f, 1};

    void describe(engine::Fields& f) override;
    void Update() override;
    void Play();
    void Stop() { time = 0; }
    void Apply();
    // Stars lit at the current time.
    int Lit() const;
};

// A tap on one star (goes to the popup).
class RatingStar : public engine::Behaviour {
public:
    void OnClick();
};

class RatingPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "RatingPopup";

    engine::Ref<widgets::UILabel> titleLbl, descripeLbl, rateLbl;
    engine::Ref<RatingStarAnimation> rateStarAni;
    engine::Ref<engine::GameObject> star1, star2, star3, star4, star5;
    engine::Ref<engine::GameObject> SubmitButton;
    bool isLowStar = false;
    bool isInAni = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void RefreshLabel(bool lowStar);
    void OnStarClick(engine::GameObject* go);
    void OkClicked();

private:
    engine::Routine StopAni(float alltime);
};
