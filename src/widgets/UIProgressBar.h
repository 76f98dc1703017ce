#pragma once
// A bar showing a value from 0 to 1 by narrowing (or filling) its foreground widget, with a thumb.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Object.h"
#include "widgets/EventDelegate.h"

#include <vector>

namespace engine {
class Transform;
}

namespace widgets {

class UIWidget;

enum class UIProgressFill { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
ENGINE_ENUM_NAMES(UIProgressFill, {UIProgressFill::LeftToRight, "LeftToRight"},
                  {UIProgressFill::RightToLeft, "RightToLeft"}, {UIProgressFill::BottomToTop, "BottomToTop"},
                  {UIProgressFill::TopToBottom, "TopToBottom"})

class UIProgressBar : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override { ForceUpdate(); }

    engine::Ref<UIWidget> foregroundWidget;
    engine::Ref<UIWidget> backgroundWidget;
    engine::Ref<engine::Transform> thumb;
    UIProgressFill fillDirection = UIProgressFill::LeftToRight;
    // 0 for a continuous value; otherwise the value snaps to this many steps.
    int numberOfSteps = 0;
    // Run when the value changes (UIProgressBar::current() names the bar).
    std::vector<EventDelegate> onChange;

    float value() const { return value_; }
    void SetValue(float v);
    // Changes the value without running onChange.
    void SetValueSilently(float v);
    float alpha() const;
    void SetAlpha(float a);
    bool isHorizontal() const {
        return fillDirection == UIProgressFill::LeftToRight || fillDirection == UIProgressFill::RightToLeft;
    }
    bool isInverted() const {
        return fillDirection == UIProgressFill::RightToLeft || fillDirection == UIProgressFill::TopToBottom;
    }
    // Shows the value on the foreground and the thumb.
    virtual void ForceUpdate();

    static UIProgressBar* current();

protected:
    // The value at a screen point over the bar (0 at the start of the fill, 1 at its end).
    float ScreenToValue(engine::Vector2 screen) const;
    float snap(float v) const;
    float value_ = 1;
};

} // namespace widgets
