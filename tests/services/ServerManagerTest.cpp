// The ranking manager: the local user's values made over frames, forwards dropped until they exist, events.

#include "ServicesFixture.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

using namespace servicestest;
using namespace Network;

namespace {

// Each test starts from the base's empty data folder and freshly reset managers. The console
// switch is global, so it is turned back on for the tests that follow.
class ServerManagerTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        engine::Log::SetConsole(false);
    }
    void TearDown() override {
        engine::Log::SetConsole(true);
        DataFolderTest::TearDown();
    }
};

TEST_F(ServerManagerTest, HoldersAreMadeOnePerFrameAndEarlyUploadsAreDropped) {
    engine::Engine eng;
    ServerManager& m = ServerManager::Instance();
    m.RequestUserInformation(PlatFormType::guest, "u1");
    // Had this repeated request started a second routine, holders could be made twice as fast or
    // replaced.
    m.RequestUserInformation(PlatFormType::guest, "u1"); // the same data, one routine
    ASSERT_NE(m.currentServerData, nullptr);
    EXPECT_NE(m.PlayerName(), nullptr) << "the first holder is made inside the call";
    EXPECT_EQ(m.Score_Week(), nullptr);
    m.UploadScore(700); // before the weekly holder: dropped
    // Holders appear one per frame, so eight frames are enough for the picture, score and rank
    // holders read below.
    eng.Run(8);
    ASSERT_NE(m.PictureUrl(), nullptr);
    ASSERT_NE(m.Score_Week(), nullptr);
    EXPECT_EQ(m.Score_Week()->score(), 0);
    m.UploadScore(700);
    m.UploadScoreGlobal(700);
    EXPECT_EQ(m.Score_Week()->score(), 700);
    EXPECT_EQ(m.Score_Global()->score(), 700);
    EXPECT_EQ(m.RankID_Week()->rankID(), -1);
    EXPECT_TRUE(m.CanUploadPlayerName());
}

// No frame is run here, so the count must be reached inside the calls themselves. The owner
// pointer is the key: two registrations under one owner give one call per upload.
TEST_F(ServerManagerTest, CallbacksRegisterOnceAndUnregister) {
    ServerManager& m = ServerManager::Instance();
    m.RequestUserInformation(PlatFormType::guest, "u1");
    int calls = 0;
    m.RegisterOnScoreChange(this, [&] { ++calls; });
    m.RegisterOnScoreChange(this, [&] { ++calls; });
    m.UploadScore(10);
    EXPECT_EQ(calls, 1);
    m.UnregisterOnScoreChange(this);
    m.UploadScore(20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServerManagerTest, TopRunInfoRecords) {
    ServerManager& m = ServerManager::Instance();
    EXPECT_NE(m.GetTopRunInfo(""), m.GetTopRunInfo("")) << "an empty id gives a fresh record each time";
    EXPECT_EQ(m.GetTopRunInfo("a"), m.GetTopRunInfo("a"));
    // The cast picks the overload that takes a TopRun rather than an id.
    EXPECT_EQ(m.GetTopRunInfo(static_cast<const TopRun*>(nullptr)), nullptr);
    m.AddGlobalTopRun({"a", 5, 1});
    m.AddGlobalTopRun({"a", 9, 2}); // present: ignored
    ASSERT_NE(m.GetGlobalTopRun("a"), nullptr);
    EXPECT_EQ(m.GetGlobalTopRun("a")->highestScore, 5);
    // The global and friend records are kept apart, so an id added to one is not found in the
    // other.
    EXPECT_EQ(m.GetFriendTopRun("a"), nullptr);
}

} // namespace
