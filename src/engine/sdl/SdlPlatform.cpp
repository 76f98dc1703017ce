/*
 * Opens an SDL2 window with an OpenGL context and does the platform's share of each frame. Create
 * builds things in order and undoes the earlier steps when a later one fails, so a caller gets a
 * working object or null. FrameSeconds stamps the counter from which Present works out how much of
 * the frame is left to sleep, and PumpEvents stores the engine whose targetFrameRate Present
 * reads. Sizes flow from the window through updateSizes to the input and to Screen. After
 * Shutdown, PumpEvents and Present return early.
 */
#include "engine/sdl/SdlPlatform.h"

#include "engine/Log.h"
#include "engine/Screen.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <malloc.h>

#include <algorithm>

namespace engine {

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const EngineOptions& options, const Settings& settings) {
    // The GL driver (software GL above all) makes and drops large blocks as it compiles shaders and stores
    // textures and buffers. A fixed threshold gives each such block back to the system when it is freed, where
    // malloc's own rising threshold would leave it as a hole in the heap that stays resident.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Touches are finger events; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    // A zero or negative size in the options becomes 1, so SDL is not asked for an empty window.
    int w = std::max(1, options.width), h = std::max(1, options.height);
    SDL_Window* win =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) {
        Log::Error(std::string("The window could not be opened: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        Log::Error(std::string("No OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(win, ctx);
    std::unique_ptr<SdlPlatform> p(new SdlPlatform());
    p->window_ = win;
    p->context_ = ctx;
    p->settings_ = settings;
    // Only a refused request for vsync is logged; failing to switch it off is passed over, and
    // neither stops the start.
    if (SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        Log::Info("No vsync on this display; the frame rate is held by sleeping");
    // Needs window_ to be set. It fills the drawable size for the log line below and gives Screen
    // its size before the first frame.
    p->updateSizes();
    // Starts the clock here, so the first FrameSeconds measures from this point and not from a
    // counter of zero.
    p->lastCounter_ = SDL_GetPerformanceCounter();
    p->frameStart_ = p->lastCounter_;
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::Info(std::string("Window ") + std::to_string(p->drawableW_) + "x" + std::to_string(p->drawableH_) + " on " +
              (renderer ? renderer : "an unknown GL renderer"));
    return p;
}

SdlPlatform::~SdlPlatform() {
    Shutdown();
}

// The window size is in desktop units and the drawable size in pixels. They differ on a high-DPI
// display: an 800x600 window at scale 2 has a 1600x1200 drawable. Input is given both, Screen the
// pixels.
void SdlPlatform::updateSizes() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    input_.SetSizes(ww, wh, drawableW_, drawableH_);
    Screen::SetSize(drawableW_, drawableH_);
}

void SdlPlatform::PumpEvents(Engine& engine) {
    engine_ = &engine;
    if (!window_) return;
    // The engine sets the screen to the requested size when it starts; the window's drawable size wins.
    if (Screen::width() != drawableW_ || Screen::height() != drawableH_) updateSizes();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // Input sees each event first, and what it takes never reaches the switch below.
        if (input_.Handle(e)) continue;
        switch (e.type) {
        case SDL_QUIT:
            engine.RequestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            engine.SetApplicationPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            engine.SetApplicationPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                engine.SetApplicationPaused(true);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                engine.SetApplicationPaused(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (settings_.followFocus) engine.SetApplicationFocus(false);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (settings_.followFocus) engine.SetApplicationFocus(true);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
                // One resize can send both events. The sizes are read from the window and not from
                // the event, so a second run gives the same result.
                updateSizes();
                break;
            case SDL_WINDOWEVENT_CLOSE:
                engine.RequestQuit();
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
}

// Both stamps move on even with a fixed frame time, because Present measures from frameStart_.
// Otherwise the real time is clamped: a 3 s stall is reported as 0.1 s, and two calls in quick
// succession still give at least 0.0001 s.
double SdlPlatform::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    double dt = static_cast<double>(now - lastCounter_) / static_cast<double>(SDL_GetPerformanceFrequency());
    lastCounter_ = now;
    frameStart_ = now;
    if (settings_.fixedFrameSeconds > 0) return settings_.fixedFrameSeconds;
    return std::clamp(dt, 1e-4, maxFrameSeconds);
}

// The time spent is read after the swap, so a swap that waited for vsync leaves little or nothing
// to sleep. At a target of 60 the budget is 16.67 ms: with 10 ms spent, 6.67 ms remain and the
// cast cuts the sleep to 6 ms. Less than 1 ms left means no sleep, a target of 0 or below means no
// limit, and 60 is used until PumpEvents has stored an engine.
void SdlPlatform::Present() {
    if (!window_) return;
    SDL_GL_SwapWindow(window_);
    int target = engine_ ? engine_->targetFrameRate : 60;
    if (settings_.limitFrameRate && target > 0) {
        double budget = 1.0 / target;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart_) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
        if (spent < budget - 0.001) SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
}

// May be called directly and again by the destructor; the flag keeps the second call from giving
// back SDL's subsystem count twice.
void SdlPlatform::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    // The context goes before the window it was made for, and the subsystems go last.
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    context_ = nullptr;
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

} // namespace engine
