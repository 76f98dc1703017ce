#include "engine/render/RenderSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

ENGINE_REGISTER_SYSTEM(RenderSystem, 400);

namespace {
RenderSystem* g_renderSystem = nullptr;

bool outsideFrustum(const CameraView& v, const Bounds& b) {
    for (const Vector4& p : v.planes) {
        // The box corner furthest along the plane normal.
        Vector3 far{p.x >= 0 ? b.max().x : b.min().x, p.y >= 0 ? b.max().y : b.min().y,
                    p.z >= 0 ? b.max().z : b.min().z};
        if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0) return true;
    }
    return false;
}

bool isTransparentQueue(int q) {
    return q > RenderQueue::AlphaTest + 50;
}

void sortDraws(std::vector<DrawItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Opaque front to back (fewer pixels shaded), transparent back to front (blending reads right).
        return isTransparentQueue(a.queue) ? a.depth > b.depth : a.depth < b.depth;
    });
}
} // namespace

RenderSystem::RenderSystem() : device_(std::make_unique<HeadlessRenderDevice>()) {
    g_renderSystem = this;
    counting_ = static_cast<HeadlessRenderDevice*>(device_.get());
}

RenderSystem::~RenderSystem() {
    if (g_renderSystem == this) g_renderSystem = nullptr;
}

RenderSystem* RenderSystem::instance() {
    return g_renderSystem;
}

void RenderSystem::SetDevice(std::unique_ptr<RenderDevice> device) {
    makeDrawLists();
    device_ = device ? std::move(device) : std::make_unique<HeadlessRenderDevice>();
    counting_ = dynamic_cast<HeadlessRenderDevice*>(device_.get());
}

bool RenderSystem::headless() const {
    return counting_ != nullptr;
}

const std::vector<CameraPass>& RenderSystem::lastPasses() const {
    // Filling in what the last frame left out changes nothing a caller could tell from the eager lists.
    const_cast<RenderSystem*>(this)->makeDrawLists();
    return passes_;
}

void RenderSystem::makeDrawLists() {
    if (!listsPending_) return;
    listsPending_ = false;
    // A renderer seen then may have gone since; only those still enabled and marked seen are asked.
    std::unordered_set<const Renderer*> live(Renderer::enabledRenderers().begin(), Renderer::enabledRenderers().end());
    for (size_t i = 0; i < passes_.size() && i < seen_.size(); ++i) {
        CameraPass& pass = passes_[i];
        pass.items.clear();
        for (Renderer* r : seen_[i]) {
            if (!live.count(r) || !r->seenThisFrame_) continue;
            World::GuardCall("CollectDraws", r, [&] { r->CollectDraws(pass.view, pass.items); });
        }
        sortDraws(pass.items);
    }
}

SpriteBatch& RenderSystem::GetSpriteBatch(const std::string& name, float depth) {
    if (SpriteBatch* b = FindSpriteBatch(name)) return *b;
    batches_.push_back(std::make_unique<SpriteBatch>(name, depth));
    return *batches_.back();
}

SpriteBatch* RenderSystem::FindSpriteBatch(const std::string& name) {
    for (auto& b : batches_)
        if (b->name() == name) return b.get();
    return nullptr;
}

void RenderSystem::RequestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
}

void RenderSystem::OnShutdown() {
    passes_.clear();
    seen_.clear();
    listsPending_ = false;
    batches_.clear();
    // The device goes first while the window (and its GL context) still exists.
    device_ = std::make_unique<HeadlessRenderDevice>();
    counting_ = static_cast<HeadlessRenderDevice*>(device_.get());
}

