/*
 * Registers the marker type with the engine; it has no behaviour.
 */
#include "world/FlagObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(FlagObject);
