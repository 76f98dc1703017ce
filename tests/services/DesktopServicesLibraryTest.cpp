#include "QuorvelFixture.h"

#include <chrono>
#include <future>
#include <thread>

using namespace quorveltest;
using Quorvel::DesktopServicesLibrary;
using Quorvel::RecordLog;

namespace {

TEST(RecordLogTest, KeepsTheNewestRecordsInOrderPastItsLimit) {
    struct Case {
        size_t limit, reserve;
        int records;
    };
    // Under the limit; past it across several compactions; a limit of one; text far beyond what was set aside.
    const Case cases[] = {{4, 256, 3}, {4, 256, 11}, {1, 16, 5}, {50, 64, 333}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.limit << " of " << c.records);
        RecordLog log(c.limit, c.reserve);
        std::vector<std::string> all;
        for (int i = 0; i < c.records; ++i) {
            all.push_back("record " + std::to_string(i) + std::string(static_cast<size_t>(i % 7), '.'));
            log.Begin() += all.back();
        }
        const size_t kept = std::min(c.limit, all.size());
        const std::vector<std::string> newest(all.end() - static_cast<std::ptrdiff_t>(kept), all.end());
        EXPECT_EQ(log.ToVector(), newest);
        ASSERT_EQ(log.size(), kept);
        EXPECT_EQ(log[kept - 1], all.back());
    }
}

class TrackingFileTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        Quorvel::QuorvelSdk::Instance(); // reads the preferences, which waits for the writer
        engine::Files::SetBackgroundWrites(true);
    }
    void TearDown() override {
        engine::Files::SetBackgroundWrites(false);
        ServicesTest::TearDown();
    }
    static std::string file(const std::string& folder) { return folder + "/" + DesktopServicesLibrary::kTrackingFile; }
    static std::string read(const std::string& path) {
        std::string text;
        engine::Files::ReadAll(path, text);
        return text;
    }
    static void track(const char* n) { MySDKManager::TrackGameEvent("start", {{"start_times", n}}); }
    static std::string line(const char* n) {
        return std::string(R"({"eventName":"Game","data":{"game_action":"start","start_times":")") + n +
               R"("},"level":0})" + "\n";
    }
};

// With background writes the frame only hands its lines over; the writer appends them in order, and a file past
// its cap starts over at the first line that finds it so, as when each line was written at once.
TEST_F(TrackingFileTest, LinesAreWrittenOnTheWriterThreadInOrderAndNoneIsLost) {
    struct Case {
        const char* name;
        size_t before; // bytes in the file already; none: no file
        std::string expected;
    };
    const size_t cap = DesktopServicesLibrary::kMaxTrackingFileBytes;
    const Case cases[] = {
        {"no file yet", 0, line("1") + line("2") + line("3")},
        {"at the cap: one more line, then it starts over", cap, line("2") + line("3")},
        {"past the cap: starts over once", cap + 1, line("1") + line("2") + line("3")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Files::Remove(file(dir));
        if (c.before) engine::Files::WriteAtomic(file(dir), std::string(c.before, 'x'));
        // Hold the writer so the lines wait in its queue.
        std::promise<void> release;
        std::shared_future<void> held = release.get_future().share();
        engine::Files::RunInOrder([held] { held.wait(); });
        track("1");
        track("2");
        EXPECT_EQ(read(file(dir)).size(), c.before); // nothing written on this thread
        release.set_value();
        track("3");
        engine::Files::Flush();
        EXPECT_EQ(read(file(dir)), c.expected);
    }
    EXPECT_EQ(library().trackingLog().size(), 9u);
}

TEST_F(TrackingFileTest, ALineGoesToTheDataFolderOfItsTime) {
    const std::string other = dir + "/other";
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    engine::Files::RunInOrder([held] { held.wait(); });
    track("1"); // waits in the queue
    engine::Files::SetUserDataPath(other);
    // The writer is let go a little later, whether or not the next line waits for it.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release.set_value();
    });
    track("2");
    later.join();
    engine::Files::SetUserDataPath(dir);
    engine::Files::Flush();
    EXPECT_EQ(read(file(dir)), line("1"));
    EXPECT_EQ(read(file(other)), line("2"));
}

} // namespace
