// The recycling list keeps its fixed pool of cells on the rows in view, and survives bad editor settings.

#include "ui/ScrollViewRecycle.h"
#include "widgets/WidgetFixture.h"

#include <utility>
#include <vector>

namespace {

// Runs the recycling list with small integer items, so each fill can be read back as a slot and an
// item. Make builds a view, gives it cells and orders, and does the first fill; the tests then
// scroll it by hand and compare the row held by each slot, the fills made and the cell positions.
// The order of setup matters: settings before activation, cells and orders next, and the reset
// only after a frame has run.
struct Cell : engine::Behaviour {
    int shown = -1;
};

// Records each refill in call order, so a test can tell a cell that was left alone from one filled
// again with the same item.
struct View : ScrollViewRecycle<Cell, int> {
    std::vector<std::pair<int, int>> fills; // (slot, item)
    void RefreshUI(int cellIndex, const int& item) override {
        fills.emplace_back(cellIndex, item);
        monos[static_cast<size_t>(cellIndex)]->shown = item;
    }
};

class ScrollViewRecycleTest : public WidgetFixture {
protected:
    // A view of `cells` pooled cells over `items` items (item r = 100 + r), rows of 50.
    View* Make(int cells, int maxCount, int items, int height = 50) {
        auto* p = panel("List", 1);
        p->SetClipping(widgets::UIClipping::SoftClip);
        p->SetBaseClipRegion({0, 0, 200, 200});
        // The capacity and cell height must be set before the view wakes, since the orders already
        // have their size right after activation.
        p->gameObject()->SetActive(false);
        auto* v = p->gameObject()->AddComponent<View>();
        v->movement = widgets::UIScrollMovement::Vertical;
        v->maxCellCount = cells;
        v->maxCount = maxCount;
        v->cellHeight = height;
        p->gameObject()->SetActive(true);
        for (int i = 0; i < cells; ++i)
            v->SetCell(object("Cell" + std::to_string(i), p->transform())->AddComponent<Cell>(), i);
        for (int r = 0; r < static_cast<int>(v->orders().size()); ++r)
            v->orders()[static_cast<size_t>(r)] = 100 + r;
        v->validCount = items;
        step(); // Start: the origin is taken
        v->ResetCell();
        // The first fill is dropped from the record, so the tests see only what scrolling causes.
        v->fills.clear();
        return v;
    }
    static std::vector<int> Rows(View* v) { return v->cellDataIndices(); }
    static float Y(View* v, int slot) { return v->monos[static_cast<size_t>(slot)]->transform()->localPosition().y; }
    static bool Active(View* v, int slot) { return v->monos[static_cast<size_t>(slot)]->gameObject()->activeSelf(); }
};

TEST_F(ScrollViewRecycleTest, FirstFillShowsTheRowsFromTheTopAndHidesTheSpareCells) {
    View* v = Make(5, 10, 3);
    EXPECT_EQ(Rows(v), (std::vector<int>{0, 1, 2, -1, -1}));
    for (int s = 0; s < 5; ++s)
        EXPECT_EQ(Active(v, s), s < 3) << s;
    // Row r is centred at 25 - 50 * r, so row 0 stands at 25 and row 2 at -75.
    EXPECT_FLOAT_EQ(Y(v, 0), 25);
    EXPECT_FLOAT_EQ(Y(v, 2), -75);
    EXPECT_EQ(v->monos[2]->shown, 102);
    // Scrolling down never brings the spare cells up.
    v->MoveRelative({0, 120, 0});
    EXPECT_FALSE(Active(v, 3));
    EXPECT_FALSE(Active(v, 4));

    // A negative valid count means the capacity.
    View* all = Make(4, 6, -1);
    EXPECT_EQ(all->count(), 6);
    EXPECT_EQ(Rows(all), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ScrollViewRecycleTest, ScrollingRefillsOnlyTheSlotsWhoseRowChanged) {
    struct Case {
        const char* what;
        float dy;
        std::vector<int> rows;
        std::vector<std::pair<int, int>> fills;
    };
    // Row r lives in slot r % 5, so a scroll touches only the slots whose rows left the view. At
    // 160 the first row is 160 / 50 = 3 and rows 3 to 7 are needed: slots 3 and 4 keep theirs,
    // while 0, 1 and 2 take rows 5, 6 and 7. Above the top the first row stays 0.
    const Case cases[] = {
        {"within the first row", 49, {0, 1, 2, 3, 4}, {}},
        {"one row", 50, {5, 1, 2, 3, 4}, {{0, 105}}},
        {"a jump of three rows", 160, {5, 6, 7, 3, 4}, {{0, 105}, {1, 106}, {2, 107}}},
        {"above the top", -80, {0, 1, 2, 3, 4}, {}},
        {"to the end", 250, {5, 6, 7, 8, 9}, {{0, 105}, {1, 106}, {2, 107}, {3, 108}, {4, 109}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View* v = Make(5, 10, 10);
        v->MoveRelative({0, c.dy, 0});
        EXPECT_EQ(Rows(v), c.rows);
        EXPECT_EQ(v->fills, c.fills);
        for (int s = 0; s < 5; ++s)
            EXPECT_FLOAT_EQ(Y(v, s), 25 - 50 * c.rows[static_cast<size_t>(s)]) << s;
    }
    // Back from row 1 to row 0 re-fills slot 0 with row 0.
    View* v = Make(5, 10, 10);
    v->MoveRelative({0, 60, 0});
    // The scroll to row 1 has put row 5 in slot 0; that fill is cleared so only the way back is
    // recorded.
    v->fills.clear();
    v->MoveRelative({0, -60, 0});
    EXPECT_EQ(v->fills, (std::vector<std::pair<int, int>>{{0, 100}}));
}

TEST_F(ScrollViewRecycleTest, BoundsSpanTheRowsInUse) {
    View* v = Make(5, 10, 4);
    engine::Bounds b = v->bounds();
    // Row 0 spans 0 to 50 and each further row lies 50 lower, so four rows reach down to -150.
    EXPECT_FLOAT_EQ(b.max().y, 50);
    EXPECT_FLOAT_EQ(b.min().y, 50 * (1 - 4));
    EXPECT_FLOAT_EQ(b.size().x, 50);
    View* empty = Make(5, 10, 0);
    EXPECT_EQ(empty->bounds().size(), (engine::Vector3{0, 0, 0}));
    // With no items the bounds shrink to a point at the centre of row 0.
    EXPECT_FLOAT_EQ(empty->bounds().center.y, 25);
}

TEST_F(ScrollViewRecycleTest, ACountBeyondTheOrdersIsClampedAndAZeroCellHeightDoesNotRecycle) {
    // Init for fewer items than the capacity while the valid count still says more.
    View* v = Make(5, 10, 10);
    // Init leaves three orders, so they are filled anew before the reset reads them. The count is
    // the smaller of orders and valid count: 3, not 8.
    v->Init(3);
    for (int r = 0; r < 3; ++r)
        v->orders()[static_cast<size_t>(r)] = 200 + r;
    v->validCount = 8;
    EXPECT_EQ(v->count(), 3);
    v->ResetCell();
    EXPECT_EQ(Rows(v), (std::vector<int>{0, 1, 2, -1, -1}));
    v->MoveRelative({0, 100, 0});
    for (int r : Rows(v))
        EXPECT_LT(r, 3);
    EXPECT_EQ(v->bounds().min().y, 50 * (1 - 3));

    // A row cannot be worked out from a height of zero or less, so the cells keep their first rows
    // even after a scroll of 500, which would be ten rows of 50.
    for (int height : {0, -50}) {
        View* flat = Make(3, 10, 10, height);
        flat->MoveRelative({0, 500, 0});
        EXPECT_EQ(Rows(flat), (std::vector<int>{0, 1, 2})) << height;
        EXPECT_TRUE(flat->fills.empty());
    }
}

} // namespace
