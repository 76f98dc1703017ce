/*
 * Builds the meshes of the track world from coloured primitives and puts them in the mesh library
 * by name. A ModelBuilder collects parts, each a shape, a matrix and a colour, and bakes them into
 * one mesh whose colours sit in its vertices. The vertex data is then released, and a stream
 * source kept with the mesh makes it again on demand, from a copy of the parts or, for scenery, by
 * running the seeded generator once more. Register drives all of it, and the name list and the
 * registered flag are the state it shares with the queries.
 */
#include "world/TrackModels.h"

#include "engine/LayerMask.h"
#include "engine/render/AssetLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>

using engine::Color;
using engine::Mesh;
using engine::MeshLibrary;
using engine::Vector3;

// ------------------------------------------------------------------------------------------------- builder

namespace {

// One mesh for all boxes. SolidBoxes recognises a box part by this address, so a second box mesh
// or a copy would drop out of the solid boxes unnoticed.
const Mesh& unitBox() {
    static auto m = Mesh::Box({1, 1, 1});
    return *m;
}
// Rounds the wanted number of segments up to a mesh that exists: 10 gives the 12-sided one, and
// anything above 16 gives 20. All have diameter 1 and height 1, so a matrix scale is directly a
// size.
const Mesh& unitCylinder(int segments) {
    static std::shared_ptr<Mesh> m8 = Mesh::Cylinder(0.5f, 1, 8), m12 = Mesh::Cylinder(0.5f, 1, 12),
                                 m16 = Mesh::Cylinder(0.5f, 1, 16), m20 = Mesh::Cylinder(0.5f, 1, 20);
    return segments <= 8 ? *m8 : segments <= 12 ? *m12 : segments <= 16 ? *m16 : *m20;
}
// Only two cones exist: up to 6 segments gives the six-sided one, and any higher number gives 12
// sides.
const Mesh& unitCone(int segments) {
    static std::shared_ptr<Mesh> m6 = Mesh::Cone(0.5f, 1, 6), m12 = Mesh::Cone(0.5f, 1, 12);
    return segments <= 6 ? *m6 : *m12;
}
const Mesh& unitQuad() {
    static auto m = Mesh::Quad({1, 1});
    return *m;
}
const Mesh& unitSphere() {
    static auto m = Mesh::Sphere(0.5f, 10, 7);
    return *m;
}

engine::Matrix4x4 trs(Vector3 p, Vector3 euler, Vector3 s) {
    return engine::Matrix4x4::TRS(p, engine::Quaternion::Euler(euler), s);
}

} // namespace

namespace {
// Appends a shape placed by a matrix, in its colour.
void append(const Mesh& mesh, const engine::Matrix4x4& m, Color color, std::vector<Vector3>& vertices,
            std::vector<Vector3>& normals, std::vector<Color>& colors, std::vector<uint32_t>& triangles) {
    // Triangles of the shape count from its own first vertex; this offset moves them behind what
    // is already in the streams. It must be taken before the first push_back.
    const uint32_t base = static_cast<uint32_t>(vertices.size());
    // Normals need the transposed inverse, or a stretched shape would be lit wrongly. Stretched by
    // 2 along x, a slope with normal (1, 1, 0) gets (0.5, 1, 0) before it is normalised. A size of
    // 0 on an axis leaves the matrix without an inverse, so flat parts are given a small
    // thickness.
    const engine::Matrix4x4 inv = m.inverse();
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        vertices.push_back(m.MultiplyPoint(mesh.vertices[i]));
        // A shape with fewer normals than vertices gets upward ones for the rest, so the streams
        // stay equally long.
        const Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : Vector3::up();
        // Reading the inverse column by column applies its transpose without building another
        // matrix.
        const Vector3 tn{inv.at(0, 0) * n.x + inv.at(1, 0) * n.y + inv.at(2, 0) * n.z,
                         inv.at(0, 1) * n.x + inv.at(1, 1) * n.y + inv.at(2, 1) * n.z,
                         inv.at(0, 2) * n.x + inv.at(1, 2) * n.y + inv.at(2, 2) * n.z};
        normals.push_back(tn.normalized());
        colors.push_back(color);
    }
    const Vector3 c0{m.at(0, 0), m.at(1, 0), m.at(2, 0)};
    const Vector3 c1{m.at(0, 1), m.at(1, 1), m.at(2, 1)};
    const Vector3 c2{m.at(0, 2), m.at(1, 2), m.at(2, 2)};
    // The triple product of the axes is the determinant. When it is negative the matrix mirrors
    // the shape, which reverses the winding, so two corners of each triangle are swapped below to
    // keep the outside facing out.
    const bool flip = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& src = mesh.GetTriangles(s);
        // An incomplete triple at the end of the list is ignored. All submeshes go into the one
        // triangle list, so a model ends up with a single submesh.
        for (size_t i = 0; i + 2 < src.size(); i += 3) {
            triangles.push_back(base + src[i]);
            triangles.push_back(base + (flip ? src[i + 2] : src[i + 1]));
            triangles.push_back(base + (flip ? src[i + 1] : src[i + 2]));
        }
    }
}
} // namespace

// The size goes into the matrix as its scale; SolidBoxes later reads it back from the diagonal,
// which works only while the box is not turned.
void ModelBuilder::Box(Vector3 center, Vector3 size, Color color, Vector3 euler) {
    parts_.push_back({&unitBox(), {}, 0, trs(center, euler, size), color});
}

// A null shape marks a rounded box. Its size stays out of the matrix, since scaling a finished
// mesh would stretch the corner radius differently on each axis; Fill makes a mesh of the right
// size instead.
void ModelBuilder::RoundedBox(Vector3 center, Vector3 size, float radius, Color color, Vector3 euler) {
    parts_.push_back({nullptr, size, radius, trs(center, euler, {1, 1, 1}), color});
}

// The unit mesh has radius 0.5, hence the doubled radius as scale. The height runs along y, so a
// turn of 90 about z lays the cylinder across the track, as the wheels need.
void ModelBuilder::Cylinder(Vector3 center, float radius, float height, Color color, Vector3 euler, int segments) {
    parts_.push_back({&unitCylinder(segments), {}, 0, trs(center, euler, {radius * 2, height, radius * 2}), color});
}

void ModelBuilder::Cone(Vector3 center, float radius, float height, Color color, Vector3 euler, int segments) {
    parts_.push_back({&unitCone(segments), {}, 0, trs(center, euler, {radius * 2, height, radius * 2}), color});
}

// The scale stretches the ball per axis on top of its radius: radius 7 with a y scale of 1.1 is 14
// wide and 15.4 high.
void ModelBuilder::Sphere(Vector3 center, float radius, Color color, Vector3 scale) {
    parts_.push_back({&unitSphere(), {}, 0, trs(center, {}, scale * (radius * 2)), color});
}

void ModelBuilder::Quad(Vector3 center, engine::Vector2 size, float yaw, Color color) {
    parts_.push_back({&unitQuad(), {}, 0, trs(center, {0, yaw, 0}, {size.x, size.y, 1}), color});
}

// Bakes the parts in the order they were added, which is also the drawing order inside the mesh;
// the models rely on that to put covering parts first. Both Build and the stream source come
// through here, so a mesh made again matches the first one.
void ModelBuilder::Fill(const std::vector<Part>& parts, Mesh& into) {
    std::vector<Vector3> vertices, normals;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
    for (const Part& p : parts) {
        if (p.shape) {
            append(*p.shape, p.matrix, p.color, vertices, normals, colors, triangles);
        } else {
            // Made for this one part and dropped after it is appended, as size and radius differ
            // from part to part.
            auto rounded = Mesh::RoundedBox(p.roundedSize, p.roundedRadius, 2);
            append(*rounded, p.matrix, p.color, vertices, normals, colors, triangles);
        }
    }
    // Copied rather than moved, so the mesh holds no spare capacity.
    into.vertices = vertices;
    into.normals = normals;
    into.colors = colors;
    // The models have no texture, but the stream is filled with zeros to the vertex count so that
    // all vertex streams have equal length.
    into.uv.assign(vertices.size(), engine::Vector2{});
    into.SetTriangles(triangles);
}

