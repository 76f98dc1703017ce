/*
 * Maintains the transform tree and works out world placement from local values only when it is
 * read. Setters store local values, converted into the parent's space where needed, and mark the
 * subtree dirty. A later read validates the chain from the root down, giving new stamps, and then
 * recomputes just the pose or the matrix that was asked for. SetParent also passes scene and
 * hierarchy changes on to the current World.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {

namespace {
// World matrices of the transforms that have children, which every matrix below them starts from; a leaf's is made
// when asked (most objects are leaves, and a renderer keeps its bounds). Pages never move; a free slot holds the
// next free one.
struct MatrixTable {
    static constexpr uint32_t PageSize = 256;
    std::vector<std::unique_ptr<Matrix4x4[]>> pages;
    uint32_t used = 0;
    uint32_t firstFree = UINT32_MAX;

    Matrix4x4& at(uint32_t slot) { return pages[slot / PageSize][slot % PageSize]; }
    // Reuses the slot given back last, otherwise the next unused one, adding a page when used
    // reaches a multiple of 256. A reused slot still holds old bytes, so the caller must fill it.
    uint32_t take() {
        if (firstFree != UINT32_MAX) {
            const uint32_t slot = firstFree;
            std::memcpy(&firstFree, &at(slot), sizeof firstFree);
            return slot;
        }
        if (used % PageSize == 0) pages.push_back(std::make_unique<Matrix4x4[]>(PageSize));
        return used++;
    }
    void give(uint32_t slot) {
        std::memcpy(&at(slot), &firstFree, sizeof firstFree);
        firstFree = slot;
    }
};
// Never destroyed: a transform may outlive the statics (a world held by another static).
MatrixTable& Matrices() {
    static MatrixTable* table = new MatrixTable;
    return *table;
}
} // namespace

// World values are computed exactly as they would be without the cache (the parent's world values combined with
// the local ones), only not again while nothing in the chain changed, so results are the same to the bit.
Transform::~Transform() {
    // Otherwise s_noticed would keep a pointer to a destroyed transform.
    if (noticed_) std::erase(s_noticed, this);
    if (matrixSlot_ != NoMatrix) Matrices().give(matrixSlot_);
}

void Transform::markDirty() {
    dirty_ = true;
    // Called for each transform as it turns dirty, so a watched descendant is also reported when
    // an ancestor moves.
    Notice();
    for (Transform* ch : children_)
        if (!ch->dirty_) ch->markDirty();
}

uint64_t Transform::restamp() const {
    // The parent first: a clean transform must never sit below a dirty one.
    if (parent_) parent_->validate();
    // The counter is shared by all transforms, so no stamp is given twice. With root, arm and hand
    // all dirty and the counter at 0, asking hand gives them 1, 2 and 3.
    stamp_ = ++s_stamps;
    poseValid_ = matrixValid_ = false;
    dirty_ = false;
    return stamp_;
}

void Transform::computePose() const {
    // Must come first, because restamp() clears the poseValid_ flag that the last line sets.
    validate();
    if (parent_) {
        parent_->refreshPose();
        const Vector3 ps = parent_->worldScale_;
        // A parent at x 10 with scale 2 and no rotation puts a child with local x 3 at 16. Scales
        // multiply axis by axis, so the skew of a rotated child under an uneven scale shows only
        // in the matrix.
        worldPosition_ = parent_->worldPosition_ + parent_->worldRotation_ * Vector3::Scale(ps, localPosition_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldScale_ = Vector3::Scale(ps, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    poseValid_ = true;
}

void Transform::SetPosition(Vector3 p) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
    localChanged();
}

void Transform::SetRotation(Quaternion q) {
    localRotation_ = parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q;
    localChanged();
}

Vector3 Transform::TransformPoint(Vector3 p) const {
    refreshPose();
    return worldPosition_ + worldRotation_ * Vector3::Scale(worldScale_, p);
}

Vector3 Transform::TransformVector(Vector3 v) const {
    refreshPose();
    return worldRotation_ * Vector3::Scale(worldScale_, v);
}

// A zero scale yields 0 instead of infinity, so a flattened axis maps back to local 0.
static float safeInv(float v) {
    return v != 0.0f ? 1.0f / v : 0.0f;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    refreshPose();
    Vector3 s = worldScale_;
    // Undoes TransformPoint in reverse order: offset, rotation, then scale.
    Vector3 local = Quaternion::Inverse(worldRotation_) * (p - worldPosition_);
    return {local.x * safeInv(s.x), local.y * safeInv(s.y), local.z * safeInv(s.z)};
}

Matrix4x4 Transform::localToWorldMatrix() const {
    validate();
    // A childless transform without a slot stores nothing and multiplies anew on each call. Once
    // it has a slot it goes on using it, even after its children leave.
    if (matrixSlot_ == NoMatrix && children_.empty()) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        return parent_ ? parent_->localToWorldMatrix() * local : local;
    }
    MatrixTable& table = Matrices();
    if (matrixSlot_ == NoMatrix) {
        matrixSlot_ = table.take();
        matrixValid_ = false;
    }
    // This reference survives the parent call below, which may take a slot and grow the page list,
    // because the matrices themselves stay where they are.
    Matrix4x4& kept = table.at(matrixSlot_);
    if (!matrixValid_) {
        const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
        kept = parent_ ? parent_->localToWorldMatrix() * local : local;
        matrixValid_ = true;
    }
    return kept;
}

void Transform::Translate(Vector3 d, bool worldSpace) {
    // A local offset is turned by the rotation but not scaled.
    SetPosition(position() + (worldSpace ? d : rotation() * d));
}

void Transform::Rotate(Vector3 e, bool worldSpace) {
    Quaternion q = Quaternion::Euler(e);
    // Multiplying on the left turns about the world axes, on the right about the transform's own.
    if (worldSpace)
        SetRotation(q * rotation());
    else
        SetLocalRotation(localRotation_ * q);
}

void Transform::LookAt(Vector3 target, Vector3 up) {
    Vector3 d = target - position();
    // Within about 1e-6 units of the target there is no usable direction, so the rotation stays as
    // it is.
    if (d.sqrMagnitude() > 1e-12f) SetRotation(Quaternion::LookRotation(d, up));
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* p, bool stays) {
    if (p == parent_) return;
    // IsChildOf counts the transform itself, so parenting to itself is refused too.
    if (p && p->IsChildOf(this)) {
        Log::Error("a transform cannot be parented under its own child", owner_);
        return;
    }
    // World values must be read before parent_ changes. Reading them also leaves this transform
    // clean, so localChanged() below does mark the subtree dirty.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    ++s_parentChanges;
    localChanged();
    if (p) {
        p->children_.push_back(this);
        World::current().MoveToScene(owner_, p->owner_->scene());
    }
    if (stays) {
        SetPosition(wp);
        SetRotation(wr);
        Vector3 ps = p ? p->lossyScale() : Vector3::one();
        // World scale 4 under a parent scale of 2 becomes local 2; a parent axis of zero gives
        // local 0, so that axis cannot be kept.
        SetLocalScale({ws.x * safeInv(ps.x), ws.y * safeInv(ps.y), ws.z * safeInv(ps.z)});
    }
    World::current().RefreshHierarchy(owner_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
    return children_[static_cast<size_t>(i)];
}

// Follows the first child that matches each segment and never goes back: if only the second of two
// children named A holds B, "A/B" gives null. An empty path gives null as well.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view seg = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* ch : cur->children_)
            if (ch->owner_->name() == seg) {
                next = ch;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur == this ? nullptr : cur);
}

// A match deep under an earlier child wins over a later direct child.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* ch : children_) {
        if (ch->owner_->name() == name) return ch;
        if (Transform* t = ch->FindDeep(name)) return t;
    }
    return nullptr;
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& v = parent_->children_;
    return static_cast<int>(std::find(v.begin(), v.end(), this) - v.begin());
}

void Transform::SetSiblingIndex(int i) {
    if (!parent_) return;
    auto& v = parent_->children_;
    std::erase(v, this);
    // Clamped after the removal, so i is the final position: in a, b, c, moving a to 1 gives b, a,
    // c. SetAsLastSibling relies on the clamp, as it passes one past the last index.
    i = std::clamp(i, 0, static_cast<int>(v.size()));
    v.insert(v.begin() + i, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent erases from children_, so the loop needs its own copy.
    auto copy = children_;
    for (Transform* ch : copy)
        ch->SetParent(nullptr, true);
}

std::string Transform::path() const {
    std::string p = owner_->name();
    for (const Transform* t = parent_; t; t = t->parent_)
        p = t->owner_->name() + "/" + p;
    return p;
}

} // namespace engine
