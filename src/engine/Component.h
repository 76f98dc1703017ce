#pragma once
// Components: behaviour attached to a GameObject, with the lifecycle callbacks the game relies on.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Transform.h"

#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider;
class Fields;
struct ControllerColliderHit;

namespace detail {
struct Search;
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return tf_ ? tf_->gameObject() : nullptr; }
    Transform* transform() const { return tf_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Registered type name (set by the registry); empty for unregistered types.
    const std::string& typeName() const { return typeName_ ? *typeName_ : s_noTypeName; }
    // Designer-set fields: read from templates and data, written when cloning or saving.
    virtual void describe(Fields&) {}

    // Lifecycle. Awake runs once when the object is first active in the hierarchy, even if disabled.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    // The empty defaults tell the frame loop that this type has none, and it stops calling them (so an override
    // must not call these).
    virtual void Update() { noUpdate_ = true; }
    virtual void LateUpdate() { noLateUpdate_ = true; }
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(Collider&) {}
    virtual void OnCollisionExit(Collider&) {}
    virtual void OnControllerColliderHit(ControllerColliderHit&) {}
    virtual void OnApplicationPause(bool) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationQuit() {}

    // Components without an enabled flag are always enabled.
    virtual bool enabledSelf() const { return true; }
    bool isActiveAndEnabled() const;
    bool awakeDone() const { return awoken_; }

private:
    friend class GameObject;
    friend class World;
    friend class Behaviour;
    friend struct detail::Search;
    static constexpr uint32_t NoSlot = UINT32_MAX;
    // The object is the transform's: thousands of components need not hold it twice.
    Transform* tf_ = nullptr;
    // Places in the world's lists of every component, of Update and of LateUpdate callers.
    uint32_t slot_[3] = {NoSlot, NoSlot, NoSlot};
    // Place in the world's list of live components of this concrete type, and when it was attached.
    uint32_t typeList_ = NoSlot;
    uint32_t typeSlot_ = NoSlot;
    uint64_t attachOrder_ = 0;
    // The registry's own copy of the name: thousands of components share a few dozen names.
    const std::string* typeName_ = nullptr;
    static inline const std::string s_noTypeName;
    bool awoken_ = false;
    bool enableApplied_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    bool noUpdate_ = false;
    bool noLateUpdate_ = false;
};

// A component with an enabled flag and routines.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool enabledSelf() const override { return enabled_; }

    // Runs the routine's first step at once; later steps once per frame after Update.
    // Routines end when the host object is destroyed or deactivated, not when the component is disabled.
    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(RoutineHandle& h) { h.Stop(); }
    void StopAllRoutines();

    // The same operations under their longer names.
    RoutineHandle StartCoroutine(Routine r) { return StartRoutine(std::move(r)); }
    void StopCoroutine(RoutineHandle& h) { StopRoutine(h); }
    void StopAllCoroutines() { StopAllRoutines(); }

private:
    bool enabled_ = true;
};

} // namespace engine
