#pragma once
// The look of the track world, made by code: rails and sleepers on gravel, trains, barriers, buses, cars, flower
// beds, water, tunnels, walls, platforms and each city's buildings, registered by name for the templates.

#include "engine/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Mesh;
class Material;
} // namespace engine

// Builds compound meshes part by part, each part with its own vertex colour.
class ModelBuilder {
public:
    // A unit shape placed by position, size (scale), Euler rotation in degrees and colour.
    void Box(engine::Vector3 center, engine::Vector3 size, engine::Color color, engine::Vector3 euler = {});
    // A box with rounded edges (radius in units, before any scaling).
    void RoundedBox(engine::Vector3 center, engine::Vector3 size, float radius, engine::Color color,
                    engine::Vector3 euler = {});
    // Upright cylinder (along y) of the given radius and height, centred at center.
    void Cylinder(engine::Vector3 center, float radius, float height, engine::Color color, engine::Vector3 euler = {},
                  int segments = 12);
    void Cone(engine::Vector3 center, float radius, float height, engine::Color color, engine::Vector3 euler = {},
              int segments = 12);
    void Sphere(engine::Vector3 center, float radius, engine::Color color, engine::Vector3 scale = {1, 1, 1});
    // A flat rectangle (width, height) seen from the front only; yaw turns its face from -z (0) about y.
    void Quad(engine::Vector3 center, engine::Vector2 size, float yaw, engine::Color color);
    // Any mesh placed by a matrix.
    void Add(const engine::Mesh& mesh, const engine::Matrix4x4& m, engine::Color color);

    size_t partCount() const { return parts_; }
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;

private:
    std::vector<engine::Vector3> vertices_, normals_;
    std::vector<engine::Color> colors_;
    std::vector<uint32_t> triangles_;
    size_t parts_ = 0;
};

// The registry of the world's models.
class TrackModels {
public:
    // Registers every model and the world's material (idempotent; done at start-up).
    static void Register();
    static bool Registered();
    // The names registered by Register, for the data test.
    static const std::vector<std::string>& Names();
    // Piece lengths that have a track bed and scenery strips.
    static const std::vector<int>& SegmentLengths();
    // The cities and sub-scenes with scenery, by name ("Bangkok", 0...).
    static const std::vector<std::string>& Cities();
    // The material every model is drawn with (lit, vertex colours).
    static std::shared_ptr<engine::Material> WorldMaterial();
};
