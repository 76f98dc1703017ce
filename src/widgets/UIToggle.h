#pragma once
// A check box or radio button: a value shown by an active sprite, groups where one option is on, change bindings.

#include "engine/Component.h"
#include "engine/Object.h"
#include "widgets/EventDelegate.h"
#include "widgets/IUIEventHandler.h"

#include <vector>

namespace widgets {

class UIWidget;

class UIToggle : public engine::Behaviour, public IUIEventHandler {
public:
    void describe(engine::Fields& f) override;
    void Start() override;

    // Toggles of the same non-zero group act as radio buttons.
    int group = 0;
    engine::Ref<UIWidget> activeSprite;
    bool startsActive = false;
    bool optionCanBeNone = false;
    bool instantTween = false;
    // Run when the value changes (UIToggle::current() names the toggle).
    std::vector<EventDelegate> onChange;

    bool value() const { return value_; }
    // Sets the value; notify runs onChange.
    void Set(bool state, bool notify = true);
    void OnClick() override;

    static UIToggle* current();
    static UIToggle* GetActiveToggle(int group);

private:
    bool value_ = false;
    bool started_ = false;
};

} // namespace widgets
