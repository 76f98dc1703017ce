#pragma once
// A ribbon left behind a moving object: points older than `time` fade away; the ribbon faces the camera.

#include "engine/render/Renderer.h"

#include <deque>

namespace engine {

class TrailRenderer : public Renderer {
public:
    float time = 0.5f;
    float startWidth = 1, endWidth = 0;
    Color startColor = Color::white(), endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.1f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }

    bool worldBounds(Bounds& out) const override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;
    void describe(Fields& f) override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    struct Point {
        Vector3 position;
        double born;
    };
    std::deque<Point> points_;
    std::shared_ptr<Mesh> ribbon_;
};

} // namespace engine
