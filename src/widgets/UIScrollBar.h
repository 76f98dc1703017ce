#pragma once
// A progress bar whose foreground is a thumb of barSize; scroll views drive it and follow it when dragged.

#include "widgets/IUIEventHandler.h"
#include "widgets/UIProgressBar.h"

namespace widgets {

class UIScrollBar : public UIProgressBar, public IUIEventHandler {
public:
    void describe(engine::Fields& f) override;

    // The thumb's share of the bar (the visible share of the content).
    float barSize() const { return barSize_; }
    void SetBarSize(float s);
    void ForceUpdate() override;

    void OnPress(bool pressed) override;
    void OnDrag(engine::Vector2 delta) override;

private:
    void setFromScreen(engine::Vector2 screen);
    float barSize_ = 1;
};

} // namespace widgets
