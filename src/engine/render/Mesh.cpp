/*
 * Builds meshes in code and keeps their derived data in step: bounds, version counters, and vertex
 * streams that can be dropped and made again. The shape generators append positions, normals and
 * uv to a fresh mesh, collect indices in a local list and pass both to finish(), which corrects
 * the winding, stores the triangles and fills in the colours. Vertices have to be in place before
 * SetTriangles, since that call takes the bounds from them. Combine writes its streams itself and
 * skips finish(), so its parts' own winding carries over, turned only for mirrored ones.
 */
#include "engine/render/Mesh.h"

#include "engine/render/AssetLibrary.h"

#include <atomic>
#include <cmath>

namespace engine {

namespace {
// c is the centre of the face, hu and hv its half sizes along u and v. n and v must be
// perpendicular unit vectors, or the half sizes no longer hold. With n = back and v = up, u is +x
// and the corners run lower left, upper left, upper right, lower right: clockwise from the front.
void addQuadFace(Mesh& m, std::vector<uint32_t>& tris, Vector3 c, Vector3 n, Vector3 v, float hu, float hv) {
    Vector3 u = Vector3::Cross(n, v);
    // Read before the pushes below, so it is the index of the first new corner.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    Vector3 ps[4] = {c - u * hu - v * hv, c - u * hu + v * hv, c + u * hu + v * hv, c + u * hu - v * hv};
    Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.vertices.push_back(ps[i]);
        m.normals.push_back(n);
        m.uv.push_back(uvs[i]);
    }
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Makes every triangle face the way its vertex normals point (clockwise seen from the front).
void fixWinding(const Mesh& m, std::vector<uint32_t>& tris) {
    // Without one normal per vertex there is no direction to compare with, so the list stays as it
    // came.
    if (m.normals.size() != m.vertices.size()) return;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        Vector3 a = m.vertices[tris[i]], b = m.vertices[tris[i + 1]], c = m.vertices[tris[i + 2]];
        // For b - a = (0, 2, 0) and c - a = (2, 2, 0) this is (0, 0, -4), so the front is on the
        // -z side. If the summed normals point the other way, swapping two corners turns the
        // triangle over; a zero-area triangle gives 0 and is left alone.
        Vector3 face = Vector3::Cross(b - a, c - a);
        Vector3 ref = m.normals[tris[i]] + m.normals[tris[i + 1]] + m.normals[tris[i + 2]];
        if (Vector3::Dot(face, ref) < 0) std::swap(tris[i + 1], tris[i + 2]);
    }
}

// Joins ring r (count+1 vertices starting at a) to ring starting at b with quads.
void stitch(std::vector<uint32_t>& tris, uint32_t a, uint32_t b, int count) {
    // Nothing wraps from the last vertex to the first, so a closed shape has to repeat its first
    // vertex at the end of the ring. With a = 0 and b = 17 the first quad is (0, 17, 18) and (0,
    // 18, 1).
    for (int i = 0; i < count; ++i) {
        uint32_t a0 = a + i, a1 = a + i + 1, b0 = b + i, b1 = b + i + 1;
        tris.insert(tris.end(), {a0, b0, b1, a0, b1, a1});
    }
}

// The winding is settled on the local list before the mesh takes it over. Colours come out white,
// as the generators set none.
std::shared_ptr<Mesh> finish(std::shared_ptr<Mesh> m, std::vector<uint32_t> tris, const char* name) {
    fixWinding(*m, tris);
    m->name = name;
    m->SetTriangles(std::move(tris));
    m->FillMissingStreams();
    return m;
}
} // namespace

// Starts with one empty submesh because triangles() reads the front list without a check.
Mesh::Mesh() : submeshes_(1) {}

namespace {
// Names match exactly and in lower case; an unknown one gives null. Each call builds a new mesh.
std::shared_ptr<Mesh> builtinMesh(std::string_view n) {
    if (n == "box" || n == "cube") return Mesh::Box();
    if (n == "roundedbox") return Mesh::RoundedBox(Vector3::one(), 0.15f);
    if (n == "cylinder") return Mesh::Cylinder();
    if (n == "cone") return Mesh::Cone();
    if (n == "sphere") return Mesh::Sphere();
    if (n == "capsule") return Mesh::Capsule();
    if (n == "plane") return Mesh::Plane();
    if (n == "quad") return Mesh::Quad();
    return nullptr;
}
// The comma expression makes the registration a side effect of initialising this constant, so no
// start-up code has to call it. SetBuiltins must therefore work during static initialisation.
const bool g_meshBuiltins = (MeshLibrary::SetBuiltins("mesh", builtinMesh), true);
} // namespace

