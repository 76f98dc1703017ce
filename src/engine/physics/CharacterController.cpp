#include "engine/physics/CharacterController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"

#include <memory>
#include <vector>

namespace engine {

ENGINE_REGISTER_COMPONENT(CharacterController);

namespace {

using Solid = PhysicsSystem::Solid;

// The capsule being moved through one Move, against the solids gathered for it.
struct Mover {
    const std::vector<Solid>& solids;
    geom::Capsule cap;
    float gap;

    // Moves along dir (unit) by up to dist, stopping gap short of the first solid it approaches.
    float Sweep(Vector3 dir, float dist, const Solid*& hit, geom::Contact& contact) {
        hit = nullptr;
        float best = dist;
        float pad = cap.radius + gap + 0.01f;
        Vector3 p{pad, pad, pad};
        Vector3 mn = Vector3::Min(cap.a, cap.b) - p, mx = Vector3::Max(cap.a, cap.b) + p;
        Vector3 off = dir * dist;
        mn = Vector3::Min(mn, mn + off);
        mx = Vector3::Max(mx, mx + off);
        for (const Solid& s : solids) {
            if (!geom::BoundsOverlap(mn, mx, s.shape->min, s.shape->max)) continue;
            float t;
            geom::Contact k;
            if (geom::Sweep(cap, dir, best, gap, *s.shape, t, k) && (!hit || t < best)) {
                best = t;
                hit = &s;
                contact = k;
            }
        }
        cap = cap.moved(dir * best);
        return best;
    }

