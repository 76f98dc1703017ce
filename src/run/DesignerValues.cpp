/*
 * Repairs a divisor in place and logs a warning that names its field.
 */
#include "run/DesignerValues.h"

#include "engine/Log.h"

#include <string>

bool EnsurePositive(float& value, float safeMinimum, std::string_view field, const engine::GameObject* context) {
    // A NaN fails this comparison too, so it is replaced like a zero.
    if (value > 0) return true;
    engine::Log::Warning(std::string(field) + " is " + std::to_string(value) + ", which the game divides by; using " +
                             std::to_string(safeMinimum) + ".",
                         context);
    value = safeMinimum;
    return false;
}
