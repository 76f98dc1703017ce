#pragma once
// The synthesiser: renders a recipe (oscillators, envelopes, sweeps, filters, echo, note sequences) into a clip.

#include "engine/audio/AudioClip.h"
#include "engine/audio/SynthRecipe.h"

#include <memory>

namespace engine {

// Turns recipes into clips; the same recipe always gives the same samples.
class Synth {
public:
    // Never null: a recipe that makes no sound gives a short silent clip.
    static std::shared_ptr<AudioClip> Render(const SynthRecipe& recipe);
};

} // namespace engine
