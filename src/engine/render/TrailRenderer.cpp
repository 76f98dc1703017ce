/*
 * Records where a moving object has been and draws that path as a ribbon turned towards the
 * camera. LateUpdate drops aged points from the front of points_ and adds new ones at the back, so
 * the deque runs from oldest to newest. CollectDraws rebuilds one reused mesh from it on each
 * call, and fewer than two points give neither bounds nor draws.
 */
#include "engine/render/TrailRenderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/RenderTypes.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::describe(Fields& f) {
    Renderer::describe(f);
    f("time", time)("startWidth", startWidth)("endWidth", endWidth)("startColor", startColor)("endColor", endColor);
    f("minVertexDistance", minVertexDistance)("emitting", emitting);
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    // Starts afresh, so no ribbon joins the place where the object was disabled to where it is
    // now.
    points_.clear();
}

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble();
    // Runs before the emitting check, so a trail that stopped emitting still fades out.
    while (!points_.empty() && now - points_.front().born > time)
        points_.pop_front();
    if (!emitting) return;
    Vector3 p = transform()->position();
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

bool TrailRenderer::worldBounds(Bounds& out) const {
    if (points_.size() < 2) return false;
    out = Bounds(points_.front().position, Vector3::zero());
    for (auto& p : points_)
        out.Encapsulate(p.position);
    // The box around the points has no thickness, so it grows by half the larger width on each
    // axis.
    out.extents += Vector3::one() * (std::max(startWidth, endWidth) * 0.5f);
    return true;
}

void TrailRenderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    if (points_.size() < 2 || sharedMaterials().empty()) return;
    if (!ribbon_) ribbon_ = std::make_shared<Mesh>();
    Mesh& m = *ribbon_;
    size_t n = points_.size();
    m.vertices.resize(n * 2);
    m.normals.assign(n * 2, -view.forward);
    m.uv.resize(n * 2);
    m.colors.resize(n * 2);
    double now = Time::timeAsDouble();
    for (size_t i = 0; i < n; ++i) {
        // 0 at the newest point (the object), 1 at the oldest.
        float age = time > 0 ? Mathf::Clamp01(static_cast<float>((now - points_[i].born) / time)) : 1.0f;
        // The direction runs between both neighbours, which smooths the bends; an end point stands
        // in for its own missing neighbour.
        Vector3 a = points_[i > 0 ? i - 1 : 0].position, b = points_[i + 1 < n ? i + 1 : n - 1].position;
        Vector3 along = (b - a).normalized();
        // Perpendicular to both the path and the line of sight, so the width shows across the
        // view.
        Vector3 side = Vector3::Cross(along, points_[i].position - view.position).normalized();
        float w = Mathf::LerpUnclamped(startWidth, endWidth, age) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, age);
        m.vertices[i * 2] = points_[i].position - side * w;
        m.vertices[i * 2 + 1] = points_[i].position + side * w;
        m.uv[i * 2] = {age, 0};
        m.uv[i * 2 + 1] = {age, 1};
        m.colors[i * 2] = m.colors[i * 2 + 1] = c;
    }
    std::vector<uint32_t> tris;
    // Four triangles a segment: 3 points make 6 vertices and 24 indices.
    tris.reserve((n - 1) * 12);
    for (uint32_t i = 0; i + 1 < n; ++i) {
        uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
        // Both windings: the ribbon is seen from either side.
        tris.insert(tris.end(), {a, b, d, a, d, c, a, d, b, a, c, d});
    }
    m.SetTriangles(std::move(tris));
    pushMeshDraws(view, ribbon_, Matrix4x4::identity(), out);
}

} // namespace engine
