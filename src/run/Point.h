#pragma once
// One point of a menu-stage walker's list: decides what the actor does while it is the walker's current point.

#include "engine/Component.h"

class PointsManager;

// Base of every point node. The walker calls the operations; the base does nothing.
class Point : public engine::Behaviour {
public:
    // The node moves the actor (set by the moving nodes when initialised).
    bool move = false;
    // 0 none, -1 a break-out point, an even number a loop group, an odd one a chain of points.
    int group = 0;

    void describe(engine::Fields& f) override;

    // The point becomes current.
    virtual void OnStart(PointsManager&) {}
    // The walker leaves it normally.
    virtual void OnEnd(PointsManager&) {}
    // Every frame while current; true asks the walker to apply this frame's movement.
    virtual bool OnUpdate(PointsManager&) { return false; }
    // The point is skipped: its end state applies at once.
    virtual void OnImility(PointsManager&) {}
    // The walker has an animation channel: register clips.
    virtual void OnInit(PointsManager&) {}
    // The walker stops: release clips.
    virtual void OnWholeEnd(PointsManager&) {}
};
