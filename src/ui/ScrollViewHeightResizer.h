#pragma once
// Fits a vertical list (its clipped panel, drag area and scroll bar) to the screen height left over by the
// widgets that do not scroll, and blocks touches above and below it.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}
namespace widgets {
class UIPanel;
}

class ScrollViewHeightResizer : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    void RearrangeWidgets();
    // The touch blockers above and below the drag area (only before the first fit completes).
    void AddColliders();

    // The panel's clip region and position, fitted first if that has not happened yet.
    engine::Vector4 clipping();
    engine::Vector3 scrollPanelPosition();
    float Height() const { return staticObjectsHeight; }
    void SetHeight(float h) { staticObjectsHeight = h; }

    // An object with a UIScrollBar.
    engine::Ref<engine::GameObject> scrollBar;
    // The drag area: its collider is one unit high and scaled to the list's height.
    engine::Ref<engine::GameObject> scrollCollider;
    engine::Ref<widgets::UIPanel> scrollPanel;
    engine::Ref<engine::GameObject> grid;
    float staticObjectsHeight = 0;
    float centerOffset = 0;
    bool addTopCollider = false;
    bool addBottomcollider = false;
    float zDepth = 0;
    // Set to fit again on the next frame.
    bool rearrange = false;
    bool isCalculated = false;
};
