/*
 * Exposes target as a field; the condition's answer does not depend on it.
 */
#include "world/ScoreMultiplier.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(ScoreMultiplier);

void ScoreMultiplier::describe(engine::Fields& f) {
    f("target", target);
}
