/*
 * Computes contacts, overlaps, ray hits and swept distances for boxes and capsules in world space.
 * The make functions fill a Shape and finish with UpdateBounds, because Overlap rejects pairs by
 * those stored bounds before any exact test. CapsuleContact picks the routine for the shape's kind
 * and is the shared core: Overlap reads only its separation, while Sweep calls it again at each
 * trial position. Nothing is kept between calls, so results depend on the arguments alone. Box
 * work is mostly done in the box's own frame, which relies on its axes being perpendicular and of
 * unit length.
 */
#include "engine/physics/Geometry.h"

#include "engine/Transform.h"

#include <algorithm>

namespace engine::geom {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

float Dot(Vector3 a, Vector3 b) {
    return Vector3::Dot(a, b);
}

// Closest points of segments p1q1 and p2q2.
void ClosestSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    // Points on the segments are p1 + s d1 and p2 + t d2, with s and t in 0..1. Segments whose
    // squared length is at most eps count as points, which keeps the divisions by a and e below
    // away from zero.
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    constexpr float eps = 1e-12f;
    if (a <= eps && e <= eps) {
        s = t = 0;
    } else if (a <= eps) {
        t = Mathf::Clamp01(f / e);
    } else {
        float c = Dot(d1, r);
        if (e <= eps) {
            s = Mathf::Clamp01(-c / a);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom zero and have no single nearest pair, so s starts at 0
            // and the clamping of t below moves it if needed.
            s = denom > eps ? Mathf::Clamp01((b * f - c * e) / denom) : 0.0f;
            t = (b * s + f) / e;
            // Clamping t invalidates s, so s is solved again for the chosen end. For
            // (0,0,0)-(0,2,0) and (1,3,0)-(1,5,0), s starts at 0 and t becomes -6/4; t is clamped
            // to 0 and s becomes Clamp01(6/4) = 1, pairing (0,2,0) with (1,3,0).
            if (t < 0) {
                t = 0;
                s = Mathf::Clamp01(-c / a);
            } else if (t > 1) {
                t = 1;
                s = Mathf::Clamp01((b - c) / a);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Projects p onto the line and clamps to the ends. A segment too short to divide by its squared
// length yields a.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float l2 = Dot(ab, ab);
    if (l2 <= 1e-12f) return a;
    return a + ab * Mathf::Clamp01(Dot(p - a, ab) / l2);
}

// Squared distance between the segment u0 + t d (t in 0..1) and the box [-e, e], and the t of the nearest point.
// The squared distance is convex and piecewise quadratic in t; each piece is minimised exactly.
float SegmentBoxLocal(Vector3 u0, Vector3 d, Vector3 e, float& tBest) {
    // Holds the ends 0 and 1 plus at most two face-plane crossings for each of three axes, so
    // eight entries are enough. Between neighbouring crossings, each coordinate stays below,
    // within or above the box's range.
    float ts[8];
    int n = 0;
    ts[n++] = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) continue;
        for (float s : {-e[i], e[i]}) {
            float t = (s - u0[i]) / d[i];
            if (t > 0.0f && t < 1.0f) ts[n++] = t;
        }
    }
    ts[n++] = 1.0f;
    // The pieces are taken from neighbouring entries, so the crossings must be in ascending order.
    // Equal entries only give a piece of zero length.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && ts[j - 1] > ts[j]; --j)
            std::swap(ts[j - 1], ts[j]);
    auto f = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float x = u0[i] + t * d[i];
            float c = Mathf::Clamp(x, -e[i], e[i]);
            sum += (x - c) * (x - c);
        }
        return sum;
    };
    float best = kInf;
    tBest = 0;
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        // The midpoint decides which faces the piece lies beyond, since its ends may sit exactly
        // on a face plane. Axes within the box's range add no distance and are skipped.
        float tm = 0.5f * (t0 + t1);
        float A = 0, B = 0;
        for (int i = 0; i < 3; ++i) {
            float x = u0[i] + tm * d[i];
            float s;
            if (x > e[i])
                s = e[i];
            else if (x < -e[i])
                s = -e[i];
            else
                continue;
            A += d[i] * d[i];
            B += 2.0f * d[i] * (u0[i] - s);
        }
        // The squared distance on this piece is A t² + B t plus a constant, lowest at -B / 2A.
        // With u0.x = -3, d.x = 4, half size 1 and the other axes inside, the first piece is
        // 0..0.5, A = 16 and B = -16, giving t = 0.5, where the segment meets the face. When A is
        // about zero the distance is constant and the start of the piece serves.
        float t = A > 1e-20f ? Mathf::Clamp(-B / (2.0f * A), t0, t1) : t0;
        float v = f(t);
        if (v < best) {
            best = v;
            tBest = t;
        }
    }
    return best;
}

