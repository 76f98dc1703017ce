#include "engine/World.h"

#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <algorithm>
#include <cassert>

namespace engine {

namespace {
World* g_world = nullptr;
uint64_t g_nextObjectId = 0;
uint64_t g_searchEpoch = 1;
} // namespace

// ---- Object ----

Object::Object() : link_(std::make_shared<detail::ObjectLink>()), id_(++g_nextObjectId) { link_->ptr = this; }
Object::~Object() { link_->ptr = nullptr; }

// ---- World ----

World::World() {
    assert(!g_world && "one world at a time");
    g_world = this;
    ++g_searchEpoch;
    auto main = std::make_unique<Scene>("Main");
    activeScene = main.get();
    scenes.push_back(std::move(main));
    auto keep = std::make_unique<Scene>("DontDestroyOnLoad", true);
    persistentScene = keep.get();
    scenes.push_back(std::move(keep));
}

World::~World() {
    if (!shuttingDown_) {
        BroadcastApplicationQuit();
        DestroyAll();
    }
    routines_.clear();
    graveyardComponents_.clear();
    owned_.clear();
    g_world = nullptr;
}

World& World::current() {
    assert(g_world && "no engine is running");
    return *g_world;
}

bool World::exists() { return g_world != nullptr; }

void World::logFailure(const char* what, const Component* c, const char* msg) {
    std::string text = std::string("exception in ") + what;
    if (c && !c->typeName().empty()) text += " of " + c->typeName();
    text += ": ";
    text += msg;
    Log::Error(text, c && c->gameObject() ? c->gameObject() : nullptr);
}

void World::Guard(const char* what, const Component* c, const std::function<void()>& fn) { GuardCall(what, c, fn); }

GameObject* World::CreateObject(std::string name, Transform* parent, bool active) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    ++g_searchEpoch;
    raw->order_ = ++objectOrder_;
    raw->activeSelf_ = active;
    if (parent && parent->gameObject()->alive()) {
        raw->transform_.parent_ = parent;
        parent->children_.push_back(&raw->transform_);
        raw->scene_ = parent->gameObject()->scene_;
        raw->activeInHierarchy_ = active && parent->gameObject()->activeInHierarchy_;
    } else {
        raw->scene_ = activeScene;
        raw->activeInHierarchy_ = active;
    }
    owned_.push_back(std::move(go));
    objects_.push_back(raw);
    return raw;
}

void World::Attach(GameObject* go, std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->go_ = go;
    if (raw->typeName_.empty())
        if (const std::string* n = Registry::NameOf(typeid(*raw))) raw->typeName_ = *n;
    go->components_.push_back(std::move(c));
    ++g_searchEpoch;
    behaviours_.push_back(raw);
    updaters_.push_back(raw);
    lateUpdaters_.push_back(raw);
    RefreshComponent(raw);
}

void World::RefreshComponent(Component* c) {
    if (c->destroyed_) return;
    GameObject* go = c->go_;
    if (go->activeInHierarchy_ && !c->awoken_) {
        c->awoken_ = true;
        GuardCall("Awake", c, [&] { c->Awake(); });
        if (c->destroyed_) return;
    }
    bool want = go->activeInHierarchy_ && c->awoken_ && c->enabledSelf();
    if (want && !c->enableApplied_) {
        c->enableApplied_ = true;
        if (!c->started_ && !c->startQueued_) {
            c->startQueued_ = true;
            startQueue_.push_back(c);
        }
        GuardCall("OnEnable", c, [&] { c->OnEnable(); });
    } else if (!want && c->enableApplied_) {
        c->enableApplied_ = false;
        GuardCall("OnDisable", c, [&] { c->OnDisable(); });
    }
}

void World::setHierarchyActive(GameObject* go, bool parentActive, std::vector<GameObject*>& changed) {
    bool now = go->activeSelf_ && parentActive && !go->destroyed_;
    if (now != go->activeInHierarchy_) {
        go->activeInHierarchy_ = now;
        ++g_searchEpoch;
        changed.push_back(go);
    }
    for (Transform* ch : go->transform_.children_) setHierarchyActive(ch->gameObject(), now, changed);
}

