/*
 * Registers the component; its forwarding of contacts is defined inline in the header.
 */
#include "world/OnTriggerObject.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(OnTriggerObject);
