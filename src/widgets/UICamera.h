#pragma once
// The camera of an interface tree and its input routing: hit tests in draw order, press, release, click,
// hover, drag with thresholds, selection and keys, delivered to IUIEventHandler components.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/input/Input.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class Camera;
class GameObject;
} // namespace engine

namespace widgets {

class IUIEventHandler;

// One finger's state as the routing sees it.
struct UITouch {
    int fingerId = 0;
    engine::Vector2 position, delta, totalDelta;
    engine::Ref<engine::GameObject> pressed; // where it went down
    engine::Ref<engine::GameObject> current; // what is under it now
    bool dragStarted = false;
    bool clickCancelled = false;
    float pressTime = 0;
};

// An orthographic view of its root: orthographicSize world units from the screen's centre to its top edge.
class UICamera : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    float orthographicSize = 1;
    uint32_t eventReceiverMask = 0xffffffffu; // layers whose colliders receive touches
    // Movement in screen pixels before a touch counts as a drag, and before it can no longer be a click.
    float touchDragThreshold = 40;
    float touchClickThreshold = 40;
    bool allowMultiTouch = true;
    bool useMouse = true;
    bool useKeyboard = true;

    engine::Vector2 WorldToScreen(engine::Vector3 world) const;
    engine::Vector3 ScreenToWorld(engine::Vector2 screen, float z = 0) const;
    // The screen's corners in world space (bottom left, top left, top right, bottom right), as ScreenToWorld gives
    // them; anchors ask for them every frame.
    std::array<engine::Vector3, 4> ScreenCornersToWorld() const;
    // Screen pixels per world unit.
    float pixelsPerWorldUnit() const;

    // --- routing (state of the running engine) ---
    // The event camera: the first enabled camera (its thresholds apply).
    static UICamera* current();
    // The touch being handled while an event is delivered (null outside events).
    static const UITouch* currentTouch();
    static int currentTouchID();
    // Where the last touch event happened, in screen pixels.
    static engine::Vector2 lastEventPosition();
    static engine::GameObject* hoveredObject();
    static engine::GameObject* selectedObject();
    static void SetSelectedObject(engine::GameObject* go);
    // A touch that went down on the interface is being dragged.
    static bool isDragging();

    // The topmost object with an enabled, unclipped collider at a screen point (null when none).
    static engine::GameObject* Raycast(engine::Vector2 screen);
    // Every such object, topmost first.
    static std::vector<engine::GameObject*> RaycastAll(engine::Vector2 screen);
    static bool IsOverUI(engine::Vector2 screen) { return Raycast(screen) != nullptr; }

    // Raised when the back key (Escape) goes down, after the selected object got OnKey.
    static engine::Event<>& onBackKey();

    // Delivers an event to every IUIEventHandler component of an active object, each call guarded.
    template <class F> static void Notify(engine::GameObject* go, F&& fn);
    static void NotifyEach(engine::GameObject* go, const std::function<void(IUIEventHandler&)>& fn);

    // Engine use: routes this frame's touches and keys (the widget system calls it after the input poll).
    static void ProcessInput();

private:
    // The engine camera on the same object, asked for by every anchor each frame; looked up again once it is gone.
    mutable engine::Ref<engine::Camera> camera_;
};

template <class F> void UICamera::Notify(engine::GameObject* go, F&& fn) {
    NotifyEach(go, std::function<void(IUIEventHandler&)>(std::forward<F>(fn)));
}

} // namespace widgets
