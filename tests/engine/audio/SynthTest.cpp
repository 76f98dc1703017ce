/*
 * Renders recipes to clips and measures the samples: length, level around a time, pitch by zero
 * crossings and brightness by spectral centroid. Recipes come from the fixture catalogue or from
 * JSON text in the test, and pass through Synth::Render and samplesOf to the measurements. Many of
 * the texts use the envelope [0, 0, 1, 0], which holds full level with no ramps, so that times and
 * levels can be worked out by hand. The last test holds Deferred to the results of Render.
 */
#include "engine/audio/Synth.h"
#include "engine/Log.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

using namespace engine;
using namespace audiotest;

namespace {

nlohmann::json fixtureCatalogue() {
    std::ifstream in(std::string(RUNNER_TEST_FIXTURES) + "/audio/recipes.json");
    // If the file can't be opened the stream yields nothing and parse throws, so a wrong fixture
    // path shows up as a failed test.
    return nlohmann::json::parse(in);
}

SynthRecipe fixtureRecipe(const std::string& name) {
    // Read from disk on the first call only and kept for the later ones.
    static const nlohmann::json catalogue = fixtureCatalogue();
    for (auto& j : catalogue["clips"])
        if (j["name"] == name) {
            SynthRecipe r;
            std::vector<std::string> errors;
            EXPECT_TRUE(SynthRecipe::Parse(j, r, "recipes.json", &errors)) << (errors.empty() ? "" : errors[0]);
            return r;
        }
    // The test is marked as failed but goes on with an empty recipe, since a helper that returns a
    // value can't use ASSERT.
    ADD_FAILURE() << "no recipe " << name;
    return {};
}

SynthRecipe recipe(const char* text) {
    std::vector<std::string> errors;
    auto r = SynthRecipe::FromText(text, "test", &errors);
    // FromText can return a recipe with its bad fields skipped, and a test would then measure
    // another sound than the one it wrote down, so the error list must be empty too.
    EXPECT_TRUE(r && errors.empty()) << (errors.empty() ? "" : errors[0]);
    return r ? *r : SynthRecipe{};
}

std::vector<float> render(const char* text) {
    // The temporary clip lives until the end of this expression, and samplesOf returns its own
    // vector, so nothing refers to the clip afterwards.
    return samplesOf(*Synth::Render(recipe(text)));
}

// Largest level in a short window around a time.
float levelAt(const std::vector<float>& x, double seconds, int rate = 44100) {
    // The time has to lie within the signal. The window is cut at both ends: at 0.005 s, c and
    // half are both 220, so it starts at sample 0.
    size_t c = static_cast<size_t>(seconds * rate);
    size_t half = rate / 200; // 5 ms, a couple of periods of the test tones
    return peak(std::vector<float>(x.begin() + (c > half ? c - half : 0), x.begin() + std::min(x.size(), c + half)));
}

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }
};

} // namespace

TEST_F(SynthTest, FixtureRecipesHaveTheirLengthsAndPeaks) {
    struct Case {
        const char* name;
        float minLength, maxLength;
        int channels;
        float peak;
    } cases[] = {
        {"coin_chime", 0.2f, 0.6f, 1, 0.8f},
        {"crash", 0.3f, 0.6f, 1, 0.9f},
        {"whoosh", 0.6f, 0.7f, 1, 0.7f},
        {"city_loop", 3.75f, 3.75f, 2, 0.8f}, // 2 bars of 4 beats at 128 beats a minute
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = Synth::Render(fixtureRecipe(c.name));
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->frequency(), 44100);
        EXPECT_EQ(clip->channels(), c.channels);
        // The small margin allows for float rounding, and for lengths that are whole numbers of
        // frames. With equal bounds, as for the loop, it is the whole tolerance.
        EXPECT_GE(clip->length(), c.minLength - 1e-4f);
        EXPECT_LE(clip->length(), c.maxLength + 1e-4f);
        EXPECT_NEAR(clip->Peak(), c.peak, 1e-4f);
    }
}

