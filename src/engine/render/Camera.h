#pragma once
// A view into the world: projection, viewport, clearing, culling by layer mask and per-layer distance, and
// conversions between world, viewport and screen pixels (bottom-left origin).

#include "engine/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <vector>

namespace engine {

class Camera : public Behaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 5; // half the vertical size in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1);
    uint32_t cullingMask = 0xffffffffu;
    // Per layer: objects further than this along the view axis are not drawn; 0 uses the far plane.
    std::array<float, 32> layerCullDistances{};
    // Measure the cull distances as straight-line distance instead of along the view axis.
    bool layerCullSpherical = false;
    // Cameras draw in increasing depth; equal depths keep creation order.
    float depth = 0;
    // Viewport in 0..1 of the screen, bottom-left origin.
    Rect rect{0, 0, 1, 1};
    // Drawn over the viewport after the scene (e.g. a full-screen fade), when set.
    std::shared_ptr<Material> postEffect;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras in draw order.
    static std::vector<Camera*> allCameras();
    // The same into a caller's buffer (the render system keeps one).
    static void GetAllCameras(std::vector<Camera*>& out);
    static int allCamerasCount();

    void SetLayerCullDistances(const std::array<float, 32>& d) { layerCullDistances = d; }

    PixelRect pixelRect() const;
    int pixelWidth() const { return pixelRect().width; }
    int pixelHeight() const { return pixelRect().height; }
    float aspect() const;
    Matrix4x4 projectionMatrix() const;
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    CameraView BuildView() const;

    // x, y in pixels; z is the distance in front of the camera along its forward axis.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the pixel.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    void describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Camera() override;

    uint64_t creationOrder() const { return order_; }

private:
    bool registered_ = false;
    uint64_t order_ = 0;
};

} // namespace engine