void World::RefreshHierarchy(GameObject* go) {
    if (go->destroyed_) return;
    Transform* p = go->transform_.parent_;
    bool parentActive = p ? p->gameObject()->activeInHierarchy_ : true;
    std::vector<GameObject*> changed;
    setHierarchyActive(go, parentActive, changed);
    // Callbacks may change the hierarchy again; every step re-reads the current state.
    for (GameObject* g : changed) {
        if (g->destroyed_) continue;
        std::vector<Component*> comps;
        comps.reserve(g->components_.size());
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) RefreshComponent(c);
        if (!g->activeInHierarchy_) StopRoutinesOf(g);
    }
}

void World::Destroy(GameObject* go, float delay) {
    if (!go || go->destroyed_) return;
    if (delay <= 0 && go->destroyQueued_) return;
    if (delay <= 0) go->destroyQueued_ = true;
    pendingDestroys_.push_back({go, go->link(), Time::timeAsDouble() + std::max(0.0f, delay), true});
}

void World::Destroy(Component* c, float delay) {
    if (!c || c->destroyed_) return;
    pendingDestroys_.push_back({c, c->link(), Time::timeAsDouble() + std::max(0.0f, delay), false});
}

void World::markDestroyed(GameObject* go) {
    go->destroyed_ = true;
    for (Transform* ch : go->transform_.children_) markDestroyed(ch->gameObject());
}

void World::DestroyImmediate(GameObject* go) {
    if (!go || go->destroyed_) return;
    // Disable the whole subtree first (OnDisable), then OnDestroy, then cut it loose.
    std::vector<GameObject*> subtree;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        subtree.push_back(g);
        for (Transform* ch : g->transform_.children_) collect(ch->gameObject());
    };
    collect(go);
    markDestroyed(go);
    for (GameObject* g : subtree) {
        g->activeInHierarchy_ = false;
        std::vector<Component*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps)
            if (c->enableApplied_) {
                c->enableApplied_ = false;
                GuardCall("OnDisable", c, [&] { c->OnDisable(); });
            }
        StopRoutinesOf(g);
    }
    for (GameObject* g : subtree) {
        std::vector<Component*> comps;
        for (auto& c : g->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            if (c->awoken_) GuardCall("OnDestroy", c, [&] { c->OnDestroy(); });
        }
    }
    if (Transform* p = go->transform_.parent_) {
        std::erase(p->children_, &go->transform_);
        go->transform_.parent_ = nullptr;
        go->transform_.localChanged();
    }
    for (GameObject* g : subtree) {
        for (auto& c : g->components_) c->markDead();
        g->transform_.markDead();
        g->markDead();
    }
    needsCompaction_ = true;
}

void World::DestroyImmediate(Component* c) {
    if (!c || c->destroyed_) return;
    if (c->enableApplied_) {
        c->enableApplied_ = false;
        GuardCall("OnDisable", c, [&] { c->OnDisable(); });
    }
    if (auto* b = dynamic_cast<Behaviour*>(c)) StopRoutines(b);
    c->destroyed_ = true;
    if (c->awoken_) GuardCall("OnDestroy", c, [&] { c->OnDestroy(); });
    c->markDead();
    GameObject* go = c->go_;
    auto it = std::find_if(go->components_.begin(), go->components_.end(), [c](auto& u) { return u.get() == c; });
    if (it != go->components_.end()) {
        graveyardComponents_.push_back(std::move(*it));
        go->components_.erase(it);
    }
    needsCompaction_ = true;
}

// ---- routines ----

RoutineState::~RoutineState() {
    if (handle) handle.destroy();
}

void RoutineHandle::Stop() {
    if (auto s = s_.lock())
        if (World::exists()) World::current().StopRoutine(s);
}

double WaitForSeconds::scaledNow() { return Time::timeAsDouble(); }
double WaitForSecondsRealtime::realNow() { return Time::realtimeAsDouble(); }

RoutineHandle World::StartRoutine(Behaviour* host, Routine r) {
    if (!r) return {};
    if (host && !host->gameObject()->activeInHierarchy()) {
        Log::Error("a routine could not be started because its object is inactive", host->gameObject());
        return {};
    }
    return RoutineHandle(StartRoutineState(host, r.release()));
}

