#pragma once
// Event bindings: a callback made in code, or a method named in a template ("Screen/Buttons:OnConfirmClick")
// that is bound to a component registered with WIDGETS_REGISTER_METHOD.

#include "engine/Fields.h"
#include "engine/Object.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Component;
class GameObject;
} // namespace engine

namespace widgets {

// Methods that templates may bind by name: void M() or void M(GameObject* sender), on a component type or its base.
class UIMethods {
public:
    using Invoker = std::function<void(engine::Component&, engine::GameObject* sender)>;
    struct Entry {
        std::string name;
        std::function<bool(engine::Component*)> accepts;
        Invoker invoke;
    };
    template <class T> static bool Register(const char* name, void (T::*m)()) {
        add({name, [](engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; },
             [m](engine::Component& c, engine::GameObject*) { (dynamic_cast<T&>(c).*m)(); }});
        return true;
    }
    template <class T> static bool Register(const char* name, void (T::*m)(engine::GameObject*)) {
        add({name, [](engine::Component* c) { return dynamic_cast<T*>(c) != nullptr; },
             [m](engine::Component& c, engine::GameObject* s) { (dynamic_cast<T&>(c).*m)(s); }});
        return true;
    }
    // The method of that name on a component, if its type (or a base) registered one.
    static const Entry* Find(engine::Component* c, std::string_view name);
    // The first component of the object with that method (and of that registered type, when given).
    static engine::Component* FindTarget(engine::GameObject* go, std::string_view componentType,
                                         std::string_view method, const Entry** entry);

private:
    static void add(Entry e);
};

class EventDelegate {
public:
    EventDelegate() = default;
    // A callback from code; a one-shot callback is removed after it ran once.
    explicit EventDelegate(std::function<void()> fn, bool oneShot = false);

    // Designer form: "Path/To/Object:Method" or {"target": "Path", "component": "Type", "method": "M", "oneShot":
    // true}.
    std::string targetPath;
    std::string componentType;
    std::string methodName;
    bool oneShot = false;

    bool isValid() const;
    // Runs the callback or the bound method (guarded); false when it could not run.
    bool Execute(engine::GameObject* sender = nullptr);
    uint64_t id() const { return id_; }

    // Runs every delegate of the list in order, then drops the one-shot ones that ran.
    static void Execute(std::vector<EventDelegate>& list, engine::GameObject* sender = nullptr);
    // Adds a code callback; the returned id removes it.
    static uint64_t Add(std::vector<EventDelegate>& list, std::function<void()> fn, bool oneShot = false);
    // Replaces the list with one callback.
    static uint64_t Set(std::vector<EventDelegate>& list, std::function<void()> fn);
    static bool Remove(std::vector<EventDelegate>& list, uint64_t id);

private:
    template <class, class> friend struct engine::FieldCodec;
    bool bind();

    std::function<void()> callback_;
    engine::Ref<engine::GameObject> root_; // the template instance the path starts from
    engine::Ref<engine::Component> target_;
    const UIMethods::Entry* entry_ = nullptr;
    uint64_t targetObjectId_ = 0; // a copied binding that points outside the copied tree
    uint64_t id_ = 0;
    bool bindFailed_ = false;
};

} // namespace widgets

template <> struct engine::FieldCodec<widgets::EventDelegate> {
    static void Read(const nlohmann::json& j, widgets::EventDelegate& v, engine::FieldContext& c);
    static nlohmann::json Write(const widgets::EventDelegate& v, engine::FieldContext& c);
};

#define WIDGETS_REGISTER_METHOD(T, M)                                                                                  \
    static const bool ENGINE_CONCAT(widgetsMethod_, __LINE__) = ::widgets::UIMethods::Register<T>(#M, &T::M)
