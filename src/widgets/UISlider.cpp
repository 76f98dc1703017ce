/*
 * Passes the touch position through ScreenToValue to SetValue on a press and on each drag while
 * enabled; a release changes nothing here.
 */
#include "widgets/UISlider.h"

#include "engine/Registry.h"
#include "widgets/UICamera.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UISlider, "UISlider");

namespace widgets {

void UISlider::OnPress(bool pressed) {
    if (pressed && enabled()) SetValue(ScreenToValue(UICamera::lastEventPosition()));
}

void UISlider::OnDrag(engine::Vector2) {
    if (enabled()) SetValue(ScreenToValue(UICamera::lastEventPosition()));
}

} // namespace widgets
