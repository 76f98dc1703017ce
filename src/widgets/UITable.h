#pragma once
// Lays its children out in rows and columns sized by their content (unlike the fixed cells of UIGrid).

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Event.h"
#include "widgets/UIGrid.h"
#include "widgets/UIWidget.h"

#include <functional>
#include <vector>

namespace widgets {

enum class UITableDirection { Down, Up };
ENGINE_ENUM_NAMES(UITableDirection, {UITableDirection::Down, "Down"}, {UITableDirection::Up, "Up"})

class UITable : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Start() override { Reposition(); }
    void Update() override {
        if (repositionNow) Reposition();
    }

    // Cells per row (0: all in one row).
    int columns = 0;
    UITableDirection direction = UITableDirection::Down;
    UIGridSorting sorting = UIGridSorting::None;
    UIPivot pivot = UIPivot::TopLeft;
    // Where a child sits inside a cell larger than itself.
    UIPivot cellAlignment = UIPivot::TopLeft;
    bool hideInactive = true;
    bool keepWithinPanel = false;
    engine::Vector2 padding;
    bool repositionNow = false;

    engine::Event<> onReposition;
    std::function<bool(engine::Transform*, engine::Transform*)> onCustomSort;

    std::vector<engine::Transform*> GetChildList();
    void Reposition();
};

} // namespace widgets
