/*
 * Keeps the enabled lights in a list, in the order they were enabled, from which main picks the
 * first directional one. A light switched off and on again goes to the back, so another may become
 * main.
 */
#include "engine/render/Light.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

namespace {
std::vector<Light*>& registry() {
    static std::vector<Light*> r;
    return r;
}
} // namespace

Light::~Light() {
    // Covers destruction while still enabled, which would leave a dangling pointer in the list.
    if (registered_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
}

void Light::OnEnable() {
    if (!registered_) registry().push_back(this);
    registered_ = true;
}

void Light::OnDisable() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    registered_ = false;
}

Light* Light::main() {
    for (Light* l : registry())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

void Light::describe(Fields& f) {
    // "type" names the component in templates, so the light kind is "lightType".
    f("lightType", type)("color", color)("intensity", intensity);
}

} // namespace engine
