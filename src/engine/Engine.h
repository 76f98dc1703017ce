#pragma once
// The running engine: owns the world, the platform backend and the services, and runs the frame loop.

#include "engine/EngineSystem.h"
#include "engine/Event.h"
#include "engine/World.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Engine;

// What the operating system side provides: events, the frame's duration and presenting the frame.
class Platform {
public:
    virtual ~Platform() = default;
    // Pumps window and input events; may call engine.RequestQuit / SetApplicationPaused / SetApplicationFocus.
    virtual void PumpEvents(Engine&) {}
    // Real seconds the frame that is starting stands for.
    virtual double FrameSeconds() { return 1.0 / 60.0; }
    virtual void Present() {}
    virtual bool headless() const { return true; }
    virtual void Shutdown() {}
};

struct EngineOptions {
    bool headless = true;
    int width = 540, height = 960;
    uint32_t seed = 0;
    bool hasSeed = false;
    std::string dataDir;
    int targetFrameRate = 60;
};

class Engine {
public:
    // A null platform gives the fixed 1/60 s step of the headless backend.
    explicit Engine(std::unique_ptr<Platform> platform = nullptr, EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    World& world() { return *world_; }
    Platform& platform() { return *platform_; }
    const EngineOptions& options() const { return options_; }

    // One frame: input, contacts, Start, Update, routines, LateUpdate, destroys, rendering, audio.
    void Step();
    // Runs frames until quit is requested or maxFrames have run (negative: no limit).
    void Run(int64_t maxFrames = -1);
    void RunSeconds(double seconds);
    void RequestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Application pause and focus (minimise, focus loss); each change is broadcast once.
    void SetApplicationPaused(bool paused);
    void SetApplicationFocus(bool focus);
    bool applicationPaused() const { return paused_; }

    int targetFrameRate = 60;

    template <class T> T* AddSystem(std::unique_ptr<T> s) {
        T* raw = s.get();
        systems_.push_back({typeid(T), std::move(s)});
        return raw;
    }
    template <class T> T* GetSystem() const {
        for (auto& e : systems_)
            if (auto* t = dynamic_cast<T*>(e.sys.get())) return t;
        return nullptr;
    }

    // Raised at the end of every frame (after audio), for tools and tests.
    Event<> frameEnded;

    // Tears the world down (quit, then disable and destroy everything); the destructor calls it.
    void Shutdown();

private:
    struct Entry {
        std::type_index type;
        std::unique_ptr<EngineSystem> sys;
    };
    std::unique_ptr<Platform> platform_;
    EngineOptions options_;
    std::unique_ptr<World> world_;
    std::vector<Entry> systems_;
    bool quit_ = false;
    bool paused_ = false;
    bool focus_ = true;
    bool shutDown_ = false;
};

} // namespace engine
