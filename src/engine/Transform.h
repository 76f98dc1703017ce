#pragma once
// Placement of an object in the hierarchy: parent, ordered children, local and world position, rotation and scale.

#include "engine/Blocks.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Transform : public Object {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    ~Transform() override;
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    // Shortcuts to the object's components (defined in GameObject.h).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        localChanged();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        localChanged();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        localChanged();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 position() const {
        refreshPose();
        return worldPosition_;
    }
    void SetPosition(Vector3 p);
    Quaternion rotation() const {
        refreshPose();
        return worldRotation_;
    }
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const {
        refreshPose();
        return worldScale_;
    }
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(Vector3 v) const;
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    void Translate(Vector3 d, bool worldSpace = false);
    void Rotate(Vector3 eulerDeg, bool worldSpace = false);
    void LookAt(Vector3 target, Vector3 up = Vector3::up());

    Transform* parent() const { return parent_; }
    // Keeps the world placement when worldPositionStays is true (the default), as designers expect.
    void SetParent(Transform* p, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const;
    const BlockVector<Transform*>& children() const { return children_; }
    // Room for n more children, for holders that take objects in and out while a frame runs.
    void ReserveChildren(int n) { children_.reserve(children_.size() + static_cast<size_t>(n > 0 ? n : 0)); }
    // A direct child by name, or a path "A/B/C" below this transform.
    Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name.
    Transform* FindDeep(std::string_view name) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();
    // "Root/Child/Leaf" from the root of the hierarchy.
    std::string path() const;

    // Names this transform's world placement: it changes whenever the placement of this transform or of any
    // ancestor, or the parent, changed; an unchanged stamp means unchanged world values (for caches of derived data).
    uint64_t placementStamp() const { return validate(); }
    // Moves on whenever any transform gets another parent (or none), so that what was looked up along a chain of
    // parents can be kept while it stands still.
    static uint64_t parentChanges() { return s_parentChanges; }

    // Engine use (physics): a watched transform tells when its placement or its object's layer may have changed,
    // or a collider on it had a shape field assigned, so that what follows it need not look at every transform
    // each step. `watchSlot` is the watcher's own.
    int watchSlot = -1;
    // The watched transforms that changed since the last take, each once; the caller clears it.
    static std::vector<Transform*>& noticed() { return s_noticed; }
    // Takes the transform off the noticed list's bookkeeping (its entry was read).
    void ClearNotice() { noticed_ = false; }
    void Notice() {
        if (watchSlot >= 0 && !noticed_) {
            noticed_ = true;
            s_noticed.push_back(this);
        }
    }

private:
    friend class GameObject;
    friend class World;
    // After a change of the local placement or of the parent.
    void localChanged() {
        if (!dirty_) markDirty();
    }
    static inline std::vector<Transform*> s_noticed;
    void markDirty();
    // Brings the stamp up to date with the chain of parents and returns it.
    uint64_t validate() const { return dirty_ ? restamp() : stamp_; }
    uint64_t restamp() const;
    // World position, rotation and scale from the parent's, when the stamp moved since they were computed.
    void refreshPose() const {
        if (dirty_ || !poseValid_) computePose();
    }
    void computePose() const;

    // World values are cached per transform. A change marks the transform and its subtree dirty; a dirty transform
    // has only dirty descendants (the marking stops at one), so a clean one has clean ancestors and current values.
    static inline uint64_t s_stamps = 0;
    static inline uint64_t s_parentChanges = 0;
    bool noticed_ = false;
    // The flags sit beside watchSlot and noticed_, ahead of the stamp, so that they take no room of their own.
    mutable bool dirty_ = true;
    mutable bool poseValid_ = false;
    mutable bool matrixValid_ = false;
    mutable uint64_t stamp_ = 0;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    // Where this transform's world matrix is kept (see localToWorldMatrix), or NoMatrix.
    static constexpr uint32_t NoMatrix = UINT32_MAX;
    mutable uint32_t matrixSlot_ = NoMatrix;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    BlockVector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
};

} // namespace engine
