#pragma once
// The window backend: an SDL2 window with an OpenGL 3.3 core context, its events (input, pause on minimise,
// focus, quit), the measured frame time and presenting the frame.

#include "engine/Engine.h"
#include "engine/sdl/SdlInput.h"

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlPlatform : public Platform {
public:
    struct Settings {
        std::string title = "Runner";
        bool vsync = true;
        // Sleep away what is left of 1/targetFrameRate when vsync does not hold the frame.
        bool limitFrameRate = true;
        bool hidden = false;
        bool resizable = true;
        // Pass focus changes on to the game (which pauses a run on losing it). The picture tests leave it off:
        // their windows share one display, where the focus moves between them.
        bool followFocus = true;
        // Above 0: every frame counts as this long, whatever it took, so a benchmark plays the same frames on a
        // fast machine and on a loaded one.
        double fixedFrameSeconds = 0;
    };

    // Opens the window (size from the options); null, with the reason logged, when SDL or GL cannot start.
    static std::unique_ptr<SdlPlatform> Create(const EngineOptions& options, const Settings& settings);
    static std::unique_ptr<SdlPlatform> Create(const EngineOptions& options) { return Create(options, Settings{}); }
    ~SdlPlatform() override;

    void PumpEvents(Engine& engine) override;
    double FrameSeconds() override;
    void Present() override;
    bool headless() const override { return false; }
    void Shutdown() override;

    SDL_Window* window() const { return window_; }
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Longest frame the game is told about; a stall (window dragged, debugger) counts as this much.
    static constexpr double maxFrameSeconds = 0.1;

private:
    SdlPlatform() = default;
    void updateSizes();
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    Settings settings_;
    SdlInput input_;
    Engine* engine_ = nullptr;
    int drawableW_ = 0, drawableH_ = 0;
    uint64_t lastCounter_ = 0;
    uint64_t frameStart_ = 0;
    bool shutDown_ = false;
};

} // namespace engine