// Replaces one list and grows the submesh count when needed: index 2 on a mesh with one submesh
// makes three, with the middle one empty. A negative index is ignored.
void Mesh::SetTriangles(std::vector<uint32_t> tris, int submesh) {
    if (submesh < 0) return;
    EnsureStreams(); // the other lists are the mesh's own again
    if (submesh >= subMeshCount()) submeshes_.resize(submesh + 1);
    submeshes_[submesh] = std::move(tris);
    ++trianglesVersion_;
    RecalculateBounds();
    MarkChanged();
}

bool Mesh::ReleaseStreams() {
    if (!streamSource_) return false;
    // A second call must stop here: counting again would record zeros from the emptied lists.
    if (released_) return true;
    releasedCount_ = vertices.size();
    released_ = true;
    // Swapped out, so the memory really goes.
    std::vector<Vector3>().swap(vertices);
    std::vector<Vector3>().swap(normals);
    std::vector<Vector2>().swap(uv);
    std::vector<Color>().swap(colors);
    std::vector<uint8_t>().swap(boneIndices);
    // The outer list keeps its size, so subMeshCount() still answers and indexCount() can look up
    // the sizes noted here.
    releasedIndices_.resize(submeshes_.size());
    for (size_t s = 0; s < submeshes_.size(); ++s) {
        releasedIndices_[s] = submeshes_[s].size();
        std::vector<uint32_t>().swap(submeshes_[s]);
    }
    return true;
}

void Mesh::EnsureStreams() {
    if (!released_) return;
    // Cleared before the source runs. The source may call SetTriangles, which calls EnsureStreams
    // again; with the flag still set that would recurse without end.
    released_ = false;
    // The source may use the setters; what it puts back is what was there, so nothing moves for those who read it.
    const uint64_t version = version_, streams = streamsVersion_, triangles = trianglesVersion_;
    const Bounds bounds = bounds_;
    streamSource_(*this);
    version_ = version;
    streamsVersion_ = streams;
    trianglesVersion_ = triangles;
    bounds_ = bounds;
}

size_t Mesh::indexCount(int submesh) const {
    if (submesh < 0 || submesh >= subMeshCount()) return 0;
    const size_t s = static_cast<size_t>(submesh);
    return released_ ? releasedIndices_[s] : submeshes_[s].size();
}

// Does not bring released streams back: the list is empty then, while indexCount() still gives the
// real size. An index out of range gets the shared empty list. The reference may dangle once the
// submesh count changes.
const std::vector<uint32_t>& Mesh::GetTriangles(int submesh) const {
    static const std::vector<uint32_t> empty;
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[submesh] : empty;
}

void Mesh::SetSubMeshCount(int n) {
    EnsureStreams();
    // Never goes below one, for triangles(). Shrinking drops the lists at the end; growing adds
    // empty ones.
    submeshes_.resize(n < 1 ? 1 : n);
    ++trianglesVersion_;
    MarkChanged();
}

size_t Mesh::triangleCount() const {
    size_t n = 0;
    for (int s = 0; s < subMeshCount(); ++s)
        n += indexCount(s) / 3;
    return n;
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 lo = vertices[0], hi = vertices[0];
    for (auto& v : vertices) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    // Bounds takes centre and full size: an axis running from -1 to 3 gives centre 1 and size 4.
    bounds_ = Bounds((lo + hi) * 0.5f, hi - lo);
}

// Triangles that share a vertex index are blended there, while corners stored as separate vertices
// keep a hard edge. Existing normals are overwritten.
void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), Vector3{});
    for (auto& s : submeshes_)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            // One bad index skips the whole triangle, so nothing is read or written past the
            // streams.
            if (s[i] >= vertices.size() || s[i + 1] >= vertices.size() || s[i + 2] >= vertices.size()) continue;
            Vector3 a = vertices[s[i]], b = vertices[s[i + 1]], c = vertices[s[i + 2]];
            // Left unnormalised on purpose of the weighting: its length is twice the triangle's
            // area, so large triangles pull the shared normal harder.
            Vector3 f = Vector3::Cross(b - a, c - a);
            normals[s[i]] += f;
            normals[s[i + 1]] += f;
            normals[s[i + 2]] += f;
        }
    for (auto& n : normals)
        n = n.normalized();
    MarkChanged();
}

