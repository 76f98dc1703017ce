#include "foundation/VariableBool.h"

void VariableBool::refresh() {
    const bool now = !objects.empty();
    if (now == value) return;
    value = now;
    FireOnChange();
}

void VariableBool::Add(const void* owner) {
    objects.insert(owner);
    refresh();
}

void VariableBool::Remove(const void* owner) {
    objects.erase(owner);
    refresh();
}

void VariableBool::Clear() {
    objects.clear();
    refresh();
}
