#pragma once
// Geometry made by code: vertices with normals, uv and colours, triangle lists per submesh, and bounds.

#include "engine/Math.h"
#include "engine/render/AssetLibrary.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh;

// One mesh placed by a matrix, for merging several into one (compound models).
struct CombineInstance {
    std::shared_ptr<Mesh> mesh;
    Matrix4x4 transform;
};

class Mesh {
public:
    Mesh();
    std::string name;

    // Vertex streams; normals, uv and colors are optional but, when set, have one entry per vertex.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    // Rigid skinning: the index of the bone each vertex follows (SkinnedMeshRenderer); empty when unskinned.
    std::vector<uint8_t> boneIndices;
    // Inverse of each bone's local-to-mesh matrix at bind time.
    std::vector<Matrix4x4> bindposes;

    // Triangles of submesh 0 (clockwise seen from the front, the left-handed world's convention).
    const std::vector<uint32_t>& triangles() const { return submeshes_.front(); }
    void SetTriangles(std::vector<uint32_t> tris, int submesh = 0);
    const std::vector<uint32_t>& GetTriangles(int submesh) const;
    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int n);
    size_t triangleCount() const;
    // The number of a submesh's triangle indices, also while the streams are released.
    size_t indexCount(int submesh) const;
    // The vertex count, also while the streams are released.
    size_t vertexCount() const { return released_ ? releasedCount_ : vertices.size(); }

    // A mesh made by code can let its streams go while nothing reads them and make them again on demand: `fill`
    // must put back exactly the streams and triangle lists the mesh holds when it is set.
    void SetStreamSource(std::function<void(Mesh&)> fill) { streamSource_ = std::move(fill); }
    // Drops vertices, normals, uv, colors, bone indices and the triangle lists when a source is set (the submesh
    // count, index and vertex counts, bounds and versions stay); false without a source.
    bool ReleaseStreams();
    // Makes released streams again; versions and bounds do not move, as they are the same.
    void EnsureStreams();
    bool streamsReleased() const { return released_; }

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Boxes in the mesh's space that its opaque triangles close off whole (solid parts of a model): a device may
    // leave out what lies behind one of them. Kept when the streams are released; empty for most meshes.
    std::vector<Bounds> solidBoxes;
    // Smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Fills normals/uv/colors to the vertex count where they are missing or short.
    void FillMissingStreams();
    // Bumped by every change through the setters, MarkChanged or MarkVerticesMoved; devices re-upload when it moves.
    uint64_t version() const { return version_; }
    void MarkChanged() {
        ++version_;
        ++streamsVersion_;
    }
    // Only positions and normals changed, not their count (skinning): devices rewrite just those.
    void MarkVerticesMoved() { ++version_; }
    // Moves with every change but MarkVerticesMoved.
    uint64_t streamsVersion() const { return streamsVersion_; }
    // Moves with the triangle lists (SetTriangles, SetSubMeshCount, Clear) only.
    uint64_t trianglesVersion() const { return trianglesVersion_; }
    uint64_t id() const { return id_.value; }
    void Clear();

    // Generators. Sizes are full extents; every shape is centred on the origin unless said otherwise.
    static std::shared_ptr<Mesh> Box(Vector3 size = Vector3::one());
    // A box whose edges are rounded with the given radius (segments per quarter circle).
    static std::shared_ptr<Mesh> RoundedBox(Vector3 size, float radius, int segments = 3);
    // Along y, from -height/2 to +height/2, with caps.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // Along y, base at -height/2, apex at +height/2.
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitude = 16, int latitude = 12);
    // Along y; height is the full height including the two half spheres.
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // Flat in x-z, facing +y.
    static std::shared_ptr<Mesh> Plane(Vector2 size = {10, 10}, int divisions = 1);
    // Flat in x-y, facing -z (towards a camera looking along +z).
    static std::shared_ptr<Mesh> Quad(Vector2 size = {1, 1});
    // Merges meshes with their matrices; colours are kept (white where a part has none). With mergeSubMeshes
    // every triangle lands in submesh 0, else each part's submeshes follow one another (one material each).
    static std::shared_ptr<Mesh> Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes = true);

private:
    std::vector<std::vector<uint32_t>> submeshes_;
    Bounds bounds_;
    uint64_t version_ = 1, streamsVersion_ = 1, trianglesVersion_ = 1;
    AssetId id_;
    std::function<void(Mesh&)> streamSource_;
    bool released_ = false;
    size_t releasedCount_ = 0;
    std::vector<size_t> releasedIndices_;
};

} // namespace engine
