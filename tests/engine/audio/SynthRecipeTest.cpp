/*
 * Checks how JSON becomes a SynthRecipe: what the fields are read into, where an error message
 * points, and what is kept when a field is bad. FromText starts from text and so also meets syntax
 * errors, Parse takes JSON that is already parsed, and AddCatalogue puts a list of recipes into
 * the clip library. Log counts run on across tests, so a test compares with a count taken before,
 * or subscribes for the length of one call.
 */
#include "engine/audio/SynthRecipe.h"
#include "engine/Log.h"
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;

namespace {

// The library is static and shared by the whole process. It is cleared before a test as well as
// after, so names left by another suite can't be found here and none made here stay behind.
class SynthRecipeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        AudioClipLibrary::Clear();
    }
    void TearDown() override {
        AudioClipLibrary::Clear();
        Log::SetConsole(true);
    }
};

// One message per line, so a test can search all errors at once and print them when it fails.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (auto& e : v)
        s += e + "\n";
    return s;
}

} // namespace

TEST_F(SynthRecipeTest, ReadsEveryPartOfTheFormat) {
    auto r = SynthRecipe::FromText(R"({
        "name": "all", "volume": [0.2, 0.4], "pitch": 1.5, "channels": 2, "frequency": 22050, "length": 2,
        "loop": true, "peak": 0.5, "seed": 9, "#note": "comments are skipped",
        "layers": [{"wave": "square", "note": "A5", "chord": [0, 4, 7], "start": 0.1, "duration": 0.2, "gain": 0.5,
                    "duty": 0.25, "pan": 0.5, "envelope": [0.01, 0.02, 0.3, 0.04], "sweep": {"to": 440, "time": 0.1},
                    "vibrato": {"rate": 6, "depth": 0.5, "delay": 0.05}, "lowpass": {"from": 300, "to": 3000},
                    "highpass": 50}],
        "effects": [{"type": "echo", "delay": 0.2, "feedback": 0.4, "mix": 0.3}, {"type": "lowpass", "cutoff": 900}],
        "music": {"tempo": 90, "bars": 2, "beatsPerBar": 3, "transpose": -2,
                  "instruments": {"bass": [{"wave": "saw"}, {"wave": "sine", "gain": 0.5}]},
                  "tracks": [{"instrument": "bass", "notes": "C3:2 - E3+G3", "step": 0.5, "gate": 0.7},
                             {"instrument": "hat", "pattern": "x.X- | x", "step": 0.5, "gain": 0.3}]}})",
                                   "all.json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->name, "all");
    EXPECT_FLOAT_EQ(r->minVolume, 0.2f);
    EXPECT_FLOAT_EQ(r->maxVolume, 0.4f);
    // A single number sets both ends of the range, where the volume above gave them as a pair.
    EXPECT_FLOAT_EQ(r->minPitch, 1.5f);
    EXPECT_FLOAT_EQ(r->maxPitch, 1.5f);
    EXPECT_EQ(r->channels, 2);
    EXPECT_EQ(r->frequency, 22050);
    EXPECT_TRUE(r->loops());
    EXPECT_EQ(r->seed.value_or(0), 9u);
    ASSERT_EQ(r->layers.size(), 1u);
    const SynthLayer& l = r->layers[0];
    EXPECT_EQ(l.wave, SynthWave::Square);
    // A5 is twelve semitones above A4, so twice 440 Hz.
    EXPECT_NEAR(l.frequency, 880.0f, 0.01f);
    EXPECT_EQ(l.chord, (std::vector<float>{0, 4, 7}));
    EXPECT_FLOAT_EQ(l.envelope.sustain, 0.3f);
    // The sweep's target is given in Hz but kept as a distance in semitones from the layer's own
    // pitch: 12 * log2(440 / 880) = -12.
    EXPECT_NEAR(l.sweepSemitones, -12.0f, 1e-4f);
    EXPECT_FLOAT_EQ(l.lowpass.to, 3000.0f);
    // The filter was given as a plain number here, not as a from and to pair.
    EXPECT_FLOAT_EQ(l.highpass.from, 50.0f);
    ASSERT_EQ(r->effects.size(), 2u);
    EXPECT_EQ(r->effects[0].type, SynthEffect::Type::Echo);
    ASSERT_TRUE(r->music);
    EXPECT_FLOAT_EQ(r->music->seconds(), 4.0f); // 6 beats at 90 a minute
    ASSERT_EQ(r->music->tracks.size(), 2u);
    const SynthTrack& notes = r->music->tracks[0];
    ASSERT_EQ(notes.events.size(), 2u);          // the rest makes no event
    EXPECT_FLOAT_EQ(notes.events[1].beat, 2.5f); // two beats, then a rest of one step
    EXPECT_FLOAT_EQ(notes.events[1].beats, 0.5f);
    // E3 and G3 as written, counting from C4 = 60. The transpose of -2 is not worked into the
    // events, or they would be 50 and 53.
    EXPECT_EQ(notes.events[1].notes, (std::vector<int>{52, 55}));
    // Two beats for the first note, then a step of 0.5 each for the rest and the chord.
    EXPECT_FLOAT_EQ(notes.cycleBeats, 3.0f);
    const SynthTrack& hats = r->music->tracks[1];
    ASSERT_EQ(hats.events.size(), 3u);
    // The bar line and the spaces take no time, which leaves five steps of 0.5: hits on steps 0, 2
    // and 4 fall on beats 0, 1 and 2, and the cycle lasts 2.5 beats.
    EXPECT_FLOAT_EQ(hats.events[1].beat, 1.0f);
    // A capital X is a stronger hit than a small one.
    EXPECT_GT(hats.events[1].velocity, hats.events[0].velocity);
    EXPECT_FLOAT_EQ(hats.cycleBeats, 2.5f);
}

