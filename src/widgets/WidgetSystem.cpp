/*
 * Turns the trees under the active roots into one ordered list of clipped draw calls, and finds
 * the objects whose colliders lie under a screen point. Both jobs walk the trees with collect,
 * which sorts widgets or colliders into panel nodes that inherit alpha and clipping. Building then
 * orders panels and widgets and fills the list; raycasting tests the colliders and orders the hits
 * front to back. Render submits the list each frame or, when nothing would show it, leaves it to
 * be built when read. Node storage and the order counter are shared, so a raycast swaps them out
 * and puts them back.
 */
#include "widgets/WidgetSystem.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "widgets/UIBatchBackend.h"
#include "widgets/UICollider.h"
#include "widgets/UIFont.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIRoot.h"
#include "widgets/UIWidget.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <typeinfo>

namespace widgets {

ENGINE_REGISTER_SYSTEM(WidgetSystem, 390);

namespace {
WidgetSystem* g_instance = nullptr;
} // namespace

WidgetSystem::WidgetSystem() : backend_(std::make_unique<UIBatchBackend>()) {
    g_instance = this;
}

WidgetSystem::~WidgetSystem() {
    // Checked, because a newer system may have taken the place already and must keep it.
    if (g_instance == this) g_instance = nullptr;
}

WidgetSystem* WidgetSystem::Instance() {
    return g_instance;
}

void WidgetSystem::OnShutdown() {
    input_.touches.clear();
    input_.hovered = nullptr;
    input_.selected = nullptr;
    input_.lastClicked = nullptr;
    list_.Clear();
    panels_.clear();
    layoutQueue_.clear();
    // Otherwise a read after shutdown would still start the build that the last Render put off.
    buildPending_ = false;
}

void WidgetSystem::SetBackend(std::unique_ptr<UIRenderBackend> b) {
    backend_ = std::move(b);
    // No backend counts as the batch one, so drawing may wait for a reader; any other backend is
    // given a list every frame.
    backendIsBatch_ = !backend_ || dynamic_cast<UIBatchBackend*>(backend_.get());
}

void WidgetSystem::Add(UIRoot* r) {
    if (std::find(roots_.begin(), roots_.end(), r) == roots_.end()) roots_.push_back(r);
}
void WidgetSystem::Remove(UIRoot* r) {
    std::erase(roots_, r);
}
void WidgetSystem::Add(UICamera* c) {
    if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
    ++rootsAndCameras_;
}
void WidgetSystem::Remove(UICamera* c) {
    std::erase(cameras_, c);
    ++rootsAndCameras_;
}

void WidgetSystem::EarlyUpdate() {
    UICamera::ProcessInput();
}

void WidgetSystem::Render() {
    if (drawsOnlyWhenRead()) {
        // Labels are laid out even though no list is built, since code may read a label's size
        // without ever reading the list.
        layOutQueued(true);
        buildPending_ = true;
        return;
    }
    BuildDrawList();
    if (backend_) backend_->Submit(list_);
    // The list laid out what it drew; the rest wait.
    layOutQueued(false);
}

bool WidgetSystem::drawsOnlyWhenRead() const {
    if (!backendIsBatch_) return false;
    const engine::RenderSystem* rs = engine::RenderSystem::instance();
    return !rs || rs->headless();
}

void WidgetSystem::buildIfPending() const {
    // Readers are const, but the first read after a postponed Render has to build the list, hence
    // the cast. BuildDrawList clears the flag itself.
    if (buildPending_) const_cast<WidgetSystem*>(this)->BuildDrawList();
}

void WidgetSystem::QueueLayout(UILabel* label) {
    // The flag on the label keeps it in the queue at most once, however often it changes in a
    // frame.
    if (label->layoutQueued_) return;
    label->layoutQueued_ = true;
    layoutQueue_.emplace_back(label);
}

void WidgetSystem::layOutQueued(bool layOut) {
    // The draw list lays out every label it fills; this does the same for the labels whose size that changes,
    // whether or not the list is built. Order does not matter: a label's layout reads nothing of another's.
    size_t kept = 0;
    // Each entry is dropped, laid out or kept. Kept entries slide forward in place, which works
    // because kept never passes i, and the resize at the end cuts off the rest.
    for (size_t i = 0; i < layoutQueue_.size(); ++i) {
        UILabel* l = layoutQueue_[i].get();
        if (!l) continue;
        const bool resizes = l->overflowMethod() == UILabelOverflow::ResizeFreely ||
                             l->overflowMethod() == UILabelOverflow::ResizeHeight;
        // A label whose overflow method leaves its size alone can wait for the draw list, and one
        // laid out in the meantime has nothing left to do.
        if (!resizes || !l->layoutPending()) {
            l->layoutQueued_ = false;
            continue;
        }
        bool reached = false;
        if (layOut && l->alive() && l->isActiveAndEnabled()) {
            // The alpha the list would draw it with: the first enabled panel of each object on the way up, up to
            // an active root (a nested root starts a list of its own, so each one met may reach it).
            float alpha = l->color().a;
            // Multiplies alpha upwards: a label at 0.8 under a panel at 0.5 arrives with 0.4. A
            // panel on the root's own object counts too, since the root is tested only after the
            // object's components have been looked at.
            for (engine::Transform* t = l->transform(); t && !reached; t = t->parent()) {
                bool panelSeen = false;
                UIRoot* root = nullptr;
                for (auto& c : t->gameObject()->components()) {
                    if (!c->alive()) continue;
                    // Both classes are final: the exact type tells, without a cast's walk of the hierarchy
                    // (labels left queued are looked at every frame).
                    const std::type_info& type = typeid(*c);
                    if (!panelSeen && type == typeid(UIPanel))
                        if (auto* p = static_cast<UIPanel*>(c.get()); p->enabled()) {
                            alpha *= p->alpha();
                            panelSeen = true;
                        }
                    if (!root && type == typeid(UIRoot))
                        if (auto* r = static_cast<UIRoot*>(c.get()); r->isActiveAndEnabled()) root = r;
                }
                // The threshold matches the one in fill, so a label too faint to be drawn is not
                // laid out here either.
                if (root && alpha > 0.001f && std::find(roots_.begin(), roots_.end(), root) != roots_.end())
                    reached = true;
            }
        }
        if (reached) {
            l->layoutQueued_ = false;
            l->ensureLayout();
            continue;
        }
        // Hidden, faint or detached labels stay queued and are looked at again next time, so they
        // get their layout once they can be seen.
        layoutQueue_[kept++] = std::move(layoutQueue_[i]);
    }
    layoutQueue_.resize(kept);
}

void WidgetSystem::reset() {
    // The panels' widget lists are kept for the next build's panels, so that a build allocates nothing.
    for (PanelNode& p : panels_) {
        // Clearing keeps the capacity, which newPanel hands out again through the spare lists.
        p.widgets.clear();
        spareWidgetLists_.push_back(std::move(p.widgets));
    }
    panels_.clear();
    panelOrder_.clear();
    order_ = 0;
}

namespace {

// The camera that shows a root: an enabled UICamera under it, else a default view centred on the root.
UICamera* cameraFor(UIRoot* root, const std::vector<UICamera*>& cams) {
    for (UICamera* c : cams)
        if (c->alive() && c->isActiveAndEnabled() && UIRoot::Find(c->gameObject()) == root) return c;
    return nullptr;
}

// A camera whose viewport is narrower than the screen clips its whole interface to that viewport.
bool viewportClip(UICamera* cam, UIClipRect& out) {
    if (!cam) return false;
    auto* c = cam->GetComponent<engine::Camera>();
    // A viewport covering the whole screen needs no clip. out is written only when the result is
    // true, and callers count the clip only then.
    if (!c || (c->rect.x <= 0 && c->rect.y <= 0 && c->rect.width >= 1 && c->rect.height >= 1)) return false;
    engine::PixelRect r = c->pixelRect();
    out.active = true;
    out.xMin = static_cast<float>(r.x);
    out.yMin = static_cast<float>(r.y);
    out.xMax = static_cast<float>(r.x + r.width);
    out.yMax = static_cast<float>(r.y + r.height);
    return true;
}

} // namespace

WidgetSystem::PanelNode WidgetSystem::newPanel() {
    PanelNode n;
    if (!spareWidgetLists_.empty()) {
        n.widgets = std::move(spareWidgetLists_.back());
        spareWidgetLists_.pop_back();
    }
    return n;
}

// Walks depth first. panel is passed by value, so a panel opened on an object holds for that
// object's components and everything below it, while siblings keep the one they were given. A
// build asks for widgets and passes no collider list; a raycast does the opposite. The order
// counter grows along the walk, so a parent comes before its children.
void WidgetSystem::collect(engine::GameObject* go, int panel, const engine::Matrix4x4& parentWorld, bool widgets,
                           std::vector<ColliderHit>* colliders) {
    // An inactive object ends the walk for its whole subtree.
    if (!go->activeInHierarchy()) return;
    engine::Transform* tr = go->transform();
    // World matrices are built once per object on the way down, not once per widget up to the root.
    const engine::Matrix4x4 world =
        parentWorld * engine::Matrix4x4::TRS(tr->localPosition(), tr->localRotation(), tr->localScale());
    // Copied out rather than held by reference to the node, because push_back below may move the
    // nodes.
    const Mapping* mapping = panels_[static_cast<size_t>(panel)].mapping;
    const float density = panels_[static_cast<size_t>(panel)].density;
    const auto& comps = go->components();
    // UIPanel and UICollider are final: the exact type tells, without a cast's walk of the hierarchy (every
    // touch's hit test walks the whole interface).
    for (auto& c : comps) {
        if (typeid(*c) != typeid(UIPanel)) continue;
        auto* p = static_cast<UIPanel*>(c.get());
        if (!p->alive() || !p->enabled()) continue;
        PanelNode n = newPanel();
        n.panel = p;
        n.parent = panel;
        n.depth = p->depth();
        n.order = order_++;
        n.mapping = mapping;
        n.density = density;
        if (panel >= 0) {
            // This reference is used up before push_back for the same reason. Clips add up on the
            // way down, so a nested panel is cut by its ancestors' rectangles as well as its own.
            const PanelNode& parent = panels_[static_cast<size_t>(panel)];
            n.alpha = parent.alpha;
            n.clipCount = parent.clipCount;
            std::copy(parent.clips, parent.clips + parent.clipCount, n.clips);
        }
        n.alpha *= p->alpha();
        // A node has room for four clip rectangles, a camera viewport's included; with four taken,
        // a panel passes on just the ones it inherited.
        if (p->hasClipping() && n.clipCount < 4) {
            engine::Vector4 r = p->finalClipRegion();
            // The region is a centre (x, y) and a size (z, w); the bits of k pick the corners. A
            // region of (0, 0, 200, 100) gives x of -100 or 100 and y of -50 or 50. The clip is
            // the screen box around the mapped corners, so a rotated panel clips to its bounding
            // box.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (int k = 0; k < 4; ++k) {
                engine::Vector3 local{r.x + ((k & 1) ? 0.5f : -0.5f) * r.z, r.y + ((k & 2) ? 0.5f : -0.5f) * r.w, 0};
                engine::Vector3 w = world.MultiplyPoint(local);
                engine::Vector2 s = mapping->ToScreen(w.x, w.y);
                x0 = std::min(x0, s.x);
                y0 = std::min(y0, s.y);
                x1 = std::max(x1, s.x);
                y1 = std::max(y1, s.y);
            }
            UIClipRect cr;
            cr.active = true;
            cr.xMin = x0;
            cr.yMin = y0;
            cr.xMax = x1;
            cr.yMax = y1;
            engine::Vector2 soft = p->clipSoftness();
            // Softness is scaled from local units to pixels by the region's own stretch: 10 units
            // on a region 200 wide that covers 400 pixels become 20. A region without width gets
            // none, which avoids the division by zero.
            cr.softX = r.z > 0 ? std::max(0.0f, soft.x) * (x1 - x0) / r.z : 0;
            cr.softY = r.w > 0 ? std::max(0.0f, soft.y) * (y1 - y0) / r.w : 0;
            n.clips[n.clipCount++] = cr;
        }
        panels_.push_back(std::move(n));
        panel = static_cast<int>(panels_.size() - 1);
        // One node per object: the first enabled panel counts and further ones on the same object
        // are passed over.
        break;
    }
    for (auto& c : comps) {
        if (!c->alive()) continue;
        if (widgets) {
            // A cast is needed here because widgets are matched by their base class. The world
            // matrix is stored with the entry, so fill need not walk up the parents again.
            if (auto* w = dynamic_cast<UIWidget*>(c.get()); w && w->enabled())
                panels_[static_cast<size_t>(panel)].widgets.push_back({w, order_++, world});
        }
        if (colliders && typeid(*c) == typeid(UICollider))
            if (auto* col = static_cast<UICollider*>(c.get()); col->enabled())
                colliders->push_back({col, panel, order_++});
    }
    for (engine::Transform* ch : tr->children())
        collect(ch->gameObject(), panel, world, widgets, colliders);
}

