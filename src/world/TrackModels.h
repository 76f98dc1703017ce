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

    size_t partCount() const { return parts_.size(); }
    // The largest boxes placed without a turn (by volume, at most `most`): the parts a device may take as hiding
    // what lies behind them.
    std::vector<engine::Bounds> SolidBoxes(size_t most) const;
    std::shared_ptr<engine::Mesh> Build(const std::string& name) const;
    // The same mesh keeping only what culling and counting read (bounds, counts): its streams are made again from
    // the parts whenever a device uploads it. For the models nothing else reads (the world's, the pickups').
    std::shared_ptr<engine::Mesh> BuildReleased(const std::string& name) const;

private:
    // A part is a shape kept for the process (a unit mesh) or a rounded box made again from its size and radius,
    // placed by a matrix: a few dozen bytes where its vertices take a kilobyte or more.
    struct Part {
        const engine::Mesh* shape = nullptr;
        engine::Vector3 roundedSize;
        float roundedRadius = 0;
        engine::Matrix4x4 matrix;
        engine::Color color;
    };
    static void Fill(const std::vector<Part>& parts, engine::Mesh& into);
    std::vector<Part> parts_;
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
