#pragma once
// The physics service: registered colliders in a broad phase along z, trigger contacts with their enter and exit
// callbacks, and the queries behind Physics and CharacterController.

#include "engine/EngineSystem.h"
#include "engine/physics/Physics.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class CharacterController;
class Collider;
namespace geom {
struct Shape;
}

// Each step (before Start and Update) it takes the shapes of the colliders whose transforms or shape fields changed,
// finds the overlaps of
// triggers with every other collider (character controllers included) and delivers OnTriggerEnter / OnTriggerExit
// to every live component of both objects. An overlap that ends because a collider is disabled, deactivated or
// destroyed gets its exit at that moment. Only pairs with a collider that changed since the last step are tested
// again; the contacts and the order of their callbacks are those of testing every trigger.
class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    // The system of the running engine, or null.
    static PhysicsSystem* current();

    void PhysicsUpdate() override;
    void OnShutdown() override;

    // Engine use, by colliders.
    void Register(Collider& c);
    void Unregister(Collider& c); // ends its contacts now, with their exits
    void Forget(Collider& c);     // a collider going away without OnDisable: no callbacks
    void Refresh(Collider& c);    // its shape from its transform now
    void SyncTransforms();

    void SetIgnore(Collider& a, Collider& b, bool ignore);
    bool IsIgnored(const Collider& a, const Collider& b) const;

    // Queries; triggers says whether trigger colliders count.
    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, uint32_t layerMask, bool triggers, RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, uint32_t layerMask, bool triggers,
                    std::vector<RaycastHit>& out);
    bool SphereCast(Vector3 origin, float radius, Vector3 dir, float maxDistance, uint32_t layerMask, bool triggers,
                    RaycastHit& hit);
    // Colliders overlapping the shape; stops at the first when out is null.
    bool Overlap(const geom::Shape& s, uint32_t layerMask, bool triggers, std::vector<Collider*>* out);
    // For a look over an unturned box that is asked again every frame (as Overlap over every layer, triggers too,
    // in its order): the colliders whose bounds start at or before z = split, and of those beyond only the ones
    // whose shape changed (or whose transform told of a change) since `since`, a value an earlier call returned (0:
    // all). Slabs beyond split where nothing changed are not walked. Given farTo, it gives the others instead: those
    // starting beyond split, up to farTo, that did not change; with walkFrom beyond split, only those that reach z =
    // walkFrom or start after it. Triggers on the layers of skipTriggerLayers (their layer and flag as they are now)
    // are left out. Returns the value for the next call.
    uint64_t OverlapAhead(const geom::Shape& box, float split, uint64_t since, std::vector<Collider*>& out,
                          float farTo = std::numeric_limits<float>::quiet_NaN(), uint32_t skipTriggerLayers = 0,
                          float walkFrom = -std::numeric_limits<float>::infinity());

    // Solid colliders a controller can run into whose bounds meet the box (own object and children excluded).
    struct Solid {
        Collider* collider;
        const geom::Shape* shape;
    };
    void CollectSolids(const CharacterController& cc, Vector3 min, Vector3 max, std::vector<Solid>& out);

    // For tests and tools.
    size_t colliderCount() const;
    size_t contactCount() const;
    bool InContact(const Collider& a, const Collider& b) const;
    // Tests every trigger at every step instead of only what changed; the outcome must not differ.
    void SetExhaustiveContacts(bool on);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
