#pragma once
// Lays its children out in cells of a fixed size, in rows or columns, sorted, on request (Reposition).

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "widgets/UIWidget.h"

#include <functional>
#include <vector>

namespace engine {
class Transform;
}

namespace widgets {

enum class UIGridArrangement { Horizontal, Vertical, CellSnap };
ENGINE_ENUM_NAMES(UIGridArrangement, {UIGridArrangement::Horizontal, "Horizontal"},
                  {UIGridArrangement::Vertical, "Vertical"}, {UIGridArrangement::CellSnap, "CellSnap"})
enum class UIGridSorting { None, Alphabetic, Horizontal, Vertical, Custom };
ENGINE_ENUM_NAMES(UIGridSorting, {UIGridSorting::None, "None"}, {UIGridSorting::Alphabetic, "Alphabetic"},
                  {UIGridSorting::Horizontal, "Horizontal"}, {UIGridSorting::Vertical, "Vertical"},
                  {UIGridSorting::Custom, "Custom"})

class UIGrid : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;

    UIGridArrangement arrangement = UIGridArrangement::Horizontal;
    UIGridSorting sorting = UIGridSorting::None;
    // Where the block of cells sits relative to the grid's origin.
    UIPivot pivot = UIPivot::TopLeft;
    // Cells per row (Horizontal) or column (Vertical); 0 for a single line.
    int maxPerLine = 0;
    float cellWidth = 200, cellHeight = 200;
    bool animateSmoothly = false;
    bool hideInactive = true;
    // Keeps the content inside a scroll view's panel after repositioning.
    bool keepWithinPanel = false;
    // Repositions in the next Update.
    bool repositionNow = false;

    engine::Event<> onReposition;
    std::function<bool(engine::Transform*, engine::Transform*)> onCustomSort;

    std::vector<engine::Transform*> GetChildList();
    engine::Transform* GetChild(int index);
    int GetIndex(engine::Transform* t);
    void AddChild(engine::Transform* t);
    void Reposition();
};

// The children of parent that a grid or a table lays out (the active ones only, with hideInactive), in the order of
// sorting. The sort is stable, so ties keep the hierarchy order; Custom without customSort keeps it too.
std::vector<engine::Transform*>
SortedChildren(engine::Transform* parent, bool hideInactive, UIGridSorting sorting,
               const std::function<bool(engine::Transform*, engine::Transform*)>& customSort);

} // namespace widgets