std::shared_ptr<RoutineState> World::StartRoutineState(Behaviour* host,
                                                       std::coroutine_handle<Routine::promise_type> h) {
    auto s = std::make_shared<RoutineState>();
    s->handle = h;
    s->promise = &h.promise();
    s->promise->self = s;
    s->host = host;
    s->order = ++routineOrder_;
    routines_.push_back(s);
    resume(s);
    return s;
}

void World::resume(const std::shared_ptr<RoutineState>& s) {
    if (s->finished || s->running) return;
    auto keep = s; // stopping from inside must not free the running frame
    RoutinePromiseBase& p = *s->promise;
    p.wait = WaitKind::None;
    p.waitingOn.reset();
    p.predicate = nullptr;
    s->running = true;
    s->lastStepFrame = Time::frameCount();
    s->handle.resume();
    s->running = false;
    if (p.error) {
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& e) {
            logFailure("routine", s->host, e.what());
        } catch (...) {
            logFailure("routine", s->host, "unknown exception");
        }
        p.error = nullptr;
        finishRoutine(s);
    } else if (s->handle.done()) {
        finishRoutine(s);
    }
}

void World::finishRoutine(const std::shared_ptr<RoutineState>& s) {
    s->finished = true;
    s->host = nullptr;
    needsCompaction_ = true;
}

bool World::ready(const RoutineState& s) const {
    const RoutinePromiseBase& p = *s.promise;
    switch (p.wait) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledUntil: return Time::timeAsDouble() >= p.until;
    case WaitKind::RealUntil: return Time::realtimeAsDouble() >= p.until;
    case WaitKind::Predicate: {
        bool r = true;
        GuardCall("routine condition", s.host, [&] { r = !p.predicate || p.predicate(); });
        return r;
    }
    case WaitKind::Routine: return !p.waitingOn || p.waitingOn->finished;
    case WaitKind::Child: return true;
    }
    return true;
}

void World::StopRoutine(const std::shared_ptr<RoutineState>& s) {
    if (!s || s->finished) return;
    finishRoutine(s);
}

void World::StopRoutines(Behaviour* host) {
    for (auto& s : routines_)
        if (!s->finished && s->host == host) finishRoutine(s);
}

void World::StopRoutinesOf(GameObject* go) {
    for (auto& s : routines_)
        if (!s->finished && s->host && s->host->gameObject() == go) finishRoutine(s);
}

size_t World::routineCount() const {
    size_t n = 0;
    for (auto& s : routines_) n += !s->finished;
    return n;
}

namespace detail {
bool startChildRoutine(RoutinePromiseBase& parent, std::coroutine_handle<Routine::promise_type> child) {
    if (!child) return false;
    auto self = parent.self.lock();
    Behaviour* host = self ? self->host : nullptr;
    auto st = World::current().StartRoutineState(host, child);
    if (st->finished) return false;
    parent.wait = WaitKind::Routine;
    parent.waitingOn = st;
    return true;
}

bool stepChild(RoutinePromiseBase& parent, StepRoutine child) {
    if (child.step()) return false;
    parent.wait = WaitKind::Child;
    parent.child = std::shared_ptr<StepState>(child.stateForAwait());
    return true;
}
} // namespace detail

static bool stepReady(const RoutinePromiseBase& p) {
    switch (p.wait) {
    case WaitKind::ScaledUntil: return Time::timeAsDouble() >= p.until;
    case WaitKind::RealUntil: return Time::realtimeAsDouble() >= p.until;
    case WaitKind::Predicate: return !p.predicate || p.predicate();
    case WaitKind::Routine: return !p.waitingOn || p.waitingOn->finished;
    default: return true;
    }
}