void RenderSystem::buildPass(const Camera& cam, CameraPass& pass, std::vector<Renderer*>* seen) {
    pass.camera = &cam;
    pass.view = cam.BuildView();
    pass.viewport = cam.pixelRect();
    pass.clearFlags = cam.clearFlags;
    pass.background = cam.backgroundColor;
    pass.postEffect = cam.postEffect;
    pass.items.clear();
    LightingState& l = pass.lighting;
    if (Light* light = Light::main()) {
        l.hasLight = true;
        l.direction = light->transform()->forward();
        l.color = light->color * light->intensity;
        l.color.a = 1;
    }
    l.ambient = RenderSettings::ambientLight;
    l.fog = RenderSettings::fog;
    l.fogColor = RenderSettings::fogColor;
    l.fogStart = RenderSettings::fogStartDistance;
    l.fogEnd = RenderSettings::fogEndDistance;

    const CameraView& v = pass.view;
    int draws = 0;
    int64_t triangles = 0;
    if (seen) seen->clear();
    for (Renderer* r : Renderer::enabledRenderers()) {
        GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        int layer = go->layer();
        if (!(cam.cullingMask & (1u << layer))) continue;
        Bounds b;
        if (!r->worldBounds(b)) continue;
        float limit = cam.layerCullDistances[layer];
        if (limit > 0) {
            Vector3 d = b.center - v.position;
            float dist = cam.layerCullSpherical ? d.magnitude() : Vector3::Dot(d, v.forward);
            if (dist > limit) {
                ++stats_.culled;
                continue;
            }
        }
        if (outsideFrustum(v, b)) {
            ++stats_.culled;
            continue;
        }
        r->seenThisFrame_ = true;
        if (seen) {
            seen->push_back(r);
            World::GuardCall("CountDraws", r, [&] { r->CountDraws(v, draws, triangles); });
        } else {
            World::GuardCall("CollectDraws", r, [&] { r->CollectDraws(v, pass.items); });
        }
    }
    if (seen) {
        stats_.drawCalls += draws;
        stats_.triangles += triangles;
        counting_->CountCamera(draws, triangles);
        return;
    }
    sortDraws(pass.items);
    stats_.drawCalls += static_cast<int>(pass.items.size());
    for (auto& d : pass.items)
        stats_.triangles += static_cast<int64_t>(d.mesh->GetTriangles(d.submesh).size() / 3);
    device_->DrawCamera(pass);
}

void RenderSystem::RenderFrame() {
    beforeRender.Raise();
    RenderStats s;
    s.framesRendered = stats_.framesRendered + 1;
    stats_ = s;
    for (Renderer* r : Renderer::enabledRenderers())
        r->seenThisFrame_ = false;

    std::vector<Camera*> cams = Camera::allCameras();
    // Interleave cameras and 2D layers by depth; at equal depth the camera draws first.
    std::vector<SpriteBatch*> layers;
    for (auto& b : batches_)
        if (b->enabled) layers.push_back(b.get());
    std::stable_sort(layers.begin(), layers.end(), [](SpriteBatch* a, SpriteBatch* b) { return a->depth < b->depth; });

    passes_.resize(cams.size());
    // The counting renderer needs no draw lists: they are made if someone asks for them (lastPasses).
    listsPending_ = counting_ != nullptr;
    if (counting_) seen_.resize(cams.size());
    device_->BeginFrame(Screen::width(), Screen::height());
    size_t li = 0;
    for (size_t ci = 0; ci <= cams.size(); ++ci) {
        float camDepth = ci < cams.size() ? cams[ci]->depth : Mathf::Infinity;
        while (li < layers.size() && layers[li]->depth < camDepth) {
            SpriteBatch& b = *layers[li++];
            const auto& built = b.Build();
            stats_.spriteQuads += static_cast<int>(b.quadCount());
            stats_.spriteBatches += static_cast<int>(built.batches.size());
            device_->DrawSprites(b);
            if (b.autoClear) b.Clear();
        }
        if (ci == cams.size()) break;
        ++stats_.cameras;
        buildPass(*cams[ci], passes_[ci], counting_ ? &seen_[ci] : nullptr);
    }
    device_->EndFrame();
    for (Renderer* r : std::vector<Renderer*>(Renderer::enabledRenderers()))
        r->SetVisible(r->seenThisFrame_);
    if (!screenshotPath_.empty()) takeScreenshot();
}

void RenderSystem::takeScreenshot() {
    std::string path = std::move(screenshotPath_);
    screenshotPath_.clear();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (!device_->ReadPixels(w, h, rgba)) {
        Log::Warning("Screenshot \"" + path + "\" not taken: the " + device_->name() + " renderer keeps no pixels");
        return;
    }
    if (WritePng(path, w, h, rgba, true)) {
        lastScreenshot_ = path;
        Log::Info("Screenshot saved to " + path);
    }
}

} // namespace engine
