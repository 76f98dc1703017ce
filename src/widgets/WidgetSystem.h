#pragma once
// The toolkit's per-frame pass: input routing after the input poll, then layout and drawing before rendering.
// Headless, where nothing draws the list, it is built only when something reads it (the list, its counters,
// a widget's visibility or draw call); the layout that drawing would do (labels that size themselves to their
// text) still happens every frame, so what the game reads of sizes stays the same.

#include "engine/EngineSystem.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "widgets/UICamera.h"
#include "widgets/UIDrawList.h"
#include "widgets/UIGeometry.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class GameObject;
}

namespace widgets {

class UICollider;
class UILabel;
class UIPanel;
class UIRoot;
class UIWidget;

class WidgetSystem : public engine::EngineSystem {
public:
    WidgetSystem();
    ~WidgetSystem() override;
    // The system of the running engine, or null when no engine exists.
    static WidgetSystem* Instance();

    void EarlyUpdate() override;
    void Render() override;
    void OnShutdown() override;

    // Builds this frame's draw list now (Render does it and hands it to the backend).
    const UIDrawList& BuildDrawList();
    const UIDrawList& drawList() const {
        buildIfPending();
        return list_;
    }
    // The frame of the last draw list (-1 before the first).
    int64_t lastBuildFrame() const {
        buildIfPending();
        return lastBuildFrame_;
    }
    // Where draw lists go; the engine's 2D batch when it is present (set at start), else nothing.
    void SetBackend(std::unique_ptr<UIRenderBackend> b);
    UIRenderBackend* backend() const { return backend_.get(); }

    // Hit test: colliders at a screen point, topmost first.
    std::vector<engine::GameObject*> RaycastAll(engine::Vector2 screen);
    // Filling form: out is cleared and refilled; with the test's own kept lists a press allocates nothing.
    void RaycastAll(engine::Vector2 screen, std::vector<engine::GameObject*>& out);

    // Counters of the last draw list, for tools and benchmarks.
    struct Stats {
        int widgets = 0, drawn = 0, quads = 0, drawCalls = 0, panels = 0;
    };
    const Stats& stats() const {
        buildIfPending();
        return stats_;
    }

    // Registration (by the components themselves).
    void Add(UIRoot* r);
    void Remove(UIRoot* r);
    void Add(UICamera* c);
    void Remove(UICamera* c);
    const std::vector<UIRoot*>& roots() const { return roots_; }
    const std::vector<UICamera*>& cameras() const { return cameras_; }
    // Moves on whenever a root is made or a camera comes or goes (with engine::Transform::parentChanges, what
    // UIRoot::Find and the cameras of a root answer stays the same while neither moves).
    uint64_t rootsAndCamerasChanges() const { return rootsAndCameras_; }
    // A label whose size follows its text and whose layout is out of date; laid out at the next Render if the
    // draw list would reach it.
    void QueueLayout(UILabel* label);

    // Input routing state (see UICamera).
    struct InputState {
        // A node per press: from the block pools, since the built-in player presses all through a run.
        std::map<int, UITouch, std::less<int>, engine::BlockAllocator<std::pair<const int, UITouch>>> touches;
        const UITouch* currentTouch = nullptr;
        engine::Vector2 lastEventPosition;
        engine::Ref<engine::GameObject> hovered;
        engine::Ref<engine::GameObject> selected;
        engine::Vector3 lastMouse{-1e9f, -1e9f, 0};
        engine::Ref<engine::GameObject> lastClicked;
        float lastClickTime = -10;
        engine::Event<> onBackKey;
    };
    InputState& input() { return input_; }

private:
    struct Mapping {
        engine::Vector3 center;
        float scale = 1; // pixels per world unit
        float halfW = 0, halfH = 0;
        engine::Vector2 ToScreen(float x, float y) const {
            return {(x - center.x) * scale + halfW, (y - center.y) * scale + halfH};
        }
    };
    struct PanelNode {
        UIPanel* panel = nullptr;
        int parent = -1;
        int depth = 0;
        int order = 0;
        float alpha = 1;
        UIClipRect clips[4];
        int clipCount = 0;
        const Mapping* mapping = nullptr;
        float density = 1; // pixels per unit of the root's space
        struct Entry {
            UIWidget* widget;
            int order;
            engine::Matrix4x4 world;
        };
        std::vector<Entry> widgets; // with traversal order and world matrix
    };
    struct ColliderHit {
        UICollider* collider;
        int panel;
        int order;
    };
    void collect(engine::GameObject* go, int panel, const engine::Matrix4x4& parentWorld, bool widgets,
                 std::vector<ColliderHit>* colliders);
    void reset();
    void fill(PanelNode& p);
    // A panel node with a kept (empty) widget list.
    PanelNode newPanel();
    // Headless with the engine's batch (or none) as the backend: nothing draws the list.
    bool drawsOnlyWhenRead() const;
    void buildIfPending() const;
    // Lays out the queued labels the draw list would fill (active, under an active root, not transparent), or
    // with !layOut only forgets those laid out already.
    void layOutQueued(bool layOut);

    std::vector<UIRoot*> roots_;
    std::vector<UICamera*> cameras_;
    std::vector<Mapping> mappings_;
    std::vector<PanelNode> panels_;
    std::vector<int> panelOrder_;
    int order_ = 0;
    // The hit test's own lists, kept between tests (its panels stand in for the draw build's while it runs).
    struct RayHit {
        engine::GameObject* go;
        int panelDepth, depth, order;
    };
    std::vector<PanelNode> rayPanels_;
    std::vector<Mapping> rayMaps_;
    std::vector<ColliderHit> rayCols_;
    std::vector<uint32_t> rayMasks_;
    std::vector<RayHit> rayHits_;
    std::vector<UIWidget*> rayWidgets_;
    int64_t lastBuildFrame_ = -1;
    UIDrawList list_;
    std::unique_ptr<UIRenderBackend> backend_;
    bool backendIsBatch_ = true;
    // Render left the list for a reader to build.
    bool buildPending_ = false;
    std::vector<engine::Ref<UILabel>> layoutQueue_;
    friend class UIRoot;
    std::vector<UIRoot*> allRoots_;
    uint64_t rootsAndCameras_ = 0;
    Stats stats_;
    InputState input_;
    std::vector<UIVertex> scratch_;
    std::vector<std::vector<PanelNode::Entry>> spareWidgetLists_;
    std::vector<UIRoot*> buildRoots_;
};

} // namespace widgets
