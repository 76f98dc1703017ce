/*
 * Turns recipe JSON into SynthRecipe values, reporting bad fields instead of giving up at the
 * first. SynthRecipe::Parse drives it: one Reader goes down through the read functions, each of
 * which fills a struct that already holds its defaults, so a skipped field simply keeps its
 * default. The Reader carries the shared state: the current JSON path, the optional error list and
 * the error count that decides Parse's result. Some fields depend on earlier ones, so the reading
 * order is fixed in places: pitch before sweep, instruments before tracks, a track's step before
 * its text. Note names and the built-in drums are resolved here too, so that a bad name is
 * reported with its path.
 */
#include "engine/audio/SynthRecipe.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>

namespace engine {

namespace {

using json = nlohmann::json;

constexpr float kMaxSeconds = 60.0f;
constexpr size_t kMaxLayers = 256;
constexpr size_t kMaxEventsPerTrack = 4096;
// Bounds both a layer's list of semitone offsets and the notes joined by '+' in one token of a
// melody.
constexpr size_t kMaxChord = 8;

// Walks a recipe keeping the JSON path, so that every problem names where it is.
class Reader {
public:
    // source is kept by reference and must outlive the Reader; base is copied. errors may be null,
    // in which case problems are only logged and counted.
    Reader(const std::string& source, std::vector<std::string>* errors, const std::string& base = "")
        : source_(source), base_(base), errors_(errors) {}

    int errorCount() const { return count_; }

    // Builds the location from base_ and the open scopes: base "/clips/3" with scopes "layers",
    // "1" and "wave" gives "/clips/3/layers/1/wave". The root itself, with no base, is written as
    // "/". Each call raises count_, so even a report that loses no data, such as an unknown field,
    // makes Parse return false.
    void Error(const std::string& msg) {
        ++count_;
        std::string loc = base_;
        for (auto& p : path_)
            loc += "/" + p;
        std::string line = source_ + ": " + (loc.empty() ? "/" : loc) + ": " + msg;
        Log::Error(line);
        if (errors_) errors_->push_back(std::move(line));
    }

    // Adds one path segment for as long as it lives. Scopes are locals that end in reverse order,
    // so the pop removes the segment this one pushed, also on an early return.
    struct Scope {
        Reader& r;
        Scope(Reader& reader, std::string seg) : r(reader) { r.path_.push_back(std::move(seg)); }
        ~Scope() { r.path_.pop_back(); }
    };

    // True for an object; its keys outside known (and outside '#' comments) are reported.
    bool Object(const json& j, std::initializer_list<const char*> known) {
        if (!j.is_object()) {
            Error("expected an object");
            return false;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& k = it.key();
            if (!k.empty() && k[0] == '#') continue;
            bool ok = false;
            for (const char* n : known)
                ok |= k == n;
            // An unknown key is reported but does not make the result false: the caller still
            // reads the fields it knows.
            if (!ok) {
                Scope s(*this, k);
                Error("unknown field \"" + k + "\"");
            }
        }
        return true;
    }

    // Reads a number in [lo, hi]; a missing key leaves out alone, a bad value is reported and skipped.
    bool Float(const json& obj, const char* key, float& out, float lo, float hi) {
        // False means that out was not written, whether the key was missing or its value bad.
        // Callers that must tell the two apart also ask contains().
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        Scope s(*this, key);
        return FloatValue(*it, out, lo, hi);
    }

    bool FloatValue(const json& j, float& out, float lo, float hi) {
        if (!j.is_number()) {
            Error("expected a number");
            return false;
        }
        // The range is checked on the double, before narrowing, so a value too large for a float
        // is rejected rather than converted. The isfinite test is needed for NaN, which would pass
        // both comparisons.
        double v = j.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            Error("must be between " + num(lo) + " and " + num(hi));
            return false;
        }
        out = static_cast<float>(v);
        return true;
    }

