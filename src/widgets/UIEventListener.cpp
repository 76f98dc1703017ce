/*
 * Turns the events an object receives into calls of the functions stored for them, passing the
 * object first and then the event's own arguments. An event whose function is empty is ignored.
 */
#include "widgets/UIEventListener.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIEventListener, "UIEventListener");

namespace widgets {

// Repeated calls for one object share one listener. A null object gives null, so check before
// chaining an assignment onto the result.
UIEventListener* UIEventListener::Get(engine::GameObject* go) {
    if (!go) return nullptr;
    if (auto* l = go->GetComponent<UIEventListener>()) return l;
    return go->AddComponent<UIEventListener>();
}

// Each handler is copied before the call so that a handler may replace itself.
void UIEventListener::OnClick() {
    // The copy keeps the handler's captures alive until it returns, even if it clears onClick; no
    // member is read after the call.
    if (auto f = onClick) f(gameObject());
}
void UIEventListener::OnDoubleClick() {
    if (auto f = onDoubleClick) f(gameObject());
}
void UIEventListener::OnHover(bool over) {
    if (auto f = onHover) f(gameObject(), over);
}
void UIEventListener::OnPress(bool pressed) {
    if (auto f = onPress) f(gameObject(), pressed);
}
void UIEventListener::OnSelect(bool selected) {
    if (auto f = onSelect) f(gameObject(), selected);
}
void UIEventListener::OnDragStart() {
    if (auto f = onDragStart) f(gameObject());
}
void UIEventListener::OnDrag(engine::Vector2 delta) {
    if (auto f = onDrag) f(gameObject(), delta);
}
void UIEventListener::OnDragEnd() {
    if (auto f = onDragEnd) f(gameObject());
}
void UIEventListener::OnDrop(engine::GameObject* dragged) {
    if (auto f = onDrop) f(gameObject(), dragged);
}
void UIEventListener::OnKey(engine::KeyCode key) {
    if (auto f = onKey) f(gameObject(), key);
}

} // namespace widgets
