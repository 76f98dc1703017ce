#pragma once
// Forwards touches on a collider (a list item, a drag area) to the scroll view above it, so the list drags.

#include "engine/Component.h"
#include "engine/Object.h"
#include "widgets/IUIEventHandler.h"

namespace widgets {

class UIScrollView;

class UIDragScrollView : public engine::Behaviour, public IUIEventHandler {
public:
    void describe(engine::Fields& f) override;

    // The scroll view (empty: the nearest one above).
    engine::Ref<UIScrollView> scrollView;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

private:
    UIScrollView* find();
};

} // namespace widgets