// The bounds are computed while the vertices are still there; BuildReleased drops the streams only
// after this returns.
std::shared_ptr<Mesh> ModelBuilder::Build(const std::string& name) const {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    Fill(parts_, *m);
    m->RecalculateBounds();
    return m;
}

// Reads the boxes from the parts instead of the mesh, so it also works after the streams were
// released. Rounded boxes, cylinders, cones, spheres and quads never count, nor do turned boxes,
// whose matrix has entries off the diagonal. The power box gives three, with volumes 160, about 14
// and 0.8, largest first.
std::vector<engine::Bounds> ModelBuilder::SolidBoxes(size_t most) const {
    std::vector<engine::Bounds> boxes;
    for (const Part& p : parts_) {
        if (p.shape != &unitBox()) continue;
        const engine::Matrix4x4& m = p.matrix;
        bool unturned = true;
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (r != c && m.at(r, c) != 0.0f) unturned = false;
        const Vector3 size{m.at(0, 0), m.at(1, 1), m.at(2, 2)};
        if (!unturned || size.x <= 0 || size.y <= 0 || size.z <= 0) continue;
        boxes.emplace_back(Vector3{m.at(0, 3), m.at(1, 3), m.at(2, 3)}, size);
    }
    // Only used for comparing, so the product of the extents serves as well as that of the full
    // sizes.
    const auto volume = [](const engine::Bounds& b) { return b.extents.x * b.extents.y * b.extents.z; };
    // Stable, so boxes of equal volume keep the order in which they were added and the cut below
    // picks the same ones on each start.
    std::stable_sort(boxes.begin(), boxes.end(),
                     [&](const engine::Bounds& a, const engine::Bounds& b) { return volume(a) > volume(b); });
    if (boxes.size() > most) boxes.resize(most);
    boxes.shrink_to_fit();
    return boxes;
}

// The stream source owns a copy of the parts, so the builder may go out of scope while the mesh
// lives on. The shape pointers in that copy stay valid because the unit meshes are function
// statics.
std::shared_ptr<Mesh> ModelBuilder::BuildReleased(const std::string& name) const {
    std::shared_ptr<Mesh> m = Build(name);
    m->SetStreamSource([parts = std::vector<Part>(parts_)](Mesh& into) { Fill(parts, into); });
    m->ReleaseStreams();
    return m;
}

// ------------------------------------------------------------------------------------------------- models

