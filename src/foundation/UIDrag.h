#pragma once
// Turns a drag on an interface element into at most one swipe per drag.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "foundation/SwipeDir.h"

class UIDrag : public engine::Behaviour {
public:
    // Called by the interface's drag events.
    void OnDragStart();
    void OnDrag(engine::Vector2 delta);
    void OnDragEnd();
    // Feeds the drag events of this object's interface element into the detector.
    void ListenToTouches();

    // None below sensitivity; otherwise the best of up, right, down, left (the earlier wins a tie).
    SwipeDir AnalysisDirction(engine::Vector2 movement) const;

    void describe(engine::Fields& f) override;

    float sensitivity = 10.0f;
    engine::Event<SwipeDir> onHandleDir;
    engine::Vector2 mMovemont;
    bool mDragStart = false;
};
