/*
 * Renders a SynthRecipe into samples. Layers and music notes become voices, each synthesised into
 * a mono buffer, filtered, shaped by its envelope and added to one interleaved output; the result
 * is then fitted to the clip's length, wrapped if it loops, run through the effects and levelled.
 * The same voice code can run in a measuring mode that only finds how far the voices reach, which
 * gives a clip's length without synthesis. Noise is drawn from one generator seeded by the recipe,
 * so a recipe sounds the same each time as long as its voices run in the same order.
 */
#include "engine/audio/Synth.h"

#include "engine/Random.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Limits a single voice and a clip that does not loop; the length of a loop is not held to it.
constexpr float kMaxSeconds = 60.0f;

// FNV-1a over the bytes of the name. It seeds the noise of a recipe that gives no seed, so
// renaming such a recipe changes its noise.
uint32_t hashName(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s)
        h = (h ^ c) * 16777619u;
    return h;
}

// Softens the steps of square and saw waves so that high notes do not alias into noise.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    // Just after the wrap the correction runs from -1 back to 0, and just before it from 0 up to
    // 1. Subtracted from a saw, which jumps from 1 to -1, it brings both sides of the jump to 0.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

float envelopeAt(const SynthEnvelope& e, float t, float hold) {
    auto held = [&](float x) {
        if (x < e.attack) return x / e.attack;
        x -= e.attack;
        if (x < e.decay) {
            float u = 1.0f - x / e.decay;
            return e.sustain + (1.0f - e.sustain) * u * u;
        }
        return e.sustain;
    };
    if (t < hold) return held(t);
    if (e.release <= 0) return 0;
    float r = (t - hold) / e.release;
    if (r >= 1) return 0;
    // The release starts from the level reached at hold, so a note let go in mid-attack fades from
    // there without a jump.
    return held(hold) * (1.0f - r) * (1.0f - r);
}

// Share of the distance to the input that the filter covers per sample, about 0.133 for 1000 Hz at
// 44100. The cutoff is held just below half the sample rate.
float onePoleCoefficient(float cutoff, int rate) {
    return 1.0f - std::exp(static_cast<float>(-kTwoPi) * std::min(cutoff, rate * 0.49f) / static_cast<float>(rate));
}

// Applies a (possibly swept) one-pole filter in place.
void filterMono(std::vector<float>& x, const SynthCutoff& c, bool highPass, int rate) {
    if (!c.active() || x.empty()) return;
    float y = 0;
    bool swept = c.to != c.from;
    float a = onePoleCoefficient(c.from, rate);
    double ratio = swept ? static_cast<double>(c.to) / c.from : 1.0;
    for (size_t i = 0; i < x.size(); ++i) {
        // The swept cutoff moves by equal ratios, not equal steps: from 8000 to 500 Hz it is at
        // 2000 halfway. It is worked out once per 32 samples to spare the pow and exp calls.
        if (swept && (i & 31) == 0)
            a = onePoleCoefficient(static_cast<float>(c.from * std::pow(ratio, static_cast<double>(i) / x.size())),
                                   rate);
        y += a * (x[i] - y);
        // The high-pass is what the low-pass leaves over.
        x[i] = highPass ? x[i] - y : y;
    }
}

// Adds voices into out, or only tracks their furthest end in reach_ when measuring. It keeps a
// reference to the recipe, which must outlive it; mono_ is scratch space that each voice refills.
class Renderer {
public:
    // measureOnly: the voices only say how far they reach, nothing is synthesised.
    explicit Renderer(const SynthRecipe& r, bool measureOnly = false)
        : r_(r), rate_(r.frequency), ch_(r.channels), rng_(r.seed.value_or(hashName(r.name))), measure_(measureOnly) {}

    // Interleaved output; grows as voices are added.
    std::vector<float> out;

    size_t frames() const { return measure_ ? reach_ : out.size() / ch_; }

