#pragma once
// The overlay screen the menus use to point a finger at a copy of a button.

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// Shows one button copy under mParent with the finger beside it.
class TutorialPanel : public UIBaseScreen {
public:
    engine::Ref<engine::Transform> mParent;
    engine::Ref<engine::Transform> mFinger;
    engine::Ref<engine::GameObject> _tutorialButton;

    // Drops the copy and moves the finger out of sight.
    void Ready();
    // go becomes the copy shown under mParent; the finger goes to its position + offset, turned by angle degrees
    // about the view axis.
    // Without go the finger alone points from offset (in the panel's units; hints during the tutorial run).
    void Show(engine::GameObject* go, engine::Vector3 offset, float angle);
    using UIBaseScreen::Show;
    void Hide() override;

    void describe(engine::Fields& f) override;

private:
    void DestroyCopy();
};
