/*
 * Derives the flag from whether the owner list is empty: Add, Remove and Clear edit the list, then
 * refresh raises OnChange only if the flag flips.
 */
#include "foundation/VariableBool.h"

#include <algorithm>

void VariableBool::refresh() {
    const bool now = !objects.empty();
    if (now == value) return;
    // Stored before the event, which passes value on to the listeners.
    value = now;
    FireOnChange();
}

void VariableBool::Add(const void* owner) {
    if (std::find(objects.begin(), objects.end(), owner) == objects.end()) objects.push_back(owner);
    refresh();
}

void VariableBool::Remove(const void* owner) {
    std::erase(objects, owner);
    refresh();
}

void VariableBool::Clear() {
    objects.clear();
    refresh();
}
