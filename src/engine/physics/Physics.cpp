/*
 * Checks and prepares the arguments of scene queries, then hands them to the running
 * PhysicsSystem, which holds the colliders and does the searching. Each query fetches the system
 * through QuerySystem, rejects unusable input, and turns its trigger setting into a plain bool
 * with HitsTriggers. Without a system, or with bad input, a query quietly finds nothing. The layer
 * matrix is static state kept here and read back by the system's contact passes, while ignored
 * pairs live in the system and so need one running.
 */
#include "engine/physics/Physics.h"

#include "engine/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsSystem.h"

#include <string>

namespace engine {

namespace {

// UseGlobal is resolved at each call, so a change of queriesHitTriggers takes effect from the next
// query.
bool HitsTriggers(QueryTriggerInteraction q) {
    return q == QueryTriggerInteraction::Collide ||
           (q == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
}

// The running system after an optional sync, or null (queries then find nothing).
PhysicsSystem* QuerySystem() {
    PhysicsSystem* s = PhysicsSystem::current();
    // Moves the shapes only: trigger contacts are still worked out in PhysicsUpdate.
    if (s && Physics::autoSyncTransforms) s->SyncTransforms();
    return s;
}

// Scales direction to unit length in place, so that hit distances and maxDistance are in world
// units: (0, 0, 5) becomes (0, 0, 1), and a maxDistance of 10 ends 10 units away, not 50. An
// infinite or zero maxDistance passes; NaN and negative ones do not.
bool ValidRay(Vector3 origin, Vector3& direction, float maxDistance) {
    if (!geom::Finite(origin) || !geom::Finite(direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = direction.magnitude();
    // Too short to give a direction, and dividing by a zero length would give NaN.
    if (len < 1e-12f) return false;
    direction = direction / len;
    return true;
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::Error(std::string(what) + ": layer " + std::to_string(layer) + " is outside 0..31");
    return false;
}

} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsSystem* s = QuerySystem();
    if (!s || !ValidRay(origin, direction, maxDistance)) return false;
    return s->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), nullptr);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Reset before any early return, so that a miss leaves a null collider and not the previous
    // hit.
    hit = RaycastHit{};
    PhysicsSystem* s = QuerySystem();
    if (!s || !ValidRay(origin, direction, maxDistance)) return false;
    return s->Raycast(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), &hit);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    PhysicsSystem* s = QuerySystem();
    if (s && ValidRay(origin, direction, maxDistance))
        s->RaycastAll(origin, direction, maxDistance, layerMask, HitsTriggers(triggers), out);
    return out;
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggerInteraction triggers) {
    hit = RaycastHit{};
    PhysicsSystem* s = QuerySystem();
    // A negative radius passes here; the system's SphereCast takes its absolute value.
    if (!s || !ValidRay(origin, direction, maxDistance) || !std::isfinite(radius)) return false;
    return s->SphereCast(origin, radius, direction, maxDistance, layerMask, HitsTriggers(triggers), hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    PhysicsSystem* s = QuerySystem();
    if (!s || !geom::Finite(position) || !std::isfinite(radius)) return out;
    // A sphere is a capsule whose two ends coincide.
    s->Overlap(geom::MakeCapsule(position, position, radius), layerMask, HitsTriggers(triggers), &out);
    return out;
}

std::vector<Collider*> Physics::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                           uint32_t layerMask, QueryTriggerInteraction triggers) {
    std::vector<Collider*> out;
    OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, triggers);
    return out;
}

size_t Physics::OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& out,
                                   Quaternion orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
    // Clearing keeps the vector's capacity, so a buffer reused every frame stops allocating once
    // it is large enough.
    out.clear();
    PhysicsSystem* s = QuerySystem();
    if (!s || !geom::Finite(center) || !geom::Finite(halfExtents)) return 0;
    s->Overlap(geom::MakeBox(center, orientation.normalized(), halfExtents), layerMask, HitsTriggers(triggers), &out);
    return out.size();
}

