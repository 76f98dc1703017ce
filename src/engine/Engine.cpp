/*
 * Sets up, steps and tears down the one running engine. The constructor applies the options and
 * creates the world before it builds the registered systems, lowest priority first. Step then
 * takes the world and the systems through the phases of a frame in a fixed order, while Run and
 * RunSeconds repeat it until a limit or a quit request.
 */
#include "engine/Engine.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Screen.h"

#include <algorithm>
#include "engine/Time.h"

#include <cassert>

namespace engine {

namespace {
Engine* g_engine = nullptr;
std::vector<SystemRegistry::Entry>& registryEntries() {
    // Created on first use, so static initialisers in other source files can register before this
    // file's own globals are set up.
    static std::vector<SystemRegistry::Entry> e;
    return e;
}
} // namespace

bool SystemRegistry::Register(int priority, const char* name, Factory f) {
    auto& e = registryEntries();
    e.push_back({priority, name, f});
    // The sort is stable: systems of equal priority keep their registration order.
    std::stable_sort(e.begin(), e.end(), [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
    return true;
}

const std::vector<SystemRegistry::Entry>& SystemRegistry::entries() { return registryEntries(); }

Engine::Engine(std::unique_ptr<Platform> platform, EngineOptions options)
    : platform_(platform ? std::move(platform) : std::make_unique<Platform>()), options_(std::move(options)) {
    assert(!g_engine && "one engine at a time");
    g_engine = this;
    targetFrameRate = options_.targetFrameRate;
    Time::Reset();
    if (!options_.dataDir.empty()) Files::SetUserDataPath(options_.dataDir);
    if (options_.hasSeed) Random::InitState(options_.seed);
    Screen::SetSize(options_.width, options_.height);
    world_ = std::make_unique<World>();
    // The factory returns only the base type, so the entry gets typeid(void); GetSystem finds the
    // system by dynamic_cast instead.
    for (auto& e : SystemRegistry::entries()) systems_.push_back({typeid(void), e.factory()});
}

Engine::~Engine() { Shutdown(); }

Engine& Engine::current() {
    assert(g_engine);
    return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

void Engine::Shutdown() {
    if (shutDown_) return;
    // Set before the broadcast, so that a quit handler calling Shutdown returns at once.
    shutDown_ = true;
    world_->BroadcastApplicationQuit();
    // Saved after the quit broadcast, to include preferences the handlers have just changed.
    Preferences::SaveIfDirty();
    world_->DestroyAll();
    // Reverse order of creation, so a system is told before the ones it was built after.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) it->sys->OnShutdown();
    SceneManager::Clear();
    world_.reset();
    systems_.clear();
    platform_->Shutdown();
    // A shut-down engine no longer counts as the running one, so a new one may start.
    if (g_engine == this) g_engine = nullptr;
}

void Engine::Step() {
    if (shutDown_) return;
    platform_->PumpEvents(*this);
    Time::Advance(platform_->FrameSeconds());
    for (auto& e : systems_) e.sys->EarlyUpdate();
    for (auto& e : systems_) e.sys->PhysicsUpdate();
    SceneManager::ProcessAsync();
    World& w = *world_;
    w.RunStarts();
    w.RunUpdate();
    w.RunRoutines();
    for (auto& e : systems_) e.sys->AnimationUpdate();
    w.RunLateUpdate();
    // Destroys requested up to LateUpdate are carried out here, ahead of rendering.
    w.ProcessDestroys();
    for (auto& e : systems_) e.sys->Render();
    for (auto& e : systems_) e.sys->AudioUpdate();
    platform_->Present();
    frameEnded.Raise();
}

void Engine::Run(int64_t maxFrames) {
    // Quit is tested between frames: a request made during a Step lets that frame finish.
    for (int64_t i = 0; (maxFrames < 0 || i < maxFrames) && !quit_; ++i) Step();
}

void Engine::RunSeconds(double seconds) {
    // The nanosecond taken off keeps rounding, such as sixty steps of 1/60 adding up to just under
    // 1, from costing an extra frame.
    double end = Time::realtimeAsDouble() + seconds - 1e-9;
    while (Time::realtimeAsDouble() < end && !quit_) Step();
}

void Engine::SetApplicationPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (auto& e : systems_) e.sys->OnApplicationPause(paused);
    world_->BroadcastApplicationPause(paused);
    if (paused) Preferences::SaveIfDirty();
}

void Engine::SetApplicationFocus(bool focus) {
    if (focus == focus_) return;
    focus_ = focus;
    world_->BroadcastApplicationFocus(focus);
}

} // namespace engine