bool StepRoutine::step() {
    if (!s_ || s_->finished) return true;
    auto keep = s_; // the owner may replace this routine while it runs
    if (keep->running) return false;
    RoutinePromiseBase& p = *keep->promise;
    for (;;) {
        if (p.child) {
            StepRoutine c(p.child);
            if (!c.step()) return false;
            p.child.reset();
        } else if (!stepReady(p)) {
            return false;
        }
        p.wait = WaitKind::None;
        p.predicate = nullptr;
        keep->running = true;
        keep->handle.resume();
        keep->running = false;
        if (p.error) {
            try {
                std::rethrow_exception(p.error);
            } catch (const std::exception& e) {
                Log::Error(std::string("exception in stepped routine") + (context.empty() ? "" : " " + context) +
                           ": " + e.what());
            } catch (...) {
                Log::Error("exception in stepped routine");
            }
            p.error = nullptr;
            keep->finished = true;
            return true;
        }
        if (keep->handle.done()) {
            keep->finished = true;
            return true;
        }
        return false;
    }
}

// ---- frame phases ----

void World::RunStarts() {
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        if (!c) continue;
        c->startQueued_ = false;
        if (c->destroyed_ || c->started_ || !c->enableApplied_) continue;
        c->started_ = true;
        GuardCall("Start", c, [&] { c->Start(); });
    }
    startQueue_.clear();
}

void World::RunUpdate() {
    size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updaters_[i];
        if (!c || c->destroyed_ || !c->enableApplied_ || !c->started_) continue;
        GuardCall("Update", c, [&] { c->Update(); });
        // Memory of a component destroyed just now is kept until ProcessDestroys.
        if (c->noUpdate_) {
            updaters_[i] = nullptr;
            needsCompaction_ = true;
        }
    }
}

void World::RunLateUpdate() {
    size_t n = lateUpdaters_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateUpdaters_[i];
        if (!c || c->destroyed_ || !c->enableApplied_ || !c->started_) continue;
        GuardCall("LateUpdate", c, [&] { c->LateUpdate(); });
        if (c->noLateUpdate_) {
            lateUpdaters_[i] = nullptr;
            needsCompaction_ = true;
        }
    }
}

void World::RunRoutines() {
    int64_t frame = Time::frameCount();
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->lastStepFrame >= frame) continue;
        if (!ready(*s)) continue;
        resume(s);
    }
}

void World::ProcessDestroys() {
    if (!pendingDestroys_.empty()) {
        double now = Time::timeAsDouble();
        std::vector<Pending> due;
        std::vector<Pending> later;
        for (auto& p : pendingDestroys_) (p.time <= now ? due : later).push_back(p);
        pendingDestroys_ = std::move(later);
        for (auto& p : due) {
            if (!p.link->ptr) continue;
            if (p.isObject)
                DestroyImmediate(static_cast<GameObject*>(p.target));
            else
                DestroyImmediate(static_cast<Component*>(p.target));
        }
    }
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::erase_if(behaviours_, [](Component* c) { return c->destroyed_; });
    std::erase_if(updaters_, [](Component* c) { return !c || c->destroyed_; });
    std::erase_if(lateUpdaters_, [](Component* c) { return !c || c->destroyed_; });
    std::erase_if(startQueue_, [](Component* c) { return c->destroyed_; });
    std::erase_if(routines_, [](auto& s) { return s->finished && !s->running; });
    std::erase_if(objects_, [](GameObject* g) { return g->destroyed_; });
    // Destroyed children were cut loose from live parents already; free whole dead trees.
    std::erase_if(owned_, [](auto& g) { return g->destroyed_; });
    graveyardComponents_.clear();
}

size_t World::liveObjectCount() const {
    size_t n = 0;
    for (GameObject* g : objects_) n += !g->destroyed_;
    return n;
}

void World::BroadcastApplicationPause(bool paused) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationPause", c, [&] { c->OnApplicationPause(paused); });
    }
}

void World::BroadcastApplicationFocus(bool focus) {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationFocus", c, [&] { c->OnApplicationFocus(focus); });
    }
}

void World::BroadcastApplicationQuit() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (!c || c->destroyed_ || !c->awoken_) continue;
        GuardCall("OnApplicationQuit", c, [&] { c->OnApplicationQuit(); });
    }
}

void World::DestroyAll() {
    shuttingDown_ = true;
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->destroyed_ && !g->transform_.parent_) roots.push_back(g);
    for (GameObject* g : roots) DestroyImmediate(g);
    pendingDestroys_.clear();
    ProcessDestroys();
}

// ---- scenes ----