// Only adds entries at the end; values already there stay, and a stream longer than the vertex
// list is not cut.
void Mesh::FillMissingStreams() {
    size_t n = vertices.size();
    if (normals.size() < n) normals.resize(n, Vector3::up());
    if (uv.size() < n) uv.resize(n, Vector2{});
    if (colors.size() < n) colors.resize(n, Color::white());
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    boneIndices.clear();
    solidBoxes.clear();
    // The source goes along with the data, and released_ with it; otherwise a later EnsureStreams
    // would bring the old geometry back.
    streamSource_ = nullptr;
    released_ = false;
    submeshes_.assign(1, {});
    ++trianglesVersion_;
    bounds_ = Bounds();
    MarkChanged();
}

// Six separate faces give 24 vertices and 12 triangles, so each side has its own flat normal and
// full uv square.
std::shared_ptr<Mesh> Mesh::Box(Vector3 size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    Vector3 h = size * 0.5f;
    addQuadFace(*m, tris, {0, 0, -h.z}, Vector3::back(), Vector3::up(), h.x, h.y);
    addQuadFace(*m, tris, {0, 0, h.z}, Vector3::forward(), Vector3::up(), h.x, h.y);
    addQuadFace(*m, tris, {-h.x, 0, 0}, Vector3::left(), Vector3::up(), h.z, h.y);
    addQuadFace(*m, tris, {h.x, 0, 0}, Vector3::right(), Vector3::up(), h.z, h.y);
    addQuadFace(*m, tris, {0, h.y, 0}, Vector3::up(), Vector3::forward(), h.x, h.z);
    addQuadFace(*m, tris, {0, -h.y, 0}, Vector3::down(), Vector3::forward(), h.x, h.z);
    return finish(m, std::move(tris), "box");
}

