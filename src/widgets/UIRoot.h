#pragma once
// The top of a user interface: fixes the virtual screen height and scales its tree to the real screen.

#include "engine/Component.h"
#include "engine/EnumNames.h"

namespace widgets {

enum class UIScaling { Flexible, Constrained, ConstrainedOnMobiles };
ENGINE_ENUM_NAMES(UIScaling, {UIScaling::Flexible, "Flexible"}, {UIScaling::Constrained, "Constrained"},
                  {UIScaling::ConstrainedOnMobiles, "ConstrainedOnMobiles"})

// The root's object is scaled by 2 / activeHeight, so that its camera (orthographic, size 1) sees
// activeHeight units from the bottom of the screen to the top.
class UIRoot final : public engine::Behaviour {
public:
    UIRoot();
    ~UIRoot() override;
    void describe(engine::Fields& f) override;
    void Awake() override { UpdateScale(); }
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { UpdateScale(); }

    UIScaling scalingStyle = UIScaling::Constrained;
    int manualWidth = 720;
    int manualHeight = 1280;
    int minimumHeight = 320;
    int maximumHeight = 1536;
    bool fitWidth = false;
    bool fitHeight = true;

    // The virtual height of the screen in units.
    int activeHeight() const;
    // Units per screen pixel at the current screen height.
    float pixelSizeAdjustment() const;
    // Screen pixels per unit of the root's space.
    float pixelsPerUnit() const;
    void UpdateScale();

    // The root above a transform's object (or on it), if any.
    static UIRoot* Find(engine::GameObject* go);
};

} // namespace widgets
