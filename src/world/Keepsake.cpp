/*
 * Registers the keepsake asset and names the keys its fields are described under.
 */
#include "world/Keepsake.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(Keepsake);

void Keepsake::describe(engine::Fields& f) {
    f("sakeName", sakeName)("iconName", iconName)("city", city)("tip", tip)("condition", condition);
}
