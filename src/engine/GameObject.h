#pragma once
// An object of a scene: name, tag, layer, active flag, a transform and an ordered list of components.

#include "engine/Blocks.h"
#include "engine/Component.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cstdint>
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
    static GameObject* Create(std::string_view name = "GameObject", Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return *name_; }
    void SetName(std::string_view n) { name_ = Intern(n); }
    // The one shared copy of a name or tag (made on first use; interning early keeps a later first use off the heap).
    static const std::string* Intern(std::string_view text);
    const std::string& tag() const { return *tag_; }
    void SetTag(std::string_view t) { tag_ = Intern(t); }
    bool CompareTag(std::string_view t) const { return *tag_ == t; }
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
    const BlockVector<std::unique_ptr<Component>>& components() const { return components_; }

    // Look-ups over every loaded scene, in creation order.
    static GameObject* Find(std::string_view name); // active objects only; "A/B" finds by path from a root
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* go);

    // Engine use: objects are made through Create, Instantiate or scene loading.
    explicit GameObject(std::string_view name);

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend struct detail::Search;
    void attach(std::unique_ptr<Component> c);
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* ch : transform_.children())
            ch->gameObject()->collectInChildren(out, includeInactive);
    }

    // Names and tags are shared: every object points at the one copy of its name and of its tag, kept for the life
    // of the process (a world has few distinct ones: clones share their template's). Interned() is null for a text
    // that no object ever had.
    static const std::string* Interned(std::string_view text);
    static const std::string* Untagged();

    const std::string* name_;
    const std::string* tag_ = Untagged();
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyQueued_ = false;
    Scene* scene_ = nullptr;
    uint64_t order_ = 0;
    Transform transform_{this};
    BlockVector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject()->GetComponent<T>();
}
template <class T> std::vector<T*> Component::GetComponents() const {
    return gameObject()->GetComponents<T>();
}
template <class T> T* Component::GetComponentInChildren(bool inc) const {
    return gameObject()->GetComponentInChildren<T>(inc);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return gameObject()->GetComponentsInChildren<T>(inc);
}
template <class T> T* Component::GetComponentInParent() const {
    return gameObject()->GetComponentInParent<T>();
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

// The searches below read the world's lists of live components by concrete type instead of walking every object:
// their cost follows the components of the types asked for, not the size of the world.
struct Search {
    // The lists and their numbers last as long as the world; serial() tells worlds apart.
    static uint64_t serial();
    static size_t listCount();
    // A list in attach order, null where a component was destroyed (until the list is packed).
    static const BlockVector<Component*>& list(size_t i);

    // Where a component stands in the walk over every object in creation order, then its components in order.
    struct Key {
        uint64_t object;
        uint64_t attach;
        bool operator<(const Key& o) const { return object != o.object ? object < o.object : attach < o.attach; }
    };
    static Key KeyOf(const Component* c) { return {c->gameObject()->order_, c->attachOrder_}; }
    static bool Counts(const Component* c, bool includeInactive) {
        const GameObject* g = c->gameObject();
        return c->alive() && g->alive() && (includeInactive || g->activeInHierarchy_);
    }

    // The lists whose type is a T. A list's type is told by one of its components, so an empty list waits until
    // it holds one.
    template <class T> static const std::vector<uint32_t>& ListsOf() {
        struct Known {
            uint64_t serial = 0;
            size_t seen = 0;
            std::vector<uint32_t> yes, open;
        };
        static Known k;
        if (k.serial != serial()) {
            k = Known{};
            k.serial = serial();
        }
        for (const size_t n = listCount(); k.seen < n; ++k.seen)
            k.open.push_back(static_cast<uint32_t>(k.seen));
        std::erase_if(k.open, [](uint32_t i) {
            for (Component* c : list(i))
                if (c) {
                    if (dynamic_cast<T*>(c)) k.yes.push_back(i);
                    return true;
                }
            return false;
        });
        return k.yes;
    }

    struct Hit {
        Key key;
        Component* c;
    };
    static std::vector<Hit>& Scratch();
};
} // namespace detail

template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    std::vector<detail::Search::Hit>& hits = detail::Search::Scratch();
    hits.clear();
    for (uint32_t i : detail::Search::ListsOf<T>())
        for (Component* c : detail::Search::list(i))
            if (c && detail::Search::Counts(c, includeInactive)) hits.push_back({detail::Search::KeyOf(c), c});
    // Each list is in attach order; a component added to an older object, or several lists, need the sort.
    auto before = [](const detail::Search::Hit& a, const detail::Search::Hit& b) { return a.key < b.key; };
    if (!std::is_sorted(hits.begin(), hits.end(), before)) std::sort(hits.begin(), hits.end(), before);
    out.reserve(hits.size());
    for (const detail::Search::Hit& h : hits)
        out.push_back(dynamic_cast<T*>(h.c));
    return out;
}

template <class T> T* FindObjectOfType(bool includeInactive) {
    Component* best = nullptr;
    detail::Search::Key bestKey{};
    for (uint32_t i : detail::Search::ListsOf<T>())
        for (Component* c : detail::Search::list(i))
            if (c && detail::Search::Counts(c, includeInactive)) {
                const detail::Search::Key key = detail::Search::KeyOf(c);
                if (!best || key < bestKey) {
                    best = c;
                    bestKey = key;
                }
            }
    return best ? dynamic_cast<T*>(best) : nullptr;
}

} // namespace engine
