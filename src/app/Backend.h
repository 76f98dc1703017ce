#pragma once
// Picks the backend: the SDL window with its GL renderer and sound, or the headless platform.

#include "engine/Engine.h"

#include <cstdint>
#include <memory>
#include <string>

// The window platform (a portrait window of the options' size), or the headless one when asked or when the
// window cannot be opened (logged).
std::unique_ptr<engine::Platform> CreatePlatform(bool headless, const engine::EngineOptions& options);

// Gives the engine's services their devices: the GL renderer and SDL sound when the platform has a window;
// the headless defaults stay otherwise.
void AttachDevices(engine::Engine& engine, bool headless);

// Saves the frame numbered `frame` (Time::frameCount, from 1) to a PNG at `file`; headless runs only log.
void ScheduleScreenshot(engine::Engine& engine, std::string file, int64_t frame);
