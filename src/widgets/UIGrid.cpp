/*
 * Places a transform's children on a grid of fixed cells. SortedChildren picks and orders the
 * children, and Reposition turns each one's place in that order into a cell, shifts the block for
 * the pivot and then moves the children. Layout runs at Start, on a direct call, or in the next
 * Update once repositionNow is set.
 */
#include "widgets/UIGrid.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/Springs.h"
#include "widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT_AS(widgets::UIGrid, "UIGrid");

namespace widgets {

using engine::Transform;
using engine::Vector3;

void UIGrid::describe(engine::Fields& f) {
    f("arrangement", arrangement)("sorting", sorting)("pivot", pivot)("maxPerLine", maxPerLine);
    f("cellWidth", cellWidth)("cellHeight", cellHeight)("animateSmoothly", animateSmoothly);
    f("hideInactive", hideInactive)("keepWithinPanel", keepWithinPanel);
}

void UIGrid::Start() {
    Reposition();
}

void UIGrid::Update() {
    if (repositionNow) Reposition();
}

// Builds a new list on each call and leaves the hierarchy order alone.
std::vector<Transform*> SortedChildren(Transform* parent, bool hideInactive, UIGridSorting sorting,
                                       const std::function<bool(Transform*, Transform*)>& customSort) {
    std::vector<Transform*> list;
    for (Transform* t : parent->children())
        if (!hideInactive || t->gameObject()->activeSelf()) list.push_back(t);
    switch (sorting) {
    case UIGridSorting::Alphabetic:
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->gameObject()->name() < b->gameObject()->name(); });
        break;
    case UIGridSorting::Horizontal:
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->localPosition().x < b->localPosition().x; });
        break;
    case UIGridSorting::Vertical:
        // Compares with > because y grows upwards, so the topmost child comes first.
        std::stable_sort(list.begin(), list.end(),
                         [](Transform* a, Transform* b) { return a->localPosition().y > b->localPosition().y; });
        break;
    case UIGridSorting::Custom:
        // Calling an empty std::function would throw, hence the test. The comparator must be a
        // strict ordering, false for equal items, as std::stable_sort demands.
        if (customSort) std::stable_sort(list.begin(), list.end(), customSort);
        break;
    default:
        break;
    }
    return list;
}

std::vector<Transform*> UIGrid::GetChildList() {
    return SortedChildren(transform(), hideInactive, sorting, onCustomSort);
}

// The index counts in sorted order among the children laid out, so it can change when a child is
// renamed, moved or hidden.
Transform* UIGrid::GetChild(int index) {
    auto list = GetChildList();
    return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
}

// Gives -1 for a transform that is not laid out, which includes an inactive child while
// hideInactive is set.
int UIGrid::GetIndex(Transform* t) {
    auto list = GetChildList();
    auto it = std::find(list.begin(), list.end(), t);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void UIGrid::AddChild(Transform* t) {
    if (!t) return;
    t->SetParent(transform(), false);
    // Layout waits for Update, so adding many children in a row costs one pass.
    repositionNow = true;
}

void UIGrid::Reposition() {
    // Cleared first, so a request made during this pass, such as AddChild from an onReposition
    // listener, survives until the next Update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    // Positions are gathered before anything moves because the pivot shift needs the size of the
    // whole block.
    std::vector<Vector3> positions;
    positions.reserve(list.size());
    int x = 0, y = 0, maxX = 0, maxY = 0;
    for (Transform* t : list) {
        Vector3 p = t->localPosition();
        float z = p.z;
        if (arrangement == UIGridArrangement::CellSnap) {
            // Snaps to the nearest multiple: with a width of 200, x = 290 becomes 200 and x = 310
            // becomes 400. A size of 0 leaves that axis alone and avoids dividing by zero.
            if (cellWidth > 0) p.x = std::round(p.x / cellWidth) * cellWidth;
            if (cellHeight > 0) p.y = std::round(p.y / cellHeight) * cellHeight;
        } else if (arrangement == UIGridArrangement::Horizontal) {
            // x counts along the line and y counts lines. With maxPerLine 3 and cells of 200, the
            // sixth child has x = 2, y = 1 and lands at (400, -200); Vertical swaps the roles and
            // gives (200, -400).
            p = {cellWidth * x, -cellHeight * y, z};
        } else {
            p = {cellWidth * y, -cellHeight * x, z};
        }
        positions.push_back(p);
        // maxX and maxY are the highest column and row index in either arrangement, not counts.
        maxX = std::max(maxX, arrangement == UIGridArrangement::Horizontal ? x : y);
        maxY = std::max(maxY, arrangement == UIGridArrangement::Horizontal ? y : x);
        // With maxPerLine 0 the line never wraps.
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
    if (pivot != UIPivot::TopLeft && arrangement != UIGridArrangement::CellSnap) {
        engine::Vector2 po = PivotOffset(pivot);
        // Three columns and two rows of 200 with an offset of (0.5, 0.5) give fx = 200 and fy =
        // -100, so columns sit at -200, 0, 200 and rows at 100, -100.
        float fx = maxX * cellWidth * po.x;
        float fy = -maxY * cellHeight * (1 - po.y);
        for (auto& p : positions) {
            p.x -= fx;
            p.y -= fy;
        }
    }
    for (size_t i = 0; i < list.size(); ++i) {
        if (animateSmoothly)
            SpringPosition::Begin(list[i]->gameObject(), positions[i], 15);
        else
            list[i]->SetLocalPosition(positions[i]);
    }
    if (UIScrollView* sv = transform()->GetComponentInParent<UIScrollView>()) {
        // The children's targets have changed, so the old bounds are dropped before the view is
        // restricted and its scrollbars are updated.
        sv->InvalidateBounds();
        if (keepWithinPanel) sv->RestrictWithinBounds(true);
        sv->UpdateScrollbars(true);
    }
    onReposition.Raise();
}

} // namespace widgets
