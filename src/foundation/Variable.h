#pragma once
// A value that tells its listeners when it changes.

#include "engine/Event.h"

#include <utility>

template <class T> class Variable {
public:
    using OnChangeDelegate = typename engine::Event<T>::Handler;

    explicit Variable(T initialValue = T{}) : value(std::move(initialValue)) {}

    const T& Value() const { return value; }
    // Stores v; notifies with v when it differs from the stored value by the type's ordering.
    void SetValue(T v) {
        const bool changed = v < value || value < v;
        value = std::move(v);
        if (changed) FireOnChange();
    }
    void FireOnChange() { OnChange.Raise(value); }

    engine::Event<T> OnChange;
    T value;
};
