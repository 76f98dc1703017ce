/*
 * Chooses between the SDL window and the plain headless platform: at build time by whether SDL.h
 * is found, at run time by the flag and by whether the window opens. The engine is built on the
 * result of CreatePlatform, and AttachDevices then asks that platform as well as the flag, so a
 * fallback to headless gets no window devices.
 */
#include "Backend.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/RenderSystem.h"

// The window backend is built when SDL is found (the RUNNER_WINDOW option).
#if __has_include(<SDL.h>)
#define RUNNER_HAS_WINDOW 1
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/sdl/SdlPlatform.h"
#else
#define RUNNER_HAS_WINDOW 0
#endif

std::unique_ptr<engine::Platform> CreatePlatform(bool headless, const engine::EngineOptions& options) {
#if RUNNER_HAS_WINDOW
    if (!headless) {
        if (auto p = engine::SdlPlatform::Create(options)) return p;
        engine::Log::Warning("Falling back to the headless backend");
    }
#else
    if (!headless) engine::Log::Warning("This build has no window backend; running headless");
#endif
    return std::make_unique<engine::Platform>();
}

void AttachDevices(engine::Engine& engine, bool headless) {
    if (headless || engine.platform().headless()) return;
#if RUNNER_HAS_WINDOW
    if (auto* rs = engine.GetSystem<engine::RenderSystem>()) {
        auto gl = std::make_unique<engine::GlRenderDevice>();
        // A device that did not set up is dropped here, and the render system keeps the one it
        // had.
        if (gl->ok()) rs->SetDevice(std::move(gl));
    }
    engine::sdl::AttachSdlAudio(engine);
#endif
}

void ScheduleScreenshot(engine::Engine& engine, std::string file, int64_t frame) {
    if (file.empty()) return;
    auto* rs = engine.GetSystem<engine::RenderSystem>();
    if (!rs) return;
    // Asked for at the end of the frame before, so that the render of `frame` writes it.
    if (frame <= engine::Time::frameCount() + 1) {
        rs->RequestScreenshot(file);
        return;
    }
    // The handler stays subscribed but acts once: for frame 10 it makes the request as frame 9
    // ends.
    engine.frameEnded.Add([rs, file, frame] {
        if (engine::Time::frameCount() + 1 == frame) rs->RequestScreenshot(file);
    });
}