namespace {

// A small deterministic generator, so each model looks the same on every start (the game's shared one is left
// alone).
class Dice {
public:
    // The multiplier is odd, so different seeds always give different starting states, and
    // neighbouring seeds start far apart.
    explicit Dice(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    // One xorshift step, then the low 24 bits divided by 2 to the 24th. A float holds 24 bits
    // exactly, so the result reaches 0 but never rounds up to 1. Each call moves the state on, so
    // an added or removed draw changes everything drawn after it in the same model.
    float Next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return static_cast<float>(s_ & 0xFFFFFF) / static_cast<float>(0x1000000);
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    // An index from 0 to n - 1, for n of at least 1: with n = 3, a draw of 0.7 gives 2.1 and so
    // index 2. The min catches a product that rounds up to n.
    int Pick(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }
    template <class T, size_t N> const T& Of(const std::array<T, N>& a) { return a[static_cast<size_t>(Pick(N))]; }

private:
    uint32_t s_;
};

// Splits a 0xRRGGBB value into bytes: 0xD23A2E becomes 210, 58, 46.
Color hex(uint32_t rgb) {
    return Color::FromBytes(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                            static_cast<int>(rgb & 0xFF));
}
// Darkens with k below 1 and brightens above it, without clamping; alpha is left alone.
Color shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A function static, so the list exists from the first call, whatever the order in which other
// statics are set up.
std::vector<std::string>& names() {
    static std::vector<std::string> n;
    return n;
}

// The way into the library for all models but the scenery. The solid boxes come from the builder,
// since the mesh has already let go of its vertices, and at most the four largest are kept.
void reg(const std::string& name, const ModelBuilder& b) {
    std::shared_ptr<Mesh> mesh = b.BuildReleased(name);
    mesh->solidBoxes = b.SolidBoxes(4);
    MeshLibrary::Register(name, std::move(mesh));
    names().push_back(name);
}

// Lanes 20 apart around x = 0.
constexpr std::array<float, 3> kLaneX = {-20, 0, 20};

const Color kRail = hex(0x9AA0A6);
const Color kRailDark = hex(0x5C5F63);
const Color kSleeper = hex(0x5A4636);
const Color kGravel = hex(0x77706A);
const Color kGravelDark = hex(0x5E5853);
const Color kConcrete = hex(0xB8B4AC);
const Color kSteel = hex(0x6E757C);
const Color kDark = hex(0x26292E);
const Color kGlass = hex(0x31465C);
const Color kLitWindow = hex(0xF4D98A);
const Color kWhite = hex(0xF2F2EE);
const Color kRed = hex(0xD23A2E);
const Color kYellow = hex(0xF2C230);
const Color kBlack = hex(0x222222);

// ---- the track bed: three lanes of rails on sleepers, gravel, overhead wires ----
void trackBed(int length) {
    ModelBuilder b;
    const float L = static_cast<float>(length);
    // Top layer first: what lies under the rails and sleepers then fails the depth test before it is shaded.
    for (float x : kLaneX) {
        for (float side : {-5.5f, 5.5f}) {
            // The rail head spans y 1.325 to 1.575 and the web below it 0.5 to 1.4, so they
            // overlap a little and leave no gap; the web stands on the sleepers, whose top is at
            // 0.5.
            b.Box({x + side, 1.45f, L / 2}, {1.1f, 0.25f, L}, kRail);
            b.Box({x + side, 0.95f, L / 2}, {0.9f, 0.9f, L}, kRailDark);
        }
        // The contact wire above each lane.
        b.Box({x, 47, L / 2}, {0.15f, 0.15f, L}, kDark);
    }
    for (float x : kLaneX)
        for (float z = 3; z < L; z += 7)
            b.Box({x, 0.25f, z}, {15, 0.5f, 2.2f}, kSleeper);
    // Each lane's gravel reaches down to the bed's bottom, and the darker bed is laid only in the strips between
    // and beside the lanes (a little under their edges, so no seam shows): no bed lies hidden under the lanes.
    for (float x : kLaneX)
        b.Box({x, -0.3f, L / 2}, {17, 0.8f, L}, kGravel);
    // The lanes' gravel ends at 28.5, 11.5 and 8.5 on either side, so each strip reaches half a
    // unit under it. The strips' top is at 0 and the gravel's at 0.1, which keeps the two surfaces
    // from flickering in the overlap.
    const std::pair<float, float> strips[] = {{-33, -28}, {-12, -8}, {8, 12}, {28, 33}};
    for (auto [from, to] : strips)
        b.Box({(from + to) / 2, -0.35f, L / 2}, {to - from, 0.7f, L}, kGravelDark);
    // The length is part of the name, as in trackbed_240. Register looks for trackbed_400 to tell
    // whether the models are still in the library.
    reg("trackbed_" + std::to_string(length), b);
}

// ---- trains ----
struct Livery {
    // Becomes part of the mesh names, as in train_orange_2, so changing it renames the meshes.
    const char* name;
    Color body, stripe, roof, door;
};
const std::array<Livery, 4> kLiveries = {{
    {"orange", hex(0xE07A2F), hex(0xF7E7C6), hex(0x9C9A96), hex(0xC8652A)},
    {"silver", hex(0xC9CED4), hex(0x2B5FAE), hex(0x8C9198), hex(0xA7ADB4)},
    {"green", hex(0x2F7D5B), hex(0xF1C94A), hex(0x7E8480), hex(0x276A4D)},
    {"blue", hex(0x2A4E8F), hex(0xE8E8E8), hex(0x8B8F96), hex(0x233F72)},
}};

// One car from z0, 58 long, 24 high overall (the collider is 16 x 24).
void trainCar(ModelBuilder& b, float z0, const Livery& l, bool front, bool lit) {
    // Cars are placed 60 apart, so a length of 58 leaves a gap of 2 between them.
    const float len = 58;
    const float zc = z0 + len / 2;
    b.Box({0, 2.6f, zc}, {14.5f, 2.8f, len - 4}, kDark);
    // One cylinder across the car shows as a wheel on both sides. The 10 segments asked for become
    // 12.
    for (float dz : {7.0f, 13.0f, len - 13.0f, len - 7.0f})
        b.Cylinder({0, 2.3f, z0 + dz}, 2.1f, 14.8f, kBlack, {0, 0, 90}, 10);
    b.Box({0, 13.2f, zc}, {16, 17.6f, len}, l.body);
    // Stripe, doors and windows are boxes through the whole car, each a little wider than the one
    // below: body 16, stripe 16.2, doors 16.25, windows 16.3. The steps keep the faces from
    // coinciding, and where windows and doors meet the window wins.
    b.Box({0, 8.2f, zc}, {16.2f, 1.8f, len}, l.stripe);
    b.RoundedBox({0, 22.6f, zc}, {15.4f, 3.0f, len - 0.4f}, 1.2f, l.roof);
    // Six windows per car, from 6 to 48.5 behind its start.
    for (float z = z0 + 6; z < z0 + len - 5; z += 8.5f)
        b.Box({0, 15.6f, z}, {16.3f, 5.2f, 5.6f}, kGlass);
    for (float dz : {len * 0.25f, len * 0.75f})
        b.Box({0, 11, z0 + dz}, {16.25f, 13, 4.6f}, l.door);
    for (float dz : {12.0f, len - 12.0f})
        b.Box({0, 24.6f, z0 + dz}, {6, 1.2f, 8}, kSteel);
    // The front looks towards -z, so its parts sit slightly before z0. The lit flag changes
    // nothing but colours, so standing and moving trains have the same shape.
    if (front) {
        b.Box({0, 16, z0 - 0.15f}, {13, 6, 0.4f}, kGlass);
        b.Box({0, 9.5f, z0 - 0.2f}, {16, 2.2f, 0.5f}, l.stripe);
        for (float x : {-5.0f, 5.0f})
            b.Box({x, 6, z0 - 0.25f}, {2.6f, 1.6f, 0.5f}, lit ? hex(0xFFF6C8) : hex(0xE9E3C2));
        b.Box({0, 20.2f, z0 - 0.2f}, {5, 1.4f, 0.4f}, lit ? hex(0xFFEEA0) : kDark);
    }
}

void trains() {
    for (const Livery& l : kLiveries)
        for (int cars : {2, 3}) {
            ModelBuilder b;
            // Only the first car gets a front. Two cars end at z = 118 and three at 178, since the
            // last gap is not filled.
            for (int i = 0; i < cars; ++i)
                trainCar(b, 60.0f * static_cast<float>(i), l, i == 0, false);
            reg(std::string("train_") + l.name + "_" + std::to_string(cars), b);
        }
    // Moving trains always have three cars, so their names carry no number.
    for (const Livery& l : kLiveries) {
        ModelBuilder b;
        for (int i = 0; i < 3; ++i)
            trainCar(b, 60.0f * static_cast<float>(i), l, i == 0, true);
        reg(std::string("train_moving_") + l.name, b);
    }
}

// A ramp from the ground at z = 0 up to 25 at z = 60, boarded and striped.
void ramp() {
    ModelBuilder b;
    // About 22.6 degrees, with a slope length of exactly 65. The angle is negated when used, so
    // that the end at z = 60 is the raised one.
    const float angle = std::atan2(25.0f, 60.0f) * engine::Mathf::Rad2Deg;
    const float len = std::sqrt(25.0f * 25 + 60.0f * 60);
    // The centre is lowered by half the board's thickness, so its upper side, not its middle,
    // follows the slope.
    b.Box({0, 12.5f - 0.6f, 30}, {15, 1.2f, len}, hex(0x8A6A45), {-angle, 0, 0});
    // Ten stripes, the first at z = 3 and height 1.25, the last at z = 57 and height 23.75. They
    // are tilted like the board so that they lie flat on it.
    for (float t = 0.05f; t < 1; t += 0.1f)
        b.Box({0, 25 * t - 0.0f, 60 * t}, {15.2f, 0.3f, 1.4f}, kYellow, {-angle, 0, 0});
    for (float x : {-7.6f, 7.6f}) {
        b.Box({x, 12.5f + 0.6f, 30}, {0.6f, 1.6f, len}, kSteel, {-angle, 0, 0});
        // Each post reaches from the ground to the slope: at z = 34 it is about 14.2 high and
        // centred at half of that. All other parts of the ramp are tilted, so its solid boxes are
        // the four tallest posts, those at z = 46 and z = 58.
        for (float z = 10; z < 60; z += 12)
            b.Box({x, 25 * z / 60 / 2, z}, {0.8f, 25 * z / 60, 0.8f}, kSteel);
    }
    reg("ramp", b);
}

// ---- barriers ----
void barriers() {
    {
        ModelBuilder b; // jump over: 10 high
        for (float x : {-7.5f, 7.5f})
            b.Box({x, 5, 1}, {1.2f, 10, 1.2f}, kWhite);
        for (int i = 0; i < 8; ++i)
            b.Box({-7 + 2 * static_cast<float>(i) + 1, 8.3f, 1}, {2, 3, 1}, i % 2 ? kWhite : kRed);
        b.Box({0, 4, 1}, {15, 1, 0.8f}, kRed);
        for (float x : {-7.5f, 7.5f})
            b.Box({x, 0.3f, 1}, {3, 0.6f, 3}, kDark);
        reg("barrier_jump", b);
    }
    {
        ModelBuilder b; // roll under: board 10..18 on tall posts
        for (float x : {-8.6f, 8.6f})
            b.Box({x, 10, 1}, {1.2f, 20, 1.2f}, kSteel);
        for (int i = 0; i < 8; ++i)
            b.Box({-7 + 2 * static_cast<float>(i) + 1, 14, 1}, {2, 8, 1}, i % 2 ? kYellow : kBlack);
        b.Box({0, 18.4f, 1}, {17.6f, 0.8f, 1.1f}, kSteel);
        for (float x : {-6.0f, 6.0f})
            b.Box({x, 19.6f, 1}, {1.6f, 1.6f, 1.2f}, hex(0xFF5533));
        reg("barrier_roll", b);
    }
    {
        ModelBuilder b; // too high to jump: 26
        b.Box({0, 13, 1}, {16, 26, 1.6f}, hex(0x8E2F25));
        // Five bands, from y = 3 to 23. They start at z = -0.15 while the wall's face is at 0.2,
        // so they stand out towards the runner.
        for (float y = 3; y < 26; y += 5)
            b.Box({0, y, 0.1f}, {16.2f, 0.8f, 0.5f}, kWhite);
        for (float x : {-8.2f, 8.2f})
            b.Box({x, 13.5f, 1}, {1, 27, 2}, kSteel);
        b.Box({0, 22, -0.1f}, {6, 3, 0.4f}, kYellow);
        reg("barrier_high", b);
    }
    {
        ModelBuilder b; // a power box beside a lane: a stumble
        b.Box({0, 4, 2}, {5, 8, 4}, hex(0x7B8C6E));
        b.Box({0, 8.3f, 2}, {5.4f, 0.6f, 4.4f}, kSteel);
        b.Box({0, 5, -0.05f}, {2, 2, 0.2f}, kYellow);
        reg("powerbox", b);
    }
}

// ---- animals on the track ----
void creatures() {
    {
        ModelBuilder b; // a dog running at the runner (its nose towards -z), low enough to jump
        const Color fur = hex(0x9A6B3F);
        b.RoundedBox({0, 4.5f, 8}, {5, 4, 11}, 1.5f, fur);
        b.RoundedBox({0, 6.5f, 1.5f}, {4, 3.6f, 4}, 1.2f, shade(fur, 1.1f));
        b.Box({0, 5.6f, -0.8f}, {2, 1.6f, 1.6f}, kBlack);
        for (float x : {-1.6f, 1.6f})
            b.Box({x, 8.6f, 2.5f}, {1, 1.8f, 1}, shade(fur, 0.7f));
        for (float x : {-1.8f, 1.8f})
            for (float z : {4.5f, 11.5f})
                b.Box({x, 1.3f, z}, {1.2f, 2.6f, 1.2f}, shade(fur, 0.8f));
        // The tail is turned, so it never counts as a solid box, just as the rounded body and head
        // do not.
        b.Box({0, 6.5f, 14.5f}, {0.8f, 0.8f, 3}, fur, {-30, 0, 0});
        reg("animal_dog", b);
    }
    {
        ModelBuilder b; // a crocodile sliding at the runner out of the canal
        const Color skin = hex(0x4C6B34);
        b.RoundedBox({0, 2.2f, 16}, {7, 3.4f, 18}, 1.4f, skin);
        b.RoundedBox({0, 2, 3.5f}, {5, 2.4f, 8}, 1, shade(skin, 1.1f));
        b.Box({0, 1.3f, 3}, {4.6f, 0.6f, 7}, hex(0xE8E2C8));
        for (float x : {-1.6f, 1.6f})
            b.Sphere({x, 3.5f, 6}, 0.7f, kYellow);
        b.RoundedBox({0, 1.6f, 27}, {3, 2, 8}, 0.8f, skin);
        for (int i = 0; i < 6; ++i)
            b.Box({0, 4.1f, 10.0f + 2.5f * static_cast<float>(i)}, {1.2f, 0.8f, 1}, shade(skin, 0.7f));
        for (float x : {-4.0f, 4.0f})
            for (float z : {9.0f, 21.0f})
                b.Box({x, 0.8f, z}, {2, 1.6f, 2}, shade(skin, 0.85f));
        reg("crocodile", b);
    }
}

// ---- road vehicles ----
void vehicles() {
    // The first of each pair is used unchanged as the mesh name.
    const std::array<std::pair<const char*, Color>, 2> buses = {
        {{"bus_red", hex(0xC7352B)}, {"bus_yellow", hex(0xE9B92F)}}};
    for (const auto& [name, c] : buses) {
        ModelBuilder b;
        b.RoundedBox({0, 9, 30}, {16, 14, 60}, 1.5f, c);
        // Wider than the body by 0.2 so that the glass shows on both sides; the white line below
        // is wider again.
        b.Box({0, 11.5f, 31}, {16.2f, 4, 50}, kGlass);
        b.Box({0, 11, -0.1f}, {13, 7, 0.5f}, kGlass);
        b.Box({0, 5, 30}, {16.3f, 1, 60}, kWhite);
        b.RoundedBox({0, 16.4f, 30}, {15, 1.2f, 56}, 0.5f, kWhite);
        for (float z : {9.0f, 47.0f})
            b.Cylinder({0, 2.4f, z}, 2.4f, 15.6f, kBlack, {0, 0, 90}, 12);
        for (float x : {-5.5f, 5.5f})
            b.Box({x, 4, -0.2f}, {2.4f, 1.2f, 0.4f}, hex(0xFFF3C0));
        reg(name, b);
    }
    const std::array<std::pair<const char*, Color>, 3> cars = {
        {{"car_taxi", hex(0xF2C12E)}, {"car_white", hex(0xE6E6E1)}, {"car_teal", hex(0x2F8C8C)}}};
    for (const auto& [name, c] : cars) {
        ModelBuilder b;
        b.RoundedBox({0, 4.2f, 14}, {13, 5, 28}, 1.2f, c);
        b.RoundedBox({0, 8.2f, 15}, {11, 4, 14}, 1.2f, shade(c, 0.95f));
        b.Box({0, 8.3f, 15}, {11.2f, 2.6f, 12}, kGlass);
        for (float z : {6.0f, 22.0f})
            b.Cylinder({0, 2, z}, 2, 13.4f, kBlack, {0, 0, 90}, 10);
        for (float x : {-4.5f, 4.5f})
            b.Box({x, 4.5f, -0.1f}, {2, 1, 0.3f}, hex(0xFFF3C0));
        // Only the taxi gets the roof sign. The test goes by the mesh name, so renaming the taxi
        // above would lose it.
        if (std::string(name) == "car_taxi") b.Box({0, 10.6f, 15}, {3, 1, 2}, kWhite);
        reg(name, b);
    }
}

// ---- flower bed, water, passages ----
void trackside() {
    {
        ModelBuilder b;
        b.Box({0, 3, 15}, {16, 6, 30}, hex(0x9C948A));
        b.Box({0, 6.1f, 15}, {14.4f, 0.4f, 28.4f}, hex(0x4E3A2A));
        // A fixed seed, so the flowers stand in the same places on each start.
        Dice d(17);
        const std::array<Color, 4> flowers = {hex(0xE4425B), hex(0xF5D03B), hex(0xF18AB0), hex(0xFFFFFF)};
        for (int i = 0; i < 26; ++i) {
            // The middles stay on the soil, which reaches 7.2 to either side and from z = 0.8 to
            // 29.2.
            const Vector3 p{d.Range(-6, 6), 7.5f, d.Range(2, 28)};
            b.Sphere(p, 1.6f, hex(0x3F8A3A));
            // The flower's top is at 9.8 and the leaves' at 9.1, so the head shows above them.
            b.Sphere(p + Vector3{0, 1.4f, 0}, 0.9f, d.Of(flowers));
        }
        reg("flowerbed", b);
    }
    {
        ModelBuilder b; // a water channel of 60
        // The channel floods the rails of its lane.
        b.Box({0, 0.9f, 30}, {17, 1.8f, 60}, hex(0x2E7FA8));
        // The layers rise in small steps so that no two tops coincide: water at 1.8, the light
        // patch at 1.95, the ripples at 1.995. The rails end at 1.575 and stay covered.
        b.Box({0, 1.85f, 30}, {12, 0.2f, 52}, hex(0x4BA3C9));
        for (float z = 8; z < 56; z += 12)
            b.Box({-2, 1.97f, z}, {6, 0.05f, 0.6f}, hex(0x9FD3EA));
        for (float x : {-8.8f, 8.8f})
            b.Box({x, 1.2f, 30}, {1.2f, 2.4f, 60}, hex(0x8D8A83));
        for (float z : {0.0f, 60.0f})
            b.Box({0, 1.2f, z}, {18.8f, 2.4f, 1.2f}, hex(0x8D8A83));
        reg("water_60", b);
    }
    {
        ModelBuilder b; // a road bridge over the three lanes: the runner cannot jump below it
        b.Box({0, 27, 15}, {86, 6, 30}, hex(0x8F8B84));
        b.Box({0, 30.5f, 15}, {86, 1, 30}, kDark);
        for (float x : {-42.0f, 42.0f})
            b.Box({x, 33, 15}, {1.5f, 6, 30}, kSteel);
        // The piers stand beyond the outer lanes and are 24 high, which is where the deck's
        // underside begins.
        for (float x : {-34.0f, 34.0f})
            for (float z : {4.0f, 26.0f})
                b.Box({x, 12, z}, {5, 24, 5}, hex(0x7F7B74));
        b.Box({0, 24.2f, -0.1f}, {70, 1.2f, 0.4f}, kYellow);
        reg("underpass", b);
    }
    {
        ModelBuilder b; // concrete blocks funnelling into the middle lane, 80 long
        for (float x : {-20.0f, 20.0f}) {
            // The blocks cover x from 12 to 28 on each side, so the open passage is 24 wide around
            // the middle lane.
            b.Box({x, 10, 40}, {16, 20, 80}, hex(0xA8A49C));
            b.Box({x, 20.3f, 40}, {16.4f, 0.6f, 80.4f}, hex(0x8A867F));
            // Chevrons on the front point to the passage.
            for (int i = 0; i < 3; ++i)
                b.Box({x + (x < 0 ? 4.0f : -4.0f) * static_cast<float>(i - 1), 10, -0.2f}, {3, 12, 0.4f},
                      i % 2 ? kWhite : kRed, {0, 0, x < 0 ? -25.0f : 25.0f});
        }
        for (float x : {-11.5f, 11.5f})
            b.Box({x, 24, 40}, {1, 8, 80}, kSteel);
        b.Box({0, 28, 2}, {24, 2, 2}, kSteel);
        reg("oneway", b);
    }
    {
        ModelBuilder b; // a speed-up strip of 40
        b.Box({0, 0.05f, 20}, {16, 0.2f, 40}, hex(0x1E2D4A));
        // Five pairs of bars; the two bars of a pair are turned opposite ways and together form an
        // arrow.
        for (float z = 4; z < 40; z += 8) {
            b.Box({-3.2f, 0.2f, z}, {1.4f, 0.2f, 7}, hex(0x3FE0FF), {0, 40, 0});
            b.Box({3.2f, 0.2f, z}, {1.4f, 0.2f, 7}, hex(0x3FE0FF), {0, -40, 0});
        }
        reg("speedstrip", b);
    }
    for (int side : {-1, 1}) {
        ModelBuilder b; // a wall of 200 beside an outer lane to run along
        // Subtracting side times an offset from x moves a detail towards the track on either side.
        // The left wall's inner face is at -28.75 and its grooves reach to -28.6, so they stand
        // out by 0.15.
        const float x = 30.0f * static_cast<float>(side);
        b.Box({x, 22, 100}, {2.5f, 44, 200}, hex(0x8E4A3A));
        for (float y = 4; y < 44; y += 4)
            b.Box({x - side * 1.3f, y, 100}, {0.2f, 0.4f, 200}, hex(0x6F392C));
        for (float z = 10; z < 200; z += 30)
            b.Box({x - side * 1.35f, 18, z}, {0.3f, 10, 12}, side < 0 ? hex(0x3FA7D6) : hex(0xF29E4C));
        b.Box({x, 44.5f, 100}, {3, 1, 200}, kConcrete);
        reg(side < 0 ? "runwall_left" : "runwall_right", b);
    }
    {
        ModelBuilder b; // a covered section of 400 over all lanes
        for (float x : {-36.0f, 36.0f})
            b.Box({x, 32, 200}, {6, 64, 400}, hex(0x6E6A63));
        b.Box({0, 66, 200}, {78, 6, 400}, hex(0x5E5A54));
        // Eleven beams, including one at each end. The lamps below start at 20 and so hang midway
        // between two beams.
        for (float z = 0; z <= 400; z += 40)
            b.Box({0, 62, z}, {72, 2.5f, 3}, hex(0x4A4742));
        for (float z = 20; z < 400; z += 40)
            for (float x : {-32.5f, 32.5f})
                b.Box({x, 40, z}, {0.6f, 2, 6}, kLitWindow);
        b.Box({0, 68, -1}, {80, 10, 2}, hex(0x7A756D));
        reg("tunnel_400", b);
    }
    {
        ModelBuilder b; // the gate between two sub-scenes: a signal bridge over the tracks
        for (float x : {-40.0f, 40.0f})
            b.Box({x, 30, 10}, {4, 60, 4}, kSteel);
        b.Box({0, 58, 10}, {84, 4, 3}, kSteel);
        b.Box({0, 54, 10}, {84, 1, 1.5f}, kSteel);
        for (float x : kLaneX) {
            b.Box({x, 50, 9}, {4, 7, 2}, kDark);
            b.Sphere({x, 52, 7.8f}, 1, hex(0x48E070));
            b.Sphere({x, 48.5f, 7.8f}, 1, hex(0x3A3A3A));
        }
        reg("signalgate", b);
    }
    {
        ModelBuilder b; // the in-run chest
        // Centred on z = 0 instead of reaching forward from it, so an object's position is the
        // middle of the chest.
        b.Box({0, 3, 0}, {8, 6, 6}, hex(0x8A4E24));
        b.RoundedBox({0, 6.6f, 0}, {8.2f, 2.6f, 6.2f}, 1, hex(0xA65F2B));
        for (float x : {-3.0f, 3.0f})
            b.Box({x, 4.5f, 0}, {1, 6.6f, 6.3f}, hex(0xE8C04A));
        b.Box({0, 5, -3.1f}, {1.6f, 2, 0.4f}, hex(0xE8C04A));
        reg("chest", b);
    }
    {
        ModelBuilder b; // cardboard boxes stacked in a lane, kicked away by the runner
        b.Box({0, 2.5f, 2.5f}, {6, 5, 5}, hex(0xB98B54));
        b.Box({0.4f, 5.02f, 2.5f}, {1.2f, 0.06f, 5.05f}, hex(0xD9C7A0));
        // The upper box and its tape share the same turn of 18 and the same centre; change them
        // together or the tape leaves the box.
        b.Box({-0.6f, 7, 2.8f}, {4, 4, 4}, hex(0xA87A46), {0, 18, 0});
        b.Box({-0.6f, 9.02f, 2.8f}, {0.9f, 0.06f, 4.05f}, hex(0xD9C7A0), {0, 18, 0});
        reg("kickbox", b);
    }
    {
        ModelBuilder b; // a level crossing's post beside the track; its arm is a mesh of its own
        b.Box({0, 6, 0}, {1.4f, 12, 1.4f}, kWhite);
        b.Box({0, 10, -0.8f}, {3.6f, 1.6f, 0.4f}, kDark);
        b.Sphere({-1, 10, -1.05f}, 0.6f, kRed);
        b.Sphere({1, 10, -1.05f}, 0.6f, kRed);
        b.Box({0, 4, 0}, {2.6f, 3, 2.6f}, kSteel);
        reg("crossing_post", b);
        ModelBuilder arm; // pivots at its root, lies along +x
        // Six segments of 2.4 cover x from 0.8 to 15.2. The pivot stays at x = 0, so a turn of the
        // object swings the arm about its root.
        for (int i = 0; i < 6; ++i)
            arm.Box({2 + 2.4f * static_cast<float>(i), 0, 0}, {2.4f, 0.8f, 0.8f}, i % 2 ? kRed : kWhite);
        reg("crossing_arm", arm);
    }
    {
        // A flight of steps over the three lanes, rising 25 over 100. Each step is only as tall as its riser: the
        // flight is seen from above, where the treads and risers hide everything under them, and a step down to
        // the ground would rasterize its whole front behind the steps before it.
        ModelBuilder b;
        for (int i = 0; i < 20; ++i) {
            const float z = 2.5f + 5 * static_cast<float>(i);
            // Height of the step's top: 1.25 for the first step and 25 for the last, whose middle
            // is at z = 97.5. The box hangs down from there by one riser, to the top of the step
            // before.
            const float h = 1.25f * static_cast<float>(i + 1);
            b.Box({0, h - 0.625f, z}, {64, 1.25f, 5}, i % 2 ? hex(0x9A958C) : hex(0xA8A399));
            b.Box({0, h - 0.1f, z - 2.3f}, {64, 0.3f, 0.4f}, kYellow);
        }
        // The posts start on the line of the slope, 0.25 per unit of z, and rise 10 above it.
        for (float x : {-33.0f, 33.0f})
            for (float z = 0; z <= 100; z += 20)
                b.Box({x, 0.25f * z + 5, z}, {1, 10, 1}, kSteel);
        reg("stairs_100", b);
        ModelBuilder deck; // the raised walk between two flights, 150 long, as thin as a step for the same reason
        // The top is at 25, level with the last step of stairs_100, so flight and deck join
        // without an edge.
        deck.Box({0, 24.375f, 75}, {64, 1.25f, 150}, hex(0x8F8A82));
        deck.Box({0, 25.1f, 75}, {62, 0.3f, 150}, hex(0x6F6A63));
        for (float x : {-33.0f, 33.0f})
            deck.Box({x, 28, 75}, {1, 6, 150}, kSteel);
        reg("stairs_deck_150", deck);
    }
    {
        ModelBuilder b; // hills on the horizon, kept level with the runner far ahead
        Dice d(41);
        // The hills stand 120 to 220 apart and are at least 320 wide, so neighbours overlap at the
        // foot and leave no gap in the range.
        for (float x = -1800; x <= 1800; x += d.Range(120, 220)) {
            const float h = d.Range(90, 260);
            b.Cone({x, h / 2, d.Range(-60, 60)}, d.Range(160, 300), h, shade(hex(0x7F9CB4), d.Range(0.9f, 1.08f)), {},
                   10);
        }
        reg("backdrop_hills", b);
    }
    // Looks of the power-ups for objects that show one without being the pickup itself.
    {
        ModelBuilder b;
        b.RoundedBox({0, 0, 0}, {5, 5, 5}, 1.2f, kYellow);
        b.Box({0, 0, -2.6f}, {2.4f, 2.4f, 0.4f}, kRed);
        reg("pickup_multiplier", b);
    }
    {
        ModelBuilder b;
        for (float x : {-1.6f, 1.6f})
            b.Cylinder({x, 0, 0}, 1.4f, 6, hex(0xC0C6CC));
        b.Box({0, 0.5f, 0}, {2, 3, 2}, hex(0x3A6FD0));
        // Cones turned upside down, so the flames narrow downwards.
        for (float x : {-1.6f, 1.6f})
            b.Cone({x, -4, 0}, 1.2f, 2, hex(0xFF8A2A), {180, 0, 0});
        reg("pickup_jetpack", b);
    }
    {
        ModelBuilder b;
        b.RoundedBox({0, -1, 0.5f}, {3, 2.4f, 6}, 0.9f, hex(0xE23A5E));
        b.RoundedBox({0, 1, -1}, {3, 3, 3}, 0.9f, hex(0xE23A5E));
        b.Box({0, -2.3f, 0.5f}, {3.2f, 0.6f, 6.2f}, kWhite);
        reg("pickup_shoes", b);
    }
    {
        ModelBuilder b;
        b.Box({-2, 0, 0}, {1.6f, 5, 1.6f}, kRed);
        b.Box({2, 0, 0}, {1.6f, 5, 1.6f}, kRed);
        b.Box({0, -2.2f, 0}, {5.6f, 1.6f, 1.6f}, kRed);
        for (float x : {-2.0f, 2.0f})
            b.Box({x, 2.9f, 0}, {1.7f, 1, 1.7f}, hex(0xDDDDDD));
        reg("pickup_magnet", b);
    }
    {
        ModelBuilder b;
        // Two six-sided cones meet base to base at y = 0, the upper 2 high and the lower 3, turned
        // over.
        b.Cone({0, 1, 0}, 2.4f, 2, hex(0x7CE0FF), {}, 6);
        b.Cone({0, -1.5f, 0}, 2.4f, 3, hex(0x47B8E8), {180, 0, 0}, 6);
        reg("pickup_gem", b);
    }
}

// ---- the cities ----
struct CityStyle {
    // Part of the scenery names and of what Cities returns.
    const char* name;
    Color ground, groundFar, verge, platform;
    std::array<Color, 5> facades;
    std::array<Color, 3> roofs;
    Color far;
};

// The position in this list is the city number that building and farSkyline branch on: 0 Bangkok,
// 1 New York, anything else Paris. Reordering it would pair a city's colours with another's
// buildings.
const std::array<CityStyle, 3> kCities = {{
    {"Bangkok",
     hex(0xB08456),
     hex(0x9C7A52),
     hex(0xA79C8A),
     hex(0xC9B79A),
     {hex(0x3FA7A0), hex(0xE8A33D), hex(0xD9627A), hex(0xF2E2B8), hex(0x7BB661)},
     {hex(0x9A4A2B), hex(0x8F9AA0), hex(0xB85C38)},
     hex(0xD9A877)},
    {"NewYork",
     hex(0x6F7276),
     hex(0x5E6166),
     hex(0x8C8C88),
     hex(0xA9A7A2),
     {hex(0x8C3B2E), hex(0xA65A3F), hex(0x6E7B88), hex(0xC9C2B3), hex(0x4F5B66)},
     {hex(0x3A3D42), hex(0x55595E), hex(0x6B4A3A)},
     hex(0x8E99A6)},
    {"Paris",
     hex(0x9E9887),
     hex(0x8C8778),
     hex(0xB5AE9C),
     hex(0xD3CBB6),
     {hex(0xE8DDC4), hex(0xDCCFB0), hex(0xF0E6D0), hex(0xD8C8A8), hex(0xC9B99A)},
     {hex(0x5B6B7E), hex(0x4E5C6C), hex(0x6A7686)},
     hex(0xC2B4C8)},
}};

// Masts of the overhead line every 80 units on one side.
void masts(ModelBuilder& b, float side, float L) {
    // The segment lengths are all multiples of 80, so the spacing carries on across joints: in a
    // piece of 240 the last mast is at 180 and the next piece's first at 260.
    for (float z = 20; z < L; z += 80) {
        b.Box({side * 34, 26, z}, {1.4f, 52, 1.4f}, kSteel);
        b.Box({side * 21, 48, z}, {26, 1, 1}, kSteel);
        b.Box({side * 21, 51.5f, z}, {26, 0.6f, 0.6f}, kSteel);
        b.Box({side * 34, 0.5f, z}, {3, 1, 3}, kConcrete);
    }
}

// Covers 34 to 50 from the middle of the track, with the yellow line on the edge next to it.
void platform(ModelBuilder& b, const CityStyle& c, float side, float L, Dice& d) {
    const float x = side * 42;
    b.Box({x, 2.2f, L / 2}, {16, 4.4f, L}, c.platform);
    b.Box({x - side * 7.4f, 4.5f, L / 2}, {1.2f, 0.2f, L}, kYellow);
    for (float z = 15; z < L; z += 40) {
        b.Box({x + side * 2, 6.5f, z}, {6, 1, 2}, hex(0x6B4B33));
        b.Box({x + side * 5, 14, z}, {0.6f, 20, 0.6f}, kDark);
        b.Box({x + side * 5, 24, z}, {3, 1, 1}, kLitWindow);
    }
    // Six in ten platforms get a canopy. It ends at 0.95 of the length, which is where the posts
    // stop too.
    if (d.Next() < 0.6f) {
        b.Box({x, 26, L / 2}, {18, 1, L * 0.9f}, c.roofs[0]);
        for (float z = 10; z < L * 0.95f; z += 30)
            b.Box({x + side * 6, 15, z}, {0.8f, 22, 0.8f}, kSteel);
    }
}

void fence(ModelBuilder& b, float side, float L) {
    const float x = side * 38;
    // Posts stand at both ends, so neighbouring pieces each have one at the joint.
    for (float z = 0; z <= L; z += 10)
        b.Box({x, 7, z}, {0.5f, 14, 0.5f}, kSteel);
    for (float y : {4.0f, 9.0f, 13.5f})
        b.Box({x, y, L / 2}, {0.2f, 0.3f, L}, kSteel);
    // One thin opaque sheet stands for the wire mesh, at the cost of a single box.
    b.Box({x, 7, L / 2}, {0.1f, 13, L}, Color(0.55f, 0.58f, 0.6f));
}

// Rows of windows on the face towards the track (flat: only that face is ever seen), added before the face so
// that the face under them fails the depth test.
void facadeWindows(ModelBuilder& b, float faceX, float side, float z0, float width, float y0, float height, float floor,
                   Color window) {
    // Rows start a little above half a floor and stop short of the top. A height of 60 with floors
    // of 14 gives rows at 7.7, 21.7, 35.7 and 49.7. A window needs its 4 units plus a margin, so a
    // width of 28 takes three columns and a house of 7 or less gets none.
    for (float y = y0 + floor * 0.55f; y < y0 + height - floor * 0.3f; y += floor)
        for (float z = z0 + 3; z + 4 < z0 + width; z += 7)
            b.Quad({faceX - side * 0.15f, y, z + 2}, {4, floor * 0.45f}, side < 0 ? -90.0f : 90.0f, window);
}

// Builds one house, or one plot, whose face stands nearX from the middle of the track and whose
// body reaches outwards from there; width runs along z. The city picks the style and sub the
// variation within it. Facade, roof and depth are drawn first for all styles, so those draws are
// used up even where a branch ignores them.
void building(ModelBuilder& b, const CityStyle& c, int city, int sub, float side, float nearX, float z0, float width,
              Dice& d) {
    const Color facade = d.Of(c.facades);
    const Color roof = d.Of(c.roofs);
    const float depth = d.Range(30, 60);
    const float cx = side * (nearX + depth / 2);
    const float faceX = side * nearX;
    if (city == 0) {
        // Shophouses with tin roofs and signs; temples and warehouses by the river.
        const float h = sub == 0 ? d.Range(40, 90) : d.Range(25, 45);
        facadeWindows(b, faceX, side, z0, width, 0, h, 14, d.Next() < 0.5f ? kGlass : hex(0x5A3D2E));
        b.Box({cx, h / 2, z0 + width / 2}, {depth, h, width}, facade);
        b.Box({cx, h + 1.5f, z0 + width / 2}, {depth + 2, 3, width + 2}, roof, {0, 0, side * 4});
        b.Box({faceX - side * 1.5f, 14, z0 + width / 2}, {3, 1, width}, d.Of(c.facades));
        // In the other sub-scene the draw is not taken at all, because the test stops early. That
        // does no harm, as each scenery piece has its own dice.
        if (sub == 0 && d.Next() < 0.7f)
            b.Box({faceX - side * 0.8f, h * 0.6f, z0 + width / 2}, {0.6f, 8, width * 0.5f},
                  d.Next() < 0.5f ? kRed : kYellow);
        // The temple stands 30 behind the house's middle. Its spires are stacked with an overlap:
        // block up to 30, first cone 30 to 70, second 67 to 89.
        if (sub == 1 && d.Next() < 0.35f) {
            const float tz = z0 + width / 2;
            b.Box({cx + side * 30, 15, tz}, {24, 30, 24}, kWhite);
            b.Cone({cx + side * 30, 50, tz}, 9, 40, hex(0xE2B23C), {}, 6);
            b.Cone({cx + side * 30, 78, tz}, 2.5f, 22, hex(0xF0C850), {}, 6);
        }
    } else if (city == 1) {
        if (sub == 0 && d.Next() < 0.5f) {
            // Freight containers stacked in the yard.
            const std::array<Color, 5> boxes = {hex(0xC2452D), hex(0x2C6FB5), hex(0xE0A526), hex(0x3C8C5A),
                                                hex(0x8C8F93)};
            const int stacks = 1 + d.Pick(3);
            // Each further row is 12 farther out and one container higher. Only whole containers
            // are placed, 27 apart: a plot of 64 takes two per row, and one under 26 stays empty.
            for (int s = 0; s < stacks; ++s)
                for (float z = z0; z + 26 <= z0 + width; z += 27)
                    b.Box({side * (nearX + 6 + 12 * static_cast<float>(s)), 5.5f + 11 * static_cast<float>(s), z + 13},
                          {10, 10.5f, 26}, d.Of(boxes));
            return;
        }
        const float h = sub == 0 ? d.Range(50, 110) : d.Range(140, 320);
        facadeWindows(b, faceX, side, z0, width, 0, h, 12, d.Next() < 0.3f ? kLitWindow : kGlass);
        b.Box({cx, h / 2, z0 + width / 2}, {depth, h, width}, facade);
        b.Box({cx, h + 1, z0 + width / 2}, {depth + 1, 2, width + 1}, roof);
        if (d.Next() < 0.6f) {
            // The tank's reference point is 12 above the wall top. Its legs run from h + 1, inside
            // the roof slab, to h + 11, and the tank starts at h + 10.5, so nothing floats.
            const Vector3 t{cx + side * d.Range(-8, 8), h + 12, z0 + width / 2};
            for (float dx : {-3.0f, 3.0f})
                for (float dz : {-3.0f, 3.0f})
                    b.Box(t + Vector3{dx, -6, dz}, {0.6f, 10, 0.6f}, kDark);
            b.Cylinder(t + Vector3{0, 3, 0}, 4.5f, 9, hex(0x7A5A3E));
            b.Cone(t + Vector3{0, 9, 0}, 4.8f, 3, hex(0x4A3A2E));
        }
        // The balconies repeat every 12, the same as this city's floors.
        if (sub == 0)
            for (float y = 14; y < h - 6; y += 12)
                b.Box({faceX - side * 2, y, z0 + width / 2}, {3, 0.5f, width * 0.5f}, kDark);
    } else {
        // Cream stone blocks with slate mansard roofs and chimneys; trees on the boulevards.
        const float h = d.Range(50, 70);
        // The windows begin above the ground floor, which is 6 high; the height passed is
        // shortened by the same 6 so that the rows still end below the roof.
        facadeWindows(b, faceX, side, z0, width, 6, h - 6, 10, hex(0x4A5568));
        b.Box({cx, h / 2, z0 + width / 2}, {depth, h, width}, facade);
        for (float y = 16; y < h - 4; y += 20)
            b.Box({faceX - side * 1.2f, y, z0 + width / 2}, {2, 0.8f, width - 2}, kDark);
        b.Box({cx, 3, z0 + width / 2}, {depth + 0.4f, 6, width + 0.4f}, shade(facade, 0.8f));
        b.Box({cx, h + 5, z0 + width / 2}, {depth - 4, 10, width - 2}, roof);
        b.Box({cx, h + 10.5f, z0 + width / 2}, {depth - 12, 1.5f, width - 6}, shade(roof, 0.8f));
        for (float z = z0 + 8; z < z0 + width - 4; z += 14)
            b.Box({cx + side * d.Range(-6, 6), h + 14, z}, {3, 6, 3}, hex(0xB86A4E));
        if (sub == 1)
            for (float z = z0 + 8; z < z0 + width; z += 20) {
                const float tx = side * (nearX - 8);
                b.Cylinder({tx, 7, z}, 0.8f, 14, hex(0x5A4632), {}, 8);
                b.Sphere({tx, 18, z}, 7, hex(0x5E8C4A), {1, 1.1f, 1});
            }
    }
}

// Coarse blocks 260 to 380 out. Their spacing is drawn apart from their width, so they may overlap
// or leave gaps.
void farSkyline(ModelBuilder& b, const CityStyle& c, int city, float side, float L, Dice& d) {
    for (float z = 0; z < L; z += d.Range(30, 60)) {
        const float h = city == 1 ? d.Range(150, 420) : d.Range(60, 160);
        const float w = d.Range(30, 60);
        b.Box({side * d.Range(260, 380), h / 2, z + w / 2}, {d.Range(40, 80), h, w},
              shade(c.far, d.Range(0.9f, 1.05f)));
    }
    // The tower appears in about a quarter of the Paris pieces. At 420 it stands behind the
    // skyline, and its four legs lean by 8 degrees.
    if (city == 2 && d.Next() < 0.25f) {
        // A lattice tower on the horizon.
        const Vector3 base{side * 420, 0, L * 0.5f};
        for (float dx : {-20.0f, 20.0f})
            for (float dz : {-20.0f, 20.0f})
                b.Box(base + Vector3{dx * 0.6f, 70, dz * 0.6f}, {5, 150, 5}, hex(0x6D5E58),
                      {dz > 0 ? -8.0f : 8.0f, 0, dx > 0 ? 8.0f : -8.0f});
        b.Box(base + Vector3{0, 140, 0}, {34, 4, 34}, hex(0x6D5E58));
        b.Box(base + Vector3{0, 220, 0}, {10, 160, 10}, hex(0x6D5E58));
        b.Box(base + Vector3{0, 310, 0}, {3, 40, 3}, hex(0x6D5E58));
    }
}

// Builds one side of one segment. The result must depend on the five arguments alone, because
// registerScenery runs this again for each upload and expects the same geometry.
ModelBuilder scenery(int city, int sub, int sideIndex, int length, int variant) {
    const CityStyle& c = kCities[static_cast<size_t>(city)];
    const float side = sideIndex == 0 ? -1.0f : 1.0f;
    const float L = static_cast<float>(length);
    // Each registered combination gets a seed of its own: city 1, sub 0, right side, variant 1,
    // length 320 gives 1000 + 0 + 10 + 1 + 2240 = 3251.
    Dice d(static_cast<uint32_t>(city * 1000 + sub * 100 + sideIndex * 10 + variant + length * 7));
    ModelBuilder b;
    masts(b, side, L);
    // Each sub-scene gets one variant with a platform and one with a fence: sub 0 has the platform
    // in variant 0, sub 1 in variant 1.
    const bool withPlatform = variant == 0 ? (sub == 0) : (sub == 1);
    if (withPlatform)
        platform(b, c, side, L, d);
    else
        fence(b, side, L);
    // Houses keep clear of what stands before them: the platform reaches to 50 and its canopy to
    // 51, the fence stands at 38.
    const float nearX = withPlatform ? 58 : 48;
    for (float z = 0; z < L;) {
        const float w = d.Range(28, 64);
        // About one plot in seven stays empty. The width is cut to what is left of the segment, so
        // the last house ends at the joint instead of reaching into the next piece.
        if (d.Next() < 0.85f) building(b, c, city, sub, side, nearX + d.Range(0, 10), z, std::min(w, L - z), d);
        z += w + d.Range(2, 8);
    }
    // A second row behind, higher, for depth.
    for (float z = 0; z < L;) {
        const float w = d.Range(40, 80);
        // The first row starts up to 10 behind nearX and is at most 60 deep, so its house bodies
        // end before this row begins at 70.
        building(b, c, city, sub, side, nearX + 70, z, std::min(w, L - z), d);
        z += w + d.Range(0, 6);
    }
    farSkyline(b, c, city, side, L, d);
    // The ground last: where what stands on it hides it, it fails the depth test before it is shaded.
    b.Box({side * 34, -0.2f, L / 2}, {4, 0.8f, L}, c.verge);
    // The ground starts at 33, where the track bed ends, and the verge lies over that joint from
    // 32 to 36.
    b.Box({side * 200, -0.5f, L / 2}, {334, 1, L}, c.ground);
    b.Box({side * 600, -1.5f, L / 2}, {400, 1, L}, c.groundFar);
    return b;
}

// The scenery is most of the world's geometry: its streams and triangles are made again for each upload instead of kept
// (every city's scenes stand loaded, but only one city is ever drawn, and headless nothing reads them).
void registerScenery(int city, int sub, int sideIndex, int length, int variant) {
    // A Bangkok piece, for example, is named scenery_Bangkok_0_L_240_0: city, sub-scene, side,
    // length, variant.
    const std::string name = std::string("scenery_") + kCities[static_cast<size_t>(city)].name + "_" +
                             std::to_string(sub) + (sideIndex == 0 ? "_L_" : "_R_") + std::to_string(length) + "_" +
                             std::to_string(variant);
    // Uses Build, not BuildReleased, which would keep a copy of all parts. The source below
    // captures just five numbers and pays with a full run of the generator each time.
    std::shared_ptr<Mesh> mesh = scenery(city, sub, sideIndex, length, variant).Build(name);
    mesh->SetStreamSource([=](Mesh& m) {
        std::shared_ptr<Mesh> again = scenery(city, sub, sideIndex, length, variant).Build(name);
        m.vertices = std::move(again->vertices);
        m.normals = std::move(again->normals);
        m.uv = std::move(again->uv);
        m.colors = std::move(again->colors);
        // List 0 is the whole model, because Fill writes all triangles into one submesh.
        m.SetTriangles(again->GetTriangles(0));
    });
    // Comes after the bounds were computed and the source was set, so the mesh can be placed and
    // refilled without its streams.
    mesh->ReleaseStreams();
    MeshLibrary::Register(name, mesh);
    names().push_back(name);
}

// Runs once while statics are set up and again at each Register; it sets the same two names each
// time, so repeating it changes nothing.
void nameLayers() {
    // Pickups are switched on last and never hidden; obstacles are what the runner crashes into.
    engine::LayerMask::SetLayerName(16, "Pickup");
    engine::LayerMask::SetLayerName(17, "Obstacle");
}

// Templates name these layers, so the names must exist before the first template loads.
[[maybe_unused]] const bool kLayersNamed = (nameLayers(), true);

bool& registeredFlag() {
    static bool r = false;
    return r;
}

} // namespace

// Every length here gets a track bed and a full set of scenery. Keep multiples of 80, or the mast
// spacing breaks at the joints, and keep 400, whose track bed Register looks for; without it each
// call would build everything again.
const std::vector<int>& TrackModels::SegmentLengths() {
    static const std::vector<int> lengths = {240, 320, 400};
    return lengths;
}

// Copied from the style table on the first call, in the order of the city numbers.
const std::vector<std::string>& TrackModels::Cities() {
    static const std::vector<std::string> cities = {kCities[0].name, kCities[1].name, kCities[2].name};
    return cities;
}

// Returns the live list in order of registration. Register may clear and refill it, so do not hold
// an iterator across that call.
const std::vector<std::string>& TrackModels::Names() {
    return names();
}

bool TrackModels::Registered() {
    return registeredFlag();
}

// Finds the shared material or makes it once and registers it, so all callers get the same one. It
// is white because the models carry their colours in their vertices.
std::shared_ptr<engine::Material> TrackModels::WorldMaterial() {
    auto m = engine::MaterialLibrary::Find("world");
    if (!m) {
        m = engine::Material::Create("Lit", Color::white());
        m->name = "world";
        engine::MaterialLibrary::Register("world", m);
    }
    return m;
}

void TrackModels::Register() {
    nameLayers();
    WorldMaterial();
    // The flag alone is not enough: if the library no longer holds the models, the lookup fails
    // and they are all built again.
    if (registeredFlag() && engine::MeshLibrary::Find("trackbed_400")) return;
    // Without this a second pass would list each name twice.
    names().clear();
    for (int length : SegmentLengths())
        trackBed(length);
    trains();
    ramp();
    barriers();
    vehicles();
    creatures();
    trackside();
    // 3 cities, 2 sub-scenes, 2 sides, 3 lengths and 2 variants make 72 scenery meshes. The 3 must
    // match the style table, which is indexed with the city number.
    for (int city = 0; city < 3; ++city)
        for (int sub = 0; sub < 2; ++sub)
            for (int side = 0; side < 2; ++side)
                for (int length : SegmentLengths())
                    for (int variant = 0; variant < 2; ++variant)
                        registerScenery(city, sub, side, length, variant);
    // Set last, so Registered turns true only once the whole first pass is done.
    registeredFlag() = true;
}
