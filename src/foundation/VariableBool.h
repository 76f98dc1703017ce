#pragma once
// A flag that stays true while at least one owner holds it.

#include "engine/Event.h"

#include <set>

class VariableBool {
public:
    using OnChangeDelegate = engine::Event<bool>::Handler;

    bool Value() const { return value; }
    // An owner added twice counts once.
    void Add(const void* owner);
    void Remove(const void* owner);
    void Clear();
    void FireOnChange() { OnChange.Raise(value); }

    std::set<const void*> objects;
    engine::Event<bool> OnChange;
    bool value = false;

private:
    void refresh();
};
