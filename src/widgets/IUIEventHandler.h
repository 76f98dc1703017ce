#pragma once
// What interface components receive from the toolkit's input routing (every component of the touched object).

#include "engine/Math.h"
#include "engine/input/Input.h"

namespace engine {
class GameObject;
}

namespace widgets {

class IUIEventHandler {
public:
    virtual ~IUIEventHandler() = default;
    // A touch went down on the object (true) or the touch that went down on it ended (false).
    virtual void OnPress(bool /*pressed*/) {}
    // A touch went down and up on the object without dragging beyond the click threshold.
    virtual void OnClick() {}
    virtual void OnDoubleClick() {}
    // The mouse entered (true) or left (false) the object.
    virtual void OnHover(bool /*over*/) {}
    // The object became (or stopped being) the one that receives keys.
    virtual void OnSelect(bool /*selected*/) {}
    // A touch that went down on the object moved beyond the drag threshold, moved (delta in screen pixels), ended.
    virtual void OnDragStart() {}
    virtual void OnDrag(engine::Vector2 /*delta*/) {}
    virtual void OnDragEnd() {}
    // A drag that began on another object ended over this one.
    virtual void OnDrop(engine::GameObject* /*dragged*/) {}
    // A key went down while the object was selected.
    virtual void OnKey(engine::KeyCode /*key*/) {}
};

} // namespace widgets
