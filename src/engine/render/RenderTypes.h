#pragma once
// What the render system hands to a device: per camera the view, the lighting and the sorted draw list.

#include "engine/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Camera;
class Renderer;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
ENGINE_ENUM_NAMES(CameraClearFlags, {CameraClearFlags::Skybox, "Skybox"}, {CameraClearFlags::SolidColor, "SolidColor"},
                  {CameraClearFlags::Depth, "Depth"}, {CameraClearFlags::Nothing, "Nothing"});

// A camera's view for one frame, as renderers and culling need it.
struct CameraView {
    Vector3 position, forward, right, up;
    Matrix4x4 view, proj, viewProj;
    // Frustum planes (a, b, c, d) with inside where a*x + b*y + c*z + d >= 0.
    std::array<Vector4, 6> planes;
    bool orthographic = false;
    float nearClip = 0.3f, farClip = 1000;
};

struct DrawItem {
    std::shared_ptr<Mesh> mesh;
    int submesh = 0;
    std::shared_ptr<Material> material;
    Matrix4x4 model;
    int queue = 2000;
    // Distance along the camera's forward axis, for sorting.
    float depth = 0;
    int sortingOrder = 0;
    const Renderer* renderer = nullptr;
};

struct LightingState {
    bool hasLight = false;
    // The direction the light travels (the light's forward axis).
    Vector3 direction{0, -1, 0};
    Color color = Color::white();
    Color ambient;
    bool fog = false;
    Color fogColor;
    float fogStart = 0, fogEnd = 300;
};

// Integer pixel rectangle, bottom-left origin.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct CameraPass {
    const Camera* camera = nullptr;
    CameraView view;
    PixelRect viewport;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color background;
    LightingState lighting;
    // Opaque front to back, then by render queue; transparent back to front.
    std::vector<DrawItem> items;
    // Drawn over the camera's viewport after its scene (full-screen fades).
    std::shared_ptr<Material> postEffect;
};

// Counts of the last rendered frame (the same on every device).
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int64_t triangles = 0;
    int culled = 0;
    int spriteQuads = 0;
    int spriteBatches = 0;
    int64_t framesRendered = 0;
};

} // namespace engine