TEST_F(SynthRecipeTest, ErrorsNameTheirPlace) {
    // The second text is searched for within the messages, so it needs to hold only the path and
    // the start of the reason. Array elements in a path count from 0, but tokens and characters
    // inside a note text count from 1: "H9:2" is token 2 of track 0.
    struct Case {
        const char* json;
        const char* where;
    } cases[] = {
        {R"({"layers": [{}]})", "r.json: /: a recipe needs a \"name\""},
        {R"({"name": "x", "layers": [{"wave": "sinus"}]})", "r.json: /layers/0/wave: unknown wave"},
        {R"({"name": "x", "layers": [{}, {"frq": 3}]})", "r.json: /layers/1/frq: unknown field"},
        {R"({"name": "x", "layers": [{"envelope": {"sustain": 2}}]})", "/layers/0/envelope/sustain: must be between"},
        {R"({"name": "x", "layers": [{"envelope": [0, 0, 1]}]})", "/layers/0/envelope: expected [attack"},
        {R"({"name": "x", "layers": [{"note": "H4"}]})", "/layers/0/note: \"H4\" is not a note name"},
        {R"({"name": "x", "layers": [{"freq": "high"}]})", "/layers/0/freq: expected a number"},
        {R"({"name": "x", "layers": [{"chord": [0, 100]}]})", "/layers/0/chord/1: must be between"},
        {R"({"name": "x", "volume": [0.8, 0.2], "layers": [{}]})", "/volume: the minimum is above the maximum"},
        {R"({"name": "x", "channels": 3, "layers": [{}]})", "/channels: must be between 1 and 2"},
        {R"({"name": "x", "layers": [{}], "effects": [{"type": "reverb"}]})", "/effects/0/type: unknown effect"},
        {R"({"name": "x", "layers": [{}], "effects": [{"type": "echo", "feedback": 1.5}]})", "/effects/0/feedback"},
        {R"({"name": "x"})", "/: a recipe needs \"layers\" or \"music\""},
        {R"({"name": "x", "music": {"tracks": [{"instrument": "tuba", "notes": "C4"}]}})",
         "/music/tracks/0/instrument: unknown instrument \"tuba\""},
        {R"({"name": "x", "music": {"tracks": [{"instrument": "kick", "notes": "C4 H9:2"}]}})",
         "/music/tracks/0/notes: token 2 \"H9:2\" is not a note"},
        {R"({"name": "x", "music": {"tracks": [{"instrument": "kick", "notes": "C4:zero"}]}})",
         "/music/tracks/0/notes: token 1 \"C4:zero\": bad length"},
        {R"({"name": "x", "music": {"tracks": [{"instrument": "kick", "pattern": "x.o."}]}})",
         "/music/tracks/0/pattern: character 3 'o'"},
        {R"({"name": "x", "music": {"tracks": [{"instrument": "kick", "pattern": "x", "notes": "C4"}]}})",
         "/music/tracks/0: a track needs either"},
        {R"({"name": "x", "music": {"tempo": 20, "bars": 64}})", "/music: the loop lasts"},
        {R"({"name": "x", "music": {"instruments": {"lead": {"wave": 3}}}})", "/music/instruments/lead/wave"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        SynthRecipe r;
        // Parse returns false once it has found an error, even if the rest of the recipe can be
        // read. nlohmann's parse throws on bad syntax, so the cases must be valid JSON with wrong
        // contents.
        EXPECT_FALSE(SynthRecipe::Parse(nlohmann::json::parse(c.json), r, "r.json", &errors));
        EXPECT_NE(joined(errors).find(c.where), std::string::npos) << joined(errors);
    }
}

TEST_F(SynthRecipeTest, BadFieldsAreSkippedAndTheRestIsKept) {
    std::vector<std::string> errors;
    int before = Log::ErrorCount();
    auto r = SynthRecipe::FromText(
        R"({"name": "x", "length": -1, "layers": [{"wave": "saw", "gain": 99, "freq": 300}]})", "r.json", &errors);
    // Bad fields still give a recipe; a syntax error, as in the next test, gives none.
    ASSERT_TRUE(r);
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(Log::ErrorCount() - before, 2); // reported in the log too
    // The two bad values are dropped, not clamped: the length stays at its default 0, and the gain
    // of 99 leaves 1. The good frequency in the same layer is still read.
    EXPECT_EQ(r->length, 0.0f);
    ASSERT_EQ(r->layers.size(), 1u);
    EXPECT_EQ(r->layers[0].wave, SynthWave::Saw);
    EXPECT_EQ(r->layers[0].gain, 1.0f);
    EXPECT_EQ(r->layers[0].frequency, 300.0f);
}

TEST_F(SynthRecipeTest, SyntaxErrorsGiveTheirBytePosition) {
    std::vector<std::string> errors;
    EXPECT_FALSE(SynthRecipe::FromText(R"({"name": "x", "layers": [})", "r.json", &errors));
    ASSERT_EQ(errors.size(), 1u);
    // The text is 25 bytes long and the parser counts from 1, so its early end is met at byte 26.
    EXPECT_NE(errors[0].find("r.json: byte 26"), std::string::npos) << errors[0];
}

TEST_F(SynthRecipeTest, NoteNames) {
    struct Case {
        const char* name;
        int midi; // -1: not a note
    } cases[] = {{"A4", 69}, {"C4", 60}, {"c4", 60}, {"C#5", 73}, {"Bb2", 46}, {"C-1", 0}, {"G9", 127},
                 {"A9", -1}, {"H4", -1}, {"C", -1},  {"C44", -1}, {"", -1},    {"E#", -1}};
    for (auto& c : cases) {
        // Octaves start at -1, so C4 is (4 + 1) * 12 = 60 and C#5 is 6 * 12 + 1 = 73. G9 is the
        // highest note at 127; A9 would be 129 and is refused. As 0 is a real note, -1 can mark a
        // refusal.
        auto m = ParseNoteName(c.name);
        EXPECT_EQ(m.value_or(-1), c.midi) << c.name;
    }
    EXPECT_FLOAT_EQ(NoteFrequency(69), 440.0f);
    // C4 lies nine semitones below A4: 440 * 2^(-9/12) is about 261.63.
    EXPECT_NEAR(NoteFrequency(60), 261.63f, 0.01f);
}

TEST_F(SynthRecipeTest, CatalogueErrorsAreLocatedAndBadEntriesSkipped) {
    std::vector<std::string> logged;
    // The callback holds logged by reference, so it must be unsubscribed before that vector goes
    // away. Until then the test uses EXPECT, since a failing ASSERT would return with the callback
    // still in place.
    int sub = Log::Subscribe([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) logged.push_back(e.message);
    });
    auto cat = nlohmann::json::parse(R"({"clips": [
        {"name": "a", "layers": [{}]},
        {"name": "b", "layers": [{"wave": "sinus"}]},
        {"layers": [{}]},
        {"name": "a", "layers": [{"freq": 100}]}
    ]})");
    // Two of the four entries are added: the first "a", and "b" in spite of its unknown wave. The
    // entry without a name and the second "a" are refused.
    EXPECT_EQ(AudioClipLibrary::AddCatalogue(cat, "clips.json"), 2);
    Log::Unsubscribe(sub);
    std::string all = joined(logged);
    EXPECT_NE(all.find("clips.json: /clips/1/layers/0/wave: unknown wave"), std::string::npos) << all;
    EXPECT_NE(all.find("clips.json: /clips/2: a recipe needs a \"name\""), std::string::npos) << all;
    EXPECT_NE(all.find("clips.json: /clips/3: the name \"a\" is used twice"), std::string::npos) << all;
    // The first "a" stays; "b" is kept with its bad field skipped.
    ASSERT_TRUE(AudioClipLibrary::FindRecipe("a"));
    // The first "a" gives no frequency and reads 0; had the second replaced it, this would be 100.
    EXPECT_EQ(AudioClipLibrary::FindRecipe("a")->layers[0].frequency, 0.0f);
    EXPECT_TRUE(AudioClipLibrary::Find("b"));
}
