#pragma once
// Checks of designer-set values that the run divides by.

#include <string_view>

namespace engine {
class GameObject;
}

// A value that is zero, negative or not a number is reported (with the object and field) and replaced by
// safeMinimum; true when the value was kept.
bool EnsurePositive(float& value, float safeMinimum, std::string_view field, const engine::GameObject* context);
