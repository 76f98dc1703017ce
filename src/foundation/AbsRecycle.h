#pragma once
// A pool of clones of a template object, handed out for reuse; up to max clones are made.

#include "engine/Assets.h"
#include "engine/Component.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "foundation/AbsRecycleItem.h"

#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

template <class TRecycleItem> class AbsRecycle : public engine::Behaviour {
    static_assert(std::is_base_of_v<AbsRecycleItem, TRecycleItem>);

public:
    // Without a designer-set template the pool clones its own object.
    void Awake() override {
        if (!origGo) origGo = gameObject();
        recycleItems.clear();
    }

    // Wraps a new clone.
    virtual std::unique_ptr<TRecycleItem> NewRecycleItem(engine::GameObject* newGo) = 0;

    // A fresh item while the pool is below max, else the first free one in creation order; null when every
    // item is in use.
    virtual TRecycleItem* Retain() {
        if (static_cast<int>(recycleItems.size()) < max && origGo) {
            engine::GameObject* clone = engine::Instantiate(origGo.get());
            if (clone) {
                std::unique_ptr<TRecycleItem> item = NewRecycleItem(clone);
                if (item) {
                    item->Retain();
                    recycleItems.push_back(std::move(item));
                    return recycleItems.back().get();
                }
            }
        }
        for (auto& item : recycleItems)
            if (!item->IsUsing()) {
                item->Retain();
                return item.get();
            }
        return nullptr;
    }

    // Fills the pool over several frames, four clones a frame.
    virtual void WarmUp() { StartRoutine(WarmUpC()); }

    virtual engine::Routine WarmUpC() {
        while (static_cast<int>(recycleItems.size()) < max && origGo) {
            for (int i = 0; i < 4; ++i)
                Instantiate();
            co_await engine::NextFrame{};
        }
    }

    // Adds one switched-off clone under the pool's object.
    void Instantiate() {
        try {
            engine::GameObject* clone = engine::Instantiate(origGo.get(), transform());
            if (!clone) throw std::runtime_error("the template could not be cloned");
            std::unique_ptr<TRecycleItem> item = NewRecycleItem(clone);
            if (!item) throw std::runtime_error("no item for the clone");
            recycleItems.push_back(std::move(item));
            clone->SetActive(false);
        } catch (const std::exception& e) {
            engine::Log::Error(std::string("AbsRecycle.Instantiate: ") + e.what(), gameObject());
        }
    }

    void describe(engine::Fields& f) override { f("origGo", origGo)("max", max); }

    engine::Ref<engine::GameObject> origGo;
    std::vector<std::unique_ptr<TRecycleItem>> recycleItems;
    int max = 20;
};
