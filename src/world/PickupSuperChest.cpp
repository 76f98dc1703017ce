/*
 * Only registers the component type; the class adds no code of its own.
 */
#include "world/PickupSuperChest.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PickupSuperChest);
