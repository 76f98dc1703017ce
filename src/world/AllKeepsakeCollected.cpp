/*
 * Registers the condition as a data asset and describes its one field, city.
 */
#include "world/AllKeepsakeCollected.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(AllKeepsakeCollected);

void AllKeepsakeCollected::describe(engine::Fields& f) {
    f("city", city);
}