    // One sounding of a layer: from start seconds, at freq Hz (0: the layer's own), held for hold seconds.
    void voice(const SynthLayer& l, double start, float freq, float hold, float gain) {
        if (gain <= 0) return;
        // Noise without a frequency stays at 0, which draws a new value for each sample; other
        // waves fall back to 440 Hz.
        if (freq <= 0) freq = l.frequency > 0 ? l.frequency : (l.wave == SynthWave::Noise ? 0.0f : 440.0f);
        float total = hold + l.envelope.release;
        size_t n = static_cast<size_t>(std::ceil(std::min(total, kMaxSeconds) * rate_));
        if (n == 0) return;
        size_t s0 = static_cast<size_t>(std::llround(start * rate_));
        if (s0 > static_cast<size_t>(kMaxSeconds * 2 * rate_)) return;
        // The checks above run in both modes, so the measured reach matches what is rendered.
        // Anything that changes n or s0 belongs before this point.
        if (measure_) {
            reach_ = std::max(reach_, s0 + n);
            return;
        }
        mono_.assign(n, 0.0f);
        float sweepTime = l.sweepTime > 0 ? l.sweepTime : hold;
        bool bends = l.sweepSemitones != 0 || (l.vibratoDepth > 0 && l.vibratoRate > 0);
        // Chord notes share the level by the square root of their number: four notes sound at half
        // gain each.
        float chordGain = 1.0f / std::sqrt(static_cast<float>(l.chord.size()));
        for (float offset : l.chord) {
            double base = freq * std::exp2(offset / 12.0);
            double phase = 0;
            float held = 0;
            for (size_t i = 0; i < n; ++i) {
                float t = static_cast<float>(i) / rate_;
                double f = base;
                if (bends) {
                    float semis = 0;
                    // The sweep is linear in semitones and then holds: -12 over 0.5 s takes 440 Hz
                    // to about 311 at 0.25 s and leaves it at 220 from 0.5 s on.
                    if (l.sweepSemitones != 0)
                        semis += l.sweepSemitones * (sweepTime > 0 ? std::min(1.0f, t / sweepTime) : 1.0f);
                    if (l.vibratoDepth > 0 && t > l.vibratoDelay)
                        semis += l.vibratoDepth *
                                 static_cast<float>(std::sin(kTwoPi * l.vibratoRate * (t - l.vibratoDelay)));
                    f = base * std::exp2(semis / 12.0);
                }
                // At most half a turn per sample, so the single subtraction below is enough to
                // keep phase under 1.
                double dt = std::min(f / rate_, 0.5);
                float v = 0;
                switch (l.wave) {
                case SynthWave::Sine:
                    v = static_cast<float>(std::sin(kTwoPi * phase));
                    break;
                case SynthWave::Square:
                    // Two steps to soften: the rise at phase 0 and the fall at duty. The second
                    // call shifts the phase so that the fall lands on 0; with duty 0.25, phase
                    // 0.25 becomes 0.
                    v = static_cast<float>((phase < l.duty ? 1.0 : -1.0) + polyBlep(phase, dt) -
                                           polyBlep(std::fmod(phase + 1.0 - l.duty, 1.0), dt));
                    break;
                case SynthWave::Saw:
                    v = static_cast<float>(2.0 * phase - 1.0 - polyBlep(phase, dt));
                    break;
                case SynthWave::Triangle:
                    v = static_cast<float>(1.0 - 4.0 * std::fabs(phase - 0.5));
                    break;
                case SynthWave::Noise:
                    // Pitched noise holds each random value for one turn of the phase: at 441 Hz
                    // and a rate of 44100, about 100 samples.
                    if (base <= 0 || i == 0 || phase + dt >= 1.0) held = rng_.NextFloat() * 2.0f - 1.0f;
                    v = held;
                    break;
                }
                mono_[i] += v * chordGain;
                // Phase is accumulated rather than computed from t, so a bending pitch changes
                // speed without a jump in the wave.
                phase += dt;
                if (phase >= 1.0) phase -= 1.0;
            }
        }
        // Filtered before the envelope is applied, so the filters do not smear the fade-out.
        filterMono(mono_, l.lowpass, false, rate_);
        filterMono(mono_, l.highpass, true, rate_);
        float left = gain * l.gain, right = left;
        if (ch_ == 2) {
            // Pan only turns down the far side: 0 leaves both at full, 0.5 gives left 0.5 and
            // right 1.
            left *= std::min(1.0f, 1.0f - l.pan);
            right *= std::min(1.0f, 1.0f + l.pan);
        }
        if ((s0 + n) * ch_ > out.size()) out.resize((s0 + n) * ch_, 0.0f);
        for (size_t i = 0; i < n; ++i) {
            float e = envelopeAt(l.envelope, static_cast<float>(i) / rate_, hold);
            float v = mono_[i] * e;
            if (ch_ == 1) {
                out[s0 + i] += v * left;
            } else {
                out[(s0 + i) * 2] += v * left;
                out[(s0 + i) * 2 + 1] += v * right;
            }
        }
    }

