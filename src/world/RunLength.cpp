/*
 * Exposes target as a field, though IfMeet does not read it.
 */
#include "world/RunLength.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_DATA(RunLength);

void RunLength::describe(engine::Fields& f) {
    f("target", target);
}
