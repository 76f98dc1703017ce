/*
 * Declares a component that holds one replaceable function per click, hover, press, selection,
 * drag, drop or key event, and overrides the matching handler methods to call it. Code gets the
 * component through Get and assigns just the functions it needs.
 */
#pragma once
// Code-made bindings of an object's touch events: UIEventListener::Get(go)->onClick = [](GameObject* go) {...}.

#include "engine/Component.h"
#include "engine/input/Input.h"
#include "widgets/IUIEventHandler.h"

#include <functional>

namespace engine {
class GameObject;
}

namespace widgets {

class UIEventListener : public engine::Behaviour, public IUIEventHandler {
public:
    using VoidDelegate = std::function<void(engine::GameObject*)>;
    using BoolDelegate = std::function<void(engine::GameObject*, bool)>;
    using VectorDelegate = std::function<void(engine::GameObject*, engine::Vector2)>;
    using ObjectDelegate = std::function<void(engine::GameObject*, engine::GameObject*)>;
    using KeyDelegate = std::function<void(engine::GameObject*, engine::KeyCode)>;

    // Assigning replaces the earlier handler instead of adding a second one. Captures live as long
    // as the stored function, so captured raw pointers must stay valid that long.
    VoidDelegate onClick, onDoubleClick, onDragStart, onDragEnd;
    BoolDelegate onHover, onPress, onSelect;
    VectorDelegate onDrag;
    // Receives the object dropped on first, then the dragged one; both have the same type, so
    // swapped parameters still compile.
    ObjectDelegate onDrop;
    KeyDelegate onKey;

    // The listener of an object, added when it has none.
    static UIEventListener* Get(engine::GameObject* go);

    void OnClick() override;
    void OnDoubleClick() override;
    void OnHover(bool over) override;
    void OnPress(bool pressed) override;
    void OnSelect(bool selected) override;
    void OnDragStart() override;
    void OnDrag(engine::Vector2 delta) override;
    void OnDragEnd() override;
    void OnDrop(engine::GameObject* dragged) override;
    void OnKey(engine::KeyCode key) override;
};

} // namespace widgets
