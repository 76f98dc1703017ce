/*
 * Turns scene files into live objects in the current World, either at once or through a queue that
 * ProcessAsync advances frame by frame. Both paths go through readScene, which checks the JSON,
 * and then buildScene, which adds the scene, instantiates its objects and raises the loaded event.
 * The queue and that event live in one static state, while the list of scenes belongs to the
 * World.
 */
#include "engine/Scene.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"

#include <deque>

namespace engine {

namespace {
struct SceneState {
    std::deque<std::shared_ptr<AsyncOperation>> pending;
    Event<Scene*> loaded;
};
SceneState& state() {
    static SceneState s;
    return s;
}

std::optional<nlohmann::json> readScene(const std::string& name) {
    auto j = Resources::LoadJson("scenes/" + name);
    if (!j) {
        Log::Error("scene \"" + name + "\" could not be loaded");
        return std::nullopt;
    }
    if (!j->is_object() || !j->contains("objects") || !(*j)["objects"].is_array()) {
        Log::Error("scene \"" + name + "\": expected an object with a list \"objects\"");
        return std::nullopt;
    }
    return j;
}

// The pointers are gathered first, so the walk over w.scenes is over before RemoveScene changes
// the list.
void unloadAllButPersistent(World& w) {
    std::vector<Scene*> drop;
    for (auto& s : w.scenes)
        if (!s->persistent()) drop.push_back(s.get());
    for (Scene* s : drop) w.RemoveScene(s);
}

Scene* buildScene(const std::string& name, const nlohmann::json& j, LoadSceneMode mode) {
    World& w = World::current();
    if (mode == LoadSceneMode::Single) unloadAllButPersistent(w);
    Scene* s = w.AddScene(name);
    Scene* prevActive = w.activeScene;
    w.activeScene = s; // roots made while building belong to the new scene
    // Labels each object for messages: if Find has no value, the third object of "menu" becomes
    // "scenes/menu: /objects/2".
    auto source = Resources::Find("scenes/" + name).value_or("scenes/" + name);
    const auto& objs = j["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
        Template t(objs[i], source + ": /objects/" + std::to_string(i));
        Instantiate(t);
    }
    // An additive load hands the active role back to prevActive if that is set and still loaded;
    // otherwise the new scene keeps it.
    w.activeScene = (mode == LoadSceneMode::Single || !prevActive || !prevActive->isLoaded()) ? s : prevActive;
    // A single load removed the old scenes; the first loaded scene of an empty world becomes active.
    if (mode == LoadSceneMode::Single) w.activeScene = s;
    // For a queued load this runs before the operation gets its scene or reports done, so
    // listeners must use the pointer passed here.
    state().loaded.Raise(s);
    return s;
}
} // namespace

Scene* SceneManager::GetActiveScene() { return World::current().activeScene; }

void SceneManager::SetActiveScene(Scene* s) {
    if (s && s->isLoaded() && !s->persistent()) World::current().activeScene = s;
}

Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : World::current().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}

int SceneManager::sceneCount() {
    int n = 0;
    for (auto& s : World::current().scenes) n += !s->persistent();
    return n;
}

Scene* SceneManager::GetSceneAt(int i) {
    // The persistent scene fails the first test and so uses up no index: with persistent, A, B,
    // index 1 gives B. A negative index matches nothing.
    for (auto& s : World::current().scenes)
        if (!s->persistent() && i-- == 0) return s.get();
    return nullptr;
}

Scene* SceneManager::CreateScene(const std::string& name) { return World::current().AddScene(name); }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto j = readScene(name);
    // Returning before buildScene means a failed read leaves the current scenes in place, even in
    // Single mode.
    if (!j) return nullptr;
    return buildScene(name, *j, mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->name_ = name;
    op->mode_ = mode;
    state().pending.push_back(op);
    return op;
}

void SceneManager::UnloadScene(Scene* s) {
    if (s) World::current().RemoveScene(s);
}

Event<Scene*>& SceneManager::sceneLoaded() { return state().loaded; }

// Dropped operations never finish: isDone() stays false and completed is not raised.
void SceneManager::Clear() { state().pending.clear(); }

void SceneManager::ProcessAsync() {
    auto& q = state().pending;
    // Every pending load reads its file; only the oldest may activate, so activations keep their order.
    for (auto& op : q) {
        if (op->parsed_) continue;
        auto j = readScene(op->name_);
        // Set even when the read failed, so a bad file is not read again and cannot block the
        // queue; it finishes with a null scene.
        op->parsed_ = true;
        if (j) op->data_ = std::make_shared<nlohmann::json>(std::move(*j));
        op->progress_ = 0.9f;
        break; // one file per frame keeps a loading bar moving
    }
    while (!q.empty()) {
        auto op = q.front();
        // A held or unread operation at the front also stops those behind it.
        if (!op->parsed_ || !op->allowSceneActivation) break;
        // Popped before building, so a listener that calls LoadSceneAsync or Clear works on a
        // queue this operation has already left; the local op keeps it alive.
        q.pop_front();
        if (op->data_) op->scene_ = buildScene(op->name_, *std::static_pointer_cast<nlohmann::json>(op->data_), op->mode_);
        op->data_.reset();
        op->progress_ = 1.0f;
        op->done_ = true;
        op->completed.Raise();
    }
}

} // namespace engine
