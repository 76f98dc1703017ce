/*
 * Keeps the list of enabled renderers that the render system culls from, and turns each one's mesh
 * and material slots into draw items or counts. OnEnable appends to the list, while OnDisable and
 * the destructor only blank the slot, so enabledRenderers closes the holes before handing the list
 * out. For each frame it culls, the render system asks for worldBounds, then CollectDraws or
 * CountDraws on what a camera sees, and last SetVisible. Material slots start out shared;
 * material() and materials() swap in a private copy on first use, and an ownership flag per slot
 * stops a second copy.
 */
#include "engine/render/Renderer.h"

#include "engine/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

#include <algorithm>

namespace engine {

namespace {
// Renderers leave the list by leaving a hole (a piece retiring disables a hundred at once); the holes close in one
// pass when the list is next read, so the order of the others stays that of their enabling.
std::vector<Renderer*>& registry() {
    // Room for a run's renderers (about 1,200 with the laid track) and the holes they leave before the list is
    // next read, so that pools making their objects mid-run do not grow it.
    static std::vector<Renderer*> r = [] {
        std::vector<Renderer*> v;
        v.reserve(4096);
        return v;
    }();
    return r;
}
size_t g_registryHoles = 0;
uint64_t g_registryVersion = 0;
int g_visibilityWatchers = 0;

// Lives as long as the handler it was captured with (copies of the handler share it).
struct VisibilityWatch {
    // The render system puts headless culling off only while this count is zero, so it has to fall
    // again when the last copy of a handler goes.
    VisibilityWatch() { ++g_visibilityWatchers; }
    ~VisibilityWatch() { --g_visibilityWatchers; }
    VisibilityWatch(const VisibilityWatch&) = delete;
    VisibilityWatch& operator=(const VisibilityWatch&) = delete;
};

} // namespace

void Renderer::leaveRegistry() {
    auto& r = registry();
    const size_t at = static_cast<size_t>(registryIndex_);
    // The index is trusted only if the slot still holds this renderer, so another's slot is never
    // blanked.
    if (registryIndex_ >= 0 && at < r.size() && r[at] == this) {
        r[at] = nullptr;
        ++g_registryHoles;
    }
    registryIndex_ = -1;
    ++g_registryVersion;
}

Subscription VisibilityEvent::Subscribe(std::function<void(bool)> handler) {
    auto watch = std::make_shared<VisibilityWatch>();
    return event_.Subscribe([h = std::move(handler), watch](bool visible) { h(visible); });
}

int VisibilityEvent::watchers() {
    return g_visibilityWatchers;
}

bool Renderer::isVisible() const {
    // Headless culling may still be waiting; without running it here the flag would be left over
    // from an earlier frame.
    if (RenderSystem* rs = RenderSystem::instance()) rs->CullIfPending();
    return visible_;
}

Renderer::~Renderer() {
    // Covers destruction without an OnDisable before it, which would leave a dangling pointer in
    // the list.
    if (registered_) leaveRegistry();
}

void Renderer::closeRegistryHoles() {
    auto& r = registry();
    size_t w = 0;
    for (Renderer* x : r)
        if (x) {
            // leaveRegistry finds its slot by this index, so it must follow each move. The version
            // stays as it is, because the renderers and their order do not change.
            x->registryIndex_ = static_cast<int>(w);
            r[w++] = x;
        }
    r.resize(w);
    g_registryHoles = 0;
}

// The reference is to the live list: a renderer disabled during a walk turns its slot null, and
// one enabled may reallocate the storage. Callers that run callbacks need a copy, as
// updateVisibility makes.
const std::vector<Renderer*>& Renderer::enabledRenderers() {
    if (g_registryHoles) closeRegistryHoles();
    return registry();
}

uint64_t Renderer::enabledRenderersVersion() {
    return g_registryVersion;
}

void Renderer::OnEnable() {
    if (!registered_) {
        // Where nothing reads the list (headless), renderers coming and going must not grow it.
        if (g_registryHoles * 2 > registry().size()) closeRegistryHoles();
        // Taken after the holes close, since that shrinks the list. Of 100 slots, 50 holes are
        // left alone and 51 are closed.
        registryIndex_ = static_cast<int>(registry().size());
        registry().push_back(this);
        ++g_registryVersion;
        registered_ = true;
    }
}

void Renderer::OnDisable() {
    if (registered_) {
        leaveRegistry();
        registered_ = false;
    }
    SetVisible(false);
}

const std::shared_ptr<Mesh>& Renderer::drawMesh() const {
    static const std::shared_ptr<Mesh> none;
    return none;
}

void Renderer::SetVisible(bool v) {
    if (v == visible_) return;
    // Set before the event, so a handler that reads the flag sees the new value and a nested call
    // with the same value stops above.
    visible_ = v;
    visibilityChanged.Raise(v);
}

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return materials_.empty() ? nullptr : materials_[0];
}

// The flags' holder comes from the block pools too, like the lists.
void Renderer::OwnedFree::operator()(BlockVector<char>* p) const noexcept {
    // Undoes ownedFlags by hand: the holder was built by placement new in allocator memory, so a
    // plain delete would not match.
    p->~BlockVector<char>();
    BlockAllocator<BlockVector<char>>().deallocate(p, 1);
}

BlockVector<char>& Renderer::ownedFlags() {
    if (!owned_) owned_.reset(new (BlockAllocator<BlockVector<char>>().allocate(1)) BlockVector<char>());
    return *owned_;
}

