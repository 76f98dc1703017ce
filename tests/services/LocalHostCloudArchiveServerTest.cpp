/*
 * Runs the local cloud archive through the SDK's own calls: entries are set by key, version and
 * content, then read back as a key list or one at a time. A restart between writing and reading
 * leaves just the stored preferences, so what comes back has to have been saved by then. Damaged
 * stored text is planted straight into the preferences to see that it ends up under the backup
 * key.
 */
#include "QuorvelFixture.h"

#include "services/LocalHostCloudArchiveServer.h"

using namespace quorveltest;
using Quorvel::LocalHostCloudArchiveServer;

namespace {

class LocalHostCloudArchiveServerTest : public ServicesTest {
protected:
    // The result is returned right after the call, so this relies on the callback running before
    // CloudArchive_GetKeys returns.
    std::vector<std::pair<std::string, int64_t>> Keys() {
        std::vector<std::pair<std::string, int64_t>> out;
        Quorvel::QuorvelSdk::Instance().CloudArchive_GetKeys(
            [&](const Quorvel::CloudArchiveGetKeysResult& r) {
                for (const auto& k : r.KeyVersion)
                    out.emplace_back(k.key, k.version);
            },
            nullptr);
        return out;
    }
    // Like Keys, it counts on an answer inside the call; without one the caller gets a default
    // result.
    Quorvel::CloudArchiveGetDateResult Get(const std::string& key) {
        Quorvel::CloudArchiveGetDateResult got;
        Quorvel::QuorvelSdk::Instance().CloudArchive_GetData(
            key, [&](const Quorvel::CloudArchiveGetDateResult& r) { got = r; }, nullptr);
        return got;
    }
    // The process ends and starts again: only the preference file is left.
    void Restart() {
        engine::Preferences::Reset();
        StartEngine();
    }
};

TEST_F(LocalHostCloudArchiveServerTest, EntriesSurviveARestartAndTheLastWriteOfAKeyWins) {
    auto& sdk = Quorvel::QuorvelSdk::Instance();
    bool initialised = false;
    sdk.CloudArchive_Initialize([&] { initialised = true; }, nullptr);
    EXPECT_TRUE(initialised);
    const auto missing = Get("profile");
    EXPECT_EQ(missing.Key, "profile");
    EXPECT_EQ(missing.Version, 0);
    EXPECT_EQ(missing.Content, "");

    sdk.CloudArchive_SetData("profile", 1, "first");
    sdk.CloudArchive_SetData("profile", 7, "second \"quoted\"");
    sdk.CloudArchive_SetData("settings", 2, "");
    Restart();
    // The version 1 write of profile is replaced by version 7, and settings is listed although its
    // content is empty.
    EXPECT_EQ(Keys(), (std::vector<std::pair<std::string, int64_t>>{{"profile", 7}, {"settings", 2}}));
    const auto p = Get("profile");
    EXPECT_EQ(p.Version, 7);
    EXPECT_EQ(p.Content, "second \"quoted\"");
    EXPECT_EQ(Quorvel::QuorvelSdk::Instance().localCloudArchive()->AutoSyncTime, 30);
}

TEST_F(LocalHostCloudArchiveServerTest, AnUnreadableArchiveIsKeptAsideOnceInsteadOfOverwritten) {
    // This one parses as JSON but has text where the version number belongs, so it fails at a
    // later step than the first.
    const std::string damaged = R"({"profile":{"Key":"profile","Version":"seven"}})";
    for (const char* stored : {"not json at all", damaged.c_str()}) {
        SCOPED_TRACE(stored);
        engine::Preferences::DeleteAll();
        engine::Preferences::SetString(LocalHostCloudArchiveServer::kPrefsKey, stored);
        engine::Preferences::Save();
        Restart();
        Quorvel::QuorvelSdk::Instance();
        EXPECT_TRUE(Keys().empty());
        EXPECT_EQ(engine::Preferences::GetString(LocalHostCloudArchiveServer::kBackupKey), stored);
        EXPECT_EQ(CountLogs("stored archive unreadable"), 1);

        Restart(); // the same damage again is not logged again
        Quorvel::QuorvelSdk::Instance();
        EXPECT_EQ(CountLogs("stored archive unreadable"), 0);
        Quorvel::QuorvelSdk::Instance().CloudArchive_SetData("profile", 1, "new");
        // Writing a new entry must leave the backup with the damaged text.
        EXPECT_EQ(engine::Preferences::GetString(LocalHostCloudArchiveServer::kBackupKey), stored);
    }
}

TEST_F(LocalHostCloudArchiveServerTest, StartingWithoutAnIntervalRecordsFiveSeconds) {
    LocalHostCloudArchiveServer server;
    // An interval of 0 is replaced by 5, whereas the SDK's own server above runs with 30.
    server.StartServer(0);
    EXPECT_EQ(server.AutoSyncTime, 5);
    EXPECT_TRUE(server.IsRunning);
}

} // namespace
