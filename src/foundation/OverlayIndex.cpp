/*
 * Exposes the private index_ to the field description as "index".
 */
#include "foundation/OverlayIndex.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(OverlayIndex);

void OverlayIndex::describe(engine::Fields& f) {
    f("index", index_);
}
