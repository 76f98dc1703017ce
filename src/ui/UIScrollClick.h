#pragma once
// Forwards a tap on a list's click area, with the touch position, to the screen that owns the list.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

namespace engine {
class GameObject;
}

// Screens with a scrolling picker implement it (the character and board screens).
class IScrollClick {
public:
    virtual ~IScrollClick() = default;
    virtual void ScrollClicked(engine::Vector2 pos) = 0;
};

class UIScrollClick : public engine::Behaviour, public widgets::IUIEventHandler {
public:
    engine::Ref<engine::GameObject> target;
    // The IScrollClick found on target at creation (a component of it).
    IScrollClick* scollClick = nullptr;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnClick() override;

private:
    engine::Ref<engine::Component> scrollClickComponent_;
};