const UIDrawList& WidgetSystem::BuildDrawList() {
    // Cleared first, so a widget that reads the list while it is being built does not start a
    // second build inside this one.
    buildPending_ = false;
    reset();
    list_.Clear();
    stats_ = Stats{};
    // fill stamps drawn widgets with the same frame count, and isVisible compares the two.
    lastBuildFrame_ = engine::Time::frameCount();
    list_.screenWidth = engine::Screen::width();
    list_.screenHeight = engine::Screen::height();
    mappings_.clear();
    // Panel nodes keep pointers to these mappings, so room for every root is taken up front;
    // growth during the loop would leave the pointers dangling.
    mappings_.reserve(roots_.size());
    // Roots may come or go while widgets build their geometry: the list as it stood, in kept storage.
    std::vector<UIRoot*>& roots = buildRoots_;
    roots.assign(roots_.begin(), roots_.end());
    for (UIRoot* root : roots) {
        if (!root->alive() || !root->isActiveAndEnabled()) continue;
        Mapping m;
        m.halfW = list_.screenWidth * 0.5f;
        m.halfH = list_.screenHeight * 0.5f;
        UICamera* cam = cameraFor(root, cameras_);
        if (cam) {
            m.center = cam->transform()->position();
            m.scale = cam->pixelsPerWorldUnit();
        } else {
            // Without a camera the view is centred on the root and two world units fill the
            // screen's height: at 1080 pixels the scale is 540, so a point one unit above the
            // centre lands on the top edge.
            m.center = root->transform()->position();
            m.scale = list_.screenHeight * 0.5f;
        }
        mappings_.push_back(m);
        // Each root starts with a node that has no UIPanel behind it. It takes the widgets with no
        // enabled panel above them, and its viewport clip is inherited by every panel below.
        PanelNode implicit = newPanel();
        if (viewportClip(cam, implicit.clips[0])) implicit.clipCount = 1;
        implicit.order = order_++;
        implicit.mapping = &mappings_.back();
        // Pixels per local unit: a scale of 540 with a root scaled to 0.002 gives 1.08.
        implicit.density = m.scale * std::fabs(root->transform()->lossyScale().y);
        panels_.push_back(std::move(implicit));
        // collect composes local transforms from here down, so whatever stands above the root has
        // to be supplied as the starting matrix.
        engine::Transform* above = root->transform()->parent();
        collect(root->gameObject(), static_cast<int>(panels_.size() - 1),
                above ? above->localToWorldMatrix() : engine::Matrix4x4::identity(), true, nullptr);
    }
    // Indices are sorted and the nodes stay put, since a node names its parent by position. Panels
    // of all roots compete in one order: depth first, then the order in which they were met, with
    // nesting playing no part.
    panelOrder_.resize(panels_.size());
    for (size_t i = 0; i < panels_.size(); ++i)
        panelOrder_[i] = static_cast<int>(i);
    // Orders are unique, so these sorts are stable without stable_sort's buffer.
    std::sort(panelOrder_.begin(), panelOrder_.end(), [&](int a, int b) {
        const PanelNode &pa = panels_[static_cast<size_t>(a)], &pb = panels_[static_cast<size_t>(b)];
        return pa.depth != pb.depth ? pa.depth < pb.depth : pa.order < pb.order;
    });
    for (int idx : panelOrder_) {
        PanelNode& p = panels_[static_cast<size_t>(idx)];
        if (p.panel) ++stats_.panels;
        std::sort(p.widgets.begin(), p.widgets.end(), [](const auto& a, const auto& b) {
            return a.widget->depth() != b.widget->depth() ? a.widget->depth() < b.widget->depth() : a.order < b.order;
        });
        fill(p);
    }
    // Numbered in list order, the first call 3000 and the third 3002, so a later call has the
    // higher queue.
    for (size_t i = 0; i < list_.calls.size(); ++i)
        list_.calls[i].renderQueue = 3000 + static_cast<int>(i);
    stats_.quads = list_.quadCount();
    stats_.drawCalls = static_cast<int>(list_.calls.size());
    UIFont::ApplyAllPages();
    return list_;
}

