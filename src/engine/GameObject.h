#pragma once
// An object of a scene: name, tag, layer, active flag, a transform and an ordered list of components.

#include "engine/Component.h"
#include "engine/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object at the root of the active scene (or under parent).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) {
        const int was = layer_;
        layer_ = l < 0 ? 0 : (l > 31 ? 31 : l);
        if (layer_ != was) transform_.Notice();
    }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Scene* scene() const;

    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Adds a component of a registered type by name; null (and a logged error) when unknown.
    Component* AddComponentByName(std::string_view typeName);

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* ch : transform_.children())
            if (T* t = ch->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren(out, includeInactive);
        return out;
    }
    // Filling form for per-frame callers: out is cleared and refilled, so a kept list never allocates again.
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren(out, includeInactive);
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* g = this; g; g = g->transform_.parent() ? g->transform_.parent()->gameObject() : nullptr)
            if (g->activeInHierarchy_ || g == this)
                if (T* t = g->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Look-ups over every loaded scene, in creation order.
    static GameObject* Find(std::string_view name); // active objects only; "A/B" finds by path from a root
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    // Engine use: objects are made through Create, Instantiate or scene loading.
    explicit GameObject(std::string name);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    void attach(std::unique_ptr<Component> c);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->collectInChildren(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    uint64_t order_ = 0;
    Transform transform_{this};
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return go_->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return go_->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return go_->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return go_->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
    return go_->GetComponentInParent<T>();
}
template <class T> T* Transform::GetComponent() const {
    return owner_->GetComponent<T>();
}
template <class T> T* Transform::GetComponentInChildren(bool inc) const {
    return owner_->GetComponentInChildren<T>(inc);
}
template <class T> T* Transform::GetComponentInParent() const {
    return owner_->GetComponentInParent<T>();
}

// Destroys at the end of the frame (or after delay seconds of scaled time).
void Destroy(GameObject* go, float delay = 0.0f);
void Destroy(Component* c, float delay = 0.0f);
// Destroys at once: OnDisable and OnDestroy run now, handles read empty now, memory goes at the end of the frame.
void DestroyImmediate(GameObject* go);
void DestroyImmediate(Component* c);

// Every component of type T in the loaded scenes, in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T> T* FindObjectOfType(bool includeInactive = false);

namespace detail {
const std::vector<GameObject*>& allObjects();
// Moves whenever an object or component is added or an object's active state in the hierarchy changes: a search
// that found nothing finds nothing again until then.
uint64_t searchEpoch();
// Every live component in the order attached (null where one was destroyed); appended to until the generation moves.
const std::vector<Component*>& allComponents();
uint64_t componentListGeneration();
} // namespace detail

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : detail::allObjects()) {
        if (!g->alive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (auto& c : g->components())
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    // Singletons are looked for often before they exist; a miss is remembered until the world grows.
    static uint64_t missed[2] = {0, 0};
    // After a miss over inactive objects too only a component attached since can be found, so while the list of
    // components has only grown, those are the ones to look at (a scene being built grows it all the time).
    static uint64_t missedGen = 0;
    static size_t missedCount = 0;
    const uint64_t epoch = detail::searchEpoch();
    if (missed[includeInactive ? 1 : 0] == epoch) return nullptr;
    if (includeInactive && missedGen == detail::componentListGeneration()) {
        const std::vector<Component*>& all = detail::allComponents();
        bool any = false;
        for (size_t i = missedCount; i < all.size() && !any; ++i)
            any = all[i] && all[i]->alive() && dynamic_cast<T*>(all[i]);
        if (!any) {
            missedCount = all.size();
            missed[1] = epoch;
            return nullptr;
        }
    }
    for (GameObject* g : detail::allObjects()) {
        if (!g->alive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (auto& c : g->components())
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    missed[includeInactive ? 1 : 0] = epoch;
    if (includeInactive) {
        missedGen = detail::componentListGeneration();
        missedCount = detail::allComponents().size();
    }
    return nullptr;
}

} // namespace engine
