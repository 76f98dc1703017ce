#pragma once
// Collision shapes of the physics service and the exact tests between them: oriented boxes, capsules (a sphere is a
// capsule of zero length), rays and swept capsules.

#include "engine/Math.h"

#include <cstdint>

namespace engine {
class Transform;
}

namespace engine::geom {

// World placement of a transform, composed once from its chain of parents.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
};
Pose WorldPose(const Transform* t);

inline Vector3 Rotate(const Quaternion& q, Vector3 v) {
    Vector3 u{q.x, q.y, q.z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * q.w + Vector3::Cross(u, t);
}
// The rotated x, y and z axes of a (near) unit quaternion.
inline void Axes(Quaternion q, Vector3 out[3]) {
    float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    if (std::fabs(n - 1.0f) > 1e-5f) {
        float inv = n > 1e-12f ? 1.0f / std::sqrt(n) : 0.0f;
        q = n > 1e-12f ? Quaternion{q.x * inv, q.y * inv, q.z * inv, q.w * inv} : Quaternion::identity();
    }
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z, wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    out[0] = {1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)};
    out[1] = {2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)};
    out[2] = {2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)};
}
inline Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}
inline bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

struct Box {
    Vector3 center;
    Vector3 axis[3] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    Vector3 half;
};

struct Capsule {
    Vector3 a, b; // centres of the end spheres
    float radius = 0;
    Capsule moved(Vector3 d) const { return {a + d, b + d, radius}; }
};

enum class Kind : uint8_t { Box, Capsule };

struct Shape {
    Kind kind = Kind::Box;
    Box box;
    Capsule capsule;
    Vector3 min, max; // world bounds
    void UpdateBounds();
};

Shape MakeBox(Vector3 center, Quaternion rotation, Vector3 half);
// A box of a collider: its centre offset and half size are in the local frame of the pose.
void MakeBox(const Pose& pose, Vector3 localCenter, Vector3 localHalf, Shape& out);
Shape MakeCapsule(Vector3 a, Vector3 b, float radius);

inline bool BoundsOverlap(Vector3 amin, Vector3 amax, Vector3 bmin, Vector3 bmax) {
    return amin.x <= bmax.x && amax.x >= bmin.x && amin.y <= bmax.y && amax.y >= bmin.y && amin.z <= bmax.z &&
           amax.z >= bmin.z;
}

// Between a capsule and a shape: the distance between their surfaces (negative while they overlap, then the depth
// along normal), the normal pointing from the shape towards the capsule, and the point of the shape nearest to it.
struct Contact {
    float separation = 0;
    Vector3 normal = Vector3::up();
    Vector3 point;
};
Contact CapsuleContact(const Capsule& c, const Shape& s);

// The normal of the surface a contact lies on: for a box, its most upward face through the contact point (so an
// edge under the capsule counts as the top face), otherwise the contact normal.
Vector3 SurfaceNormal(const Shape& s, const Contact& k);

bool Overlap(const Shape& a, const Shape& b);

// First hit of a ray (dir of unit length) within maxDistance; a ray that starts inside the shape does not hit it.
bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, const Shape& s, float& distance, Vector3& normal);

// Moves the capsule along dir (unit length) and reports the first distance at which it comes within gap of the
// shape while still approaching it. Shapes it is leaving or sliding along do not stop it.
bool Sweep(const Capsule& c, Vector3 dir, float maxDistance, float gap, const Shape& s, float& distance,
           Contact& contact);

} // namespace engine::geom
