#pragma once
// A progress bar the player drags: pressing or dragging over it sets the value under the touch.

#include "widgets/IUIEventHandler.h"
#include "widgets/UIProgressBar.h"

namespace widgets {

class UISlider : public UIProgressBar, public IUIEventHandler {
public:
    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;
};

} // namespace widgets