    void layers() {
        for (auto& l : r_.layers)
            voice(l, l.start, 0, l.duration >= 0 ? l.duration : 0.25f, 1.0f);
    }

    void music(const SynthMusic& m) {
        float beat = m.beatSeconds();
        float loopBeats = static_cast<float>(m.bars * m.beatsPerBar);
        for (auto& t : m.tracks) {
            const std::vector<SynthLayer>* inst = nullptr;
            if (auto it = m.instruments.find(t.instrument); it != m.instruments.end())
                inst = &it->second;
            else
                inst = SynthBuiltInInstrument(t.instrument);
            // A cycle of zero or less would never bring the loop below to its end.
            if (!inst || t.cycleBeats <= 0) continue;
            // Repeats the track's cycle through the loop: 4 beats in a loop of 16 start at 0, 4, 8
            // and 12.
            for (float cycle = 0; cycle < loopBeats; cycle += t.cycleBeats) {
                for (auto& ev : t.events) {
                    float b = cycle + ev.beat;
                    // Relies on the events being in ascending order of beat; the rest of the cycle
                    // is dropped here.
                    if (b >= loopBeats) break;
                    double start = static_cast<double>(b) * beat;
                    float gain = t.gain * ev.velocity;
                    // Pattern hits sound at each layer's own pitch. A layer with a negative
                    // duration lasts one step: 0.25 beats of 0.5 s make 0.125 s.
                    if (t.pattern || ev.notes.empty()) {
                        for (auto& l : *inst)
                            voice(l, start + l.start, 0, l.duration >= 0 ? l.duration : t.step * beat, gain);
                        continue;
                    }
                    // Notes ignore the layer's own duration: 1 beat of 0.5 s with a gate of 0.8 is
                    // held for 0.4 s.
                    float hold = ev.beats * beat * t.gate;
                    float noteGain = gain / std::sqrt(static_cast<float>(ev.notes.size()));
                    for (int note : ev.notes) {
                        float f = NoteFrequency(note + t.transpose + m.transpose);
                        for (auto& l : *inst)
                            voice(l, start + l.start, f, hold, noteGain);
                    }
                }
            }
        }
    }

private:
    const SynthRecipe& r_;
    int rate_;
    int ch_;
    Xoshiro128 rng_;
    std::vector<float> mono_;
    bool measure_ = false;
    size_t reach_ = 0;
};

// Seconds an echo keeps sounding after its input ends (until it falls below -60 dB).
float echoTail(const SynthEffect& e) {
    if (e.mix <= 0) return 0;
    if (e.feedback <= 0) return e.delay;
    // Solves mix × feedback^(n - 1) = 0.001 for n. Mix 0.5 and feedback 0.5 give about 10 repeats,
    // so a delay of 0.2 s rings for about 2 s.
    float repeats = 1.0f + std::log(0.001f / e.mix) / std::log(e.feedback);
    return std::min(10.0f, e.delay * std::max(1.0f, repeats));
}

