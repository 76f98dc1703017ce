// The rendered-clip cache in the data folder: bounded in size, no temporary files left behind, and failed writes
// that say why.

#include "foundation/ClipCache.h"

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClipLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using engine::Files;
namespace fs = std::filesystem;

namespace {

class ClipCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/clip_cache_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Files::SetUserDataPath(dir + "/data");
        fs::create_directories(dir + "/assets/audio");
        engine::Resources::SetRoot(dir + "/assets");
        engine::AudioClipLibrary::Clear();
        logId = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level >= engine::LogLevel::Warning) messages.push_back(e.message);
        });
    }
    void TearDown() override {
        engine::Log::Unsubscribe(logId);
        ClipCache::SetSizeLimit(-1);
        engine::AudioClipLibrary::Clear();
        engine::Resources::SetRoot("");
        Files::SetUserDataPath("");
        fs::remove_all(dir);
    }
    // A catalogue of short clips of one size, each at its own pitch.
    void catalogue(const std::vector<std::string>& names) {
        std::ofstream out(dir + "/assets/audio/test.json");
        out << "{\"clips\": [";
        for (size_t i = 0; i < names.size(); ++i)
            out << (i ? "," : "") << "{\"name\": \"" << names[i]
                << "\", \"layers\": [{\"duration\": 0.1, \"freq\": " << 200 + 100 * i << "}]}";
        out << "]}";
        engine::Resources::Refresh();
    }
    std::string fileBytes(const std::string& name) const {
        std::ifstream in(ClipCache::Folder() + "/" + name + ".clip", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::vector<float> samples(const std::string& name) {
        std::vector<float> d;
        if (auto clip = engine::AudioClipLibrary::Find(name)) clip->GetData(d);
        return d;
    }
    int64_t cacheBytes() const {
        int64_t total = 0;
        for (const std::string& f : Files::List(ClipCache::Folder()))
            total += Files::FileSize(ClipCache::Folder() + "/" + f).value_or(0);
        return total;
    }
    bool anyTemporary() const {
        for (const std::string& f : Files::List(ClipCache::Folder()))
            if (f.find(".tmp") != std::string::npos) return true;
        return false;
    }

    std::string dir;
    int logId = 0;
    std::vector<std::string> messages;
};

TEST_F(ClipCacheTest, TheCacheStaysWithinItsLimitDroppingTheOldestClips) {
    catalogue({"probe"});
    ASSERT_EQ(ClipCache::LoadCatalogue("audio/test"), 1);
    const int64_t clipBytes = cacheBytes();
    ASSERT_GT(clipBytes, 1000);
    ClipCache::Clear();
    engine::AudioClipLibrary::Clear();

    catalogue({"a", "b", "c", "d", "e"});
    ClipCache::SetSizeLimit(clipBytes * 5 / 2); // room for two
    EXPECT_EQ(ClipCache::LoadCatalogue("audio/test"), 5);
    EXPECT_LE(cacheBytes(), clipBytes * 5 / 2);
    EXPECT_EQ(Files::List(ClipCache::Folder()), (std::vector<std::string>{"d.clip", "e.clip"}));
    EXPECT_FALSE(anyTemporary());

    // The cached clips still load from the cache after a restart.
    engine::AudioClipLibrary::Clear();
    catalogue({"d", "e"});
    EXPECT_EQ(ClipCache::LoadCatalogue("audio/test"), 2);
    EXPECT_TRUE(engine::AudioClipLibrary::Find("e"));
}

TEST_F(ClipCacheTest, AFailedWriteSaysWhyAndLeavesNoTemporaryFile) {
    catalogue({"a", "b"});
    for (ClipCache::Mode mode : {ClipCache::Mode::Now, ClipCache::Mode::InBackground}) {
        SCOPED_TRACE(mode == ClipCache::Mode::Now ? "now" : "in the background");
        ClipCache::Clear();
        engine::AudioClipLibrary::Clear();
        messages.clear();
        // A folder where the clip's file should go: the rename fails.
        fs::create_directories(ClipCache::Folder() + "/a.clip/inside");
        // A temporary file left by a crash is cleared at the next load.
        std::ofstream(ClipCache::Folder() + "/b.clip.tmp") << "torn";
        EXPECT_EQ(ClipCache::LoadCatalogue("audio/test", mode), 2); // the clips are still made
        ClipCache::Finish();
        EXPECT_FALSE(anyTemporary());
        bool saidWhy = false;
        for (const std::string& m : messages)
            saidWhy =
                saidWhy || (m.find("a.clip") != std::string::npos && m.find("Is a directory") != std::string::npos);
        EXPECT_TRUE(saidWhy) << (messages.empty() ? "" : messages.front());
        EXPECT_TRUE(Files::Exists(ClipCache::Folder() + "/b.clip"));
        EXPECT_FALSE(samples("a").empty());
    }
}

// In the background the clips stand at once; their samples, and the files the worker writes, are those made at
// once, but a clip holds them only once something reads it. A later start reads the files, and the worker makes
// one torn after its header again and writes it.
TEST_F(ClipCacheTest, InTheBackgroundTheClipsAndTheFilesAreThoseMadeAtOnce) {
    const std::vector<std::string> names = {"a", "b", "c"};
    catalogue(names);
    ASSERT_EQ(ClipCache::LoadCatalogue("audio/test"), 3);
    std::vector<std::string> files;
    std::vector<std::vector<float>> made;
    for (const std::string& n : names) {
        files.push_back(fileBytes(n));
        made.push_back(samples(n));
    }
    ASSERT_NE(made[0], made[1]);
    ClipCache::Clear();
    engine::AudioClipLibrary::Clear();

    EXPECT_EQ(ClipCache::LoadCatalogue("audio/test", ClipCache::Mode::InBackground), 3);
    // Read at once, whether or not the worker got there first.
    EXPECT_EQ(samples("c"), made[2]);
    ClipCache::Finish();
    EXPECT_FALSE(engine::AudioClipLibrary::Find("a")->realised());
    EXPECT_FALSE(engine::AudioClipLibrary::Find("b")->realised());
    EXPECT_TRUE(engine::AudioClipLibrary::Find("c")->realised());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(fileBytes(names[i]), files[i]) << names[i];
        EXPECT_EQ(samples(names[i]), made[i]) << names[i];
    }

    engine::AudioClipLibrary::Clear();
    {
        std::fstream torn(ClipCache::Folder() + "/b.clip", std::ios::in | std::ios::out | std::ios::binary);
        torn.seekp(100);
        torn << "torn after its header";
    }
    EXPECT_EQ(ClipCache::LoadCatalogue("audio/test", ClipCache::Mode::InBackground), 3);
    EXPECT_EQ(engine::AudioClipLibrary::Find("b")->samples(), static_cast<int>(made[1].size()));
    ClipCache::Finish();
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(engine::AudioClipLibrary::Find(names[i])->realised()) << names[i];
        EXPECT_EQ(fileBytes(names[i]), files[i]) << names[i];
        EXPECT_EQ(samples(names[i]), made[i]) << names[i];
    }
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// A clip the mixer is about to play is made by the worker, ahead of the catalogue, and not by the mixer.
TEST_F(ClipCacheTest, InTheBackgroundTheWorkerMakesAClipTheMixerWants) {
    catalogue({"a", "b"});
    ASSERT_EQ(ClipCache::LoadCatalogue("audio/test", ClipCache::Mode::InBackground), 2);
    ClipCache::Finish();
    const auto clip = engine::AudioClipLibrary::Find("b");
    ASSERT_TRUE(clip);
    ASSERT_FALSE(clip->realised());
    clip->ReadyToPlay();
    ClipCache::Finish();
    EXPECT_TRUE(clip->realised());
    EXPECT_FALSE(engine::AudioClipLibrary::Find("a")->realised());
}

} // namespace
