#pragma once
// The rendering service: each frame collects the renderers every camera sees (layer mask, per-layer distance,
// frustum), sorts them (opaque front to back, transparent back to front, by render queue) and hands the draw
// lists and the 2D layers to the render device; takes screenshots of the composed frame. The counting renderer
// culls only when something reads the result (stats, passes, isVisible) or watches visibility.

#include "engine/EngineSystem.h"
#include "engine/Event.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteBatch.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Renderer;

class RenderSystem : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // The render system of the running engine, or null.
    static RenderSystem* instance();

    // Replaces the device (the headless one is the default).
    void SetDevice(std::unique_ptr<RenderDevice> device);
    RenderDevice& device() { return *device_; }
    bool headless() const;
    // True while some device shows the frames: what only shows (a model's spin, an effect's place) may wait
    // while this is false.
    static bool Shows() {
        const RenderSystem* rs = instance();
        return rs && !rs->headless();
    }

    // Counts of the last rendered frame.
    const RenderStats& stats() const;
    // The last frame's camera passes with their sorted draw lists (tests and tools read them). The counting
    // renderer draws nothing, so there the lists are made from the renderers seen only when asked for.
    const std::vector<CameraPass>& lastPasses() const;

    // The 2D layer of that name, made on first use at the given depth (among cameras' depths).
    SpriteBatch& GetSpriteBatch(const std::string& name, float depth = 100);
    SpriteBatch* FindSpriteBatch(const std::string& name);

    // Saves the next rendered frame as a PNG; the headless device keeps no pixels and only logs.
    void RequestScreenshot(std::string path);
    bool screenshotPending() const { return !screenshotPath_.empty(); }
    // The path of the last screenshot written, or empty.
    const std::string& lastScreenshot() const { return lastScreenshot_; }

    // Has the device send the texture up in the next rendered frame, before anything draws: a texture made ahead
    // of its first use (an atlas built at load) then costs the frame that first draws it nothing.
    void UploadAhead(std::shared_ptr<Texture2D> texture);

    // Raised at the start of each rendered frame, before culling: 2D layers are filled here or earlier.
    Event<> beforeRender;

    // Renders one frame now (what Render does every frame).
    void RenderFrame();

    void Render() override { RenderFrame(); }
    // Culls the last rendered frame now if the counting renderer left it for later.
    void CullIfPending();
    void OnShutdown() override;

private:
    // A renderer as this frame's cameras test it: what they read of it is fetched once per frame, not per camera.
    struct Candidate {
        Renderer* renderer = nullptr;
        int layer = 0;
        // Inactive object (never drawn), bounds not made yet, none (nothing to draw), or made.
        enum : uint8_t { Inactive, Unknown, NoBounds, HasBounds } state = Inactive;
        // isVisible when gathered, and whether a camera has seen it this frame.
        bool wasVisible = false;
        bool seen = false;
        Bounds bounds;
        // Where its bounds came from last time: the object and Renderer::boundsSources.
        const void* sources[4] = {};
    };
    // Fills candidates_ from the enabled renderers; bounds are made for those on one of `layers`.
    void gatherCandidates(uint32_t layers);
    // Culls for one camera. With `seen` the renderers that pass are only listed there and their draws counted;
    // otherwise their draw items are collected and sorted.
    void buildPass(const class Camera& cam, CameraPass& pass, std::vector<Renderer*>* seen);
    void makeDrawLists();
    // The counting renderer's culling of every camera, and the visibility it gives.
    void cullCounting();
    void updateVisibility();
    void takeScreenshot();
    // Per candidate, its box's corners by axis (low x, y, z, high x, y, z), so that the frustum test of one plane
    // runs over all of them at once; and whether the current camera's frustum leaves it out.
    // A candidate's world bounds (or that it has none), with its box for the frustum test.
    void resolveBounds(size_t i);
    void setBox(size_t i, const Bounds& b);
    void testFrustum(const CameraView& v);
    std::vector<float> corners_[6];
    std::vector<int32_t> outside_;
    std::vector<Candidate> candidates_;
    uint64_t candidatesVersion_ = 0;
    // This frame's stamp in Renderer::seenFrame_.
    uint64_t frame_ = 0;
    std::unique_ptr<RenderDevice> device_;
    HeadlessRenderDevice* counting_ = nullptr;
    std::vector<std::unique_ptr<SpriteBatch>> batches_;
    std::vector<CameraPass> passes_;
    // Per pass, the renderers the counting renderer's last frame saw; their draw lists are not made yet while
    // listsPending_ holds.
    std::vector<std::vector<Renderer*>> seen_;
    bool listsPending_ = false;
    // The counting renderer has not culled the last frame yet.
    bool cullPending_ = false;
    // Kept between frames so that a frame allocates nothing.
    std::vector<Camera*> cams_;
    std::vector<SpriteBatch*> layers_;
    std::vector<Renderer*> visibilityRest_;
    RenderStats stats_;
    std::string screenshotPath_;
    std::string lastScreenshot_;
    std::vector<std::shared_ptr<Texture2D>> uploadAhead_;
};

} // namespace engine
