// Clips whose samples are made later: made once, whichever thread asks first, and the same for every reader.

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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
    EXPECT_EQ(clip->raw()[999], 0.5f);
}

} // namespace