std::shared_ptr<Mesh> Mesh::RoundedBox(Vector3 size, float radius, int segments) {
    Vector3 h = size * 0.5f;
    // The radius cannot exceed the smallest half extent, which keeps the inner box below from
    // turning inside out.
    float r = std::max(0.0f, std::min(radius, std::min(h.x, std::min(h.y, h.z))));
    // With no radius, p - in below would have zero length and no direction, so a plain box is
    // returned under this shape's name.
    if (r <= 1e-6f || segments < 1) {
        auto b = Box(size);
        b->name = "roundedbox";
        return b;
    }
    // The inner box is what remains after taking the radius off each side: size 1 and radius 0.15
    // give half extents of 0.35. Every surface point lies one radius away from it.
    Vector3 inner = h - Vector3::one() * r;
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    // Grid coordinates along one axis of a face: the rounded zones use tangent steps so the angles are even.
    auto axisCoords = [&](float innerHalf) {
        std::vector<float> c;
        for (int i = segments; i >= 1; --i)
            c.push_back(-innerHalf - r * std::tan(Mathf::PI / 4 * i / segments));
        c.push_back(-innerHalf);
        c.push_back(innerHalf);
        for (int i = 1; i <= segments; ++i)
            c.push_back(innerHalf + r * std::tan(Mathf::PI / 4 * i / segments));
        return c;
    };
    struct Face {
        Vector3 n, u, v;
    };
    const Face faces[6] = {
        {Vector3::back(), Vector3::right(), Vector3::up()},    {Vector3::forward(), Vector3::left(), Vector3::up()},
        {Vector3::left(), Vector3::back(), Vector3::up()},     {Vector3::right(), Vector3::forward(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::forward()}, {Vector3::down(), Vector3::right(), Vector3::back()},
    };
    // The absolute value matters because some face axes are negative, while an extent has to be
    // positive.
    auto comp = [](Vector3 v, Vector3 axis) { return std::fabs(Vector3::Dot(v, axis)); };
    // Each face is a flat grid that is then pulled onto the rounded surface. With 3 segments the
    // steps fall at 0, 15, 30 and 45 degrees, and the neighbouring face covers the other 45. That
    // makes 8 coordinates per axis and 64 vertices per face.
    for (const Face& f : faces) {
        auto cu = axisCoords(comp(inner, f.u));
        auto cv = axisCoords(comp(inner, f.v));
        float hn = comp(h, f.n);
        uint32_t base = static_cast<uint32_t>(m->vertices.size());
        for (size_t j = 0; j < cv.size(); ++j)
            for (size_t i = 0; i < cu.size(); ++i) {
                Vector3 p = f.n * hn + f.u * cu[i] + f.v * cv[j];
                // The nearest point of the inner box. For half extents 0.5 and 0.35, p = (0.5, 0,
                // 0.5) gives in = (0.35, 0, 0.35), a normal halfway between x and z, and a vertex
                // at about 0.456 on both axes. On the flat middle the vertex stays at p.
                Vector3 in{Mathf::Clamp(p.x, -inner.x, inner.x), Mathf::Clamp(p.y, -inner.y, inner.y),
                           Mathf::Clamp(p.z, -inner.z, inner.z)};
                Vector3 n = (p - in).normalized();
                m->vertices.push_back(in + n * r);
                m->normals.push_back(n);
                m->uv.push_back({(cu[i] / h.x + 1) * 0.5f, (cv[j] / h.y + 1) * 0.5f});
            }
        int nu = static_cast<int>(cu.size());
        for (size_t j = 0; j + 1 < cv.size(); ++j)
            stitch(tris, base + static_cast<uint32_t>(j * nu), base + static_cast<uint32_t>((j + 1) * nu), nu - 1);
    }
    return finish(m, std::move(tris), "roundedbox");
}

// Fewer than 3 segments are raised to 3. Rings hold segments + 1 vertices: the last repeats the
// first position so that u can end at 1 instead of jumping back to 0.
std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    float hy = height * 0.5f;
    for (int ring = 0; ring < 2; ++ring)
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * Mathf::PI * i / segments;
            Vector3 n{std::cos(a), 0, std::sin(a)};
            m->vertices.push_back({n.x * radius, ring ? hy : -hy, n.z * radius});
            m->normals.push_back(n);
            m->uv.push_back({static_cast<float>(i) / segments, static_cast<float>(ring)});
        }
    stitch(tris, 0, segments + 1, segments);
    // The caps get their own vertices, as the rim needs a vertical normal here and a horizontal
    // one on the side. Both fans are written in the same order; the top one comes out facing down
    // and is turned over in finish().
    for (int cap = 0; cap < 2; ++cap) {
        float y = cap ? hy : -hy;
        Vector3 n = cap ? Vector3::up() : Vector3::down();
        uint32_t centre = static_cast<uint32_t>(m->vertices.size());
        m->vertices.push_back({0, y, 0});
        m->normals.push_back(n);
        m->uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= segments; ++i) {
            float a = 2 * Mathf::PI * i / segments;
            m->vertices.push_back({std::cos(a) * radius, y, std::sin(a) * radius});
            m->normals.push_back(n);
            m->uv.push_back({std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f});
        }
        for (int i = 0; i < segments; ++i)
            tris.insert(tris.end(), {centre, centre + 1 + i, centre + 2 + i});
    }
    return finish(m, std::move(tris), "cylinder");
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    float hy = height * 0.5f;
    // A side normal must be perpendicular to the line from rim to apex, which holds when its y
    // part is radius / height: 0.5 for the default sizes. The lower limit avoids dividing by a
    // zero height.
    float slope = radius / std::max(height, 1e-6f);
    for (int i = 0; i < segments; ++i) {
        float a0 = 2 * Mathf::PI * i / segments, a1 = 2 * Mathf::PI * (i + 1) / segments, am = (a0 + a1) * 0.5f;
        // Each segment has its own three vertices, so the apex is repeated and can take the normal
        // of that segment's middle angle.
        uint32_t b = static_cast<uint32_t>(m->vertices.size());
        auto sideNormal = [&](float a) { return Vector3{std::cos(a), slope, std::sin(a)}.normalized(); };
        m->vertices.push_back({std::cos(a0) * radius, -hy, std::sin(a0) * radius});
        m->vertices.push_back({0, hy, 0});
        m->vertices.push_back({std::cos(a1) * radius, -hy, std::sin(a1) * radius});
        m->normals.push_back(sideNormal(a0));
        m->normals.push_back(sideNormal(am));
        m->normals.push_back(sideNormal(a1));
        m->uv.push_back({static_cast<float>(i) / segments, 0});
        m->uv.push_back({(i + 0.5f) / segments, 1});
        m->uv.push_back({static_cast<float>(i + 1) / segments, 0});
        tris.insert(tris.end(), {b, b + 1, b + 2});
    }
    uint32_t centre = static_cast<uint32_t>(m->vertices.size());
    m->vertices.push_back({0, -hy, 0});
    m->normals.push_back(Vector3::down());
    m->uv.push_back({0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Mathf::PI * i / segments;
        m->vertices.push_back({std::cos(a) * radius, -hy, std::sin(a) * radius});
        m->normals.push_back(Vector3::down());
        m->uv.push_back({std::cos(a) * 0.5f + 0.5f, std::sin(a) * 0.5f + 0.5f});
    }
    for (int i = 0; i < segments; ++i)
        tris.insert(tris.end(), {centre, centre + 1 + i, centre + 2 + i});
    return finish(m, std::move(tris), "cone");
}

