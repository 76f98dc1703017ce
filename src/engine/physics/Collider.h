#pragma once
// Base of every collision volume: follows its transform, takes part in trigger contacts and queries while enabled.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class PhysicsSystem;
namespace geom {
struct Pose;
struct Shape;
} // namespace geom

// A collider registers with the physics system when it becomes enabled and active, and leaves when it stops being
// so (its contacts then end at once, with their exits). Its world shape is taken from the transform (position,
// rotation, lossy scale) and its fields at every physics step; changes made during a frame reach queries at the next
// step or after Physics::SyncTransforms. Subclasses that override OnEnable or OnDisable must call these.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Exit) and never blocks a character controller.
    bool isTrigger = false;
    // Centre of the volume in the object's local space.
    Vector3 center;

    // World bounds from the current transform (also while disabled).
    Bounds bounds() const;
    // The object the collider belongs to.
    GameObject* attachedObject() const { return gameObject(); }
    bool isCharacterController() const { return controller_; }

    void describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Engine use: the world shape for a pose of the transform, and the fields it is made from (up to 8 numbers;
    // the shape is rebuilt only when the pose or these change).
    virtual void BuildShape(const geom::Pose& pose, geom::Shape& out) const = 0;
    virtual void ShapeFields(float out[8]) const = 0;

protected:
    bool controller_ = false;

private:
    friend class PhysicsSystem;
    int proxy_ = -1;          // slot in the physics system, -1 while not registered
    bool hasIgnores_ = false; // named in Physics::IgnoreCollision
};

} // namespace engine
