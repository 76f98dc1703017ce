#pragma once
// Synth recipes: how a clip is made by code, read from JSON. The format:
//
// {
//   "name": "coin",               the clip's name (required)
//   "volume": [0.5, 0.7],         level range for whoever plays the clip (default [1, 1]; a number means [v, v])
//   "pitch": [0.9, 1.1],          pitch range, likewise (default [1, 1])
//   "channels": 1,                1 (mono, default) or 2 (stereo: layers and instruments then use "pan")
//   "frequency": 44100,           sample rate, 8000..96000
//   "length": 0.4,                seconds, at most 60; default: until every layer, note and echo has died away
//   "loop": false,                a seamless loop: what sounds past "length" wraps round to the start
//                                 (default true with "music", which also sets the length)
//   "peak": 0.8,                  scales the result so that its largest sample is this (0..1);
//                                 without it samples are only clipped to -1..1
//   "seed": 7,                    noise seed (default: made from the name, so a recipe always sounds the same)
//   "layers": [layer, ...],       sounds placed in time
//   "music": {...},               a note sequence (below)
//   "effects": [effect, ...]      applied to the whole mix, in order
// }
//
// layer (also the form of a music instrument):
//   "wave": "sine" | "square" | "saw" | "triangle" | "noise"   (default sine)
//   "freq": 880 or "note": "A5"   pitch (default 440 Hz). Noise without a pitch is white; with one it holds a
//                                 random level for each period, which rumbles at low pitches.
//   "chord": [0, 4, 7]            semitone offsets sounded together (default [0])
//   "start": 0, "duration": 0.25  seconds: when the layer begins and how long it is held before its release
//   "gain": 1                     level (0..4)
//   "duty": 0.5                   square wave: the high part of each period (0.05..0.95)
//   "pan": 0                      stereo position, -1 left .. 1 right
//   "envelope": {"attack": 0.005, "decay": 0, "sustain": 1, "release": 0.05} or [a, d, s, r]
//                                 seconds, and the sustain level 0..1
//   "sweep": -12, {"semitones": -12, "time": 0.1} or {"to": 220, "time": 0.1}
//                                 pitch glide, even in semitones, over "time" seconds (default: the held duration)
//   "vibrato": {"rate": 6, "depth": 0.3, "delay": 0.1}   Hz, semitones, seconds before it sets in
//   "lowpass": 2000 or {"from": 300, "to": 6000}         one-pole low-pass cutoff in Hz, swept over the sound
//   "highpass": 200 or {"from": 2000, "to": 100}         one-pole high-pass, likewise
//   A sweep's "to" is relative to the layer's own pitch. In an instrument, "start" is an offset from each note,
//   and the notes of a melodic track replace its pitch.
//
// effect:
//   {"type": "lowpass", "cutoff": 3000}
//   {"type": "highpass", "cutoff": 150}
//   {"type": "echo", "delay": 0.25, "feedback": 0.35, "mix": 0.3}   delay 0.01..2 s, feedback 0..0.95, mix 0..1
//   {"type": "gain", "gain": 0.5}
//
// music:
//   "tempo": 120, "bars": 4, "beatsPerBar": 4    beats per minute (20..400); the loop is bars × beatsPerBar beats
//   "transpose": 0                               semitones added to every note (a city's key)
//   "instruments": {"lead": layer or [layer, ...], ...}   "kick", "snare" and "hat" exist unless redefined
//   "tracks": [
//     {"instrument": "lead", "notes": "E5 G5 A5:2 - C5+E5+G5:4", "step": 1, "gate": 0.9, "gain": 0.5,
//      "transpose": 0},
//     {"instrument": "kick", "pattern": "x...x...x..xx...", "step": 0.25, "gain": 1}
//   ]
//   notes: tokens separated by spaces or '|': a note name (C4, F#3, Bb2; A4 is 440 Hz), several joined by '+'
//     for a chord, or '-' for a rest, each optionally followed by ":beats" (default "step" beats, itself
//     default 1). The sequence repeats until the loop is full; a note is held for gate × its length.
//   pattern: one character per step of "step" beats (default 0.25): 'x' a hit, 'X' an accented hit, '.' or '-'
//     a rest; spaces and '|' are ignored. A hit plays the instrument at the instrument's own pitch, held for
//     its own "duration" (default one step). The pattern repeats until the loop is full.
//
// Unknown keys and bad values are reported with the source and JSON path ("recipes.json: /layers/1/wave: ...")
// and skipped; keys beginning with '#' are comments. A catalogue is {"clips": [recipe, ...]} or a list of recipes.

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SynthWave { Sine, Square, Saw, Triangle, Noise };

