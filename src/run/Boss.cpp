#include "run/Boss.h"

#include "engine/Registry.h"
#include "run/SceneInstance.h"

ENGINE_REGISTER_COMPONENT(Boss);

Boss* Boss::Instance() {
    return SceneInstance<Boss>();
}
