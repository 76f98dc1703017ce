/*
 * Holds a walker's points and the index of the current one, where -1 means none. CalcNext only
 * reads the index, while OnBreak and WaitNext move it; PointsManager then starts the point it
 * names.
 */
#include "run/PointList.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/Point.h"
#include "run/PointNodes.h"
#include "run/PointsManager.h"

ENGINE_REGISTER_COMPONENT(Point);
ENGINE_REGISTER_COMPONENT(PointList);

void Point::describe(engine::Fields& f) {
    f("move", move)("group", group);
}

void PointList::describe(engine::Fields& f) {
    f("wayPoints", wayPoints)("showgroup", showgroup);
}

void PointList::Awake() {
    CollectPoints();
}

void PointList::CollectPoints() {
    // A list that is already filled is kept, so repeated calls add no duplicates.
    if (!wayPoints.empty()) return;
    for (engine::Transform* t : transform()->children())
        if (Point* p = t->GetComponent<Point>()) wayPoints.push_back(p);
}

Point* PointList::operator[](int i) const {
    return i >= 0 && i < Count() ? wayPoints[i].get() : nullptr;
}

Point* PointList::CurrentPoint() const {
    return (*this)[currentPointId];
}

int PointList::CalcNext() const {
    const int c = currentPointId, n = Count();
    if (c < 0 || c >= n) return -1;
    const int g = wayPoints[c] ? wayPoints[c]->group : 0;
    auto groupAt = [&](int i) { return wayPoints[i] ? wayPoints[i]->group : 0; };
    if (g == 0) return c + 1 < n ? c + 1 : -1;
    // In C++ -1 % 2 is -1, so comparing with 0 rather than 1 brings group -1 here.
    if (g % 2 != 0) {
        for (int i = c + 1; i < n; ++i)
            if (groupAt(i) == g) return i;
        return -1;
    }
    // An even group loops: the next member after c, continuing from the start (c itself when alone).
    for (int k = 1; k <= n; ++k) {
        // With n = 5, c = 3 and members at 1 and 3, k = 3 gives 6 % 5 = 1.
        const int i = (c + k) % n;
        if (groupAt(i) == g) return i;
    }
    return c;
}

void PointList::OnBreak() {
    if (currentPointId < 0) return;
    for (int i = currentPointId; i < Count(); ++i)
        if (wayPoints[i] && wayPoints[i]->group == -1) {
            currentPointId = i;
            return;
        }
    currentPointId = -1;
}

void PointList::WaitNext(PointsManager& manager) {
    const int n = Count();
    // The scan includes the current point; the index stays put when no Wait is found or it is
    // last.
    for (int i = currentPointId < 0 ? 0 : currentPointId; i < n; ++i) {
        Point* p = wayPoints[i].get();
        if (!p) continue;
        p->OnImility(manager);
        if (dynamic_cast<Wait*>(p)) {
            if (i + 1 < n) currentPointId = i + 1;
            return;
        }
    }
}