// Runs the effects in order, each on the result of the one before. The buffer never grows, so room
// for echo tails must already be in it.
void applyEffects(std::vector<float>& buf, int ch, int rate, const std::vector<SynthEffect>& effects) {
    size_t frames = buf.size() / ch;
    for (auto& e : effects) {
        switch (e.type) {
        case SynthEffect::Type::Gain:
            for (float& s : buf)
                s *= e.gain;
            break;
        case SynthEffect::Type::LowPass:
        case SynthEffect::Type::HighPass: {
            float a = onePoleCoefficient(e.cutoff, rate);
            bool high = e.type == SynthEffect::Type::HighPass;
            for (int c = 0; c < ch; ++c) {
                float y = 0;
                for (size_t i = 0; i < frames; ++i) {
                    float& x = buf[i * ch + c];
                    y += a * (x - y);
                    x = high ? x - y : y;
                }
            }
            break;
        }
        case SynthEffect::Type::Echo: {
            size_t d = std::max<size_t>(1, static_cast<size_t>(std::lround(e.delay * rate)));
            // echo[i] = x[i - d] + feedback * echo[i - d]; the output adds mix × echo to the dry sound. Only the
            // last d frames of the dry sound and of the echo are kept, in rings, not the whole clip twice.
            const size_t ring = d * static_cast<size_t>(ch);
            std::vector<float> dry(ring, 0.0f), echo(ring, 0.0f);
            for (size_t i = 0, slot = 0; i < frames; ++i, slot = slot + ch == ring ? 0 : slot + ch)
                for (int c = 0; c < ch; ++c) {
                    const size_t k = i * ch + c, r = slot + c;
                    // The slot still holds what frame i - d wrote, so it is read before being
                    // overwritten, and the dry sample is stored before the echo is added to it.
                    const float wet = i >= d ? dry[r] + e.feedback * echo[r] : 0.0f;
                    dry[r] = buf[k];
                    echo[r] = wet;
                    buf[k] += e.mix * wet;
                }
            break;
        }
        }
    }
}

} // namespace

namespace {

// The clip's frames from the frames its voices reach.
size_t framesOf(const SynthRecipe& recipe, size_t natural) {
    const int rate = recipe.frequency;
    if (recipe.loops()) {
        // A loop takes its set length, else the music's, else the voices' reach. Echo tails add
        // nothing, as they wrap round. At least one frame is needed, because Samples divides by
        // this count.
        float seconds = recipe.length > 0 ? recipe.length
                        : recipe.music    ? recipe.music->seconds()
                                          : static_cast<float>(natural) / rate;
        return std::max<size_t>(1, static_cast<size_t>(std::lround(seconds * rate)));
    }
    size_t frames;
    if (recipe.length > 0) {
        frames = static_cast<size_t>(std::lround(recipe.length * rate));
    } else {
        float tail = 0;
        for (auto& e : recipe.effects)
            if (e.type == SynthEffect::Type::Echo) tail += echoTail(e);
        // Tails of several echoes add up, since each one repeats the tail of the last.
        frames = natural + static_cast<size_t>(std::ceil(tail * rate));
    }
    return std::clamp<size_t>(frames, 1, static_cast<size_t>(kMaxSeconds * rate));
}

} // namespace

size_t Synth::Frames(const SynthRecipe& recipe) {
    Renderer r(recipe, true);
    r.layers();
    if (recipe.music) r.music(*recipe.music);
    return framesOf(recipe, r.frames());
}