    bool Int(const json& obj, const char* key, int& out, int lo, int hi) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        Scope s(*this, key);
        // A number written with a fraction, even 2.0, is stored by the JSON library as floating
        // point and is refused here.
        if (!it->is_number_integer()) {
            Error("expected a whole number");
            return false;
        }
        // Read as 64 bits so that 5000000000 is seen to be out of range instead of being cut down
        // to an int first.
        int64_t v = it->get<int64_t>();
        if (v < lo || v > hi) {
            Error("must be between " + std::to_string(lo) + " and " + std::to_string(hi));
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }

    bool Bool(const json& obj, const char* key, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        Scope s(*this, key);
        if (!it->is_boolean()) {
            Error("expected true or false");
            return false;
        }
        out = it->get<bool>();
        return true;
    }

    bool String(const json& obj, const char* key, std::string& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        Scope s(*this, key);
        if (!it->is_string()) {
            Error("expected a string");
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    // A [min, max] range or a single number for both.
    void Range(const json& obj, const char* key, float& lo, float& hi, float limitLo, float limitHi) {
        auto it = obj.find(key);
        if (it == obj.end()) return;
        Scope s(*this, key);
        // Both ends go into locals first, so a pair with one bad end, or in the wrong order,
        // leaves lo and hi as they were.
        float a = lo, b = hi;
        if (it->is_number()) {
            if (FloatValue(*it, a, limitLo, limitHi)) lo = hi = a;
            return;
        }
        if (!it->is_array() || it->size() != 2) {
            Error("expected [min, max] or a number");
            return;
        }
        bool ok;
        {
            Scope s0(*this, "0");
            ok = FloatValue((*it)[0], a, limitLo, limitHi);
        }
        {
            Scope s1(*this, "1");
            // The call stands before "&& ok" so that the second value is checked, and reported,
            // even when the first was bad.
            ok = FloatValue((*it)[1], b, limitLo, limitHi) && ok;
        }
        if (!ok) return;
        if (a > b) {
            Error("the minimum is above the maximum");
            return;
        }
        lo = a;
        hi = b;
    }

private:
    // Shortens a limit for messages: 10 becomes "10.000000", then "10.", then "10", and 0.5 ends
    // as "0.5". The decimal point stops the stripping, which is why the zeros of 40000 survive.
    static std::string num(float v) {
        std::string s = std::to_string(v);
        while (s.size() > 1 && s.back() == '0')
            s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const std::string& source_;
    std::string base_;
    std::vector<std::string>* errors_;
    std::vector<std::string> path_;
    int count_ = 0;
};

// Matches the exact lower-case name; w is left alone when there is no match, so the layer keeps
// its default wave.
bool parseWave(const std::string& s, SynthWave& w) {
    static const std::pair<const char*, SynthWave> names[] = {{"sine", SynthWave::Sine},
                                                              {"square", SynthWave::Square},
                                                              {"saw", SynthWave::Saw},
                                                              {"triangle", SynthWave::Triangle},
                                                              {"noise", SynthWave::Noise}};
    for (auto& [n, v] : names)
        if (s == n) {
            w = v;
            return true;
        }
    return false;
}

// Reads a filter cutoff as one number or as a from/to pair. If only one end is given it is used
// for both, so {"to": 6000} becomes a steady 6000 Hz. Filling from matters because
// SynthCutoff::active() looks at from alone. With neither end readable, c is unchanged.
void readCutoff(Reader& r, const json& obj, const char* key, SynthCutoff& c) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    Reader::Scope s(r, key);
    float v = 0;
    if (it->is_number()) {
        if (r.FloatValue(*it, v, 10.0f, 40000.0f)) c.from = c.to = v;
        return;
    }
    if (!r.Object(*it, {"from", "to"})) return;
    float from = 0, to = 0;
    bool hasFrom = r.Float(*it, "from", from, 10.0f, 40000.0f);
    bool hasTo = r.Float(*it, "to", to, 10.0f, 40000.0f);
    if (!hasFrom && !hasTo) return;
    c.from = hasFrom ? from : to;
    c.to = hasTo ? to : from;
}

// Fills l in place, field by field; a value that isn't an object is reported and leaves l at its
// defaults. Nothing is returned, so callers that want to drop such a layer test the JSON
// themselves.
void readLayer(Reader& r, const json& j, SynthLayer& l) {
    if (!r.Object(j, {"wave", "freq", "note", "chord", "start", "duration", "gain", "duty", "pan", "envelope", "sweep",
                      "vibrato", "lowpass", "highpass"}))
        return;
    std::string wave;
    if (r.String(j, "wave", wave) && !parseWave(wave, l.wave)) {
        Reader::Scope s(r, "wave");
        r.Error("unknown wave \"" + wave + "\" (sine, square, saw, triangle or noise)");
    }
    r.Float(j, "freq", l.frequency, 1.0f, 20000.0f);
    std::string note;
    if (r.String(j, "note", note)) {
        Reader::Scope s(r, "note");
        // With both keys present the frequency read from "freq" just above stays, and the note is
        // not even parsed.
        if (j.contains("freq"))
            r.Error("give either \"freq\" or \"note\"");
        else if (auto m = ParseNoteName(note))
            l.frequency = NoteFrequency(*m);
        else
            r.Error("\"" + note + "\" is not a note name");
    }
    if (auto it = j.find("chord"); it != j.end()) {
        Reader::Scope s(r, "chord");
        if (!it->is_array() || it->empty() || it->size() > kMaxChord) {
            r.Error("expected a list of 1 to " + std::to_string(kMaxChord) + " semitone offsets");
        } else {
            // Collected apart because l.chord already holds the default single 0, which the list
            // replaces rather than extends. Bad entries are left out, and if none is good the
            // default stays.
            std::vector<float> chord;
            for (size_t i = 0; i < it->size(); ++i) {
                Reader::Scope si(r, std::to_string(i));
                float v = 0;
                if (r.FloatValue((*it)[i], v, -48.0f, 48.0f)) chord.push_back(v);
            }
            if (!chord.empty()) l.chord = std::move(chord);
        }
    }
    r.Float(j, "start", l.start, 0.0f, kMaxSeconds);
    r.Float(j, "duration", l.duration, 0.0f, kMaxSeconds);
    r.Float(j, "gain", l.gain, 0.0f, 4.0f);
    r.Float(j, "duty", l.duty, 0.05f, 0.95f);
    r.Float(j, "pan", l.pan, -1.0f, 1.0f);
    if (auto it = j.find("envelope"); it != j.end()) {
        Reader::Scope s(r, "envelope");
        SynthEnvelope& e = l.envelope;
        if (it->is_array()) {
            if (it->size() != 4) {
                r.Error("expected [attack, decay, sustain, release]");
            } else {
                // The array form writes straight into the envelope, so a bad entry costs only its
                // own part. Index 2 is the sustain, a level limited to 1; the other three are
                // times in seconds.
                float* parts[4] = {&e.attack, &e.decay, &e.sustain, &e.release};
                for (size_t i = 0; i < 4; ++i) {
                    Reader::Scope si(r, std::to_string(i));
                    r.FloatValue((*it)[i], *parts[i], 0.0f, i == 2 ? 1.0f : kMaxSeconds);
                }
            }
        } else if (r.Object(*it, {"attack", "decay", "sustain", "release"})) {
            r.Float(*it, "attack", e.attack, 0.0f, kMaxSeconds);
            r.Float(*it, "decay", e.decay, 0.0f, kMaxSeconds);
            r.Float(*it, "sustain", e.sustain, 0.0f, 1.0f);
            r.Float(*it, "release", e.release, 0.0f, kMaxSeconds);
        }
    }
    if (auto it = j.find("sweep"); it != j.end()) {
        Reader::Scope s(r, "sweep");
        if (it->is_number()) {
            r.FloatValue(*it, l.sweepSemitones, -96.0f, 96.0f);
        } else if (r.Object(*it, {"semitones", "to", "time"})) {
            r.Float(*it, "semitones", l.sweepSemitones, -96.0f, 96.0f);
            float to = 0;
            // A target pitch is turned into semitones from the layer's own frequency, so "freq"
            // and "note" must have been read by now. From 440 Hz to 220 Hz is 12 × log2(0.5) =
            // -12. A layer with no pitch counts as 440 Hz. When "semitones" is there as well, its
            // value stands.
            if (r.Float(*it, "to", to, 1.0f, 20000.0f)) {
                Reader::Scope st(r, "to");
                if (it->contains("semitones"))
                    r.Error("give either \"semitones\" or \"to\"");
                else
                    l.sweepSemitones = 12.0f * std::log2(to / (l.frequency > 0 ? l.frequency : 440.0f));
            }
            r.Float(*it, "time", l.sweepTime, 0.0f, kMaxSeconds);
        }
    }
    if (auto it = j.find("vibrato"); it != j.end()) {
        Reader::Scope s(r, "vibrato");
        if (r.Object(*it, {"rate", "depth", "delay"})) {
            r.Float(*it, "rate", l.vibratoRate, 0.0f, 50.0f);
            r.Float(*it, "depth", l.vibratoDepth, 0.0f, 24.0f);
            r.Float(*it, "delay", l.vibratoDelay, 0.0f, kMaxSeconds);
        }
    }
    readCutoff(r, j, "lowpass", l.lowpass);
    readCutoff(r, j, "highpass", l.highpass);
}

// Each effect type accepts its own set of keys, so Object is called per branch and its result can
// be ignored: j is already known to be an object. Whatever can't be read leaves a gain of 1, which
// changes nothing in the mix.
void readEffect(Reader& r, const json& j, SynthEffect& e) {
    if (!j.is_object()) {
        r.Error("expected an object");
        return;
    }
    std::string type;
    if (!r.String(j, "type", type)) {
        // String has already reported a "type" that is not a string; only a missing one still
        // needs a message.
        if (!j.contains("type")) r.Error("an effect needs a \"type\"");
        e.type = SynthEffect::Type::Gain; // a no-op stands in for what could not be read
        return;
    }
    if (type == "lowpass" || type == "highpass") {
        e.type = type == "lowpass" ? SynthEffect::Type::LowPass : SynthEffect::Type::HighPass;
        r.Object(j, {"type", "cutoff"});
        r.Float(j, "cutoff", e.cutoff, 10.0f, 40000.0f);
    } else if (type == "echo") {
        e.type = SynthEffect::Type::Echo;
        r.Object(j, {"type", "delay", "feedback", "mix"});
        r.Float(j, "delay", e.delay, 0.01f, 2.0f);
        r.Float(j, "feedback", e.feedback, 0.0f, 0.95f);
        r.Float(j, "mix", e.mix, 0.0f, 1.0f);
    } else if (type == "gain") {
        e.type = SynthEffect::Type::Gain;
        r.Object(j, {"type", "gain"});
        r.Float(j, "gain", e.gain, 0.0f, 16.0f);
    } else {
        Reader::Scope s(r, "type");
        r.Error("unknown effect \"" + type + "\" (lowpass, highpass, echo or gain)");
    }
}

// Splits on whitespace and '|'. The pieces are views into s, so the text must outlive them. Runs
// of separators, also at the end, give no empty tokens.
std::vector<std::string_view> splitTokens(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '|'))
            ++i;
        size_t b = i;
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '|'))
            ++i;
        if (i > b) out.push_back(s.substr(b, i - b));
    }
    return out;
}

