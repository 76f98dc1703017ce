#pragma once
// Keeps a vertical scroll view on whole screen pixels, so that its text does not shimmer between two rows.

#include "engine/Component.h"
#include "engine/Object.h"

namespace widgets {
class UIScrollView;
}

class ScrollPanelPixelPerfect : public engine::Behaviour {
public:
    void Start() override;
    void Update() override;

    // Interface units per screen pixel.
    float pixelFactor = 1;
    engine::Ref<widgets::UIScrollView> dragPanel;
};
