#pragma once
// The window backend's sound output: the mixer's samples queued to an SDL2 audio device from the main thread.

#include "engine/audio/AudioDevice.h"

#include <memory>

namespace engine {
class Engine;
}

namespace engine::sdl {

// Opens the default SDL output (44,100 Hz stereo float); null, with one logged warning per run, when no
// device can be opened (SDL_AUDIODRIVER=dummy gives a device that plays into nothing).
std::unique_ptr<AudioDevice> CreateSdlAudioDevice();

// Installs the SDL output into the engine's audio system; without an output the system stays silent.
void AttachSdlAudio(engine::Engine& engine);

} // namespace engine::sdl