Vector3 ToLocal(const Box& b, Vector3 v) {
    return {Dot(v, b.axis[0]), Dot(v, b.axis[1]), Dot(v, b.axis[2])};
}
Vector3 ToWorld(const Box& b, Vector3 v) {
    return b.axis[0] * v.x + b.axis[1] * v.y + b.axis[2] * v.z;
}

// The nearest points of segment and box give the normal directly while they are apart. Once they
// meet, that direction has no length, so a face has to be chosen instead.
Contact BoxContact(const Capsule& c, const Box& b) {
    Vector3 u0 = ToLocal(b, c.a - b.center);
    Vector3 d = ToLocal(b, c.b - c.a);
    float t;
    float d2 = SegmentBoxLocal(u0, d, b.half, t);
    Vector3 p = u0 + d * t;
    Vector3 q{Mathf::Clamp(p.x, -b.half.x, b.half.x), Mathf::Clamp(p.y, -b.half.y, b.half.y),
              Mathf::Clamp(p.z, -b.half.z, b.half.z)};
    Contact k;
    if (d2 > 1e-12f) {
        float dist = std::sqrt(d2);
        k.separation = dist - c.radius;
        k.normal = ToWorld(b, (p - q) / dist);
        k.point = b.center + ToWorld(b, q);
        return k;
    }
    // The segment passes through the box: leave through the face that needs the shortest push.
    float best = kInf;
    int axis = 0;
    float sign = 1;
    for (int i = 0; i < 3; ++i) {
        float lo = std::min(u0[i], u0[i] + d[i]), hi = std::max(u0[i], u0[i] + d[i]);
        // up is the push that brings the whole segment past the positive face, down past the
        // negative one. With half size 1 and a segment at x = 0.8 throughout, they are 0.2 and
        // 1.8, so x offers a push of 0.2 towards +x.
        float up = b.half[i] - lo, down = hi + b.half[i];
        if (up < best) best = up, axis = i, sign = 1;
        if (down < best) best = down, axis = i, sign = -1;
    }
    // The push found only frees the segment; the radius is added so that the capsule's surface
    // clears the face as well.
    k.separation = -(best + c.radius);
    k.normal = b.axis[axis] * sign;
    q[axis] = sign * b.half[axis];
    k.point = b.center + ToWorld(b, q);
    return k;
}

// Needs a d that is not zero. A cross product with up vanishes for a vertical d, the usual case
// for upright capsules, so right is used then.
Vector3 AnyPerpendicular(Vector3 d) {
    Vector3 p = Vector3::Cross(d, Vector3::up());
    if (p.sqrMagnitude() < 1e-10f) p = Vector3::Cross(d, Vector3::right());
    return p.normalized();
}

Contact CapsuleCapsuleContact(const Capsule& c, const Capsule& o) {
    Vector3 c1, c2;
    ClosestSegmentSegment(c.a, c.b, o.a, o.b, c1, c2);
    Vector3 v = c1 - c2;
    float d2 = v.sqrMagnitude();
    Contact k;
    float dist = 0;
    if (d2 > 1e-12f) {
        dist = std::sqrt(d2);
        k.normal = v / dist;
    } else {
        // The centre lines meet, so the difference vector gives no direction. A perpendicular to a
        // capsule's axis is used, or up when both are spheres. dist stays 0, so radii 0.5 and 0.3
        // give a separation of -0.8.
        Vector3 d = c.b - c.a;
        if (d.sqrMagnitude() < 1e-12f) d = o.b - o.a;
        k.normal = d.sqrMagnitude() < 1e-12f ? Vector3::up() : AnyPerpendicular(d);
    }
    k.separation = dist - c.radius - o.radius;
    k.point = c2 + k.normal * o.radius;
    return k;
}

