#pragma once
// The synthesiser: renders a recipe (oscillators, envelopes, sweeps, filters, echo, note sequences) into a clip.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

// Turns recipes into clips; the same recipe always gives the same samples.
class Synth {
public:
    // Never null: a recipe that makes no sound gives a short silent clip.
    static std::shared_ptr<AudioClip> Render(const SynthRecipe& recipe);
    // The same clip, its length known at once (measured without synthesising) and its samples made when first
    // read or realised (see AudioClip::CreateDeferred).
    static std::shared_ptr<AudioClip> Deferred(const SynthRecipe& recipe);
    // The frames Render's clip has.
    static size_t Frames(const SynthRecipe& recipe);
    // Render's samples (interleaved), touching nothing shared: safe on any thread.
    static std::vector<float> Samples(const SynthRecipe& recipe);
};

} // namespace engine
