#pragma once
// Scene queries (rays, sphere casts, overlaps) and the global physics settings: gravity, layer collision matrix,
// pairs of colliders that ignore each other.

#include "engine/Math.h"

#include <array>
#include <cstdint>
#include <limits>
#include <vector>

namespace engine {

class Collider;
class Transform;

// Whether a query reports trigger colliders; UseGlobal follows Physics::queriesHitTriggers.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// What a ray or sphere cast hit. The pointers are valid for the frame; keep a Ref to hold on to the collider.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Transform* transform = nullptr;
};

// Queries see the colliders where the last physics step (start of the frame) placed them, plus colliders enabled
// since and controllers moved since; Physics::SyncTransforms (or autoSyncTransforms) brings every collider up to date
// with its transform first.
class Physics {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    static constexpr uint32_t IgnoreRaycastLayer = 1u << 2;
    static constexpr uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;

    static inline Vector3 gravity{0.0f, -9.81f, 0.0f};
    static inline bool queriesHitTriggers = true;
    static inline bool autoSyncTransforms = false;

    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A sphere moved along the ray; colliders it overlaps at the start are not reported.
    static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                           float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(Vector3 position, float radius, uint32_t layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapBox(Vector3 center, Vector3 halfExtents,
                                             Quaternion orientation = Quaternion::identity(),
                                             uint32_t layerMask = AllLayers,
                                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a kept buffer (cleared first), for callers that ask every frame; returns the count.
    static size_t OverlapBoxNonAlloc(Vector3 center, Vector3 halfExtents, std::vector<Collider*>& results,
                                     Quaternion orientation = Quaternion::identity(), uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A look-ahead box asked again every frame, over every layer with triggers (see PhysicsSystem::OverlapAhead):
    // what it meets up to z = split, and beyond only what changed since `since`; returns the value for the next
    // call. The second gives what lies beyond split, up to farTo, that did not change since `since` (with walkFrom
    // beyond split, only what reaches z = walkFrom or starts after it). Both leave out the triggers on the layers of
    // skipTriggerLayers.
    static uint64_t OverlapBoxAhead(Vector3 center, Vector3 halfExtents, float split, uint64_t since,
                                    std::vector<Collider*>& results, uint32_t skipTriggerLayers = 0);
    static void OverlapBoxBeyondUnchanged(Vector3 center, Vector3 halfExtents, float split, float farTo, uint64_t since,
                                          std::vector<Collider*>& results, uint32_t skipTriggerLayers = 0,
                                          float walkFrom = -std::numeric_limits<float>::infinity());
    static bool CheckSphere(Vector3 position, float radius, uint32_t layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // The layer collision matrix (symmetric). It filters trigger contacts and what a character controller runs
    // into; queries are filtered by their layer mask only.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Layers that the given layer collides with, as a mask.
    static uint32_t GetLayerCollisionMask(int layer);

    // Makes two colliders ignore each other (contacts and controller moves) until undone or one is destroyed.
    static void IgnoreCollision(Collider* collider1, Collider* collider2, bool ignore = true);
    static bool GetIgnoreCollision(Collider* collider1, Collider* collider2);

    // Takes every collider's shape from its transform now.
    static void SyncTransforms();

    // Engine use: back to the defaults (each new engine starts from them).
    static void ResetSettings();

private:
    static inline std::array<uint32_t, 32> layerCollision_ = [] {
        std::array<uint32_t, 32> a;
        a.fill(AllLayers);
        return a;
    }();
};

} // namespace engine