namespace {
// Rings of a sphere from the north pole (theta 0) down; offsetY moves the upper and lower halves apart.
std::shared_ptr<Mesh> sphereLike(float radius, int lon, int lat, float halfGap, const char* name) {
    lon = std::max(3, lon);
    lat = std::max(2, lat);
    // Splitting needs a ring exactly on the equator, so an odd count goes up by one: 5 becomes 6.
    if (halfGap > 0 && lat % 2) ++lat;
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    std::vector<std::pair<float, float>> rings; // theta, y offset
    for (int j = 0; j <= lat; ++j) {
        float theta = Mathf::PI * j / lat;
        // The equator is stored twice, once per half. The band between the two rings is the
        // straight wall, and both carry horizontal normals, so it shades smoothly into the domes.
        if (halfGap > 0 && j == lat / 2) {
            rings.push_back({theta, halfGap});
            rings.push_back({theta, -halfGap});
        } else {
            rings.push_back({theta, halfGap > 0 ? (j < lat / 2 ? halfGap : -halfGap) : 0});
        }
    }
    // Full height, so v runs from 0 at the bottom to 1 at the top and the straight wall gets its
    // proper share.
    float totalH = 2 * (radius + halfGap);
    for (auto [theta, off] : rings) {
        for (int i = 0; i <= lon; ++i) {
            float phi = 2 * Mathf::PI * i / lon;
            Vector3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            Vector3 p = n * radius + Vector3{0, off, 0};
            m->vertices.push_back(p);
            m->normals.push_back(n);
            m->uv.push_back({static_cast<float>(i) / lon, p.y / totalH + 0.5f});
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        // Rings lie one after another with lon + 1 vertices each, the last repeating the first
        // position for the uv seam.
        uint32_t a = static_cast<uint32_t>(r * (lon + 1)), b = static_cast<uint32_t>((r + 1) * (lon + 1));
        for (int i = 0; i < lon; ++i) {
            uint32_t a0 = a + i, a1 = a + i + 1, b0 = b + i, b1 = b + i + 1;
            // Skip the degenerate halves at the poles.
            if (r != 0) tris.insert(tris.end(), {a0, b0, a1});
            if (r + 2 != rings.size()) tris.insert(tris.end(), {a1, b0, b1});
        }
    }
    return finish(m, std::move(tris), name);
}
} // namespace

// A gap of zero keeps a single equator ring, so an odd latitude count is left as it is.
std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitude, int latitude) {
    return sphereLike(radius, longitude, latitude, 0, "sphere");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments) {
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. A height below the
    // diameter gives 0, and the shape stays as tall as the diameter.
    float gap = std::max(0.0f, height * 0.5f - radius);
    // The tiny gap keeps the split equator even without a straight part, so the vertex layout does
    // not depend on the height. Odd segment counts round down to even, 15 to 14, with at least 4
    // rows.
    return sphereLike(radius, segments, std::max(4, segments / 2 * 2), gap > 0 ? gap : 1e-6f, "capsule");
}

// Makes (divisions + 1) squared vertices, with rows along x that advance in z; one division gives
// 4 vertices and 2 triangles.
std::shared_ptr<Mesh> Mesh::Plane(Vector2 size, int divisions) {
    divisions = std::max(1, divisions);
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    for (int j = 0; j <= divisions; ++j)
        for (int i = 0; i <= divisions; ++i) {
            float u = static_cast<float>(i) / divisions, v = static_cast<float>(j) / divisions;
            m->vertices.push_back({(u - 0.5f) * size.x, 0, (v - 0.5f) * size.y});
            m->normals.push_back(Vector3::up());
            m->uv.push_back({u, v});
        }
    for (int j = 0; j < divisions; ++j)
        stitch(tris, j * (divisions + 1), (j + 1) * (divisions + 1), divisions);
    return finish(m, std::move(tris), "plane");
}

