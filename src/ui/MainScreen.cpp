#include "ui/MainScreen.h"

#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(MainScreen);
