/*
 * On an iPad, Start replaces the x and y scale with iPadSize and keeps z; on other devices the
 * scale stays as it was.
 */
#include "foundation/UIScale.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "services/DeviceInfo.h"

ENGINE_REGISTER_COMPONENT(UIScale);

void UIScale::describe(engine::Fields& f) {
    f("iPadSize", iPadSize);
}

void UIScale::Start() {
    if (DeviceInfo::Instance().formFactor != DeviceInfo::FormFactor::iPad) return;
    const engine::Vector3 s = transform()->localScale();
    transform()->SetLocalScale({iPadSize.x, iPadSize.y, s.z});
}
