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
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace engine {

ENGINE_REGISTER_SYSTEM(RenderSystem, 400);

namespace {
RenderSystem* g_renderSystem = nullptr;
// Frame stamps are unique across render systems, so a renderer never reads another system's frame as its own.
uint64_t g_frames = 0;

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
    CullIfPending();
    makeDrawLists();
    device_ = device ? std::move(device) : std::make_unique<HeadlessRenderDevice>();
    counting_ = dynamic_cast<HeadlessRenderDevice*>(device_.get());
}

bool RenderSystem::headless() const {
    return counting_ != nullptr;
}

const std::vector<CameraPass>& RenderSystem::lastPasses() const {
    // Filling in what the last frame left out changes nothing a caller could tell from the eager lists.
    auto* self = const_cast<RenderSystem*>(this);
    self->CullIfPending();
    self->makeDrawLists();
    return passes_;
}

const RenderStats& RenderSystem::stats() const {
    const_cast<RenderSystem*>(this)->CullIfPending();
    return stats_;
}

void RenderSystem::CullIfPending() {
    if (!cullPending_ || !counting_) return;
    cullPending_ = false;
    cullCounting();
}

void RenderSystem::cullCounting() {
    Camera::GetAllCameras(cams_);
    uint32_t cameraLayers = 0;
    for (const Camera* c : cams_)
        cameraLayers |= c->cullingMask;
    gatherCandidates(cameraLayers);
    passes_.resize(cams_.size());
    seen_.resize(cams_.size());
    listsPending_ = true;
    for (size_t ci = 0; ci < cams_.size(); ++ci)
        buildPass(*cams_[ci], passes_[ci], &seen_[ci]);
    updateVisibility();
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
            if (!live.count(r) || r->seenFrame_ != frame_) continue;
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
    cullPending_ = false;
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
    // A renderer that came or went since the list was made (from a draw callback) makes it again.
    if (candidatesVersion_ != Renderer::enabledRenderersVersion()) gatherCandidates(0);
    const uint32_t mask = cam.cullingMask;
    bool any = false;
    for (size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        if (c.state == Candidate::Inactive || !(mask & (1u << c.layer))) continue;
        if (c.state == Candidate::Unknown) {
            resolveBounds(i);
        }
        any |= c.state == Candidate::HasBounds;
    }
    // A camera that takes none of the layers in use (an overlay camera) tests nothing.
    if (any) testFrustum(v);
    for (size_t i = 0; i < candidates_.size(); ++i) {
        Candidate& c = candidates_[i];
        if (c.state != Candidate::HasBounds || !(mask & (1u << c.layer))) continue;
        const Bounds& b = c.bounds;
        float limit = cam.layerCullDistances[c.layer];
        if (limit > 0) {
            Vector3 d = b.center - v.position;
            float dist = cam.layerCullSpherical ? d.magnitude() : Vector3::Dot(d, v.forward);
            if (dist > limit) {
                ++stats_.culled;
                continue;
            }
        }
        if (outside_[i]) {
            ++stats_.culled;
            continue;
        }
        Renderer* r = c.renderer;
        r->seenFrame_ = frame_;
        c.seen = true;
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
        stats_.triangles += static_cast<int64_t>(d.mesh->indexCount(d.submesh) / 3);
    device_->DrawCamera(pass);
}

void RenderSystem::gatherCandidates(uint32_t layers) {
    const std::vector<Renderer*>& all = Renderer::enabledRenderers();
    candidatesVersion_ = Renderer::enabledRenderersVersion();
    const size_t n = all.size();
    // The renderers and what their bounds read are spread over the heap and this loop mostly waits for them.
    // The entries not yet overwritten still say where last frame's bounds came from; when they hold the same
    // renderer, all of it is asked for a few steps ahead at once (a wrong guess only costs the fetch).
    constexpr size_t ahead = 8;
    const size_t old = candidates_.size();
    candidates_.resize(n);
    for (auto& column : corners_)
        column.assign(n, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        if (i + ahead < n) {
            // The lines the loop reads: the renderer's object pointer, flags and bounds cache; the object's flags
            // and its transform's stamp; the mesh filter's link and mesh; the mesh's vertices and bounds.
            const char* r = reinterpret_cast<const char*>(all[i + ahead]);
            __builtin_prefetch(r + 32);
            __builtin_prefetch(r + sizeof(Renderer) - 64);
            __builtin_prefetch(r + sizeof(Renderer));
            if (i + ahead < old && candidates_[i + ahead].renderer == all[i + ahead]) {
                const Candidate& c = candidates_[i + ahead];
                // Only prefetched, never read: the renderer's memory may have been reused by a new renderer since,
                // and the object it was on may be gone.
                if (const char* g = static_cast<const char*>(c.sources[0])) {
                    __builtin_prefetch(g);
                    __builtin_prefetch(g + 64);
                }
                __builtin_prefetch(c.sources[1]);
                if (c.sources[2]) __builtin_prefetch(static_cast<const char*>(c.sources[2]) + 80);
                if (const char* m = static_cast<const char*>(c.sources[3])) {
                    __builtin_prefetch(m + 32);
                    __builtin_prefetch(m + sizeof(Mesh) - 32);
                }
            }
        }
        Renderer* r = all[i];
        Candidate& c = candidates_[i];
        c.renderer = r;
        c.state = Candidate::Inactive;
        c.wasVisible = r->visible_;
        // A list made again within the frame keeps what the cameras before saw.
        c.seen = r->seenFrame_ == frame_;
        GameObject* go = r->gameObject();
        if (!go || !go->activeInHierarchy()) continue;
        c.layer = go->layer();
        c.state = Candidate::Unknown;
        // Bounds depend on the renderer alone, so every camera shares one answer.
        if (layers & (1u << c.layer)) {
            resolveBounds(i);
            c.sources[0] = go;
            const void* more[3] = {};
            r->boundsSources(more);
            c.sources[1] = more[0];
            c.sources[2] = more[1];
            c.sources[3] = more[2];
        }
    }
}

void RenderSystem::resolveBounds(size_t i) {
    Candidate& c = candidates_[i];
    c.state = c.renderer->worldBounds(c.bounds) ? Candidate::HasBounds : Candidate::NoBounds;
    if (c.state == Candidate::HasBounds) setBox(i, c.bounds);
}

void RenderSystem::setBox(size_t i, const Bounds& b) {
    const Vector3 lo = b.min(), hi = b.max();
    corners_[0][i] = lo.x;
    corners_[1][i] = lo.y;
    corners_[2][i] = lo.z;
    corners_[3][i] = hi.x;
    corners_[4][i] = hi.y;
    corners_[5][i] = hi.z;
}

void RenderSystem::testFrustum(const CameraView& v) {
    // Four boxes a step; the same operations in the same order as one at a time, so the same answers.
    using Lanes = float __attribute__((vector_size(16)));
    using Flags = int32_t __attribute__((vector_size(16)));
    const size_t n = candidates_.size();
    outside_.assign(n, 0);
    int32_t* out = outside_.data();
    for (const Vector4& p : v.planes) {
        // A box is outside when its corner furthest along the plane normal is behind the plane; per plane that
        // corner takes the same side of every box.
        const float* fx = corners_[p.x >= 0 ? 3 : 0].data();
        const float* fy = corners_[p.y >= 0 ? 4 : 1].data();
        const float* fz = corners_[p.z >= 0 ? 5 : 2].data();
        const float a = p.x, b = p.y, c = p.z, d = p.w;
        size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            Lanes x, y, z;
            Flags o;
            std::memcpy(&x, fx + i, sizeof x);
            std::memcpy(&y, fy + i, sizeof y);
            std::memcpy(&z, fz + i, sizeof z);
            std::memcpy(&o, out + i, sizeof o);
            o |= a * x + b * y + c * z + d < 0;
            std::memcpy(out + i, &o, sizeof o);
        }
        for (; i < n; ++i)
            out[i] |= a * fx[i] + b * fy[i] + c * fz[i] + d < 0;
    }
}

void RenderSystem::updateVisibility() {
    const std::vector<Renderer*>& all = Renderer::enabledRenderers();
    size_t first = 0;
    if (candidatesVersion_ == Renderer::enabledRenderersVersion()) {
        // Only OnDisable (which leaves the list) changes isVisible outside this loop, so the candidates still
        // hold each renderer's flags and the renderers themselves need not be read.
        while (first < candidates_.size() && candidates_[first].seen == candidates_[first].wasVisible)
            ++first;
    } else {
        while (first < all.size() && (all[first]->seenFrame_ == frame_) == all[first]->visible_)
            ++first;
    }
    if (first == all.size()) return;
    // Callbacks may enable or disable renderers: from the first change on, go by the list as it stood.
    std::vector<Renderer*> rest;
    rest.swap(visibilityRest_);
    rest.assign(all.begin() + static_cast<std::ptrdiff_t>(first), all.end());
    for (Renderer* r : rest)
        r->SetVisible(r->seenFrame_ == frame_);
    rest.clear();
    visibilityRest_.swap(rest);
}

void RenderSystem::UploadAhead(std::shared_ptr<Texture2D> texture) {
    if (texture && !counting_) uploadAhead_.push_back(std::move(texture));
}

void RenderSystem::RenderFrame() {
    beforeRender.Raise();
    RenderStats s;
    s.framesRendered = stats_.framesRendered + 1;
    stats_ = s;
    frame_ = ++g_frames;
    // Headless, nothing reads the culling unless visibility is watched: it waits until something asks.
    cullPending_ = counting_ != nullptr && VisibilityEvent::watchers() == 0;

    std::vector<Camera*>& cams = cams_;
    Camera::GetAllCameras(cams);
    uint32_t cameraLayers = 0;
    for (const Camera* c : cams)
        cameraLayers |= c->cullingMask;
    if (!cullPending_) gatherCandidates(cameraLayers);
    // Interleave cameras and 2D layers by depth; at equal depth the camera draws first.
    std::vector<SpriteBatch*>& layers = layers_;
    layers.clear();
    for (auto& b : batches_)
        if (b->enabled) layers.push_back(b.get());
    // Insertion sort: stable, and without stable_sort's buffer (there are a handful of layers).
    for (size_t i = 1; i < layers.size(); ++i)
        for (size_t j = i; j > 0 && layers[j]->depth < layers[j - 1]->depth; --j)
            std::swap(layers[j], layers[j - 1]);

    if (!cullPending_) {
        passes_.resize(cams.size());
        // The counting renderer needs no draw lists: they are made if someone asks for them (lastPasses).
        listsPending_ = counting_ != nullptr;
        if (counting_) seen_.resize(cams.size());
    }
    device_->BeginFrame(Screen::width(), Screen::height());
    for (const std::shared_ptr<Texture2D>& t : uploadAhead_)
        device_->UploadAhead(t);
    uploadAhead_.clear();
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
        if (!cullPending_) buildPass(*cams[ci], passes_[ci], counting_ ? &seen_[ci] : nullptr);
    }
    device_->EndFrame();
    if (!cullPending_) updateVisibility();
    if (!screenshotPath_.empty()) takeScreenshot();
    Texture2D::ReleasePixelsOfFrame();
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
