/*
 * Registers the filter component and exposes its cutoff as a field; the filtering itself is done
 * in AudioMixer.
 */
#include "engine/audio/AudioLowPassFilter.h"

#include "engine/Fields.h"
#include "engine/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioLowPassFilter);

void AudioLowPassFilter::describe(Fields& f) {
    f("cutoffFrequency", cutoffFrequency);
}

} // namespace engine
