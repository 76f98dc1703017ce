#pragma once
// A scroll view that does its per-frame work (momentum, springing back, scroll bars) only from the start of a
// drag to its end, for long lists that stand still most of the time.

#include "engine/Event.h"
#include "widgets/UIScrollView.h"

class ScrollViewOptimize : public widgets::UIScrollView {
public:
    void Start() override;
    void LateUpdate() override;

    void OnDragStart() { idle_ = false; }
    void OnDragFinished() { idle_ = true; }
    bool idle() const { return idle_; }

private:
    // Touches must still reach an idle view, so idling skips the frame work instead of disabling the component
    // (a disabled scroll view refuses the press that would wake it).
    bool idle_ = false;
    engine::Subscription started_, finished_;
};
