#include "QuorvelFixture.h"

#include "services/LocalHostCloudArchiveServer.h"
#include "services/OzkGoogleSdk.h"

using namespace quorveltest;
using Quorvel::AppChannel;
using Quorvel::QuorvelSdk;

namespace {

class QuorvelSdkTest : public ServicesTest {};

TEST_F(QuorvelSdkTest, TheConfiguredChannelBindsItsImplementationOrFallsBackToTheDefault) {
    struct Case {
        AppChannel channel;
        bool google;           // the Google channel, else the default implementation
        const char* errorLine; // logged when the default stands in
        bool sea;
        const char* versionCode;
        bool localArchive; // channels without a cloud archive of their own use the local one
    };
    // The last two rows both end on DemoSdk yet differ in version code and local archive, so those
    // two values follow the channel and not the class that was bound.
    const Case cases[] = {
        {AppChannel::OzkGoogle, true, nullptr, true, "1.0.0.230830_g2_release", true},
        {AppChannel::Google_Log_SDK, true, nullptr, true, "1.0.0.230830_g3_release", true},
        {AppChannel::WeChat, false, "未绑定SDK Class Channel:WeChat 采用默认实现：DemoSdk", false,
         "1.0.0.230830_unknown_release", true},
        // A row naming a class this build lacks falls back too, instead of leaving callers unanswered.
        {AppChannel::Vivo_QVSDK, false, "SDK Class Quorvel.VivoQVSDK 不在此版本中", false, "1.0.0.230830_v3_release",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumToString(c.channel)));
        // The facade binds once per run, so each row needs a new engine, then its channel, then
        // the first Instance() call. StartEngine also empties the collected lines and the error
        // count, which keeps the counts below to this row alone.
        StartEngine();
        UseChannel(c.channel);
        QuorvelSdk& sdk = QuorvelSdk::Instance();
        ASSERT_NE(sdk.sdk(), nullptr);
        EXPECT_EQ(dynamic_cast<Quorvel::OzkGoogleSdk*>(sdk.sdk()) != nullptr, c.google);
        EXPECT_EQ(dynamic_cast<Quorvel::DemoSdk*>(sdk.sdk()) != nullptr, !c.google);
        // The fixture stores each line as its level name, a space and the message, so the "error "
        // prefix also checks the level.
        if (c.errorLine)
            EXPECT_EQ(CountLogs(std::string("error ") + c.errorLine), 1);
        else
            EXPECT_EQ(engine::Log::ErrorCount(), 0);
        EXPECT_EQ(sdk.IsSeaApp(), c.sea);
        EXPECT_EQ(sdk.GetVersionCode(), c.versionCode);
        EXPECT_EQ(sdk.localCloudArchive() != nullptr, c.localArchive);
        EXPECT_EQ(CountLogs(std::string("[QuorvelSdk] Channel:") + std::string(engine::EnumToString(c.channel))), 1);
        engine::Log::ResetCounts();

        // A second access is the same facade, set up once.
        EXPECT_EQ(&QuorvelSdk::Instance(), &sdk);
        // ResetCounts leaves the fixture's own list alone, so the line from the first access is
        // still in it. A second set-up would make this 2.
        EXPECT_EQ(CountLogs("[QuorvelSdk] Channel:"), 1);
    }
}

