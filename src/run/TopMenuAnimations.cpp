#include "run/TopMenuAnimations.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(TopMenuAnimations);