// Separating axis test: the boxes are apart exactly when their projections do not overlap on some
// face normal of either box or some cross product of their edges. Touching counts as overlapping.
bool BoxBox(const Box& A, const Box& B) {
    float R[3][3], AR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(A.axis[i], B.axis[j]);
            // Nearly parallel edges give a cross product close to zero, where rounding could pass
            // for a separation. The small addition enlarges the projected radii to prevent that,
            // at the cost of reporting tiny gaps as overlap.
            AR[i][j] = std::fabs(R[i][j]) + 1e-6f;
        }
    Vector3 tw = B.center - A.center;
    float t[3] = {Dot(tw, A.axis[0]), Dot(tw, A.axis[1]), Dot(tw, A.axis[2])};
    const Vector3& a = A.half;
    const Vector3& b = B.half;
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = a[i];
        rb = b[0] * AR[i][0] + b[1] * AR[i][1] + b[2] * AR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = a[0] * AR[0][j] + a[1] * AR[1][j] + a[2] * AR[2][j];
        rb = b[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The remaining tests take the cross products of A's edges with B's, A's first edge first.
    // These axes are not normalised, which is harmless because the distance and both radii scale
    // alike.
    ra = a[1] * AR[2][0] + a[2] * AR[1][0];
    rb = b[1] * AR[0][2] + b[2] * AR[0][1];
    if (std::fabs(t[2] * R[1][0] - t[1] * R[2][0]) > ra + rb) return false;
    ra = a[1] * AR[2][1] + a[2] * AR[1][1];
    rb = b[0] * AR[0][2] + b[2] * AR[0][0];
    if (std::fabs(t[2] * R[1][1] - t[1] * R[2][1]) > ra + rb) return false;
    ra = a[1] * AR[2][2] + a[2] * AR[1][2];
    rb = b[0] * AR[0][1] + b[1] * AR[0][0];
    if (std::fabs(t[2] * R[1][2] - t[1] * R[2][2]) > ra + rb) return false;
    ra = a[0] * AR[2][0] + a[2] * AR[0][0];
    rb = b[1] * AR[1][2] + b[2] * AR[1][1];
    if (std::fabs(t[0] * R[2][0] - t[2] * R[0][0]) > ra + rb) return false;
    ra = a[0] * AR[2][1] + a[2] * AR[0][1];
    rb = b[0] * AR[1][2] + b[2] * AR[1][0];
    if (std::fabs(t[0] * R[2][1] - t[2] * R[0][1]) > ra + rb) return false;
    ra = a[0] * AR[2][2] + a[2] * AR[0][2];
    rb = b[0] * AR[1][1] + b[1] * AR[1][0];
    if (std::fabs(t[0] * R[2][2] - t[2] * R[0][2]) > ra + rb) return false;
    ra = a[0] * AR[1][0] + a[1] * AR[0][0];
    rb = b[1] * AR[2][2] + b[2] * AR[2][1];
    if (std::fabs(t[1] * R[0][0] - t[0] * R[1][0]) > ra + rb) return false;
    ra = a[0] * AR[1][1] + a[1] * AR[0][1];
    rb = b[0] * AR[2][2] + b[2] * AR[2][0];
    if (std::fabs(t[1] * R[0][1] - t[0] * R[1][1]) > ra + rb) return false;
    ra = a[0] * AR[1][2] + a[1] * AR[0][2];
    rb = b[0] * AR[2][1] + b[1] * AR[2][0];
    if (std::fabs(t[1] * R[0][2] - t[0] * R[1][2]) > ra + rb) return false;
    return true;
}

// Intersects the ray's stretches between each pair of opposite faces. The ray enters the box at
// the latest entry, tmin, provided that comes no later than the earliest exit, tmax.
bool RayBox(Vector3 o, Vector3 d, float maxD, const Box& b, float& dist, Vector3& n) {
    Vector3 rel = o - b.center;
    float tmin = -kInf, tmax = kInf;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        float oi = Dot(rel, b.axis[i]), di = Dot(d, b.axis[i]), e = b.half[i];
        // A ray parallel to these faces never crosses them, so it misses if it starts outside the
        // pair; otherwise this axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(di) < 1e-12f) {
            if (std::fabs(oi) > e) return false;
            continue;
        }
        float t1 = (-e - oi) / di, t2 = (e - oi) / di, s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        // The latest entry names the face that was hit. From x = -3 along +x at a box of half size
        // 1, t1 = 2 and t2 = 4, so the distance is 2 and the normal is -x.
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    // Starting inside (or behind) is not a hit.
    if (axis < 0 || tmin < 0 || tmin > maxD) return false;
    dist = tmin;
    n = b.axis[axis] * sign;
    return true;
}

