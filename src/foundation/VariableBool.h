#pragma once
// A flag that stays true while at least one owner holds it.

#include "engine/Blocks.h"
#include "engine/Event.h"

class VariableBool {
public:
    using OnChangeDelegate = engine::Event<bool>::Handler;

    bool Value() const { return value; }
    // An owner added twice counts once.
    void Add(const void* owner);
    void Remove(const void* owner);
    void Clear();
    void FireOnChange() { OnChange.Raise(value); }

    // Owners, each once (a short list: holding and letting go happen every few frames).
    engine::BlockVector<const void*> objects;
    engine::Event<bool> OnChange;
    bool value = false;

private:
    void refresh();
};
