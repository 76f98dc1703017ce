#pragma once
// The generic single-instance component: found in the loaded scenes or made on demand, optionally kept across
// scene loads, later duplicates destroyed.

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/ApplicationRun.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>

namespace Framework {

// Base of a component of which one instance exists. T is the derived type; it may set AutoCreateIfMissing and
// PersistAcrossScenes in its own static initialisation.
template <class T> class MonoSingleton : public engine::Behaviour {
public:
    // The registered instance, found or created; none while the application is quitting.
    static T* Instance() {
        State& s = state();
        if (s.isShuttingDown) return nullptr;
        if (T* t = s.instance.get()) return t;
        std::lock_guard<std::recursive_mutex> lock(s.syncRoot);
        if (s.isShuttingDown) return nullptr;
        if (!s.instance) {
            if (T* found = FindFirstInstanceInScene()) {
                s.instance = found;
            } else if (s.autoCreateIfMissing && applicationRunning()) {
                engine::GameObject* go = engine::GameObject::Create(TypeName());
                go->AddComponent<T>(); // its creation step registers it
            }
        }
        return s.instance.get();
    }

    static bool IsInitialized() { return !state().isShuttingDown && state().instance.get() != nullptr; }

    // The registered instance, or else the first one in the loaded scenes (not registered; nothing is made).
    static bool TryGet(T*& instance) {
        instance = state().instance.get();
        if (!instance) instance = FindFirstInstanceInScene();
        return instance != nullptr;
    }

    static bool AutoCreateIfMissing() { return state().autoCreateIfMissing; }
    static void SetAutoCreateIfMissing(bool on) { state().autoCreateIfMissing = on; }
    static bool PersistAcrossScenes() { return state().persistAcrossScenes; }
    static void SetPersistAcrossScenes(bool on) { state().persistAcrossScenes = on; }

    // The name a created object gets: the registered component name, else the class name.
    static std::string TypeName() {
        if (const std::string* n = engine::Registry::NameOf(typeid(T))) return *n;
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                 std::free);
        return status == 0 && d ? std::string(d.get()) : std::string(typeid(T).name());
    }

    void Awake() override {
        State& s = state();
        if (s.isShuttingDown) return;
        std::lock_guard<std::recursive_mutex> lock(s.syncRoot);
        T* self = static_cast<T*>(this);
        T* registered = s.instance.get();
        if (!registered) {
            s.instance = self;
            initialise();
        } else if (registered == self) {
            if (!s.hasInitialized) initialise();
        } else {
            if (!s.persistAcrossScenes)
                engine::Log::Warning("[MonoSingleton] 检测到重复实例：" + TypeName() + "，已自动销毁较晚创建的对象：" +
                                         gameObject()->name(),
                                     gameObject());
            engine::Destroy(gameObject());
        }
    }

    void OnApplicationQuit() override { state().isShuttingDown = true; }

    void OnDestroy() override {
        State& s = state();
        if (s.instance.get() == static_cast<T*>(this)) {
            s.instance.reset();
            s.hasInitialized = false;
        }
    }

protected:
    // Runs once when the instance is registered and initialised.
    virtual void OnSingletonInit() {}

private:
    struct State {
        std::recursive_mutex syncRoot;
        engine::Ref<T> instance;
        bool isShuttingDown = false;
        bool hasInitialized = false;
        bool autoCreateIfMissing = false;
        bool persistAcrossScenes = false;
    };

    static State& state() {
        static State* s = [] {
            static State st;
            // A new engine is a new run: the quit flag and the registration start over; the flags stay.
            ApplicationRun::OnNewRun([] {
                st.isShuttingDown = false;
                st.hasInitialized = false;
                st.instance.reset();
            });
            return &st;
        }();
        return *s;
    }

    static bool applicationRunning() { return engine::Engine::exists() && !engine::World::current().shuttingDown(); }

    static T* FindFirstInstanceInScene() {
        if (!engine::World::exists()) return nullptr;
        return engine::FindObjectOfType<T>(false);
    }

    void initialise() {
        State& s = state();
        if (s.persistAcrossScenes && applicationRunning()) engine::GameObject::DontDestroyOnLoad(gameObject());
        s.hasInitialized = true;
        OnSingletonInit();
    }
};

} // namespace Framework