struct SynthEnvelope {
    float attack = 0.005f, decay = 0.0f, sustain = 1.0f, release = 0.05f;
};

// A cutoff that moves from one value to another over the sound; 0 means no filter.
struct SynthCutoff {
    float from = 0, to = 0;
    bool active() const { return from > 0; }
};

// One sound of a recipe, or one instrument of its music.
struct SynthLayer {
    SynthWave wave = SynthWave::Sine;
    float frequency = 0; // Hz; 0: 440 for tones, white for noise
    std::vector<float> chord{0.0f};
    float start = 0;
    float duration = -1; // seconds held; negative: not given (0.25 s for layers, one step for hits)
    float gain = 1;
    float duty = 0.5f;
    float pan = 0;
    SynthEnvelope envelope;
    float sweepSemitones = 0;
    float sweepTime = 0; // 0: over the held duration
    float vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    SynthCutoff lowpass, highpass;
};

struct SynthEffect {
    enum class Type { LowPass, HighPass, Echo, Gain };
    Type type = Type::Gain;
    float cutoff = 1000;
    float delay = 0.25f, feedback = 0.3f, mix = 0.3f;
    float gain = 1;
};

// One note (or chord, or drum hit) of a track's cycle; positions in beats.
struct SynthEvent {
    float beat = 0, beats = 1;
    std::vector<int> notes; // MIDI numbers; empty for a drum hit
    float velocity = 1;
};

struct SynthTrack {
    std::string instrument;
    std::vector<SynthEvent> events; // one cycle, repeated to fill the loop
    float cycleBeats = 0;
    bool pattern = false;
    float step = 1;
    float gate = 0.9f;
    float gain = 1;
    int transpose = 0;
};

struct SynthMusic {
    float tempo = 120;
    int bars = 4;
    int beatsPerBar = 4;
    int transpose = 0;
    std::map<std::string, std::vector<SynthLayer>> instruments;
    std::vector<SynthTrack> tracks;
    float beatSeconds() const { return 60.0f / tempo; }
    float seconds() const { return static_cast<float>(bars * beatsPerBar) * beatSeconds(); }
};

// What a clip is made of: layers, a note sequence and effects, and the level and pitch ranges it is played at.
struct SynthRecipe {
    std::string name;
    float minVolume = 1, maxVolume = 1;
    float minPitch = 1, maxPitch = 1;
    int channels = 1;
    int frequency = 44100;
    float length = 0; // 0: natural length
    std::optional<bool> loop;
    float peak = 0; // 0: no normalisation
    std::optional<uint32_t> seed;
    std::vector<SynthLayer> layers;
    std::optional<SynthMusic> music;
    std::vector<SynthEffect> effects;

    bool loops() const { return loop.value_or(music.has_value()); }

    // Reads a recipe. Problems are logged as "<source>: <json path>: <message>", appended to errors when given,
    // and the field concerned is skipped. True when there was none. basePath is where j sits in its file
    // ("/clips/3"), for the messages.
    static bool Parse(const nlohmann::json& j, SynthRecipe& out, const std::string& source = "recipe",
                      std::vector<std::string>* errors = nullptr, const std::string& basePath = "");
    // Parses JSON text first; a syntax error is reported with its byte position and gives nullopt.
    static std::optional<SynthRecipe> FromText(std::string_view text, const std::string& source = "recipe",
                                               std::vector<std::string>* errors = nullptr);
};

// MIDI number of a note name such as "A4" (69, 440 Hz), "C#5" or "Bb2"; nullopt when it is not one.
std::optional<int> ParseNoteName(std::string_view name);
float NoteFrequency(int midi);
// The drum instruments every recipe's music has unless it defines its own: "kick", "snare", "hat".
const std::vector<SynthLayer>* SynthBuiltInInstrument(std::string_view name);

} // namespace engine