void Renderer::setOwned(size_t i, bool on) {
    // No holder means no slot is owned, so clearing a flag need not create one.
    if (!on && !owned_) return;
    BlockVector<char>& flags = ownedFlags();
    if (on && flags.size() <= i) flags.resize(materials_.size(), false);
    if (i < flags.size()) flags[i] = on;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
    } else {
        materials_[0] = std::move(m);
        setOwned(0, false);
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_.assign(std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
    // Dropping the holder marks every slot shared again, so material() copies before handing one
    // out.
    owned_.reset();
}

std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) return nullptr;
    if (!owned(0) && materials_[0]) {
        auto copy = std::allocate_shared<Material>(BlockAllocator<Material>(), *materials_[0]);
        copy->name = materials_[0]->name + " (Instance)";
        materials_[0] = std::move(copy);
        setOwned(0, true);
    }
    return materials_[0];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        if (!owned(i) && materials_[i]) {
            auto copy = std::allocate_shared<Material>(BlockAllocator<Material>(), *materials_[i]);
            copy->name = materials_[i]->name + " (Instance)";
            materials_[i] = std::move(copy);
            setOwned(i, true);
        }
    return {materials_.begin(), materials_.end()};
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must come after SetSharedMaterial, which clears the flag of a filled slot. Marked as owned,
    // the given material is used as it is and not copied by material().
    setOwned(0, true);
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
    materials_.assign(std::make_move_iterator(m.begin()), std::make_move_iterator(m.end()));
    ownedFlags().assign(materials_.size(), true);
}

// Returns false, leaving `out` untouched, without a mesh or vertices. The cached box is reused
// only if both the placement stamp and the local box match, since the mesh can change while the
// transform stays still.
bool Renderer::worldBounds(Bounds& out) const {
    const Mesh* mesh = drawMesh().get();
    if (!mesh || mesh->vertexCount() == 0) return false;
    const Bounds& b = mesh->bounds();
    const Transform* t = gameObject()->transform();
    const uint64_t stamp = t->placementStamp();
    if (stamp == boundsStamp_ && b.center == boundsLocal_.center && b.extents == boundsLocal_.extents) {
        out = boundsWorld_;
        return true;
    }
    // The eight corners of the local box, taken to the world.
    Matrix4x4 m = t->localToWorldMatrix();
    Vector3 lo = b.min(), hi = b.max();
    bool first = true;
    // All eight are needed because rotation can make any corner the extreme one: extents (1, 1, 1)
    // turned 45 degrees about y become about (1.41, 1, 1.41).
    for (int i = 0; i < 8; ++i) {
        Vector3 w = m.MultiplyPoint(BoxCorner(lo, hi, i));
        if (first) {
            out = Bounds(w, Vector3::zero());
            first = false;
        } else {
            out.Encapsulate(w);
        }
    }
    boundsLocal_ = b;
    boundsWorld_ = out;
    boundsStamp_ = stamp;
    return true;
}

void Renderer::pushMeshDraws(const CameraView& view, const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                             std::vector<DrawItem>& out) {
    if (!mesh) return;
    Vector3 centre = model.MultiplyPoint(mesh->bounds().center);
    // Submeshes share the depth of the whole mesh's centre, so with equal queues the stable sort
    // keeps them in submesh order. A centre behind the camera gives a negative depth.
    float depth = Vector3::Dot(centre - view.position, view.forward);
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        // Extra submeshes reuse the last material, as designers expect of a short list.
        std::shared_ptr<Material> mat =
            materials_.empty() ? nullptr : materials_[std::min<size_t>(s, materials_.size() - 1)];
        if (!mat) continue;
        if (mesh->indexCount(s) == 0) continue;
        DrawItem d;
        d.mesh = mesh;
        d.submesh = s;
        d.material = mat;
        d.model = model;
        d.queue = mat->renderQueue();
        d.depth = depth;
        d.sortingOrder = sortingOrder;
        d.renderer = this;
        out.push_back(std::move(d));
    }
}

// Skips the same submeshes as pushMeshDraws, so the two must change together or the headless
// counts drift from the real draws. A submesh of 36 indices adds one draw and 12 triangles.
void Renderer::countMeshDraws(const Mesh* mesh, int& draws, int64_t& triangles) const {
    if (!mesh || materials_.empty()) return;
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        if (!materials_[std::min<size_t>(s, materials_.size() - 1)]) continue;
        const size_t n = mesh->indexCount(s);
        if (n == 0) continue;
        ++draws;
        triangles += static_cast<int64_t>(n / 3);
    }
}

void Renderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    pushMeshDraws(view, drawMesh(), transform()->localToWorldMatrix(), out);
}

void Renderer::CountDraws(const CameraView& view, int& draws, int64_t& triangles) {
    // Static to keep its capacity between calls, which also means that calls must not overlap.
    static std::vector<DrawItem> scratch;
    scratch.clear();
    CollectDraws(view, scratch);
    for (const DrawItem& d : scratch) {
        ++draws;
        if (d.mesh) triangles += static_cast<int64_t>(d.mesh->indexCount(d.submesh) / 3);
    }
    // Lets go of the meshes and materials now; the static list would otherwise keep them alive
    // until the next call.
    scratch.clear();
}

void Renderer::describe(Fields& f) {
    f("materials", materials_);
    if (f.reading()) {
        // Flags beyond a shorter list would mark slots as owned if the list later grew again.
        if (owned_ && owned_->size() > materials_.size()) owned_->resize(materials_.size());
        std::shared_ptr<Material> single;
        f("material", single);
        // Read after the list, so a single material replaces slot 0 or becomes the first entry of
        // an empty list.
        if (single) SetSharedMaterial(single);
    }
    f("castShadows", castShadows)("receiveShadows", receiveShadows)("sortingOrder", sortingOrder);
}

} // namespace engine