uint64_t Physics::OverlapBoxAhead(Vector3 center, Vector3 halfExtents, float split, uint64_t since,
                                  std::vector<Collider*>& out, uint32_t skipTriggerLayers) {
    out.clear();
    PhysicsSystem* s = QuerySystem();
    // Returning 0 makes the next call, given it as since, treat every collider stamped so far as
    // changed.
    if (!s || !geom::Finite(center) || !geom::Finite(halfExtents)) return 0;
    // The NaN passed as farTo selects OverlapAhead's first mode: all up to split, and only changed
    // colliders beyond it.
    return s->OverlapAhead(geom::MakeBox(center, Quaternion::identity(), halfExtents), split, since, out,
                           std::numeric_limits<float>::quiet_NaN(), skipTriggerLayers);
}

void Physics::OverlapBoxBeyondUnchanged(Vector3 center, Vector3 halfExtents, float split, float farTo, uint64_t since,
                                        std::vector<Collider*>& out, uint32_t skipTriggerLayers, float walkFrom) {
    out.clear();
    PhysicsSystem* s = QuerySystem();
    // A NaN farTo must stop here, since OverlapAhead would take it as a request for the other
    // mode.
    if (!s || !geom::Finite(center) || !geom::Finite(halfExtents) || std::isnan(farTo)) return;
    s->OverlapAhead(geom::MakeBox(center, Quaternion::identity(), halfExtents), split, since, out, farTo,
                    skipTriggerLayers, walkFrom);
}

bool Physics::CheckSphere(Vector3 position, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
    PhysicsSystem* s = QuerySystem();
    if (!s || !geom::Finite(position) || !std::isfinite(radius)) return false;
    // With no output list, Overlap skips the exact tests once one collider is found.
    return s->Overlap(geom::MakeCapsule(position, position, radius), layerMask, HitsTriggers(triggers), nullptr);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (!ValidLayer(layer1, "IgnoreLayerCollision") || !ValidLayer(layer2, "IgnoreLayerCollision")) return;
    if (ignore) {
        // Both rows change together to keep the matrix symmetric: for layers 3 and 5, row 3 loses
        // bit 5 and row 5 loses bit 3. Existing contacts follow at the next contact pass, which
        // compares the matrix with its own copy and tests everything again if it differs.
        layerCollision_[layer1] &= ~(1u << layer2);
        layerCollision_[layer2] &= ~(1u << layer1);
    } else {
        layerCollision_[layer1] |= 1u << layer2;
        layerCollision_[layer2] |= 1u << layer1;
    }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
    // A layer out of range counts as not ignored, and nothing is logged.
    if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
    return !(layerCollision_[layer1] & (1u << layer2));
}

uint32_t Physics::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? layerCollision_[layer] : 0u;
}

void Physics::IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore) {
    if (!collider1 || !collider2 || !collider1->alive() || !collider2->alive()) {
        Log::Warning("IgnoreCollision needs two live colliders");
        return;
    }
    PhysicsSystem* s = PhysicsSystem::current();
    if (!s) {
        Log::Warning("IgnoreCollision without a running physics system");
        return;
    }
    // Also marks both registered colliders for the next contact pass, which then ends or finds
    // their contact.
    s->SetIgnore(*collider1, *collider2, ignore);
}

bool Physics::GetIgnoreCollision(Collider* collider1, Collider* collider2) {
    PhysicsSystem* s = PhysicsSystem::current();
    return s && collider1 && collider2 && s->IsIgnored(*collider1, *collider2);
}

void Physics::SyncTransforms() {
    if (PhysicsSystem* s = PhysicsSystem::current()) s->SyncTransforms();
}

// The PhysicsSystem constructor calls this, so settings made before the system exists are lost.
void Physics::ResetSettings() {
    gravity = {0.0f, -9.81f, 0.0f};
    queriesHitTriggers = true;
    autoSyncTransforms = false;
    layerCollision_.fill(AllLayers);
}

} // namespace engine
