#pragma once
// Opens a window engine drawn by the GL renderer, for the tests that take pictures.

#include "engine/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/sdl/GlRenderDevice.h"
#include "engine/sdl/SdlPlatform.h"

#include <memory>
#include <string>
#include <utility>

struct WindowEngine {
    std::unique_ptr<engine::Engine> eng;
    // Why there is no engine; empty when it opened.
    std::string failure;
};

// Unpaced (no vsync, no frame cap), so a test steps as fast as the renderer allows.
inline WindowEngine OpenWindowEngine(engine::EngineOptions opt) {
    opt.headless = false;
    engine::SdlPlatform::Settings settings;
    settings.vsync = false;
    settings.limitFrameRate = false;
    // Many test windows share the display: the focus moving between them must not pause their runs.
    settings.followFocus = false;
    auto platform = engine::SdlPlatform::Create(opt, settings);
    if (!platform) return {nullptr, "the window could not be opened"};
    auto eng = std::make_unique<engine::Engine>(std::move(platform), opt);
    auto gl = std::make_unique<engine::GlRenderDevice>();
    if (!gl->ok()) return {nullptr, "no GL context"};
    eng->GetSystem<engine::RenderSystem>()->SetDevice(std::move(gl));
    return {std::move(eng), {}};
}