void WidgetSystem::fill(PanelNode& p) {
    const Mapping& m = *p.mapping;
    const int64_t frame = engine::Time::frameCount();
    for (auto& entry : p.widgets) {
        UIWidget* w = entry.widget;
        ++stats_.widgets;
        w->drawCallIndex_ = -1;
        // Geometry may depend on the density, so a change must mark the widget before geometry()
        // is called below.
        if (w->pixelDensity_ != p.density) {
            w->pixelDensity_ = p.density;
            w->MarkAsChanged();
        }
        // Leaves the index at -1 and the drawn frame untouched, so the widget reports itself as
        // not visible.
        if (w->color().a * p.alpha <= 0.001f) continue;
        const UIGeometry& g = w->geometry();
        if (g.empty()) continue;
        const engine::Matrix4x4& M = entry.world;
        // The interface is flat: an affine map from local x, y to screen pixels.
        const float ax = M.m[0] * m.scale, bx = M.m[4] * m.scale, cx = (M.m[12] - m.center.x) * m.scale + m.halfW;
        // With a matrix scale of 0.002, a mapping scale of 540, a 1920-pixel screen and everything
        // centred at 0, ax is 1.08 and cx is 960, so local x = 10 lands on pixel 970.8.
        const float ay = M.m[1] * m.scale, by = M.m[5] * m.scale, cy = (M.m[13] - m.center.y) * m.scale + m.halfH;
        // Snapping is only done for unrotated, unskewed widgets; on a turned one it would shift
        // glyphs unevenly off their line.
        const bool snap = w->pixelSnap() && std::fabs(bx) < 1e-4f && std::fabs(ay) < 1e-4f;
        engine::Texture2D* widgetTex = w->mainTexture();
        engine::Material* mat = w->material();
        bool drew = false;
        const int quads = g.quadCount();
        for (int q = 0; q < quads; ++q) {
            UIVertex quad[4];
            for (int k = 0; k < 4; ++k) {
                const UIVertex& v = g.verts[static_cast<size_t>(q) * 4 + k];
                quad[k].position = {ax * v.position.x + bx * v.position.y + cx,
                                    ay * v.position.x + by * v.position.y + cy};
                quad[k].uv = v.uv;
                quad[k].color = v.color;
                quad[k].color.a *= p.alpha;
            }
            if (snap) {
                // The whole quad moves by what its first corner needs, which keeps its size: if
                // that corner goes from 10.3 to 10, one at 18.9 goes to 18.6.
                float dx = std::round(quad[0].position.x) - quad[0].position.x;
                float dy = std::round(quad[0].position.y) - quad[0].position.y;
                for (auto& v : quad)
                    v.position += engine::Vector2{dx, dy};
            }
            engine::Texture2D* tex =
                g.textures[static_cast<size_t>(q)] ? g.textures[static_cast<size_t>(q)] : widgetTex;
            // A quad joins the last call when texture, material and panel match, even across
            // widgets. Only the last call is tried, because joining an earlier one would change
            // what is drawn on top.
            bool newCall = list_.calls.empty() || list_.calls.back().texture != tex ||
                           list_.calls.back().material != mat || list_.calls.back().panel != p.panel;
            if (newCall) {
                UIDrawCall dc;
                dc.texture = tex;
                dc.material = mat;
                dc.panel = p.panel;
                if (p.clipCount) {
                    dc.clip = p.clips[0];
                    // The call carries the overlap of the panel's clips, while the quads are also
                    // cut against each of them below.
                    for (int c = 1; c < p.clipCount; ++c)
                        dc.clip = UIClipRect::Intersect(dc.clip, p.clips[c]);
                }
                dc.firstVertex = static_cast<uint32_t>(list_.verts.size());
                list_.calls.push_back(dc);
            }
            int n = 1;
            if (p.clipCount)
                n = ClipQuad(quad, p.clips, p.clipCount, list_.verts);
            else
                list_.verts.insert(list_.verts.end(), quad, quad + 4);
            UIDrawCall& dc = list_.calls.back();
            // Measured from the end of the buffer, because a clipped quad need not add four
            // vertices.
            dc.vertexCount = static_cast<uint32_t>(list_.verts.size()) - dc.firstVertex;
            if (n > 0) {
                // A widget with several textures may spread over several calls; the first one that
                // shows part of it is remembered.
                if (!drew) w->drawCallIndex_ = static_cast<int>(list_.calls.size() - 1);
                drew = true;
            } else if (newCall && dc.vertexCount == 0) {
                // A call opened for a quad that was clipped away entirely is taken back, so the
                // list holds no empty call.
                list_.calls.pop_back();
            }
        }
        if (drew) {
            ++stats_.drawn;
            w->drawnFrame_ = frame;
            if (w->onRender) {
                // Called through a copy, because the callback may replace or clear onRender while
                // it runs.
                auto cb = w->onRender;
                engine::World::GuardCall("onRender", w, [&] { cb(mat); });
            }
        }
    }
}