// Accepts a length above 0 and up to 1024 beats. strtod needs a terminated string, hence the copy,
// and it stops at the first character it can't use, so end is compared with the end of the text:
// "1.5" passes and "2x" does not.
bool parseBeats(std::string_view s, float& out) {
    if (s.empty() || s.size() > 16) return false;
    std::string t(s);
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    if (end != t.c_str() + t.size() || !std::isfinite(v) || v <= 0 || v > 1024) return false;
    out = static_cast<float>(v);
    return true;
}

// Places tokens one after another, each starting where the one before ended. With a step of 1, "E5
// G5 A5:2 - C5+E5+G5:4" starts its tokens at beats 0, 1, 2, 4 and 5 and gives a cycle of 9 beats.
// Rests make no event and only move the beat. t.step must already be set, as it is the length of a
// token without ':'.
void readNotes(Reader& r, const std::string& text, SynthTrack& t) {
    Reader::Scope s(r, "notes");
    float beat = 0;
    auto tokens = splitTokens(text);
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string_view tok = tokens[i];
        std::string_view head = tok, len;
        if (auto colon = tok.find(':'); colon != std::string_view::npos) {
            head = tok.substr(0, colon);
            len = tok.substr(colon + 1);
        }
        float beats = t.step;
        if (tok.find(':') != std::string_view::npos) {
            if (!parseBeats(len, beats)) {
                r.Error("token " + std::to_string(i + 1) + " \"" + std::string(tok) + "\": bad length in beats");
                // Without a usable length the token takes no time, so later notes move forward.
                continue;
            }
        }
        SynthEvent ev;
        ev.beat = beat;
        ev.beats = beats;
        // Moved on before the names are checked, so a misspelt note leaves a gap of its length and
        // the rest of the melody keeps its place.
        beat += beats;
        if (head == "-") continue;
        bool ok = !head.empty();
        size_t p = 0;
        // p may equal the size so that a trailing '+' is caught: "C4+" leads to one more, empty
        // part, which ParseNoteName refuses. One bad part rejects the whole chord.
        while (ok && p <= head.size()) {
            size_t plus = head.find('+', p);
            std::string_view part = head.substr(p, plus == std::string_view::npos ? std::string_view::npos : plus - p);
            auto m = ParseNoteName(part);
            if (!m) {
                ok = false;
                break;
            }
            ev.notes.push_back(*m);
            if (plus == std::string_view::npos) break;
            p = plus + 1;
        }
        if (!ok || ev.notes.size() > kMaxChord) {
            r.Error("token " + std::to_string(i + 1) + " \"" + std::string(tok) + "\" is not a note, chord or rest");
            continue;
        }
        if (t.events.size() >= kMaxEventsPerTrack) {
            r.Error("more than " + std::to_string(kMaxEventsPerTrack) + " notes");
            break;
        }
        t.events.push_back(std::move(ev));
    }
    t.cycleBeats = beat;
}

