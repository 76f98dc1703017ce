#include "world/PickupParticles.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(PickupParticles);
