#include "engine/sdl/SdlAudioDevice.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <vector>

namespace engine::sdl {

namespace {

bool g_warned = false;

void warnOnce(const std::string& msg) {
    if (g_warned) return;
    g_warned = true;
    Log::Warning(msg + "; sound is off");
}

// Queues the frame's samples without a callback thread, so no other thread ever sees game state. The queue is
// kept about two to three frames ahead of the speaker: a short queue is topped up with silence (a stall is
// heard as a gap, not as a stutter), and a queue grown far ahead drops the frame's samples.
class SdlAudioDevice : public AudioDevice {
public:
    explicit SdlAudioDevice(SDL_AudioDeviceID id) : id_(id) {}
    ~SdlAudioDevice() override {
        SDL_CloseAudioDevice(id_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL"; }
    bool wantsSamples() const override { return true; }

    void Submit(const float* interleaved, int frames) override {
        if (frames <= 0 || paused_) return;
        constexpr Uint32 frameBytes = 2 * sizeof(float);
        Uint32 queued = SDL_GetQueuedAudioSize(id_) / frameBytes;
        auto n = static_cast<Uint32>(frames);
        if (queued < n) {
            silence_.assign(static_cast<size_t>(2 * n - queued) * 2, 0.0f);
            queue(silence_.data(), static_cast<Uint32>(silence_.size() * sizeof(float)));
        } else if (queued > 6 * n) {
            return;
        }
        queue(interleaved, n * frameBytes);
    }

    void SetPaused(bool paused) override {
        paused_ = paused;
        SDL_PauseAudioDevice(id_, paused ? 1 : 0);
    }

private:
    void queue(const void* data, Uint32 bytes) {
        if (SDL_QueueAudio(id_, data, bytes) != 0 && !failed_) {
            failed_ = true;
            Log::Warning(std::string("Could not queue audio: ") + SDL_GetError());
        }
    }

    SDL_AudioDeviceID id_;
    bool paused_ = false;
    bool failed_ = false;
    std::vector<float> silence_;
};

} // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        warnOnce(std::string("No audio driver: ") + SDL_GetError());
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = AudioMixer::kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr; // queued from the main thread
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to whatever the hardware takes.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        warnOnce(std::string("No audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id);
}

void AttachSdlAudio(engine::Engine& engine) {
    auto* audio = engine.GetSystem<AudioSystem>();
    if (!audio) {
        Log::Error("AttachSdlAudio: the engine has no audio system");
        return;
    }
    if (auto device = CreateSdlAudioDevice()) audio->SetDevice(std::move(device));
}

} // namespace engine::sdl