TEST_F(SynthTest, ChimeIsBrightCrashIsLowAndWhooshRises) {
    auto chime = samplesOf(*Synth::Render(fixtureRecipe("coin_chime")));
    auto crash = samplesOf(*Synth::Render(fixtureRecipe("crash")));
    EXPECT_GT(spectralCentroid(chime, 44100), 1500.0);
    EXPECT_LT(spectralCentroid(crash, 44100), 500.0);

    auto whoosh = samplesOf(*Synth::Render(fixtureRecipe("whoosh")));
    // At 0.6 s or more a third has at least 8820 samples, enough for eight windows of the
    // centroid.
    size_t third = whoosh.size() / 3;
    std::vector<float> early(whoosh.begin(), whoosh.begin() + third), late(whoosh.end() - third, whoosh.end());
    EXPECT_GT(spectralCentroid(late, 44100), 2.0 * spectralCentroid(early, 44100));
}

TEST_F(SynthTest, OscillatorsSoundAtTheirPitch) {
    struct Case {
        const char* wave;
        double hz;
    } cases[] = {{"sine", 440}, {"square", 440}, {"saw", 220}, {"triangle", 660}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.wave);
        // to_string writes 440 as 440.000000, which is still a valid JSON number. With no release,
        // the clip is exactly the duration: 0.5 * 44100 = 22050 samples.
        std::string text = std::string(R"({"name": "t", "layers": [{"wave": ")") + c.wave + R"(", "freq": )" +
                           std::to_string(c.hz) + R"(, "duration": 0.5, "envelope": [0, 0, 1, 0]}]})";
        auto x = samplesOf(*Synth::Render(recipe(text.c_str())));
        ASSERT_EQ(x.size(), 22050u);
        EXPECT_NEAR(zeroCrossingHz(x, 44100), c.hz, c.hz * 0.02);
        EXPECT_GT(peak(x), 0.9f);
    }
    auto noise = render(R"({"name": "n", "layers": [{"wave": "noise", "duration": 0.5, "envelope": [0, 0, 1, 0]}]})");
    // Samples independent of each other change sign about half the time, which reads as a quarter
    // of the rate, 11025 Hz. A pitched wave would stay far below 5000.
    EXPECT_GT(zeroCrossingHz(noise, 44100), 5000.0);
}

TEST_F(SynthTest, EnvelopeShapesTheLevel) {
    // Attack 0.1 s, decay 0.1 s to 0.5, held to 0.4 s, released over 0.1 s.
    auto x = render(R"({"name": "e", "layers": [{"freq": 1000, "duration": 0.4,
                        "envelope": {"attack": 0.1, "decay": 0.1, "sustain": 0.5, "release": 0.1}}]})");
    EXPECT_EQ(x.size(), static_cast<size_t>(0.5 * 44100));
    // The attack is a straight line, so half way up is 0.5. The release is not: half way through
    // it the level is 0.5 * 0.5^2 = 0.125, where a straight line would give 0.25.
    struct Case {
        double t;
        float level;
    } cases[] = {{0.05, 0.5f}, {0.1, 1.0f}, {0.3, 0.5f}, {0.45, 0.125f}};
    for (auto& c : cases)
        EXPECT_NEAR(levelAt(x, c.t), c.level, 0.06f) << "at " << c.t << " s";
    // The window opens at 0.492 s with 0.08 of the release left: 0.5 * 0.08^2 is about 0.003,
    // while a straight line would still be at 0.04.
    EXPECT_LT(levelAt(x, 0.497), 0.01f);
}

TEST_F(SynthTest, SweepGlidesThePitch) {
    auto x = render(R"({"name": "s", "layers": [{"freq": 880, "duration": 0.6, "sweep": {"to": 440, "time": 0.4},
                        "envelope": [0, 0, 1, 0]}]})");
    // The middle of this window is at 25 ms. A glide even in semitones has then gone down 12 *
    // 0.025 / 0.4 = 0.75, and 880 * 2^(-0.75 / 12) is about 843.
    EXPECT_NEAR(zeroCrossingHz(channel(x, 1, 0, 0, 2205), 44100), 843, 15);      // first 50 ms, still gliding
    EXPECT_NEAR(zeroCrossingHz(channel(x, 1, 0, 19845, 26460), 44100), 440, 10); // after the glide
}

