/*
 * Lays a table's children out in rows and columns, each as large as its largest cell. Reposition
 * measures the listed children, derives column widths and row heights, places the cells, then
 * shifts them all by the pivot. It runs from Start and from an Update that finds repositionNow
 * set. A parent scroll view is refreshed after the last move, and onReposition is raised at the
 * end, even for an empty table.
 */
#include "widgets/UITable.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "widgets/UIScrollView.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT_AS(widgets::UITable, "UITable");

namespace widgets {

using engine::Transform;
using engine::Vector3;

void UITable::describe(engine::Fields& f) {
    f("columns", columns)("direction", direction)("sorting", sorting)("pivot", pivot)("cellAlignment", cellAlignment);
    f("hideInactive", hideInactive)("keepWithinPanel", keepWithinPanel)("padding", padding);
}

std::vector<Transform*> UITable::GetChildList() {
    return SortedChildren(transform(), hideInactive, sorting, onCustomSort);
}

void UITable::Reposition() {
    // Cleared before the work, so a handler of onReposition that sets it again gets another layout
    // at the next Update.
    repositionNow = false;
    std::vector<Transform*> list = GetChildList();
    if (list.empty()) {
        onReposition.Raise();
        return;
    }
    const int cols = columns > 0 ? columns : static_cast<int>(list.size());
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows, the last one short.
    const int rows = (static_cast<int>(list.size()) + cols - 1) / cols;
    std::vector<engine::Bounds> bounds;
    bounds.reserve(list.size());
    for (Transform* t : list)
        bounds.push_back(UIWidget::CalculateRelativeBounds(t, t, !hideInactive));
    std::vector<float> colWidth(static_cast<size_t>(cols), 0), rowHeight(static_cast<size_t>(rows), 0);
    for (size_t i = 0; i < list.size(); ++i) {
        int c = static_cast<int>(i) % cols, r = static_cast<int>(i) / cols;
        colWidth[static_cast<size_t>(c)] = std::max(colWidth[static_cast<size_t>(c)], bounds[i].size().x);
        rowHeight[static_cast<size_t>(r)] = std::max(rowHeight[static_cast<size_t>(r)], bounds[i].size().y);
    }
    engine::Vector2 ca = PivotOffset(cellAlignment);
    float totalW = 0, totalH = 0;
    for (float w : colWidth)
        totalW += w + padding.x * 2;
    for (float h : rowHeight)
        totalH += h + padding.y * 2;
    float sign = direction == UITableDirection::Down ? -1.0f : 1.0f;
    float y = 0;
    for (int r = 0; r < rows; ++r) {
        float x = 0;
        for (int c = 0; c < cols; ++c) {
            size_t i = static_cast<size_t>(r * cols + c);
            if (i >= list.size()) break;
            const engine::Bounds& b = bounds[i];
            float cw = colWidth[static_cast<size_t>(c)], rh = rowHeight[static_cast<size_t>(r)];
            Vector3 p = list[i]->localPosition();
            // Subtracting the minimum puts the content's edge, not the child's origin, at the
            // cell's start. With x 0, padding 5, content from -20 to 20, a column 60 wide and ca.x
            // 0.5, p.x is 5 + 20 + 10 = 35, so the content starts at 15.
            p.x = x + padding.x - b.min().x + (cw - b.size().x) * ca.x;
            if (sign < 0)
                p.y = -(y + padding.y) - b.max().y - (rh - b.size().y) * (1 - ca.y);
            else
                p.y = y + padding.y - b.min().y + (rh - b.size().y) * ca.y;
            list[i]->SetLocalPosition(p);
            x += cw + padding.x * 2;
        }
        y += rowHeight[static_cast<size_t>(r)] + padding.y * 2;
    }
    if (pivot != UIPivot::TopLeft) {
        engine::Vector2 po = PivotOffset(pivot);
        float fx = totalW * po.x;
        // Rows going down fill 0 to -totalH. With totalH 100 and po.y 0.5, fy is -50 and the block
        // ends up between 50 and -50.
        float fy = sign < 0 ? -totalH * (1 - po.y) : totalH * po.y;
        for (Transform* t : list) {
            Vector3 p = t->localPosition();
            t->SetLocalPosition({p.x - fx, p.y - fy, p.z});
        }
    }
    if (UIScrollView* sv = transform()->GetComponentInParent<UIScrollView>()) {
        sv->InvalidateBounds();
        if (keepWithinPanel) sv->RestrictWithinBounds(true);
        sv->UpdateScrollbars(true);
    }
    onReposition.Raise();
}

} // namespace widgets
