#pragma once
// A button: state colours (and sprites) on its target, a disabled state through its collider, click bindings.

#include "widgets/EventDelegate.h"
#include "widgets/UIButtonColor.h"

#include <string>
#include <vector>

namespace widgets {

class UIButton : public UIButtonColor {
public:
    void describe(engine::Fields& f) override;
    void Awake() override;

    // Sprite names per state for a UISprite target (empty: keep the normal sprite).
    std::string hoverSprite, pressedSprite, disabledSprite;
    // Run on click (UIButton::current() names the button).
    std::vector<EventDelegate> onClick;

    // Enabling or disabling the button switches its collider and shows the disabled colour.
    bool isEnabled() const override;
    void SetIsEnabled(bool on);
    const std::string& normalSprite() const { return normalSprite_; }
    void SetNormalSprite(const std::string& s);

    void SetState(UIButtonState s, bool instant) override;
    void OnClick() override;

    static UIButton* current();

private:
    std::string normalSprite_;
};

} // namespace widgets