TEST_F(QuorvelSdkTest, TheDebugLogIsASettingAndNeverShowsTokensOrSnapshotData) {
    QuorvelSdk::Instance().GetVersionCode();
    EXPECT_EQ(CountLogs("[QUORVEL_STRELL]"), 0);

    // A marker file in the data folder switches nothing on.
    engine::Files::WriteAtomic(engine::Files::UserDataFile("quorvelsdk_debug.bin"), "1");
    StartEngine();
    QuorvelSdk::Instance().GetVersionCode();
    EXPECT_EQ(CountLogs("[QUORVEL_STRELL]"), 0);

    StartEngine(); // the command line's switch
    QuorvelSdk::RequestDebugMode();
    QuorvelSdk::Instance().GetVersionCode();
    EXPECT_EQ(CountLogs("[QUORVEL_STRELL] [SDK调用成功] GetVersionCode"), 1);

    // Preferences outlast StartEngine, as only SetUp and TearDown reset them, so a value written
    // here is seen by the next run. The lines of the previous run are cleared, and the count of 1
    // belongs to the new one.
    engine::Preferences::SetInt(QuorvelSdk::kDebugSettingKey, 1); // the setting
    StartEngine();
    QuorvelSdk& sdk = QuorvelSdk::Instance();
    sdk.GetVersionCode();
    EXPECT_EQ(CountLogs("[QUORVEL_STRELL] [SDK调用成功] GetVersionCode result：1.0.0.230830_g2_release"), 1);

    sdk.Login([] {}, [] {});
    sdk.SaveSnapshot("secret-progress-blob", nullptr);
    Frames(3);
    // Guards the scan below: had the login not been answered within the three frames, there would
    // be no login result to search and the loop would pass without proving anything.
    ASSERT_GT(CountLogs("OnLoginSuc"), 0);
    for (const auto& line : logs) {
        EXPECT_EQ(line.find("tok-"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-progress-blob"), std::string::npos) << line;
    }
    // "secret-progress-blob" is 20 characters long, so the log keeps the size of the data in place
    // of its content.
    EXPECT_GT(CountLogs("saveSnapshot param:<20 bytes left out>"), 0);
}

TEST_F(QuorvelSdkTest, TheDefaultImplementationAnswersAtOnceWithItsFixedResults) {
    // No frame is stepped in this test. Every callback that ends up in the list has run before its
    // call returned, and the order of the entries is the order of the calls.
    Quorvel::DemoSdk demo;
    std::vector<std::string> got;
    demo.ShowVideo(
        "end", [&] { got.push_back("video success"); }, [&] { got.push_back("video fail"); });
    demo.ShowInterstitial(
        "end", [&] { got.push_back("show"); }, [&] { got.push_back("close"); });
    demo.ShowInters("end", [&] { got.push_back("inters close"); });
    demo.ShowNativeAd("end", nullptr);
    demo.ShowRewardInters(
        "x", [&] { got.push_back("ri success"); }, [&] { got.push_back("ri fail"); });
    demo.InitSdk([&] { got.push_back("init"); }, [&] { got.push_back("init fail"); });
    demo.LoginGoogle([&](std::string id, std::string name) { got.push_back("google " + id + " " + name); },
                     [&] { got.push_back("google fail"); });
    demo.RequestRemoteConfig([&](std::string text) { got.push_back("config '" + text + "'"); });
    demo.LoadSnapshot([&](const Quorvel::LoadSnapshotResult& r) {
        got.push_back("load " + std::to_string(static_cast<int>(r.code)) + " " + r.failMsg);
    });
    demo.IsAuthenticatedGooglePlayGame([&](const Quorvel::LoginGooglePlayGameResult& r) {
        got.push_back("auth " + std::to_string(static_cast<int>(r.code)) + " " + r.failMsg);
    });
    demo.CloudArchive_GetKeys(nullptr, [&](std::string e) { got.push_back("keys " + e); });
    demo.LoadTopScores("b", Quorvel::LeaderboardTimeSpan::Daily, Quorvel::LeaderboardCollection::Public, 5, false,
                       [&](const Quorvel::TopScoresLoadResult&) { got.push_back("top scores"); });
    // The comparison is exact, so it also proves what stays silent: of each success and failure
    // pair only one runs, and LoadTopScores adds no "top scores" entry.
    EXPECT_EQ(got, (std::vector<std::string>{"video fail", "show", "close", "inters close", "ri fail", "init",
                                             "google 12345353w4 sufjbsjf", "config ''", "load 2000 login no pass",
                                             "auth 1009 no login", "keys no support"}));
    EXPECT_FALSE(demo.HasVideo());
    EXPECT_TRUE(demo.HasExit());
    EXPECT_EQ(demo.GetNetWorkCountryIso(), "unknown");
    EXPECT_EQ(demo.GetChannelName(), Quorvel::ChannelName::Unknown);
}

TEST_F(QuorvelSdkTest, RemoteConfigurationAsksOnceAndTakesOnlyItsFirstAnswer) {
    QuorvelSdk& sdk = QuorvelSdk::Instance();
    // The answer is set to take 3 seconds against a time-out of 2, so the time-out comes first.
    library().script().remoteConfigDelay = 3;
    std::vector<std::string> a, b;
    sdk.RequestRemoteConfig([&](std::string t) { a.push_back(t); }, 2);
    sdk.RequestRemoteConfig([&](std::string t) { b.push_back(t); }, 2); // joins the request in flight
    EXPECT_EQ(library().CountCalls("reqRemoteConfig"), 1);
    // The time-out counts real time: a stopped game does not keep the caller waiting.
    engine::Time::SetTimeScale(0);
    Seconds(2.1);
    // Both callers are answered by the time-out, including the one that only joined the request.
    EXPECT_EQ(a, std::vector<std::string>{""});
    EXPECT_EQ(b, std::vector<std::string>{""});
    // This brings the total to 4.1 seconds, past the 3 second delay, so the late answer has had
    // its chance to call back a second time.
    Seconds(2); // the late answer arrives and is dropped
    EXPECT_EQ(a.size(), 1u);
    EXPECT_EQ(b.size(), 1u);

    library().script().remoteConfigDelay = 0;
    // The earlier request is finished, so this one does not join it and the library is called a
    // second time. The time scale is still 0, as the fixture restores it only in TearDown.
    sdk.RequestRemoteConfig([&](std::string t) { a.push_back(t); }, 2);
    EXPECT_EQ(library().CountCalls("reqRemoteConfig"), 2);
    Seconds(3); // answered in a frame; the time-out that follows finds it answered
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[1], library().script().remoteConfig);
}

} // namespace
