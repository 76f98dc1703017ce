#pragma once
// The glow quad under a pickup, shown and hidden with it.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animation;
class MeshRenderer;
class Fields;
} // namespace engine

// Takes the first mesh renderer and animation of its hierarchy when they are not set; coin glows drop their parts
// on low-end devices.
class Glow : public engine::Behaviour {
public:
    // The device classes as the device information numbers them.
    enum class DeviceClass { Low = 0, Medium = 1, High = 2 };

    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Animation> anim;

    void describe(engine::Fields& f) override;
    void Awake() override;
    // The animation plays while visible; the renderer and this component are on exactly while visible.
    void SetVisible(bool visible);
    // What creation does for a device class: on a low one a glow under a "coin" object loses its children and its
    // renderer. Returns whether it did.
    bool StripForDevice(DeviceClass device);
    // Whether the glow sits under a coin: its parent's or grandparent's name holds "coin" (case matters).
    bool IsUnderCoin() const;

    static DeviceClass deviceClass();

private:
    void FillReferences();
};
