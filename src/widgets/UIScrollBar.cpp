/*
 * Draws a thumb of barSize on the foreground widget: touches go through setFromScreen to SetValue,
 * and ForceUpdate turns value and size into a draw region.
 */
#include "widgets/UIScrollBar.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "widgets/UICamera.h"
#include "widgets/UIWidget.h"

ENGINE_REGISTER_COMPONENT_AS(widgets::UIScrollBar, "UIScrollBar");

namespace widgets {

void UIScrollBar::describe(engine::Fields& f) {
    UIProgressBar::describe(f);
    f("barSize", barSize_);
}

void UIScrollBar::SetBarSize(float s) {
    s = engine::Mathf::Clamp01(s);
    if (s == barSize_) return;
    barSize_ = s;
    ForceUpdate();
}

void UIScrollBar::ForceUpdate() {
    UIWidget* fg = foregroundWidget.get();
    if (!fg) return;
    // The value moves the thumb over the free track only: value 0.5 with size 0.2 covers 0.4 to
    // 0.6, and value 1 ends at 1.
    float start = value_ * (1 - barSize_), end = start + barSize_;
    switch (fillDirection) {
    case UIProgressFill::LeftToRight:
        fg->SetDrawRegion({start, 0, end, 1});
        break;
    case UIProgressFill::RightToLeft:
        fg->SetDrawRegion({1 - end, 0, 1 - start, 1});
        break;
    case UIProgressFill::BottomToTop:
        fg->SetDrawRegion({0, start, 1, end});
        break;
    case UIProgressFill::TopToBottom:
        fg->SetDrawRegion({0, 1 - end, 1, 1 - start});
        break;
    }
}

void UIScrollBar::setFromScreen(engine::Vector2 screen) {
    float t = ScreenToValue(screen);
    float free = 1 - barSize_;
    // Centres the thumb on the touch, the inverse of ForceUpdate: t = 0.7 with size 0.2 gives (0.7
    // - 0.1) / 0.8 = 0.75. A thumb that fills the bar has no free track, so the value is 0.
    SetValue(free > 1e-4f ? (t - barSize_ * 0.5f) / free : 0.0f);
}

void UIScrollBar::OnPress(bool pressed) {
    if (pressed && enabled()) setFromScreen(UICamera::lastEventPosition());
}

void UIScrollBar::OnDrag(engine::Vector2) {
    if (enabled()) setFromScreen(UICamera::lastEventPosition());
}

} // namespace widgets