TEST_F(SynthTest, EchoRepeatsTheSoundAtItsDelayAndLevel) {
    auto x = render(R"({"name": "click", "layers": [{"freq": 2000, "duration": 0.01, "envelope": [0, 0, 1, 0]}],
                        "effects": [{"type": "echo", "delay": 0.1, "feedback": 0.5, "mix": 0.4}]})");
    // Each time is the middle of a 10 ms click. The first repeat has the level of the mix, 0.4,
    // and the next is that times the feedback, 0.2. At 0.06 s, between the click and its first
    // repeat, there must be silence.
    EXPECT_NEAR(levelAt(x, 0.005), 1.0f, 0.02f);
    EXPECT_NEAR(levelAt(x, 0.105), 0.4f, 0.02f);
    EXPECT_NEAR(levelAt(x, 0.205), 0.2f, 0.02f);
    EXPECT_LT(levelAt(x, 0.06), 0.01f);
}

TEST_F(SynthTest, MusicPlaysNotesAtTheTempoAndTranspose) {
    // One bar at 60 beats a minute: A4 for two beats, a rest, then A5.
    const char* base = R"({"name": "m", "music": {"tempo": 60, "bars": 1, "transpose": %d,
        "instruments": {"tone": {"envelope": [0, 0, 1, 0]}},
        "tracks": [{"instrument": "tone", "notes": "A4:2 - A5", "gate": 1}]}})";
    for (int transpose : {0, 12}) {
        SCOPED_TRACE(transpose);
        char text[512];
        // base is used as a printf format, so a percent sign added to the recipe would have to be
        // doubled.
        std::snprintf(text, sizeof text, base, transpose);
        auto clip = Synth::Render(recipe(text));
        EXPECT_FLOAT_EQ(clip->length(), 4.0f);
        auto x = samplesOf(*clip);
        // Twelve semitones up is one octave, which doubles the pitches and, with them, the
        // tolerances.
        double k = transpose ? 2.0 : 1.0;
        // From 0.1 to 1.9 s, inside the first note, which fills its two seconds at gate 1. The
        // windows below keep clear of the note edges in the same way.
        EXPECT_NEAR(zeroCrossingHz(channel(x, 1, 0, 4410, 83790), 44100), 440 * k, 4 * k);
        EXPECT_LT(peak(channel(x, 1, 0, 2 * 44100 + 500, 3 * 44100 - 500)), 1e-4f); // the rest
        EXPECT_NEAR(zeroCrossingHz(channel(x, 1, 0, 3 * 44100 + 2000, 4 * 44100 - 2000), 44100), 880 * k, 8 * k);
    }
}

TEST_F(SynthTest, DrumPatternsHitOnTheirSteps) {
    auto x = render(R"({"name": "d", "music": {"tempo": 120, "bars": 1,
        "tracks": [{"instrument": "kick", "pattern": "x.......x......."}]}})");
    ASSERT_EQ(x.size(), 88200u); // four beats of half a second
    // Hits at 0 and at beat 2 (1 s); silence well after each has died away.
    EXPECT_GT(levelAt(x, 0.02), 0.3f);
    // The pattern spreads 16 steps over four beats, so a step is a quarter beat or 0.125 s, and
    // the second hit, on step 8, falls at 1 s.
    EXPECT_GT(levelAt(x, 1.02), 0.3f);
    EXPECT_LT(levelAt(x, 0.7), 0.01f);
    EXPECT_LT(levelAt(x, 1.7), 0.01f);
}