std::vector<float> Synth::Samples(const SynthRecipe& recipe) {
    Renderer r(recipe);
    const int ch = recipe.channels == 2 ? 2 : 1;
    const int rate = recipe.frequency;
    // As long as the voices reach, at once: grown voice by voice it would hold up to twice that.
    {
        Renderer reach(recipe, true);
        reach.layers();
        if (recipe.music) reach.music(*recipe.music);
        r.out.reserve(reach.frames() * static_cast<size_t>(ch));
    }
    // Layers come before music because both draw on the same noise generator; swapping them would
    // change the sound.
    r.layers();
    if (recipe.music) r.music(*recipe.music);

    // Taken before r.out is moved away, since r.frames() is worked out from its size.
    const size_t frames = framesOf(recipe, r.frames());
    std::vector<float> buf = std::move(r.out);
    if (recipe.loops()) {
        // What rings past the end wraps round to the start, so the loop joins without a click.
        std::vector<float> cycle(frames * ch, 0.0f);
        // In a stereo loop of 1000 frames, sample 2007 is the right channel of frame 1003 and is
        // added to frame 3, at index 7.
        for (size_t i = 0; i < buf.size(); ++i)
            cycle[(i / ch % frames) * ch + i % ch] += buf[i];
        std::vector<float>().swap(buf);
        if (!recipe.effects.empty()) {
            // Effects run over a few repeats of the cycle and the last one is kept: their tails wrap too.
            float tail = 0.05f;
            for (auto& e : recipe.effects)
                if (e.type == SynthEffect::Type::Echo) tail += echoTail(e);
            // A 1 s loop with a tail of 2.04 s runs 1 + 3 = 4 times. The 0.05 s above makes it at
            // least two, so filters too start the kept cycle with the state of the one before.
            size_t repeats = std::min<size_t>(8, 1 + static_cast<size_t>(std::ceil(tail * rate / frames)));
            std::vector<float> many;
            many.reserve(cycle.size() * repeats);
            for (size_t k = 0; k < repeats; ++k)
                many.insert(many.end(), cycle.begin(), cycle.end());
            std::vector<float>().swap(cycle);
            applyEffects(many, ch, rate, recipe.effects);
            cycle.assign(many.end() - static_cast<ptrdiff_t>(frames * ch), many.end());
        }
        buf = std::move(cycle);
    } else {
        // Pads with silence before the effects run, so that echoes have room to ring out; a
        // shorter set length cuts the voices off.
        buf.resize(frames * ch, 0.0f);
        applyEffects(buf, ch, rate, recipe.effects);
    }

    float peak = 0;
    for (float s : buf)
        peak = std::max(peak, std::fabs(s));
    // Scales up as well as down: a target of 0.8 with a loudest sample of 0.4 doubles everything.
    // Without a target, samples are clipped to -1..1 instead.
    if (recipe.peak > 0 && peak > 0) {
        float k = recipe.peak / peak;
        for (float& s : buf)
            s *= k;
    } else {
        for (float& s : buf)
            s = std::clamp(s, -1.0f, 1.0f);
    }
    return buf;
}

std::shared_ptr<AudioClip> Synth::Render(const SynthRecipe& recipe) {
    std::vector<float> buf = Samples(recipe);
    const int ch = recipe.channels == 2 ? 2 : 1;
    auto clip = AudioClip::Create(recipe.name, static_cast<int>(buf.size() / ch), ch, recipe.frequency);
    clip->SetData(buf);
    return clip;
}

std::shared_ptr<AudioClip> Synth::Deferred(const SynthRecipe& recipe) {
    const int ch = recipe.channels == 2 ? 2 : 1;
    // The length is measured now and the synthesis left to the callback, which holds its own copy
    // of the recipe so that the caller's may go away. Frames and Samples must therefore agree on
    // the length.
    return AudioClip::CreateDeferred(recipe.name, static_cast<int>(Frames(recipe)), ch, recipe.frequency,
                                     [recipe](std::vector<float>& out) { out = Samples(recipe); });
}

} // namespace engine