// Each character that isn't a separator takes one step. With a step of 0.25, "x...x...x..xx..."
// has hits at beats 0, 1, 2, 2.75 and 3 and a cycle of 4 beats. Events keep an empty notes list,
// which marks them as drum hits. A character that isn't understood is reported and takes no time.
void readPattern(Reader& r, const std::string& text, SynthTrack& t) {
    Reader::Scope s(r, "pattern");
    float beat = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ' ' || c == '|' || c == '\t' || c == '\n') continue;
        if (c == 'x' || c == 'X') {
            if (t.events.size() >= kMaxEventsPerTrack) {
                r.Error("more than " + std::to_string(kMaxEventsPerTrack) + " hits");
                break;
            }
            SynthEvent ev;
            ev.beat = beat;
            ev.beats = t.step;
            ev.velocity = c == 'X' ? 1.0f : 0.7f;
            t.events.push_back(ev);
        } else if (c != '.' && c != '-') {
            // The position counts every character of the text from 1, spaces and bars included.
            r.Error("character " + std::to_string(i + 1) + " '" + std::string(1, c) + "' is not 'x', 'X', '.' or '-'");
            continue;
        }
        beat += t.step;
    }
    t.cycleBeats = beat;
}

void readMusic(Reader& r, const json& j, SynthMusic& m) {
    if (!r.Object(j, {"tempo", "bars", "beatsPerBar", "transpose", "instruments", "tracks"})) return;
    r.Float(j, "tempo", m.tempo, 20.0f, 400.0f);
    r.Int(j, "bars", m.bars, 1, 64);
    r.Int(j, "beatsPerBar", m.beatsPerBar, 1, 16);
    r.Int(j, "transpose", m.transpose, -48, 48);
    // Checked once tempo, bars and beatsPerBar are all known. A loop that is too long is reported
    // and then cut to whole bars: at tempo 60 with 4 beats a bar lasts 4 s, so 64 bars become 15.
    // One bar always fits, as the longest possible, 16 beats at tempo 20, lasts 48 s.
    if (m.seconds() > kMaxSeconds) {
        r.Error("the loop lasts " + std::to_string(m.seconds()) + " seconds; at most 60 are allowed");
        m.bars = std::max(1, static_cast<int>(kMaxSeconds / (m.beatsPerBar * m.beatSeconds())));
    }
    // Read before the tracks, whatever their order in the JSON, because each track's instrument
    // name is looked up in this map.
    if (auto it = j.find("instruments"); it != j.end()) {
        Reader::Scope s(r, "instruments");
        if (!it->is_object()) {
            r.Error("expected an object of instruments by name");
        } else {
            for (auto ii = it->begin(); ii != it->end(); ++ii) {
                if (!ii.key().empty() && ii.key()[0] == '#') continue;
                Reader::Scope si(r, ii.key());
                std::vector<SynthLayer> layers;
                if (ii->is_array()) {
                    if (ii->empty() || ii->size() > 16) r.Error("expected 1 to 16 layers");
                    for (size_t k = 0; k < ii->size() && k < 16; ++k) {
                        Reader::Scope sk(r, std::to_string(k));
                        SynthLayer l;
                        readLayer(r, (*ii)[k], l);
                        layers.push_back(std::move(l));
                    }
                } else {
                    SynthLayer l;
                    // An instrument that can't be read is still stored, as a default layer, so
                    // tracks naming it don't raise a second error.
                    readLayer(r, *ii, l);
                    layers.push_back(std::move(l));
                }
                if (!layers.empty()) m.instruments[ii.key()] = std::move(layers);
            }
        }
    }
    auto it = j.find("tracks");
    if (it == j.end()) return;
    Reader::Scope s(r, "tracks");
    if (!it->is_array()) {
        r.Error("expected a list of tracks");
        return;
    }
    for (size_t i = 0; i < it->size() && i < 32; ++i) {
        Reader::Scope si(r, std::to_string(i));
        const json& tj = (*it)[i];
        if (!r.Object(tj, {"instrument", "notes", "pattern", "step", "gate", "gain", "transpose"})) continue;
        SynthTrack t;
        if (!r.String(tj, "instrument", t.instrument)) {
            if (!tj.contains("instrument")) r.Error("a track needs an \"instrument\"");
            continue;
        }
        // The recipe's own instruments are looked up first, then the built-in drums.
        if (!m.instruments.count(t.instrument) && !SynthBuiltInInstrument(t.instrument)) {
            Reader::Scope sn(r, "instrument");
            r.Error("unknown instrument \"" + t.instrument + "\"");
            continue;
        }
        bool hasNotes = tj.contains("notes"), hasPattern = tj.contains("pattern");
        // Equal flags cover both mistakes: neither key given, and both given.
        if (hasNotes == hasPattern) {
            r.Error("a track needs either \"notes\" or \"pattern\"");
            continue;
        }
        t.pattern = hasPattern;
        // The default step depends on the kind of track, a quarter beat for patterns and one beat
        // for notes, so it is set before "step" may replace it and before the text is read.
        t.step = hasPattern ? 0.25f : 1.0f;
        r.Float(tj, "step", t.step, 1.0f / 32.0f, 64.0f);
        r.Float(tj, "gate", t.gate, 0.01f, 4.0f);
        r.Float(tj, "gain", t.gain, 0.0f, 4.0f);
        r.Int(tj, "transpose", t.transpose, -48, 48);
        std::string text;
        if (!r.String(tj, hasPattern ? "pattern" : "notes", text)) continue;
        if (hasPattern)
            readPattern(r, text, t);
        else
            readNotes(r, text, t);
        // A cycle of no length could not be repeated to fill the loop. A sequence of rests has a
        // length and is accepted, though it has no events.
        if (t.cycleBeats <= 0) {
            Reader::Scope sn(r, hasPattern ? "pattern" : "notes");
            r.Error("the sequence is empty");
            continue;
        }
        m.tracks.push_back(std::move(t));
    }
    if (it->size() > 32) r.Error("at most 32 tracks");
}

} // namespace

