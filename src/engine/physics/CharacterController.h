#pragma once
// Upright capsule mover: Move sweeps it against solid colliders, slides along them and climbs low steps.

#include "engine/physics/Collider.h"

#include <cstdint>

namespace engine {

class CharacterController;
class Transform;

// Which sides of the capsule touched something during the last Move (bit flags).
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
constexpr bool HasFlag(CollisionFlags set, CollisionFlags f) {
    return (set & f) != CollisionFlags::None;
}

// A solid collider the controller ran into during Move; passed to OnControllerColliderHit of every component of the
// controller's object. The pointers are valid during the call.
struct ControllerColliderHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Transform* transform = nullptr;
    Vector3 point;
    Vector3 normal;
    Vector3 moveDirection;
    float moveLength = 0;
};

// The capsule stays upright whatever the rotation; its radius scales with the larger of the x and z scales and its
// height with the y scale. It keeps skinWidth away from what it touches. Its isTrigger flag is not used.
class CharacterController : public Collider {
public:
    CharacterController() { controller_ = true; }

    ShapeField<float> height{this, 2.0f};
    ShapeField<float> radius{this, 0.5f};
    float slopeLimit = 45.0f; // steepest walkable slope, degrees
    float stepOffset = 0.3f;  // highest ledge climbed while walking on the ground
    float skinWidth = 0.08f;
    float minMoveDistance = 0.001f; // shorter moves are not made
    // Off: other controllers pass through this one and it takes part in no trigger contacts.
    ShapeField<bool> detectCollisions{this, true};

    // Moves by motion (world units), colliding with solid colliders whose layers collide with this one's.
    CollisionFlags Move(Vector3 motion);
    // Moves at speed (units per second, y ignored) for this frame with gravity; true when grounded afterwards.
    bool SimpleMove(Vector3 speed);

    bool isGrounded() const { return grounded_; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Actual displacement of the last Move divided by the frame time.
    Vector3 velocity() const { return velocity_; }

    void describe(Fields& f) override;
    void BuildShape(const geom::Pose& pose, geom::Shape& out) const override;
    void ShapeFields(float out[8]) const override;

private:
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_;
    float fallSpeed_ = 0; // SimpleMove's accumulated gravity
};

} // namespace engine
