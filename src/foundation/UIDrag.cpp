/*
 * Adds up drag deltas until they reach sensitivity, then raises onHandleDir with the nearest
 * direction. ListenToTouches connects the element's drag events to the three handlers. OnDragStart
 * sets mDragStart, and the first swipe or the end of the drag clears it, so later deltas of the
 * same drag are ignored.
 */
#include "foundation/UIDrag.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "widgets/UIEventListener.h"

ENGINE_REGISTER_COMPONENT(UIDrag);

void UIDrag::OnDragStart() {
    mDragStart = true;
    mMovemont = engine::Vector2::zero();
}

void UIDrag::ListenToTouches() {
    // The callbacks capture a Ref and test it before use, so they do nothing once it reads as
    // null.
    engine::Ref<UIDrag> self(this);
    widgets::UIEventListener* l = widgets::UIEventListener::Get(gameObject());
    l->onDragStart = [self](engine::GameObject*) {
        if (self) self->OnDragStart();
    };
    l->onDrag = [self](engine::GameObject*, engine::Vector2 delta) {
        if (self) self->OnDrag(delta);
    };
    l->onDragEnd = [self](engine::GameObject*) {
        if (self) self->OnDragEnd();
    };
}

void UIDrag::OnDragEnd() {
    mDragStart = false;
}

void UIDrag::OnDrag(engine::Vector2 delta) {
    if (!mDragStart) return;
    mMovemont += delta;
    const SwipeDir dir = AnalysisDirction(mMovemont);
    if (dir == SwipeDir::None) return;
    // Cleared before the event is raised, so an OnDrag call made from inside a handler is already
    // ignored.
    mDragStart = false;
    onHandleDir.Raise(dir);
}

SwipeDir UIDrag::AnalysisDirction(engine::Vector2 movement) const {
    if (movement.magnitude() < sensitivity) return SwipeDir::None;
    const engine::Vector2 unit = movement.normalized();
    struct Candidate {
        engine::Vector2 axis;
        SwipeDir dir;
    };
    // The dot product of the unit vector with an axis is largest for the nearest direction. A
    // movement of (30, 40) scores 0.8 for up and 0.6 for right, so the result is Up.
    const Candidate order[] = {
        {{0, 1}, SwipeDir::Up}, {{1, 0}, SwipeDir::Right}, {{0, -1}, SwipeDir::Down}, {{-1, 0}, SwipeDir::Left}};
    float best = 0.0f;
    SwipeDir result = SwipeDir::None;
    for (const Candidate& c : order) {
        const float score = engine::Vector2::Dot(unit, c.axis);
        if (score > best) {
            best = score;
            result = c.dir;
        }
    }
    return result;
}

void UIDrag::describe(engine::Fields& f) {
    f("sensitivity", sensitivity);
}
