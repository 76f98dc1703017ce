/*
 * Uses the view's own drag events to switch the base class's LateUpdate on and off; it runs from
 * the start until a first drag finishes.
 */
#include "ui/ScrollViewOptimize.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(ScrollViewOptimize);

void ScrollViewOptimize::Start() {
    UIScrollView::Start();
    engine::Ref<ScrollViewOptimize> self(this);
    started_ = onDragStarted.Subscribe([self] {
        if (self) self->OnDragStart();
    });
    finished_ = onDragFinished.Subscribe([self] {
        if (self) self->OnDragFinished();
    });
}

void ScrollViewOptimize::LateUpdate() {
    if (!idle_) UIScrollView::LateUpdate();
}
