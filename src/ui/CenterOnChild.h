#pragma once
// Keeps one child of a carousel's grid centred in the scroll view above it: after a drag (corrected by the
// momentum the drag left), on a tap, or on request.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine
namespace widgets {
class UIScrollView;
}

// Lives on the grid whose (active) children are the carousel's items.
class CenterOnChild : public engine::Behaviour {
public:
    void OnEnable() override;

    // Springs to the child nearest to the panel centre, moved against the momentum (where a flick would stop).
    void Recenter();
    // Centres on target when it is one of the children; at once (same frame) or with a spring.
    void CenterOnTransform(engine::Transform* target, bool instant);
    // Centres on the child nearest to a tap (screen pixels). True when that child was already the selected one:
    // the caller then treats the tap as choosing it.
    bool CenterOnClosestChildAtPosition(engine::Vector2 clickPositionOnScreen);
    void ClearCenterObject() { mSelectedObject.reset(); }
    void CharacterFocusedFromClick() { characterWasClicked = false; }
    // The end of a spring: the selected child has arrived.
    void OnStringFinished() { mCenteredObject = mSelectedObject; }

    engine::GameObject* centeredObject() const { return mSelectedObject.get(); }
    engine::GameObject* arrivedObject() const { return mCenteredObject.get(); }

    engine::Ref<widgets::UIScrollView> mDrag;
    engine::Ref<engine::GameObject> mSelectedObject;
    engine::Ref<engine::GameObject> mCenteredObject;
    bool characterWasClicked = false;

private:
    // Finds the scroll view on first use; false when there is none (or it has no panel).
    bool ready();
    void OnDragFinished();
    engine::Vector3 panelCenter() const;
    void springTo(engine::Transform* child);
    // The panel-space offset from the panel centre to a child, along the axes the view scrolls.
    engine::Vector3 offsetTo(engine::Transform* child);

    engine::Subscription dragFinished_;
};
