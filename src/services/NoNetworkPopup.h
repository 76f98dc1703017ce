#pragma once
// The short notice "NoNetworkPopup": its backdrop fades in, and it closes itself after a time counted in real
// time, so also while a run is paused.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

namespace widgets {
class TweenAlpha;
class UILabel;
class UISprite;
} // namespace widgets

class NoNetworkPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "NoNetworkPopup";

    engine::Ref<widgets::TweenAlpha> tweenAlpha;
    engine::Ref<widgets::UISprite> background;
    engine::Ref<widgets::UILabel> noticeLbl;
    float duartion = 1.5f;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    // Fades the backdrop out before it hides.
    void TryHide() override;
    void Hide() override;

private:
    engine::Routine ShowPopup();
    engine::Routine HidePopup();
    engine::RoutineHandle routine_;
};