// Assumes d has unit length, so the quadratic has no leading factor. Only the nearer root is
// considered; it is negative when the ray starts inside, which makes that a miss. t may be written
// even when the result is false.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    Vector3 m = o - c;
    float b = Dot(m, d), cc = Dot(m, m) - r * r;
    if (cc > 0 && b > 0) return false;
    float disc = b * b - cc;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    return t >= 0;
}

bool RayCapsule(Vector3 o, Vector3 d, float maxD, const Capsule& c, float& dist, Vector3& n) {
    float r = c.radius;
    // Must come before the cap tests: a ray starting in the middle of the capsule is outside its
    // end spheres and would otherwise hit one from within.
    if ((o - ClosestOnSegment(c.a, c.b, o)).sqrMagnitude() < r * r) return false;
    float best = kInf;
    Vector3 ab = c.b - c.a;
    float l2 = ab.sqrMagnitude();
    if (l2 > 1e-12f) {
        float len = std::sqrt(l2);
        Vector3 u = ab / len;
        Vector3 m = o - c.a;
        // Removing the parts along the axis turns the side test into a ray against a circle. A ray
        // parallel to the axis leaves A near zero, and only the end spheres can then be hit.
        Vector3 mp = m - u * Dot(m, u), dp = d - u * Dot(d, u);
        float A = dp.sqrMagnitude(), B = 2.0f * Dot(mp, dp), C = mp.sqrMagnitude() - r * r;
        if (A > 1e-12f) {
            float disc = B * B - 4.0f * A * C;
            if (disc >= 0) {
                float t = (-B - std::sqrt(disc)) / (2.0f * A);
                // The cylinder solved here is endless, so a hit counts only if its position s
                // along the axis lies between the two end centres.
                float s = Dot(m + d * t, u);
                if (t >= 0 && s >= 0 && s <= len) {
                    best = t;
                    n = (mp + dp * t).normalized();
                }
            }
        }
    }
    for (Vector3 center : {c.a, c.b}) {
        float t;
        if (RaySphere(o, d, center, r, t) && t < best) {
            best = t;
            n = (o + d * t - center).normalized();
        }
    }
    if (!(best <= maxD)) return false;
    dist = best;
    return true;
}

} // namespace

// The transform keeps its world pose cached (the same arithmetic as walking the chain here did).
Pose WorldPose(const Transform* t) {
    return {t->position(), t->rotation(), t->lossyScale()};
}

// Has to run after any change to the active box or capsule, or Overlap will work from old bounds.
// A box's reach along a world axis sums the contributions of its three axes: half sizes of 1
// turned 45 degrees about y reach about 1.41 in x and z.
void Shape::UpdateBounds() {
    if (kind == Kind::Box) {
        Vector3 e;
        for (int i = 0; i < 3; ++i)
            e[i] = std::fabs(box.axis[0][i]) * box.half.x + std::fabs(box.axis[1][i]) * box.half.y +
                   std::fabs(box.axis[2][i]) * box.half.z;
        min = box.center - e;
        max = box.center + e;
    } else {
        Vector3 r{capsule.radius, capsule.radius, capsule.radius};
        min = Vector3::Min(capsule.a, capsule.b) - r;
        max = Vector3::Max(capsule.a, capsule.b) + r;
    }
}

Shape MakeBox(Vector3 center, Quaternion rotation, Vector3 half) {
    Shape s;
    s.kind = Kind::Box;
    s.box.center = center;
    Axes(rotation, s.box.axis);
    s.box.half = Abs(half);
    s.UpdateBounds();
    return s;
}

