#include "world/MovingO.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MovingO);

void MovingO::describe(engine::Fields&) {}