std::vector<engine::GameObject*> WidgetSystem::RaycastAll(engine::Vector2 screen) {
    std::vector<engine::GameObject*> out;
    RaycastAll(screen, out);
    return out;
}

void WidgetSystem::RaycastAll(engine::Vector2 screen, std::vector<engine::GameObject*>& out) {
    out.clear();
    // collect writes to panels_ and order_, so the build's own are set aside. Swapping vectors
    // moves no elements, so references that a running build holds into its nodes stay valid.
    panels_.swap(rayPanels_);
    const int savedOrder = order_;
    order_ = 0;
    std::vector<Mapping>& maps = rayMaps_;
    maps.clear();
    // Panels point into maps: no growth while they are built.
    maps.reserve(roots_.size());
    std::vector<ColliderHit>& cols = rayCols_;
    cols.clear();
    std::vector<uint32_t>& masks = rayMasks_;
    masks.clear();
    for (UIRoot* root : roots_) {
        if (!root->alive() || !root->isActiveAndEnabled()) continue;
        Mapping m;
        m.halfW = engine::Screen::width() * 0.5f;
        m.halfH = engine::Screen::height() * 0.5f;
        // All bits set: a root without a camera receives events on every layer.
        uint32_t mask = 0xffffffffu;
        UICamera* cam = cameraFor(root, cameras_);
        if (cam) {
            m.center = cam->transform()->position();
            m.scale = cam->pixelsPerWorldUnit();
            mask = cam->eventReceiverMask;
        } else {
            m.center = root->transform()->position();
            m.scale = engine::Screen::height() * 0.5f;
        }
        maps.push_back(m);
        PanelNode implicit = newPanel();
        if (viewportClip(cam, implicit.clips[0])) implicit.clipCount = 1;
        implicit.order = order_++;
        implicit.mapping = &maps.back();
        panels_.push_back(std::move(implicit));
        engine::Transform* above = root->transform()->parent();
        collect(root->gameObject(), static_cast<int>(panels_.size() - 1),
                above ? above->localToWorldMatrix() : engine::Matrix4x4::identity(), false, &cols);
        // Fills only the new entries: if the first root found three colliders and the second two,
        // entries 3 and 4 get the second root's mask.
        masks.resize(cols.size(), mask);
    }
    std::vector<RayHit>& hits = rayHits_;
    hits.clear();
    for (size_t i = 0; i < cols.size(); ++i) {
        const ColliderHit& ch = cols[i];
        engine::GameObject* go = ch.collider->gameObject();
        // Layer 5 tests the bit worth 32 in the mask of the collider's root.
        if (!(masks[i] & (1u << go->layer()))) continue;
        const PanelNode& pn = panels_[static_cast<size_t>(ch.panel)];
        auto corners = ch.collider->worldCorners();
        engine::Vector2 s[4];
        for (int k = 0; k < 4; ++k)
            s[k] = pn.mapping->ToScreen(corners[k].x, corners[k].y);
        // Inside the (convex) quad: the point is on the same side of every edge.
        float sign = 0;
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            engine::Vector2 a = s[k], b = s[(k + 1) % 4];
            // The cross product's sign tells the side. For the square (0,0), (0,10), (10,10),
            // (10,0) the point (5,5) gives -50 at each edge and is inside; (15,5) gives -150, -50,
            // then +50 and is out. A point lying on an edge's line gives about 0 and leaves the
            // decision to the other edges.
            float cr = (b.x - a.x) * (screen.y - a.y) - (b.y - a.y) * (screen.x - a.x);
            if (std::fabs(cr) < 1e-6f) continue;
            if (sign == 0)
                sign = cr > 0 ? 1.0f : -1.0f;
            else if ((cr > 0 ? 1.0f : -1.0f) != sign)
                inside = false;
        }
        // No sign at all means that every edge was skipped, as with a quad collapsed to a point,
        // and that is no hit.
        if (!inside || sign == 0) continue;
        for (int c = 0; c < pn.clipCount && inside; ++c)
            inside = pn.clips[c].Contains(screen);
        if (!inside) continue;
        // Depth comes from the object's own enabled widget, else from the lowest enabled widget
        // among those GetComponentsInChildren finds, else it is 0. A button with a background at 3
        // and a label at 5 thus counts as 3.
        int depth = 0;
        if (UIWidget* w = go->GetComponent<UIWidget>(); w && w->enabled()) {
            depth = w->depth();
        } else {
            int lowest = INT_MAX;
            go->GetComponentsInChildren(rayWidgets_);
            for (UIWidget* cw : rayWidgets_)
                if (cw->enabled()) lowest = std::min(lowest, cw->depth());
            depth = lowest == INT_MAX ? 0 : lowest;
        }
        hits.push_back({go, pn.depth, depth, ch.order});
    }
    // Every collider has its own order, so this order is total and a plain sort gives the stable one.
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth > b.panelDepth;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.order > b.order;
    });
    // An object with several colliders under the point appears once, at the place of its frontmost
    // hit.
    for (auto& h : hits)
        if (std::find(out.begin(), out.end(), h.go) == out.end()) out.push_back(h.go);
    // Emptied so that no widget pointers are kept between calls; the storage stays for the next
    // one.
    rayWidgets_.clear();
    // The panels' (empty) widget lists go back to the spares they came from.
    for (PanelNode& p : panels_)
        spareWidgetLists_.push_back(std::move(p.widgets));
    panels_.clear();
    // Puts the build's nodes back and leaves the emptied storage in rayPanels_ for the next
    // raycast.
    panels_.swap(rayPanels_);
    order_ = savedOrder;
}

} // namespace widgets
