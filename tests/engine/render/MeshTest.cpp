/*
 * Checks the generated shapes, the merging of meshes, the library of named meshes, and the
 * dropping and remaking of vertex streams. The shapes share one parameterized test that is fed
 * from a table of expected sizes and triangle counts. Winding is judged against the vertex normals
 * by one helper, which the shape and merging tests both use. Versions and ids matter throughout,
 * because caches rely on them to notice a changed or a different mesh.
 */
#include "engine/render/Mesh.h"
#include "engine/render/AssetLibrary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace engine;

namespace {

// Every triangle faces the way its vertex normals point (clockwise seen from the front).
int badlyWoundTriangles(const Mesh& m) {
    int bad = 0;
    for (int s = 0; s < m.subMeshCount(); ++s) {
        const auto& t = m.GetTriangles(s);
        // Adding 2 on the left avoids the unsigned wrap that size() - 2 would give for an empty
        // list.
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            Vector3 a = m.vertices[t[i]], b = m.vertices[t[i + 1]], c = m.vertices[t[i + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            // The cross product's length is twice the area. A triangle collapsed to a line or
            // point has no facing, so it is not counted.
            if (face.magnitude() < 1e-7f) continue;
            // Only the sign of the dot product is used, so the sum needs no normalizing.
            Vector3 n = m.normals[t[i]] + m.normals[t[i + 1]] + m.normals[t[i + 2]];
            if (Vector3::Dot(face, n) <= 0) ++bad;
        }
    }
    return bad;
}

// One row of the shape table. The mesh is given as a function, so it is built when its test runs
// and not while the tests are being registered.
struct GeneratorCase {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;      // expected bounds size
    bool closedConvex; // normals point away from the centre
    size_t triangles;  // 0: not checked
};

class MeshGeneratorTest : public ::testing::TestWithParam<GeneratorCase> {};

TEST_P(MeshGeneratorTest, BoundsNormalsAndWinding) {
    const GeneratorCase& c = GetParam();
    auto m = c.make();
    ASSERT_TRUE(m);
    // Asserted, not expected: the checks below mean nothing for an empty mesh.
    ASSERT_GT(m->vertexCount(), 0u);
    EXPECT_EQ(m->normals.size(), m->vertexCount());
    EXPECT_EQ(m->uv.size(), m->vertexCount());
    EXPECT_EQ(m->colors.size(), m->vertexCount());
    if (c.triangles) {
        EXPECT_EQ(m->triangleCount(), c.triangles);
    }
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    // An index out of range ends the test here, before badlyWoundTriangles uses the indices
    // without checking them.
    for (uint32_t i : m->triangles())
        ASSERT_LT(i, m->vertexCount());
    for (size_t i = 0; i < m->vertexCount(); ++i) {
        EXPECT_NEAR(m->normals[i].magnitude(), 1.0f, 1e-3f) << c.name << " vertex " << i;
        if (c.closedConvex) {
            // For a closed convex shape the outward normal never points back towards the centre.
            // The small negative limit allows for rounding.
            EXPECT_GE(Vector3::Dot(m->normals[i], m->vertices[i] - m->bounds().center), -1e-4f)
                << c.name << " vertex " << i;
        }
    }
    EXPECT_EQ(badlyWoundTriangles(*m), 0) << c.name;
}

// The triangle counts follow from the shapes. The cylinder has 12 segments with two side triangles
// and one in each cap, 12 * 4 = 48; the cone has one side and one base triangle for each, 24. In
// the sphere, a cell that touches a pole has one triangle instead of two, which takes 2 * 16 = 32
// from 256 and leaves 224.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshGeneratorTest,
    ::testing::Values(GeneratorCase{"box",
                                    [] {
                                        return Mesh::Box({2, 3, 4});
                                    },
                                    {2, 3, 4},
                                    true,
                                    12},
                      GeneratorCase{"roundedbox",
                                    [] {
                                        // 6 faces of 7 by 7 cells with two triangles each make
                                        // 588.
                                        return Mesh::RoundedBox({2, 1, 3}, 0.25f, 3);
                                    },
                                    {2, 1, 3},
                                    true,
                                    6 * 7 * 7 * 2},
                      GeneratorCase{"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, {1, 2, 1}, true, 48},
                      GeneratorCase{"cone", [] { return Mesh::Cone(1, 2, 12); }, {2, 2, 2}, false, 24},
                      GeneratorCase{"sphere", [] { return Mesh::Sphere(1, 16, 8); }, {2, 2, 2}, true, 16 * 8 * 2 - 32},
                      GeneratorCase{"capsule", [] { return Mesh::Capsule(0.5f, 3, 12); }, {1, 3, 1}, true, 0},
                      GeneratorCase{"plane",
                                    [] {
                                        // 3 by 3 cells with two triangles each make 18. A flat
                                        // shape has no thickness, so its expected size is 0 on one
                                        // axis.
                                        return Mesh::Plane({4, 6}, 3);
                                    },
                                    {4, 0, 6},
                                    false,
                                    18},
                      GeneratorCase{"quad",
                                    [] {
                                        return Mesh::Quad({2, 1});
                                    },
                                    {2, 1, 0},
                                    false,
                                    2}),
    [](const ::testing::TestParamInfo<GeneratorCase>& i) { return std::string(i.param.name); });

TEST(MeshTest, FlatShapesFaceTheirDocumentedWay) {
    auto plane = Mesh::Plane({1, 1}, 1);
    for (auto& n : plane->normals)
        EXPECT_EQ(n, Vector3::up());
    auto quad = Mesh::Quad();
    for (auto& n : quad->normals)
        EXPECT_EQ(n, Vector3::back());
    // The quad's first triangle is clockwise as seen from a camera at -z looking along +z.
    const auto& t = quad->triangles();
    Vector3 a = quad->vertices[t[0]], b = quad->vertices[t[1]], c = quad->vertices[t[2]];
    // This is the z part of the cross product. Corners (0,0), (0,1), (1,1) run clockwise and give
    // 0 * 1 - 1 * 1 = -1.
    float crossZ = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    EXPECT_LT(crossZ, 0); // clockwise in x-right, y-up screen space
}

TEST(MeshTest, CombineAppliesTransformsAndKeepsWindingUnderMirroring) {
    auto box = Mesh::Box();
    Matrix4x4 right = Matrix4x4::TRS({3, 0, 0}, Quaternion::identity(), {1, 2, 1});
    // The negative scale on one axis mirrors the box and would turn its triangles inside out, so
    // Combine has to swap their order.
    Matrix4x4 mirrored = Matrix4x4::TRS({-3, 0, 0}, Quaternion::Euler(0, 90, 0), {-1, 1, 1});
    auto merged = Mesh::Combine({{box, right}, {box, mirrored}});
    EXPECT_EQ(merged->vertexCount(), 48u);
    EXPECT_EQ(merged->triangleCount(), 24u);
    EXPECT_EQ(merged->subMeshCount(), 1);
    EXPECT_NEAR(merged->bounds().min().x, -3.5f, 1e-4f);
    EXPECT_NEAR(merged->bounds().max().x, 3.5f, 1e-4f);
    // The height of 2 comes from the first box, scaled by 2 in y; the mirrored one is only 1 high
    // and lies within it.
    EXPECT_NEAR(merged->bounds().size().y, 2.0f, 1e-4f);
    EXPECT_EQ(badlyWoundTriangles(*merged), 0);
    // Scaling by (1, 2, 1) changes the length of normals along y, so they must be brought back to
    // length 1.
    for (auto& n : merged->normals)
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);

    // With false as second argument each input keeps its own submesh. The box comes first with 12
    // * 3 = 36 indices.
    auto parts = Mesh::Combine({{box, right}, {Mesh::Sphere(), Matrix4x4::identity()}}, false);
    EXPECT_EQ(parts->subMeshCount(), 2);
    EXPECT_EQ(parts->GetTriangles(0).size(), 36u);
}

TEST(MeshTest, ChangesBumpTheVersionAndLibraryNamesMeshes) {
    auto m = Mesh::Box();
    // A copy is a new asset to the devices' caches.
    Mesh copy(*m);
    EXPECT_NE(copy.id(), m->id());
    EXPECT_EQ(copy.triangleCount(), m->triangleCount());
    uint64_t v = m->version();
    // This replaces the whole list of the first submesh, so one triangle is left of twelve.
    m->SetTriangles({0, 1, 2});
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(m->triangleCount(), 1u);

    auto box = MeshLibrary::Find("Box");
    ASSERT_TRUE(box);
    EXPECT_EQ(box, MeshLibrary::Find("box")); // built-ins are made once
    EXPECT_FALSE(MeshLibrary::Find("no such mesh"));
    auto custom = Mesh::Cylinder();
    MeshLibrary::Register("railPost", custom);
    EXPECT_EQ(MeshLibrary::Find("RAILPOST"), custom);
    // Names are kept in lower case, which is why any spelling of the case finds the mesh and
    // NameOf returns it changed.
    EXPECT_EQ(MeshLibrary::NameOf(custom), "railpost");
    // An unregistered mesh gets a weak name that finds it while it lives.
    auto loose = Mesh::Cone();
    std::string n = MeshLibrary::NameOf(loose);
    EXPECT_EQ(MeshLibrary::Find(n), loose);
    // The last handle goes here. If the library held the mesh by more than a weak reference, the
    // name would still find it.
    loose.reset();
    EXPECT_FALSE(MeshLibrary::Find(n));
    // The library is static, so the name would otherwise stay behind for later tests in the same
    // process.
    MeshLibrary::Unregister("railPost");
}

// A mesh with a stream source lets its streams and triangle lists go and gets the same ones back, while what
// culling, counting and device caches read (vertex and index counts, bounds, versions) stays, also when the source
// puts them back through the setters; without a source nothing is dropped.
TEST(MeshTest, ReleasedStreamsComeBackTheSameAndKeepWhatOthersRead) {
    auto plain = Mesh::Box();
    EXPECT_FALSE(plain->ReleaseStreams());
    EXPECT_EQ(plain->vertices.size(), 24u);

    auto m = Mesh::Box({2, 1, 3});
    m->colors.assign(m->vertices.size(), Color(0.2f, 0.4f, 0.6f, 1));
    m->SetTriangles({0, 1, 2}, 1);
    // A full copy taken before the release: it serves both as the data for the source and as the
    // measure for what comes back.
    const Mesh before(*m);
    int fills = 0;
    // The source uses SetTriangles, which normally raises the version. The checks after
    // EnsureStreams demand that a refill leaves all three versions as they were, or device caches
    // would upload the same data again.
    m->SetStreamSource([&](Mesh& into) {
        ++fills;
        into.vertices = before.vertices;
        into.normals = before.normals;
        into.uv = before.uv;
        into.colors = before.colors;
        for (int s = 0; s < before.subMeshCount(); ++s)
            into.SetTriangles(before.GetTriangles(s), s);
    });
    const uint64_t version = m->version(), streams = m->streamsVersion(), triangles = m->trianglesVersion();
    ASSERT_TRUE(m->ReleaseStreams());
    EXPECT_TRUE(m->streamsReleased());
    EXPECT_TRUE(m->vertices.empty() && m->normals.empty() && m->uv.empty() && m->colors.empty());
    EXPECT_TRUE(m->GetTriangles(0).empty() && m->GetTriangles(1).empty());
    EXPECT_EQ(m->vertexCount(), 24u);
    EXPECT_EQ(m->subMeshCount(), 2);
    // The counts outlast the lists: 12 box triangles give 36 indices, the added one gives 3, and a
    // submesh that does not exist gives 0.
    EXPECT_EQ(m->indexCount(0), 36u);
    EXPECT_EQ(m->indexCount(1), 3u);
    EXPECT_EQ(m->indexCount(2), 0u);
    EXPECT_EQ(m->triangleCount(), before.triangleCount());
    EXPECT_EQ(m->bounds().extents, before.bounds().extents);
    EXPECT_EQ(m->version(), version);

    // The streams are plain public vectors, so reading them cannot bring them back, and
    // GetTriangles returned empty lists above as well. Code that needs the data has to call
    // EnsureStreams first.
    m->EnsureStreams();
    m->EnsureStreams(); // made once
    EXPECT_EQ(fills, 1);
    EXPECT_FALSE(m->streamsReleased());
    EXPECT_EQ(m->vertices, before.vertices);
    EXPECT_EQ(m->colors.size(), before.colors.size());
    EXPECT_EQ(m->GetTriangles(0), before.GetTriangles(0));
    EXPECT_EQ(m->GetTriangles(1), before.GetTriangles(1));
    EXPECT_EQ(m->version(), version);
    EXPECT_EQ(m->streamsVersion(), streams);
    EXPECT_EQ(m->trianglesVersion(), triangles);
    EXPECT_EQ(m->bounds().center, before.bounds().center);

    // A new triangle list on a released mesh makes the rest of it first, so its counts stay true.
    ASSERT_TRUE(m->ReleaseStreams());
    m->SetTriangles({0, 2, 1, 0, 3, 2}, 1);
    EXPECT_EQ(fills, 2);
    EXPECT_EQ(m->GetTriangles(0), before.GetTriangles(0));
    EXPECT_EQ(m->indexCount(1), 6u);
    // 12 triangles of the restored box plus the 2 new ones. Had the box not been made again first,
    // its list would be missing.
    EXPECT_EQ(m->triangleCount(), 14u);

    // Cleared, the mesh is an ordinary one again.
    m->Clear();
    m->vertices = before.vertices;
    // Clear also drops the source, so there is nothing to remake the vertices from and the release
    // is refused.
    EXPECT_FALSE(m->ReleaseStreams());
    EXPECT_EQ(m->vertexCount(), 24u);
}

} // namespace