TEST_F(SynthTest, LoopsWrapTheirTailToTheStart) {
    // A note that starts late in the loop and rings past its end is heard at the start.
    auto x = render(R"({"name": "w", "loop": true, "length": 1.0,
                        "layers": [{"freq": 500, "start": 0.9, "duration": 0.3, "envelope": [0, 0, 1, 0]}]})");
    ASSERT_EQ(x.size(), 44100u);
    // The note runs from 0.9 to 1.2 s, so its last 0.2 s land on 0 to 0.2 s. This looks at the
    // middle of that part, and the next line at the gap before the note starts.
    EXPECT_GT(levelAt(x, 0.1), 0.9f);
    EXPECT_LT(levelAt(x, 0.5), 1e-4f);
}

TEST_F(SynthTest, RecipesRenderTheSameEveryTimeAndSeedsDiffer) {
    const char* a = R"({"name": "n", "seed": 1, "layers": [{"wave": "noise", "duration": 0.1}]})";
    const char* b = R"({"name": "n", "seed": 2, "layers": [{"wave": "noise", "duration": 0.1}]})";
    // Compared without a tolerance: noise must come out with equal samples for the same seed. The
    // two recipes differ in the seed alone, so a difference can't come from the name.
    EXPECT_EQ(render(a), render(a));
    EXPECT_NE(render(a), render(b));
}

TEST_F(SynthTest, StereoLayersPan) {
    auto x = render(R"({"name": "p", "channels": 2, "layers": [{"freq": 300, "pan": -1, "duration": 0.1}]})");
    EXPECT_GT(peak(channel(x, 2, 0)), 0.9f);
    // Exactly zero: a layer panned fully to one side adds nothing to the other.
    EXPECT_EQ(peak(channel(x, 2, 1)), 0.0f);
}

// A clip made by Deferred stands at once with Render's length, and its samples, made when first read, are Render's.
TEST_F(SynthTest, DeferredClipsHaveTheLengthAndTheSamplesOfRenderedOnes) {
    std::vector<SynthRecipe> recipes;
    for (const char* name : {"coin_chime", "crash", "whoosh", "city_loop"})
        recipes.push_back(fixtureRecipe(name));
    // These reach their length in different ways. The cut voice would end at 0.45 s but the clip
    // stops at 0.2 s, and the long one would end only at 70 s. Frames has to agree with Render on
    // all of them.
    for (const char* text : {
             // an echo's tail lengthens the clip
             R"({"name": "echo", "layers": [{"freq": 400, "duration": 0.1}],
                 "effects": [{"type": "echo", "delay": 0.12, "feedback": 0.4, "mix": 0.5}]})",
             // a given length cuts a voice that starts late
             R"({"name": "cut", "length": 0.2, "layers": [{"freq": 300, "start": 0.15, "duration": 0.3}]})",
             // a loop of its natural length, with effects over its wrapped tail
             R"({"name": "loop", "loop": true, "channels": 2, "layers": [{"wave": "noise", "duration": 0.2}],
                 "effects": [{"type": "lowpass", "cutoff": 900}]})",
             // no voice sounds: a short silent clip
             R"({"name": "silent", "layers": [{"freq": 300, "duration": 0.1, "gain": 0}]})",
             // longer than a clip may be
             R"({"name": "long", "layers": [{"freq": 100, "start": 30, "duration": 40}]})",
         })
        recipes.push_back(recipe(text));
    for (const SynthRecipe& r : recipes) {
        SCOPED_TRACE(r.name);
        auto rendered = Synth::Render(r);
        auto deferred = Synth::Deferred(r);
        // Asked before samplesOf below, which is the read that makes the samples; after it the
        // same question must be answered with true.
        EXPECT_FALSE(deferred->realised());
        EXPECT_EQ(Synth::Frames(r), static_cast<size_t>(rendered->samples()));
        EXPECT_EQ(deferred->samples(), rendered->samples());
        EXPECT_EQ(deferred->channels(), rendered->channels());
        EXPECT_EQ(deferred->frequency(), rendered->frequency());
        // Exact equality, so putting off the work may not change a single sample.
        EXPECT_EQ(samplesOf(*deferred), samplesOf(*rendered));
        EXPECT_TRUE(deferred->realised());
    }
}