    // Pushes the capsule out of solids that moved into it since the last move.
    void Recover() {
        for (int it = 0; it < 4; ++it) {
            bool pushed = false;
            for (const Solid& s : solids) {
                geom::Contact k = geom::CapsuleContact(cap, *s.shape);
                if (k.separation < -1e-4f) {
                    cap = cap.moved(k.normal * -k.separation);
                    pushed = true;
                }
            }
            if (!pushed) return;
        }
    }
};

struct HitRecord {
    Collider* collider;
    Vector3 point, normal, direction;
    float length;
};

// What one Move works in, kept between moves so that a move allocates nothing; one set per nesting level, since a
// hit callback may move a controller again.
struct MoveScratch {
    std::vector<Solid> solids;
    std::vector<HitRecord> hits;
    std::vector<Component*> comps;
    // Room for a crowded stretch of track, so that a move among more solids than before does not grow them.
    MoveScratch() {
        solids.reserve(64);
        hits.reserve(16);
        comps.reserve(16);
    }
};

class ScratchLease {
public:
    ScratchLease() {
        static std::vector<std::unique_ptr<MoveScratch>> pool;
        if (pool.size() <= static_cast<size_t>(depth_)) pool.push_back(std::make_unique<MoveScratch>());
        s_ = pool[static_cast<size_t>(depth_++)].get();
        s_->solids.clear();
        s_->hits.clear();
        s_->comps.clear();
    }
    ~ScratchLease() { --depth_; }
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    MoveScratch& operator*() const { return *s_; }

private:
    static inline int depth_ = 0;
    MoveScratch* s_;
};

} // namespace

void CharacterController::describe(Fields& f) {
    f("center", center)("height", height)("radius", radius)("slopeLimit", slopeLimit)("stepOffset", stepOffset);
    f("skinWidth", skinWidth)("minMoveDistance", minMoveDistance)("detectCollisions", detectCollisions);
}

void CharacterController::BuildShape(const geom::Pose& pose, geom::Shape& out) const {
    Vector3 c = pose.position + geom::Rotate(pose.rotation, Vector3::Scale(pose.scale, center));
    Vector3 s = geom::Abs(pose.scale);
    float r = std::fabs(radius) * std::max(s.x, s.z);
    float half = std::max(0.0f, std::fabs(height) * s.y * 0.5f - r);
    out = geom::MakeCapsule(c - Vector3::up() * half, c + Vector3::up() * half, r);
}

CollisionFlags CharacterController::Move(Vector3 motion) {
    if (!isActiveAndEnabled()) {
        Log::Warning("Move on a character controller that is disabled or inactive", gameObject());
        return CollisionFlags::None;
    }
    if (!geom::Finite(motion)) {
        Log::Warning("Move with a motion that is not a number", gameObject());
        return CollisionFlags::None;
    }
    if (motion.magnitude() < minMoveDistance) {
        velocity_ = Vector3::zero();
        return CollisionFlags::None;
    }
    PhysicsSystem* sys = PhysicsSystem::current();
    if (sys && Physics::autoSyncTransforms) sys->SyncTransforms();

    Transform* tr = transform();
    Vector3 start = tr->position();
    geom::Shape shape;
    BuildShape(geom::WorldPose(tr), shape);
    const geom::Capsule startCap = shape.capsule;

    float gap = std::max(skinWidth, 1e-3f);
    float fullHeight = (startCap.b - startCap.a).magnitude() + 2.0f * startCap.radius;
    float step = Mathf::Clamp(stepOffset, 0.0f, fullHeight);
    float cosLimit = std::cos(Mathf::Clamp(slopeLimit, 0.0f, 90.0f) * Mathf::Deg2Rad);

    Vector3 side{motion.x, 0.0f, motion.z};
    float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    // Ledges are climbed only while walking on the ground.
    bool stepping = grounded_ && step > 0 && motion.y <= 0 && side.sqrMagnitude() > 1e-10f;
    float stepUp = stepping ? step : 0.0f;

    ScratchLease lease;
    MoveScratch& scratch = *lease;
    std::vector<Solid>& solids = scratch.solids;
    if (sys) {
        // Every point of the path lies within the motion's length of the start.
        float pad = motion.magnitude() + stepUp + gap + startCap.radius + 0.05f;
        Vector3 p{pad, pad, pad};
        sys->CollectSolids(*this, shape.min - p, shape.max + p, solids);
    }

    // One try at the move, climbing up to stepUp. The foot is the capsule's lowest point before the move.
    float footY = startCap.a.y - startCap.radius;
    // An attempt that is tried again leaves nothing behind, so both use the same list of hits.
    struct Outcome {
        geom::Capsule cap;
        CollisionFlags flags = CollisionFlags::None;
        std::vector<HitRecord>& hits;
        bool badStep = false;
    };
    auto attempt = [&](float stepUp) {
        scratch.hits.clear();
        Outcome out{startCap, CollisionFlags::None, scratch.hits};
        Mover mv{solids, startCap, gap};
        auto record = [&](const Solid& s, const geom::Contact& k, Vector3 dir, float len) {
            for (const HitRecord& h : out.hits)
                if (h.collider == s.collider) return;
            out.hits.push_back({s.collider, k.point, k.normal, dir, len});
        };
        mv.Recover();

        // Up: the rising part of the motion, plus the step height when walking.
        float stepLifted = 0;
        if (up + stepUp > 0) {
            const Solid* hit;
            geom::Contact k;
            float moved = mv.Sweep(Vector3::up(), up + stepUp, hit, k);
            if (hit && up > 0 && moved < up) {
                out.flags |= CollisionFlags::Above;
                record(*hit, k, Vector3::up(), up);
            }
            stepLifted = std::max(0.0f, moved - up);
        }

        // Sideways, sliding along what is in the way. A surface is walked up only when it is no steeper than the
        // slope limit and touched no higher than the step above the foot; anything else is a wall.
        Vector3 remaining = side;
        for (int i = 0; i < 4 && remaining.sqrMagnitude() > 1e-12f; ++i) {
            float dist = remaining.magnitude();
            Vector3 dir = remaining / dist;
            const Solid* hit;
            geom::Contact k;
            float moved = mv.Sweep(dir, dist, hit, k);
            if (!hit) break;
            Vector3 n = k.normal;
            bool walkable = n.y >= cosLimit && k.point.y - footY <= step + gap;
            out.flags |= n.y >= cosLimit ? CollisionFlags::Below
                                         : (n.y <= -cosLimit ? CollisionFlags::Above : CollisionFlags::Sides);
            record(*hit, k, dir, dist);
            if (!walkable) {
                n.y = 0;
                if (n.sqrMagnitude() < 1e-8f) break;
                n = n.normalized();
            }
            remaining = dir * (dist - moved);
            float into = Vector3::Dot(remaining, n);
            if (into < 0) remaining -= n * into;
            if (Vector3::Dot(remaining, side) <= 0) break; // never turn back against the motion
        }

        // Down: the falling part of the motion, plus what was climbed for the step.
        float downDist = down + stepLifted;
        if (downDist > 0) {
            const Solid* hit;
            geom::Contact k;
            float moved = mv.Sweep(Vector3::down(), downDist, hit, k);
            if (hit) {
                out.flags |= CollisionFlags::Below;
                record(*hit, k, Vector3::down(), downDist);
                // Resting higher than before is a step only onto walkable ground within the step height;
                // anything else (a slope, the edge of something taller) is undone.
                if (stepUp > 0 && moved < stepLifted &&
                    (geom::SurfaceNormal(*hit->shape, k).y < cosLimit || k.point.y - footY > step + gap))
                    out.badStep = true;
            }
        }
        out.cap = mv.cap;
        return out;
    };

    Outcome first = attempt(stepUp);
    geom::Capsule endCap = first.cap;
    CollisionFlags flags = first.flags;
    if (first.badStep) {
        Outcome again = attempt(0.0f);
        endCap = again.cap;
        flags = again.flags;
    }
    std::vector<HitRecord>& hits = scratch.hits;

    Vector3 displacement = endCap.a - startCap.a;
    tr->SetPosition(start + displacement);
    if (sys) sys->Refresh(*this);
    flags_ = flags;
    grounded_ = HasFlag(flags, CollisionFlags::Below);
    float dt = Time::deltaTime();
    velocity_ = dt > 0 ? displacement / dt : Vector3::zero();

    if (!hits.empty()) {
        std::vector<Component*>& comps = scratch.comps;
        for (auto& c : gameObject()->components())
            comps.push_back(c.get());
        for (const HitRecord& h : hits)
            for (Component* c : comps) {
                if (!c->alive() || !h.collider->alive()) continue;
                ControllerColliderHit info{
                    this,        h.collider, h.collider->gameObject(), h.collider->transform(), h.point, h.normal,
                    h.direction, h.length};
                World::GuardCall("OnControllerColliderHit", c, [&] { c->OnControllerColliderHit(info); });
            }
    }
    return flags;
}

bool CharacterController::SimpleMove(Vector3 speed) {
    float dt = Time::deltaTime();
    if (grounded_) fallSpeed_ = 0;
    fallSpeed_ += Physics::gravity.y * dt;
    Move(Vector3{speed.x * dt, fallSpeed_ * dt, speed.z * dt});
    return grounded_;
}

void CharacterController::ShapeFields(float out[8]) const {
    out[0] = center->x, out[1] = center->y, out[2] = center->z, out[3] = radius, out[4] = height;
}

} // namespace engine
