/*
 * Passes press and drag events on to a scroll view, searched for among the parents when none is
 * set.
 */
#include "widgets/UIDragScrollView.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UIScrollView.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIDragScrollView, "UIDragScrollView");

namespace widgets {

void UIDragScrollView::describe(engine::Fields& f) {
    f("scrollView", scrollView);
}

UIScrollView* UIDragScrollView::find() {
    // The result is kept, so a later change of parent does not switch scroll views while this
    // reference holds.
    if (!scrollView) scrollView = transform()->GetComponentInParent<UIScrollView>();
    return scrollView.get();
}

void UIDragScrollView::OnPress(bool pressed) {
    // Disabling the component mid-press must not leave the scroll view pressed.
    if (pressed && !isActiveAndEnabled()) return; // a release always goes through
    if (UIScrollView* sv = find()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(engine::Vector2 delta) {
    if (!isActiveAndEnabled()) return;
    if (UIScrollView* sv = find()) sv->Drag(delta);
}

} // namespace widgets
