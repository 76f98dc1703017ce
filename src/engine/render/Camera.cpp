/*
 * Keeps a shared list of the enabled cameras and turns a camera's fields, its transform and the
 * screen size into matrices, frustum planes and point conversions. OnEnable and OnDisable edit the
 * list that main and GetAllCameras read. Matrices are computed anew on each call, so field changes
 * show at once. The screen conversions are the viewport ones with a step through pixelRect.
 */
#include "engine/render/Camera.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Screen.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Camera);

namespace {
std::vector<Camera*>& registry() {
    static std::vector<Camera*> r;
    return r;
}
// Starts at 1 because an order_ of 0 means the camera has not been numbered yet.
std::atomic<uint64_t> g_cameraOrder{1};
} // namespace

// The list holds raw pointers, so a camera destroyed while still registered has to take itself out
// here.
Camera::~Camera() {
    if (registered_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
}

void Camera::OnEnable() {
    // Numbered at the first enable and kept afterwards, so switching a camera off and on does not
    // change its place among equal depths or in main.
    if (!order_) order_ = g_cameraOrder++;
    if (!registered_) {
        registry().push_back(this);
        registered_ = true;
    }
}

void Camera::OnDisable() {
    if (registered_) {
        auto& r = registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
        registered_ = false;
    }
}

// Compares order_ instead of taking the first match, since a camera enabled again moves to the
// back of the list but keeps its low number.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : registry())
        if (c->CompareTag("MainCamera") && (!best || c->order_ < best->order_)) best = c;
    return best;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    GetAllCameras(out);
    return out;
}

void Camera::GetAllCameras(std::vector<Camera*>& out) {
    out.assign(registry().begin(), registry().end());
    // Orders are unique, so this is the stable order by depth without stable_sort's buffer.
    std::sort(out.begin(), out.end(), [](Camera* a, Camera* b) {
        if (a->depth != b->depth) return a->depth < b->depth;
        return a->order_ < b->order_;
    });
}

int Camera::allCamerasCount() {
    return static_cast<int>(registry().size());
}

// Rounds the two edges and subtracts, instead of rounding the size, so that adjoining viewports
// neither overlap nor leave a gap. On a screen 101 wide, the halves 0..0.5 and 0.5..1 meet at
// pixel 51 and get widths 51 and 50; rounding each width would give 51 twice.
PixelRect Camera::pixelRect() const {
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
    float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
    PixelRect p;
    p.x = static_cast<int>(std::lround(x0 * sw));
    p.y = static_cast<int>(std::lround(y0 * sh));
    p.width = std::max(0, static_cast<int>(std::lround(x1 * sw)) - p.x);
    p.height = std::max(0, static_cast<int>(std::lround(y1 * sh)) - p.y);
    return p;
}

float Camera::aspect() const {
    PixelRect p = pixelRect();
    // An empty viewport counts as square, which avoids a division by zero.
    return p.height > 0 && p.width > 0 ? static_cast<float>(p.width) / p.height : 1.0f;
}

Matrix4x4 Camera::projectionMatrix() const {
    // Keeps near above zero and far beyond near, so the depth range never collapses.
    float n = std::max(nearClipPlane, 1e-4f), f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        // orthographicSize is half the height: size 5 at aspect 2 shows 20 by 10 units.
        float h = orthographicSize, w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(Mathf::Clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    // The object's scale is left out, so view-space distances stay in world units.
    return Matrix4x4::TRS(transform()->position(), transform()->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().inverse();
}

CameraView Camera::BuildView() const {
    CameraView v;
    v.position = transform()->position();
    Quaternion r = transform()->rotation();
    v.forward = r * Vector3::forward();
    v.right = r * Vector3::right();
    v.up = r * Vector3::up();
    v.view = worldToCameraMatrix();
    v.proj = projectionMatrix();
    v.viewProj = v.proj * v.view;
    v.orthographic = orthographic;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    const Matrix4x4& m = v.viewProj;
    auto row = [&](int r) { return Vector4{m.at(r, 0), m.at(r, 1), m.at(r, 2), m.at(r, 3)}; };
    Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    // For a world point with w = 1, r3 + r0 gives clip w + x, which is not negative exactly when x
    // >= -w; the other five bound x, y and z likewise. The planes thus face inward, and as they
    // are not normalised their values are not distances.
    v.planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    return v;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = worldToCameraMatrix().MultiplyPoint(world);
    Vector4 clip = projectionMatrix() * Vector4{local.x, local.y, local.z, 1};
    // Keeps a point in the camera's own plane from dividing by zero.
    float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    PixelRect p = pixelRect();
    return {p.x + vp.x * p.width, p.y + vp.y * p.height, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    PixelRect p = pixelRect();
    return {p.width ? (s.x - p.x) / p.width : 0, p.height ? (s.y - p.y) / p.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    float nx = vp.x * 2 - 1, ny = vp.y * 2 - 1, z = vp.z;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * aspect(), ny * orthographicSize, z};
    } else {
        // Half the view height at distance 1: with a field of view of 60 and z = 10, the top edge
        // (vp.y = 1) lies about 5.77 above the axis.
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        local = {nx * t * aspect() * z, ny * t * z, z};
    }
    return cameraToWorldMatrix().MultiplyPoint(local);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(s));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    Vector3 nearP = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(nearP, transform()->forward());
    // Perspective rays fan out from the camera position through the near-plane point; orthographic
    // ones are parallel.
    return Ray(nearP, nearP - transform()->position());
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay(ScreenToViewportPoint(s));
}

void Camera::describe(Fields& f) {
    f("fieldOfView", fieldOfView)("nearClipPlane", nearClipPlane)("farClipPlane", farClipPlane);
    f("orthographic", orthographic)("orthographicSize", orthographicSize)("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor)("cullingMask", cullingMask)("layerCullDistances", layerCullDistances);
    f("layerCullSpherical", layerCullSpherical)("depth", depth)("rect", rect)("postEffect", postEffect);
}

} // namespace engine
