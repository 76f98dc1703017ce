#pragma once
// The ordered points of a menu-stage walker and the rule that picks the next one by loop group.

#include "engine/Component.h"
#include "engine/Object.h"

#include <vector>

class Point;
class PointsManager;

// Its points are its children in order.
class PointList : public engine::Behaviour {
public:
    std::vector<engine::Ref<Point>> wayPoints;
    int currentPointId = -1;
    // The group drawn by editor tools.
    int showgroup = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;

    // The index after the current one: group 0 goes on in order, an odd group (-1 included) to its next later
    // member, an even group loops through its members for ever; -1 when there is none.
    int CalcNext() const;
    int Next() { return currentPointId = CalcNext(); }
    // Moves to the first break-out point (group -1) at or after the current one; -1 when none.
    void OnBreak();
    // Skips to the point after the next Wait point, applying every skipped point's end state.
    void WaitNext(PointsManager& manager);
    void Play() { currentPointId = 0; }

    int CurrentId() const { return currentPointId; }
    Point* CurrentPoint() const;
    int Count() const { return static_cast<int>(wayPoints.size()); }
    Point* operator[](int i) const;

    // Fills wayPoints from the children when it is empty.
    void CollectPoints();
};
