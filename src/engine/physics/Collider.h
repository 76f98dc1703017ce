#pragma once
// Base of every collision volume: follows its transform, takes part in trigger contacts and queries while enabled.

#include "engine/Component.h"
#include "engine/Math.h"

#include <type_traits>

namespace engine {

class GameObject;
class PhysicsSystem;
class Collider;
namespace geom {
struct Pose;
struct Shape;
} // namespace geom

// A field a collider's shape or contacts are made from. It reads as its value, and every assignment tells the
// collider, so that the next physics step looks at that collider alone instead of comparing every collider's fields.
// Parts of the value are read through -> (`center->y`); there are no member writes (`center.x = 1` does not compile):
// assign the whole value.
template <class T> class ShapeField {
public:
    using WatchedType = T; // read and written as a T by Fields

    ShapeField(Collider* owner, T value = T{}) : owner_(owner), value_(value) {}
    ShapeField(const ShapeField&) = delete;
    ShapeField& operator=(const ShapeField& o) { return *this = o.value_; }
    ShapeField& operator=(const T& v) {
        value_ = v;
        Changed();
        return *this;
    }
    template <class U> ShapeField& operator+=(const U& u) { return *this = value_ + u; }
    template <class U> ShapeField& operator-=(const U& u) { return *this = value_ - u; }
    template <class U> ShapeField& operator*=(const U& u) { return *this = value_ * u; }
    template <class U> ShapeField& operator/=(const U& u) { return *this = value_ / u; }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    const T* operator->() const { return &value_; }

    // A vector's operators are its members, which take no conversion on their left.
    template <class U>
    friend auto operator+(const ShapeField& a, const U& b) -> decltype(a.get() + b) requires std::is_class_v<T> {
        return a.value_ + b;
    }
    template <class U>
    friend auto operator-(const ShapeField& a, const U& b) -> decltype(a.get() - b) requires std::is_class_v<T> {
        return a.value_ - b;
    }
    template <class U>
    friend auto operator*(const ShapeField& a, const U& b) -> decltype(a.get() * b) requires std::is_class_v<T> {
        return a.value_ * b;
    }
    template <class U>
    friend auto operator/(const ShapeField& a, const U& b) -> decltype(a.get() / b) requires std::is_class_v<T> {
        return a.value_ / b;
    }
    friend T operator-(const ShapeField& a) requires std::is_class_v<T> { return -a.value_; }

private:
    inline void Changed();
    Collider* owner_;
    T value_;
};

// A collider registers with the physics system when it becomes enabled and active, and leaves when it stops being
// so (its contacts then end at once, with their exits). Its world shape is taken from the transform (position,
// rotation, lossy scale) and its shape fields at the physics step after either changed; changes made during a frame
// reach queries at the next step or after Physics::SyncTransforms. Subclasses that override OnEnable or OnDisable must
// call these.
class Collider : public Behaviour {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTriggerEnter/Exit) and never blocks a character controller.
    ShapeField<bool> isTrigger{this, false};
    // Centre of the volume in the object's local space.
    ShapeField<Vector3> center{this};

    // World bounds from the current transform (also while disabled); kept until the placement or a shape field
    // changes.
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
    template <class T> friend class ShapeField;
    // A shape field was assigned: the next sync looks at this collider.
    void ShapeFieldChanged();
    int proxy_ = -1;          // slot in the physics system, -1 while not registered
    bool hasIgnores_ = false; // named in Physics::IgnoreCollision
    // The transform's placement stamp the kept bounds were made for (0: none kept).
    mutable uint64_t boundsStamp_ = 0;
    mutable Bounds bounds_;
};

template <class T> void ShapeField<T>::Changed() {
    owner_->boundsStamp_ = 0;
    if (owner_->proxy_ >= 0) owner_->ShapeFieldChanged();
}

} // namespace engine