void MakeBox(const Pose& pose, Vector3 localCenter, Vector3 localHalf, Shape& out) {
    out.kind = Kind::Box;
    Box& b = out.box;
    Axes(pose.rotation, b.axis);
    // The offset keeps the sign of the scale while the half size drops it. A scale of -2 in x
    // turns an offset of 0.5 into -1 and a half size of 1 into 2.
    Vector3 c = Vector3::Scale(pose.scale, localCenter);
    b.center = pose.position + b.axis[0] * c.x + b.axis[1] * c.y + b.axis[2] * c.z;
    b.half = Abs(Vector3::Scale(pose.scale, localHalf));
    out.UpdateBounds();
}

Shape MakeCapsule(Vector3 a, Vector3 b, float radius) {
    Shape s;
    s.kind = Kind::Capsule;
    s.capsule = {a, b, std::fabs(radius)};
    s.UpdateBounds();
    return s;
}

Contact CapsuleContact(const Capsule& c, const Shape& s) {
    return s.kind == Kind::Box ? BoxContact(c, s.box) : CapsuleCapsuleContact(c, s.capsule);
}

Vector3 SurfaceNormal(const Shape& s, const Contact& k) {
    if (s.kind != Kind::Box) return k.normal;
    const Box& b = s.box;
    Vector3 local = ToLocal(b, k.point - b.center);
    // The margin grows with the box to absorb rounding in the contact point: 0.002 for a largest
    // half size of 1, 0.051 for 50.
    float tol = 1e-3f * (1.0f + std::max({b.half.x, b.half.y, b.half.z}));
    Vector3 best = k.normal;
    float bestUp = -kInf;
    for (int i = 0; i < 3; ++i)
        for (float sign : {-1.0f, 1.0f}) {
            if (std::fabs(local[i] - sign * b.half[i]) > tol) continue;
            Vector3 n = b.axis[i] * sign;
            // At an edge or corner several faces lie within the margin, and the one with the
            // highest world y wins. If none does, the contact normal stays.
            if (n.y > bestUp) {
                bestUp = n.y;
                best = n;
            }
        }
    return best;
}

bool Overlap(const Shape& a, const Shape& b) {
    if (!BoundsOverlap(a.min, a.max, b.min, b.max)) return false;
    if (a.kind == Kind::Capsule) return CapsuleContact(a.capsule, b).separation <= 0;
    // The capsule has to be the first argument, so the shapes are swapped. That would flip the
    // normal, but only the separation is used.
    if (b.kind == Kind::Capsule) return CapsuleContact(b.capsule, a).separation <= 0;
    return BoxBox(a.box, b.box);
}

bool RayCast(Vector3 origin, Vector3 dir, float maxDistance, const Shape& s, float& distance, Vector3& normal) {
    return s.kind == Kind::Box ? RayBox(origin, dir, maxDistance, s.box, distance, normal)
                               : RayCapsule(origin, dir, maxDistance, s.capsule, distance, normal);
}

// distance and contact are written only on a hit.
bool Sweep(const Capsule& c, Vector3 dir, float maxDistance, float gap, const Shape& s, float& distance,
           Contact& contact) {
    // The separation of two convex shapes under translation is convex in the distance moved, so Newton steps
    // towards the gap never pass the first touch; far from the origin the tolerance follows float precision.
    float mag = std::max({std::fabs(c.a.x), std::fabs(c.a.y), std::fabs(c.a.z)});
    float tol = 1e-4f + mag * 4e-7f;
    float t = 0;
    for (int it = 0; it < 32; ++it) {
        Contact k = CapsuleContact(c.moved(dir * t), s);
        float closing = -Dot(dir, k.normal);
        float excess = k.separation - gap;
        if (excess <= tol) {
            // Being within the gap blocks only motion towards the shape, so a capsule that already
            // touches or overlaps can still move away. If it is pressing in, the hit is reported
            // at the current t, which is 0 at the start.
            if (closing <= 1e-3f) return false; // sliding along or leaving
            distance = t;
            contact = k;
            return true;
        }
        // Separation is not shrinking here, and by convexity it will not shrink further on, so the
        // shape is missed. The test also protects the division below.
        if (closing <= 1e-6f) return false;
        // A sphere of radius 0.5 centred 3 above a floor, moving straight down with gap 0.08, has
        // excess 2.42 and closing 1. It steps to t = 2.42 and is accepted on the next pass. A
        // slanted approach closes more slowly and takes longer steps.
        t += excess / closing;
        if (t > maxDistance) return false;
    }
    return false;
}

} // namespace engine::geom
