#pragma once
// A vertical list view that shows a long list with a small fixed pool of cells: the cells that leave one end are
// moved to the other and re-filled.

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "widgets/UIScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

// T is the cell component, V one data item. Row r is shown by pool slot r mod maxCellCount.
template <class T, class V> class ScrollViewRecycle : public widgets::UIScrollView {
public:
    int maxCellCount = 0;
    int maxCount = 0;
    int cellHeight = 0;
    // Number of valid data items; negative means maxCount.
    int validCount = -1;
    engine::Vector3 originPos;
    int lastIndex = 0;

    void describe(engine::Fields& f) override {
        widgets::UIScrollView::describe(f);
        f("maxCellCount", maxCellCount)("maxCount", maxCount)("cellHeight", cellHeight);
    }

    void Awake() override {
        widgets::UIScrollView::Awake();
        Allocate();
    }

    void Start() override {
        widgets::UIScrollView::Start();
        originPos = transform()->localPosition();
        lastIndex = 0;
    }

    // New storage for count items; maxCount and validCount stay.
    void Init(int count) {
        Allocate();
        count = std::max(0, count);
        orders_.assign(static_cast<size_t>(count), V{});
        FillPositions(count + 1);
    }

    // Registers pool slot i and places it on row i.
    void SetCell(T* cell, int i) {
        Allocate();
        if (!cell || i < 0 || i >= maxCellCount) return;
        cells_[static_cast<size_t>(i)] = cell->transform();
        monos[static_cast<size_t>(i)] = cell;
        cell->transform()->SetLocalPosition(positions()[static_cast<size_t>(std::min<int>(i, positionsCount() - 1))]);
    }

    // Rows in use: validCount (or maxCount), never more than there are orders.
    int count() const {
        const int c = validCount >= 0 ? validCount : maxCount;
        return std::clamp(c, 0, static_cast<int>(orders_.size()));
    }

    // Lays out from the top: slot s shows row s.
    void ResetCell() {
        Allocate();
        const int c = count();
        lastIndex = 0;
        for (int s = 0; s < maxCellCount; ++s) {
            engine::GameObject* go = slotObject(s);
            if (s < c) {
                if (!go) continue;
                if (!go->activeSelf()) go->SetActive(true);
                go->transform()->SetLocalPosition(positions()[static_cast<size_t>(s)]);
                RefreshUI(s, orders_[static_cast<size_t>(s)]);
                m_CellDataIndices[static_cast<size_t>(s)] = s;
            } else {
                if (go && go->activeSelf()) go->SetActive(false);
                m_CellDataIndices[static_cast<size_t>(s)] = -1;
            }
        }
    }

    // Lays out from the top and brings the content to its resting place, which becomes the origin of the row
    // count (a screen may refill the list before the view's first frame).
    void ResetToTop() {
        resetting_ = true;
        InvalidateBounds();
        ResetPosition();
        resetting_ = false;
        originPos = transform()->localPosition();
        ResetCell();
    }

    void MoveRelative(engine::Vector3 relative) override {
        widgets::UIScrollView::MoveRelative(relative);
        if (resetting_ || cellHeight <= 0 || maxCellCount <= 0) return;
        const float q = (transform()->localPosition().y - originPos.y) / static_cast<float>(cellHeight);
        if (!std::isfinite(q) || q < 0) return;
        const int k = static_cast<int>(q);
        if (k == lastIndex) return;
        lastIndex = k;
        const int c = count();
        for (int i = 0; i < maxCellCount; ++i) {
            const int r = k + i;
            const int s = r % maxCellCount;
            engine::GameObject* go = slotObject(s);
            if (!go) continue;
            if (r < c) {
                if (!go->activeSelf())
                    go->SetActive(true);
                else if (m_CellDataIndices[static_cast<size_t>(s)] == r)
                    continue;
                go->transform()->SetLocalPosition(positions()[static_cast<size_t>(r)]);
                RefreshUI(s, orders_[static_cast<size_t>(r)]);
                m_CellDataIndices[static_cast<size_t>(s)] = r;
            } else if (go->activeSelf()) {
                go->SetActive(false);
                m_CellDataIndices[static_cast<size_t>(s)] = -1;
            }
        }
    }

    // The content spans the rows in use, whatever cells are live.
    engine::Bounds bounds() override {
        const int c = count();
        const std::vector<engine::Vector3>& p = positions();
        if (c <= 0 || p.empty()) return engine::Bounds(p.empty() ? engine::Vector3{} : p[0], {0, 0, 0});
        const engine::Vector3 first = p[0];
        const engine::Vector3 last = p[static_cast<size_t>(c - 1)];
        const float h = static_cast<float>(cellHeight);
        const engine::Vector3 centre = (first + last) * 0.5f;
        const engine::Vector3 extents = (first - last + engine::Vector3{h, h, h}) * 0.5f;
        return engine::Bounds(centre, extents * 2.0f);
    }

    // Fills the cell in pool slot cellIndex with item.
    virtual void RefreshUI(int /*cellIndex*/, const V& /*item*/) {}

    std::vector<engine::Ref<engine::Transform>>& cells() {
        Allocate();
        return cells_;
    }
    std::vector<V>& orders() {
        Allocate();
        return orders_;
    }
    const std::vector<engine::Vector3>& positions() {
        if (positions_.empty()) FillPositions(static_cast<int>(orders_.size()) + 1);
        return positions_;
    }
    int MaxCellCount() const { return maxCellCount; }
    const std::vector<int>& cellDataIndices() const { return m_CellDataIndices; }

    std::vector<engine::Ref<T>> monos;

protected:
    engine::GameObject* slotObject(int s) const {
        const T* m = monos[static_cast<size_t>(s)].get();
        return m ? m->gameObject() : nullptr;
    }

private:
    // The arrays are made once, at wake-up or at the first use by the owner (a screen sets its list up while
    // its object is still inactive, before the view has woken).
    void Allocate() {
        if (allocated_) return;
        allocated_ = true;
        maxCellCount = std::max(0, maxCellCount);
        maxCount = std::max(0, maxCount);
        if (cellHeight <= 0)
            engine::Log::Error("ScrollViewRecycle: the cell height must be above 0 (it is " +
                                   std::to_string(cellHeight) + "); the list does not recycle.",
                               gameObject());
        cells_.assign(static_cast<size_t>(maxCellCount), {});
        monos.assign(static_cast<size_t>(maxCellCount), {});
        m_CellDataIndices.assign(static_cast<size_t>(maxCellCount), -1);
        orders_.assign(static_cast<size_t>(maxCount), V{});
        FillPositions(maxCount + 1);
    }
    int positionsCount() { return static_cast<int>(positions().size()); }
    void FillPositions(int n) {
        positions_.resize(static_cast<size_t>(std::max(1, n)));
        for (size_t r = 0; r < positions_.size(); ++r)
            positions_[r] = {0, -(static_cast<float>(cellHeight * static_cast<int>(r)) - cellHeight * 0.5f), 0};
    }

    std::vector<engine::Ref<engine::Transform>> cells_;
    std::vector<V> orders_;
    std::vector<engine::Vector3> positions_;
    std::vector<int> m_CellDataIndices;
    bool resetting_ = false;
    bool allocated_ = false;
};
