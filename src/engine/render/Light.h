#pragma once
// The directional light of the scene (colour, intensity); the renderer uses the first enabled one.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

enum class LightType { Directional };
ENGINE_ENUM_NAMES(LightType, {LightType::Directional, "Directional"});

class Light : public Behaviour {
public:
    LightType type = LightType::Directional;
    Color color = Color(1, 0.96f, 0.9f, 1);
    float intensity = 1;

    // The first enabled directional light, or null.
    static Light* main();

    void describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;

private:
    bool registered_ = false;
};

} // namespace engine