Scene* World::AddScene(const std::string& name) {
    scenes.push_back(std::make_unique<Scene>(name));
    return scenes.back().get();
}

void World::RemoveScene(Scene* s) {
    if (!s || s->persistent()) return;
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->destroyed_ && g->scene_ == s && !g->transform_.parent_) roots.push_back(g);
    for (GameObject* g : roots) DestroyImmediate(g);
    s->loaded_ = false;
    if (activeScene == s) {
        activeScene = nullptr;
        for (auto& sc : scenes)
            if (sc.get() != s && !sc->persistent() && sc->loaded_) {
                activeScene = sc.get();
                break;
            }
        if (!activeScene) activeScene = AddScene("Main");
    }
    std::erase_if(scenes, [s](auto& u) { return u.get() == s; });
}

void World::MoveToScene(GameObject* root, Scene* s) {
    std::function<void(GameObject*)> set = [&](GameObject* g) {
        g->scene_ = s;
        for (Transform* ch : g->transform_.children_) set(ch->gameObject());
    };
    set(root);
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    if (!World::exists()) return out;
    for (GameObject* g : World::current().objects())
        if (g->alive() && g->scene() == this && !g->transform()->parent()) out.push_back(g);
    return out;
}

// ---- GameObject and components ----

namespace detail {
const std::vector<GameObject*>& allObjects() { return World::current().objects(); }
uint64_t searchEpoch() { return g_searchEpoch; }
} // namespace detail

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::current().CreateObject(std::move(name), parent, true);
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    activeSelf_ = on;
    World::current().RefreshHierarchy(this);
}

Scene* GameObject::scene() const { return scene_; }

void GameObject::attach(std::unique_ptr<Component> c) {
    if (destroyed_) {
        Log::Error("a component was added to a destroyed object", this);
        return;
    }
    World::current().Attach(this, std::move(c));
}

Component* GameObject::AddComponentByName(std::string_view typeName) {
    auto c = Registry::CreateComponent(typeName);
    if (!c) {
        Log::Error("unknown component type \"" + std::string(typeName) + "\"", this);
        return nullptr;
    }
    Component* raw = c.get();
    attach(std::move(c));
    return raw;
}

GameObject* GameObject::Find(std::string_view name) {
    size_t slash = name.find('/');
    if (slash != std::string_view::npos) {
        std::string_view first = name.substr(0, slash);
        for (GameObject* g : detail::allObjects())
            if (g->alive() && g->activeInHierarchy_ && !g->transform_.parent() && g->name_ == first)
                if (Transform* t = g->transform_.Find(name.substr(slash + 1)))
                    if (t->gameObject()->activeInHierarchy_) return t->gameObject();
        return nullptr;
    }
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->name_ == name) return g;
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->tag_ == tag) return g;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* g : detail::allObjects())
        if (g->alive() && g->activeInHierarchy_ && g->tag_ == tag) out.push_back(g);
    return out;
}

void GameObject::DontDestroyOnLoad(GameObject* go) {
    if (!go || !go->alive()) return;
    World& w = World::current();
    w.MoveToScene(go->transform()->root()->gameObject(), w.persistentScene);
}

Component::~Component() = default;

Transform* Component::transform() const { return go_->transform(); }
const std::string& Component::name() const { return go_->name(); }
const std::string& Component::tag() const { return go_->tag(); }
bool Component::CompareTag(std::string_view t) const { return go_->CompareTag(t); }
bool Component::isActiveAndEnabled() const { return enableApplied_ && !destroyed_; }

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (gameObject() && World::exists()) World::current().RefreshComponent(this);
}

RoutineHandle Behaviour::StartRoutine(Routine r) { return World::current().StartRoutine(this, std::move(r)); }

void Behaviour::StopAllRoutines() {
    if (World::exists()) World::current().StopRoutines(this);
}

void Destroy(GameObject* go, float delay) { World::current().Destroy(go, delay); }
void Destroy(Component* c, float delay) { World::current().Destroy(c, delay); }
void DestroyImmediate(GameObject* go) { World::current().DestroyImmediate(go); }
void DestroyImmediate(Component* c) { World::current().DestroyImmediate(c); }

} // namespace engine
