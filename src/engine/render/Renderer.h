#pragma once
// Base of everything drawn in 3D: materials (shared, or copied per renderer on first use), visibility, bounds.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/render/Material.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Camera;
struct DrawItem;
struct CameraView;

// A renderer's visibility notices. The counting renderer culls every frame only while one of these has a
// subscriber anywhere; otherwise it culls when something asks (see RenderSystem).
class VisibilityEvent {
public:
    [[nodiscard]] Subscription Subscribe(std::function<void(bool)> handler);
    void Raise(bool visible) { event_.Raise(visible); }
    // Handlers subscribed to any renderer's notices and not yet gone.
    static int watchers();

private:
    Event<bool> event_;
};

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    // The first shared material; changing it changes every renderer that shares it.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const BlockVector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    // This renderer's own copy of the first material, made on first use (named "<name> (Instance)").
    std::shared_ptr<Material> material();
    std::vector<std::shared_ptr<Material>> materials();
    // Gives the renderer a material of its own (no copy is made later).
    void SetMaterial(std::shared_ptr<Material> m);
    void SetMaterials(std::vector<std::shared_ptr<Material>> m);

    // Not used for drawing (there are no shadows); kept so templates can say so.
    bool castShadows = false;
    bool receiveShadows = false;
    // Tie-break inside one render queue (lower first).
    int sortingOrder = 0;

    // World-space bounds of what is drawn; false when there is nothing to draw.
    virtual bool worldBounds(Bounds& out) const;
    Bounds bounds() const {
        Bounds b;
        worldBounds(b);
        return b;
    }
    // Seen by some camera in the last rendered frame (headless, asking may cull that frame now).
    bool isVisible() const;
    // Raised when isVisible changes (true: became visible to a camera, false: invisible to every camera).
    VisibilityEvent visibilityChanged;

    // Draw items for one camera view.
    virtual void CollectDraws(const CameraView& view, std::vector<DrawItem>& out);
    // Adds the number of items CollectDraws would give and their triangles, for the counting renderer. This one
    // collects them and counts; renderers that can count without making items override it.
    virtual void CountDraws(const CameraView& view, int& draws, int64_t& triangles);

    void describe(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // Every enabled renderer whose object is active, for the render system.
    static const std::vector<Renderer*>& enabledRenderers();
    // Moves whenever a renderer joins or leaves that list.
    static uint64_t enabledRenderersVersion();

    // Engine use: visibility bookkeeping for one frame.
    void SetVisible(bool v);

    // Where worldBounds reads besides the renderer and its object (for fetching them ahead); fills up to three.
    virtual void boundsSources(const void* (&where)[3]) const { (void)where; }

protected:
    // Mesh and local bounds for the default CollectDraws; null when there is none. A reference, as the render
    // system asks every renderer each frame.
    virtual const std::shared_ptr<Mesh>& drawMesh() const;
    void pushMeshDraws(const CameraView& view, const std::shared_ptr<Mesh>& mesh, const Matrix4x4& model,
                       std::vector<DrawItem>& out);
    // What pushMeshDraws would add for that mesh, counted.
    void countMeshDraws(const Mesh* mesh, int& draws, int64_t& triangles) const;

private:
    friend class RenderSystem;
    // Every renderer holds a material or two: their lists come from the block pools.
    BlockVector<std::shared_ptr<Material>> materials_;
    // Which materials are this renderer's own copies; none while none is (as for nearly every renderer), so that
    // a renderer takes a pointer for them rather than a list.
    struct OwnedFree {
        void operator()(BlockVector<char>* p) const noexcept;
    };
    std::unique_ptr<BlockVector<char>, OwnedFree> owned_;
    BlockVector<char>& ownedFlags();
    bool owned(size_t i) const { return owned_ && i < owned_->size() && (*owned_)[i]; }
    void setOwned(size_t i, bool on);
    bool visible_ = false;
    bool registered_ = false;
    int registryIndex_ = -1; // place in the list of enabled renderers while registered
    void leaveRegistry();
    static void closeRegistryHoles();
    // The render system's frame in which some camera last saw this renderer.
    uint64_t seenFrame_ = 0;
    // The default worldBounds for the local box and placement it was last made from (most things stand still).
    mutable Bounds boundsLocal_;
    mutable Bounds boundsWorld_;
    mutable uint64_t boundsStamp_ = 0;
};

} // namespace engine
