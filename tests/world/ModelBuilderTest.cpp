#include "world/TrackModels.h"

#include "engine/render/Mesh.h"

#include <gtest/gtest.h>

using engine::Color;
using engine::Mesh;
using engine::Vector3;

namespace {

// Every kind of part, turned, mirrored (a negative scale flips the winding) and in different colours.
ModelBuilder everyPart() {
    ModelBuilder b;
    b.Box({1, 2, 3}, {2, 4, 6}, Color(1, 0, 0, 1), {0, 30, 0});
    b.Box({-4, 0, 0}, {-1, 1, 1}, Color(0, 1, 0, 1));
    b.RoundedBox({0, 5, 0}, {3, 2, 4}, 0.5f, Color(0, 0, 1, 1), {10, 0, 20});
    b.Cylinder({0, 0, 8}, 1.5f, 3, Color(1, 1, 0, 1), {90, 0, 0}, 16);
    b.Cone({2, 0, -6}, 1, 2, Color(0, 1, 1, 1), {180, 0, 0}, 6);
    b.Sphere({-2, 3, 1}, 0.8f, Color(1, 0, 1, 1), {1, 0.5f, 1});
    b.Quad({0, 0, 12}, {5, 3}, 45, Color(0.5f, 0.5f, 0.5f, 1));
    return b;
}

// A model built to let its streams go keeps what culling and counting read, and makes again exactly the streams
// and triangles the kept model has, as often as a device asks for them.
TEST(ModelBuilderTest, ReleasedModelMakesTheSameMeshAgainFromItsParts) {
    const ModelBuilder b = everyPart();
    ASSERT_EQ(b.partCount(), 7u);
    const std::shared_ptr<Mesh> kept = b.Build("kept");
    const std::shared_ptr<Mesh> lean = b.BuildReleased("lean");
    ASSERT_GT(kept->vertices.size(), 100u);

    EXPECT_TRUE(lean->streamsReleased());
    EXPECT_TRUE(lean->vertices.empty());
    EXPECT_TRUE(lean->GetTriangles(0).empty());
    EXPECT_EQ(lean->vertexCount(), kept->vertices.size());
    EXPECT_EQ(lean->indexCount(0), kept->GetTriangles(0).size());
    EXPECT_EQ(lean->bounds().center, kept->bounds().center);
    EXPECT_EQ(lean->bounds().extents, kept->bounds().extents);
    const uint64_t version = lean->version();

    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        lean->EnsureStreams();
        EXPECT_EQ(lean->vertices, kept->vertices);
        EXPECT_EQ(lean->normals, kept->normals);
        EXPECT_EQ(lean->uv, kept->uv);
        ASSERT_EQ(lean->colors.size(), kept->colors.size());
        for (size_t i = 0; i < kept->colors.size(); ++i)
            ASSERT_TRUE(lean->colors[i] == kept->colors[i]) << i;
        EXPECT_EQ(lean->GetTriangles(0), kept->GetTriangles(0));
        EXPECT_EQ(lean->version(), version);
        ASSERT_TRUE(lean->ReleaseStreams());
    }
}

// The parts land where they are placed (a box's bounds are its centre and half its size), and a mirrored part is
// wound like a plain one: every triangle of both faces away from the box's centre the same way.
TEST(ModelBuilderTest, PartsArePlacedByTheirMatrixAndMirroredOnesKeepTheirWinding) {
    struct Case {
        const char* name;
        Vector3 size;
    };
    const Case cases[] = {{"plain", {2, 4, 6}}, {"mirrored in x", {-2, 4, 6}}, {"mirrored in x and y", {-2, -4, 6}}};
    int facing = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelBuilder b;
        b.Box({1, 2, 3}, c.size, Color::white());
        const std::shared_ptr<Mesh> m = b.Build(c.name);
        EXPECT_NEAR(m->bounds().center.x, 1, 1e-5f);
        EXPECT_NEAR(m->bounds().center.z, 3, 1e-5f);
        EXPECT_NEAR(m->bounds().extents.x, 1, 1e-5f);
        EXPECT_NEAR(m->bounds().extents.y, 2, 1e-5f);
        const auto& t = m->GetTriangles(0);
        ASSERT_EQ(t.size(), 36u);
        for (size_t i = 0; i < t.size(); i += 3) {
            const Vector3 a = m->vertices[t[i]], p = m->vertices[t[i + 1]], q = m->vertices[t[i + 2]];
            const float out = Vector3::Dot(Vector3::Cross(p - a, q - a), a + p + q - m->bounds().center * 3);
            const int sign = out > 0 ? 1 : -1;
            if (facing == 0) facing = sign;
            ASSERT_EQ(sign, facing) << "triangle " << i / 3;
        }
    }
}

} // namespace