std::shared_ptr<Mesh> Mesh::Quad(Vector2 size) {
    auto m = std::make_shared<Mesh>();
    std::vector<uint32_t> tris;
    addQuadFace(*m, tris, {}, Vector3::back(), Vector3::up(), size.x * 0.5f, size.y * 0.5f);
    return finish(m, std::move(tris), "quad");
}

// Parts without a mesh are skipped; if none remain, the result has one empty submesh. The parts
// must hold their streams at this point, because a released mesh would add nothing. Bone indices
// and solid boxes are not carried over.
std::shared_ptr<Mesh> Mesh::Combine(const std::vector<CombineInstance>& parts, bool mergeSubMeshes) {
    auto out = std::make_shared<Mesh>();
    out->name = "combined";
    std::vector<std::vector<uint32_t>> subs(1);
    for (auto& part : parts) {
        if (!part.mesh) continue;
        const Mesh& p = *part.mesh;
        // Offset of this part in the joined vertex list; its triangle indices are shifted by this
        // much.
        uint32_t base = static_cast<uint32_t>(out->vertices.size());
        // Used with rows and columns exchanged below. Scaling x by 2 turns the direction (1, 1, 0)
        // into (0.5, 1, 0), leaning away from the stretched axis as the surface does.
        Matrix4x4 normalM = part.transform.inverse();
        for (size_t i = 0; i < p.vertices.size(); ++i) {
            out->vertices.push_back(part.transform.MultiplyPoint(p.vertices[i]));
            Vector3 n = i < p.normals.size() ? p.normals[i] : Vector3::up();
            // Inverse transpose keeps normals right under non-uniform scale.
            Vector3 tn{normalM.at(0, 0) * n.x + normalM.at(1, 0) * n.y + normalM.at(2, 0) * n.z,
                       normalM.at(0, 1) * n.x + normalM.at(1, 1) * n.y + normalM.at(2, 1) * n.z,
                       normalM.at(0, 2) * n.x + normalM.at(1, 2) * n.y + normalM.at(2, 2) * n.z};
            out->normals.push_back(tn.normalized());
            out->uv.push_back(i < p.uv.size() ? p.uv[i] : Vector2{});
            out->colors.push_back(i < p.colors.size() ? p.colors[i] : Color::white());
        }
        // A mirroring matrix turns the winding over.
        Vector3 c0{part.transform.at(0, 0), part.transform.at(1, 0), part.transform.at(2, 0)};
        Vector3 c1{part.transform.at(0, 1), part.transform.at(1, 1), part.transform.at(2, 1)};
        Vector3 c2{part.transform.at(0, 2), part.transform.at(1, 2), part.transform.at(2, 2)};
        // The sign of the 3x3 determinant. A scale of (-1, 1, 1) gives -1, so the last two corners
        // of each triangle trade places.
        bool flip = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0;
        for (int s = 0; s < p.subMeshCount(); ++s) {
            // The list that subs starts with takes the first part's first submesh; later ones open
            // a new list. Two parts with two filled submeshes each end up with four. This comes
            // before dst is bound, as growing subs would invalidate the reference.
            if (!mergeSubMeshes && !(subs.size() == 1 && subs[0].empty() && s == 0)) subs.emplace_back();
            auto& dst = mergeSubMeshes ? subs[0] : subs.back();
            const auto& src = p.GetTriangles(s);
            for (size_t i = 0; i + 2 < src.size(); i += 3) {
                dst.push_back(base + src[i]);
                dst.push_back(base + (flip ? src[i + 2] : src[i + 1]));
                dst.push_back(base + (flip ? src[i + 1] : src[i + 2]));
            }
        }
    }
    // Runs after all vertices are in, so the bounds that SetTriangles computes cover every part.
    out->SetSubMeshCount(static_cast<int>(subs.size()));
    for (size_t s = 0; s < subs.size(); ++s)
        out->SetTriangles(std::move(subs[s]), static_cast<int>(s));
    return out;
}

} // namespace engine