// Takes a letter in either case, an optional '#' or 'b', and an octave of one digit that may be
// negative. "Bb2" is 11 - 1 = 10 within the octave, plus 12 × (2 + 1), so 46. An accidental may
// cross the octave: "Cb4" is 59, the same as "B3". Results outside 0..127 are refused, so "G9"
// (127) is the highest note and "G#9" is not one.
std::optional<int> ParseNoteName(std::string_view s) {
    if (s.size() < 2 || s.size() > 4) return std::nullopt;
    static const int base[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    char letter = s[0];
    if (letter >= 'a' && letter <= 'g') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int pc = base[letter - 'A'];
    size_t i = 1;
    if (s[i] == '#') {
        ++pc;
        ++i;
    } else if (s[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= s.size()) return std::nullopt;
    bool negative = s[i] == '-';
    if (negative) ++i;
    if (i + 1 != s.size() || s[i] < '0' || s[i] > '9') return std::nullopt;
    int octave = (s[i] - '0') * (negative ? -1 : 1);
    int midi = 12 * (octave + 1) + pc;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

// Equal temperament around note 69 at 440 Hz: 12 notes up doubles the frequency, so 81 gives 880
// Hz and 57 gives 220 Hz.
float NoteFrequency(int midi) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

// Returns null for an unknown name. The kit is built once, on the first call, which C++ makes safe
// between threads, and is never changed afterwards, so the pointers stay valid for the rest of the
// program. std::less<> lets the map be searched with a string_view without making a string.
const std::vector<SynthLayer>* SynthBuiltInInstrument(std::string_view name) {
    static const std::map<std::string, std::vector<SynthLayer>, std::less<>> kit = [] {
        std::map<std::string, std::vector<SynthLayer>, std::less<>> m;
        SynthLayer body; // a sine thump falling two octaves
        body.frequency = 150;
        body.duration = 0.2f;
        body.envelope = {0.001f, 0.22f, 0.0f, 0.02f};
        // Two octaves down from 150 Hz ends at 37.5 Hz, reached after 0.09 s.
        body.sweepSemitones = -24;
        body.sweepTime = 0.09f;
        SynthLayer click;
        click.wave = SynthWave::Noise;
        click.duration = 0.004f;
        click.gain = 0.3f;
        click.envelope = {0.0005f, 0.01f, 0.0f, 0.005f};
        click.lowpass = {3000, 3000};
        m["kick"] = {body, click};
        SynthLayer rattle;
        // The noise layers of the kit leave frequency at 0, which means white noise; equal cutoff
        // ends keep their filters still.
        rattle.wave = SynthWave::Noise;
        rattle.duration = 0.1f;
        rattle.gain = 0.55f;
        rattle.envelope = {0.001f, 0.14f, 0.0f, 0.04f};
        rattle.highpass = {900, 900};
        SynthLayer tone;
        tone.wave = SynthWave::Triangle;
        tone.frequency = 190;
        tone.duration = 0.06f;
        tone.gain = 0.45f;
        tone.envelope = {0.001f, 0.07f, 0.0f, 0.02f};
        m["snare"] = {rattle, tone};
        SynthLayer hat;
        hat.wave = SynthWave::Noise;
        hat.duration = 0.02f;
        hat.gain = 0.3f;
        hat.envelope = {0.0005f, 0.04f, 0.0f, 0.01f};
        hat.highpass = {7000, 7000};
        m["hat"] = {hat};
        return m;
    }();
    auto it = kit.find(name);
    return it == kit.end() ? nullptr : &it->second;
}

// Expects a fresh out: layers and effects are appended, and fields not in j are left as they are.
// A false result does not mean that out is empty; what could be read is in it, except when j isn't
// an object, where nothing is read.
bool SynthRecipe::Parse(const nlohmann::json& j, SynthRecipe& out, const std::string& source,
                        std::vector<std::string>* errors, const std::string& basePath) {
    Reader r(source, errors, basePath);
    if (!r.Object(j, {"name", "volume", "pitch", "channels", "frequency", "length", "loop", "peak", "seed", "layers",
                      "music", "effects"}))
        return false;
    if (!r.String(j, "name", out.name) && !j.contains("name")) r.Error("a recipe needs a \"name\"");
    r.Range(j, "volume", out.minVolume, out.maxVolume, 0.0f, 1.0f);
    r.Range(j, "pitch", out.minPitch, out.maxPitch, 0.01f, 3.0f);
    int channels = out.channels;
    if (r.Int(j, "channels", channels, 1, 2)) out.channels = channels;
    r.Int(j, "frequency", out.frequency, 8000, 96000);
    r.Float(j, "length", out.length, 0.001f, kMaxSeconds);
    bool loop = false;
    // Set only when given, so that loops() can otherwise fall back on whether the recipe has
    // music.
    if (r.Bool(j, "loop", loop)) out.loop = loop;
    r.Float(j, "peak", out.peak, 0.0f, 1.0f);
    if (auto it = j.find("seed"); it != j.end()) {
        Reader::Scope s(r, "seed");
        // Only the low 32 bits are kept, so 4294967297 gives the same seed as 1.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<int64_t>() >= 0))
            out.seed = static_cast<uint32_t>(it->get<uint64_t>());
        else
            r.Error("expected a whole number of zero or more");
    }
    if (auto it = j.find("layers"); it != j.end()) {
        Reader::Scope s(r, "layers");
        if (!it->is_array()) {
            r.Error("expected a list of layers");
        } else {
            if (it->size() > kMaxLayers) r.Error("at most " + std::to_string(kMaxLayers) + " layers");
            for (size_t i = 0; i < it->size() && i < kMaxLayers; ++i) {
                Reader::Scope si(r, std::to_string(i));
                SynthLayer l;
                readLayer(r, (*it)[i], l);
                // Entries that aren't objects are dropped, so a list of nothing else still counts
                // as having no layers in the check at the end.
                if ((*it)[i].is_object()) out.layers.push_back(std::move(l));
            }
        }
    }
    if (auto it = j.find("music"); it != j.end()) {
        Reader::Scope s(r, "music");
        SynthMusic m;
        readMusic(r, *it, m);
        // Music that isn't an object stays unset; an empty SynthMusic here would make the recipe
        // loop and pass the check for content below.
        if (it->is_object()) out.music = std::move(m);
    }
    if (auto it = j.find("effects"); it != j.end()) {
        Reader::Scope s(r, "effects");
        if (!it->is_array()) {
            r.Error("expected a list of effects");
        } else {
            for (size_t i = 0; i < it->size() && i < 32; ++i) {
                Reader::Scope si(r, std::to_string(i));
                SynthEffect e;
                readEffect(r, (*it)[i], e);
                // Effects are stored in list order, the order in which they apply. An unreadable
                // one is stored too, as a gain of 1.
                out.effects.push_back(e);
            }
            if (it->size() > 32) r.Error("at most 32 effects");
        }
    }
    if (out.layers.empty() && !out.music) r.Error("a recipe needs \"layers\" or \"music\"");
    return r.errorCount() == 0;
}

// Gives nullopt only for text that isn't JSON. Parse's result is not passed on, so a recipe with
// bad fields still comes back with the good ones; a caller that must refuse it has to pass errors
// and look whether anything was added.
std::optional<SynthRecipe> SynthRecipe::FromText(std::string_view text, const std::string& source,
                                                 std::vector<std::string>* errors) {
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        std::string line = source + ": byte " + std::to_string(e.byte) + ": not valid JSON";
        Log::Error(line);
        if (errors) errors->push_back(line);
        return std::nullopt;
    }
    SynthRecipe r;
    Parse(j, r, source, errors);
    return r;
}

} // namespace engine
