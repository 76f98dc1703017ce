// Clips whose samples are made later: made once, whichever thread asks first, and the same for every reader; and
// the 16-bit steps the samples are kept in, also as worked out without a clip.

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

using engine::AudioClip;

namespace {

// Whichever thread reads a deferred clip first makes its samples, once; the others wait for them.
TEST(AudioClipTest, ADeferredClipIsMadeOnceWhoeverReadsItFirst) {
    std::atomic<int> made{0};
    auto clip = AudioClip::CreateDeferred("slow", 1000, 1, 44100, [&made](std::vector<float>& out) {
        ++made;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        out.assign(1000, 0.5f);
    });
    std::vector<float> a, b;
    std::thread other([&] { clip->GetData(a); });
    clip->Realise();
    clip->GetData(b);
    other.join();
    EXPECT_EQ(made.load(), 1);
    EXPECT_EQ(a, std::vector<float>(1000, 0.5f));
    EXPECT_EQ(a, b);
    EXPECT_NEAR(clip->raw()[999] * clip->step(), 0.5f, 1e-6f);
}

// Clips keep 16-bit steps of their loudest sample: what goes in comes back within half a step, however quiet or
// loud the clip (nothing is clipped at 1), also when a later, louder write coarsens the samples already in.
TEST(AudioClipTest, SamplesComeBackWithinHalfAStepOfTheLoudest) {
    struct Case {
        const char* name;
        std::vector<std::vector<float>> writes; // written one after another, at frame 0 and then at frame 4
        std::vector<float> want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {
        {"ordinary", {{0.5f, -0.25f, 0.125f, 1, -1, 0.3f, 0, 0.001f}}, {0.5f, -0.25f, 0.125f, 1, -1, 0.3f, 0, 0.001f}},
        {"quiet", {{0.001f, -0.0005f, 0.0001f, 0, 0, 0, 0, 0}}, {0.001f, -0.0005f, 0.0001f, 0, 0, 0, 0, 0}},
        {"louder than one", {{3, -2.5f, 0.5f, 0, 0, 0, 0, 0}}, {3, -2.5f, 0.5f, 0, 0, 0, 0, 0}},
        {"non-finite is silence", {{inf, NAN, 0.5f, -inf, 0, 0, 0, 0}}, {0, 0, 0.5f, 0, 0, 0, 0, 0}},
        {"a louder second write",
         {{0.01f, -0.02f, 0.005f, 0.0f}, {4, -1, 0.5f, 0}},
         {0.01f, -0.02f, 0.005f, 0, 4, -1, 0.5f, 0}},
        {"silent", {{0, 0, 0, 0, 0, 0, 0, 0}}, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"longer than the clip", {{0.5f, 0.25f, 0, 0, 0, 0, 0, 0.125f, 9, 9}}, {0.5f, 0.25f, 0, 0, 0, 0, 0, 0.125f}},
        {"shorter than the clip", {{0.5f, -0.7f, 0.2f}}, {0.5f, -0.7f, 0.2f, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Create("clip", 8);
        for (size_t w = 0; w < c.writes.size(); ++w)
            ASSERT_TRUE(clip->SetData(c.writes[w], static_cast<int>(w * 4)));
        float loudest = 0;
        for (float v : c.want)
            loudest = std::max(loudest, std::fabs(v));
        std::vector<float> got;
        ASSERT_TRUE(clip->GetData(got));
        ASSERT_EQ(got.size(), c.want.size());
        // Rounded once per write that coarsened the steps.
        const float tolerance = loudest / 32767 * static_cast<float>(c.writes.size()) * 0.5f + 1e-9f;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.want[i], tolerance) << "sample " << i;
        EXPECT_NEAR(clip->Peak(), loudest, tolerance);
        std::vector<float> tail(3);
        ASSERT_TRUE(clip->GetData(tail.data(), tail.size(), 5));
        EXPECT_NEAR(tail[0], c.want[5], tolerance);
        // Made in one write, the samples held are those worked out without a clip, to the bit.
        if (c.writes.size() == 1) EXPECT_EQ(AudioClip::AsHeld(c.writes[0], 8), got);
    }
}

} // namespace
