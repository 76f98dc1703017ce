#pragma once
// Keeps its object at a side or corner of a container widget, a clipped panel, or the screen, with offsets.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace widgets {

class UICamera;
class UIRoot;

enum class UIAnchorSide { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };
ENGINE_ENUM_NAMES(UIAnchorSide, {UIAnchorSide::BottomLeft, "BottomLeft"}, {UIAnchorSide::Left, "Left"},
                  {UIAnchorSide::TopLeft, "TopLeft"}, {UIAnchorSide::Top, "Top"}, {UIAnchorSide::TopRight, "TopRight"},
                  {UIAnchorSide::Right, "Right"}, {UIAnchorSide::BottomRight, "BottomRight"},
                  {UIAnchorSide::Bottom, "Bottom"}, {UIAnchorSide::Center, "Center"})

// Placement runs after every frame's updates (LateUpdate); only x and y change, z stays.
class UIAnchor : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    // Room for the cameras it looks up when it first starts, which may be mid-run.
    UIAnchor() { cameras_.reserve(2); }
    void Start() override { Apply(); }
    void LateUpdate() override { Apply(); }

    UIAnchorSide side = UIAnchorSide::Center;
    // A widget or a clipped panel; empty for the screen.
    engine::Ref<engine::GameObject> container;
    // Offset as a fraction of the container's size, and in screen pixels.
    engine::Vector2 relativeOffset;
    engine::Vector2 pixelOffset;
    bool runOnlyOnce = false;

    // Places the object now.
    void Apply();

private:
    // The root above the object and the cameras under the same root, in the system's order: looked up again only
    // when a parent, a root or a camera changed, or one of them was destroyed. False when it looked up again.
    bool LookUp();
    UICamera* Camera();
    engine::Ref<UIRoot> root_;
    bool hasRoot_ = false;
    std::vector<engine::Ref<UICamera>> cameras_;
    uint64_t seenParents_ = ~uint64_t(0), seenRoots_ = ~uint64_t(0);
    const void* seenSystem_ = nullptr;
    // What the last placement on the screen (no container) read: while the view, the screen, the offsets and the
    // object's own placement stand still, the same place would come out.
    bool unmoved();
    struct Placed {
        bool valid = false;
        const UICamera* camera = nullptr;
        const UIRoot* root = nullptr;
        uint64_t viewStamp = 0, selfStamp = 0;
        float pixelsPerUnit = 0;
        int width = 0, height = 0;
        UIAnchorSide side = UIAnchorSide::Center;
        engine::Vector2 relativeOffset, pixelOffset;
    } placed_;
};

} // namespace widgets
