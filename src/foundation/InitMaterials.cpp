/*
 * Looks up the theme assets once at Start and hands them the renderers; without an InitAssets
 * instance nothing happens.
 */
#include "foundation/InitMaterials.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Renderer.h"
#include "foundation/InitAssets.h"

ENGINE_REGISTER_COMPONENT(InitMaterials);

void InitMaterials::Start() {
    if (InitAssets* assets = InitAssets::Instance())
        assets->NotifyInitMaterials(GetComponentsInChildren<engine::Renderer>(true));
}
