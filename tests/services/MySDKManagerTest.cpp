/*
 * Follows the game's calls to MySDKManager down to the desktop library and back: rewarded videos,
 * interstitials, banners, vibration, remote configuration and error reports. The fixture counts
 * answers and collects notices, while the library's script decides how an advert or a
 * configuration request turns out. Requests are mostly answered in later frames, so a test makes
 * the call, lets frames or seconds pass, and then reads the counters, the list of library calls or
 * the tracking log. Script values belong after StartEngine and before the call they are to
 * influence.
 */
#include "QuorvelFixture.h"

#include "foundation/Settings.h"
#include "services/TrackPoint.h"

#include <algorithm>

using namespace quorveltest;
using Script = Quorvel::DesktopServicesLibrary::AdScript;

namespace {

class MySDKManagerTest : public ServicesTest {
protected:
    // The engine has to be up before SDKInitialize. The notice subscription is made once here and
    // still delivers after the later StartEngine calls, as the cases below count notices after
    // restarting.
    void SetUp() override {
        ServicesTest::SetUp();
        MySDKManager::SDKInitialize();
        subs += MySDKManager::OnNotice().Subscribe([this](const std::string& n) { notices.push_back(n); });
    }
    // The callbacks write to the fixture's counters, so a test that needs fresh numbers has to
    // zero them itself.
    void ShowVideo(const std::string& placement = "revive_play") {
        MySDKManager::ShowVideo(
            placement, [this] { ++successes; }, [this] { ++failures; });
    }
    int successes = 0, failures = 0;
    std::vector<std::string> notices;
    engine::Subscriptions subs;
};

// The road from a button to the payout, over the Google channel and the stand-in, for every scripted answer.
TEST_F(MySDKManagerTest, ARewardedVideoAnswersItsCallerOnceWhateverTheLibrarySends) {
    // An advert that is not ready is refused before the library is asked (showCalls 0), while one
    // that throws a Java error was asked and counts as 1.
    struct Case {
        const char* name;
        bool ready;
        Script script;
        const char* javaError;
        int successes, failures, showCalls;
    };
    // Silence stays silence: with no answer neither callback runs during the 8 seconds waited, and
    // a second reward does not raise the count to 2.
    const Case cases[] = {
        {"normal", true, Script::Normal, nullptr, 1, 0, 1},
        {"closed early", true, Script::CloseEarly, nullptr, 0, 1, 1},
        {"fails to show", true, Script::FailToShow, nullptr, 0, 1, 1},
        {"rewards twice", true, Script::RewardTwice, nullptr, 1, 0, 1},
        {"no answer", true, Script::NoAnswer, nullptr, 0, 0, 1},
        {"java error", true, Script::Normal, "showRewardAd", 0, 1, 1},
        {"not ready", false, Script::Normal, nullptr, 0, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A restart for each case empties the library's call count, so showCalls can be compared
        // as 0 or 1 instead of a running total.
        StartEngine();
        MySDKManager::SDKInitialize();
        successes = failures = 0;
        notices.clear();
        library().script().videoReady = c.ready;
        library().script().video = c.script;
        if (c.javaError) library().script().javaErrors = {c.javaError};
        ShowVideo();
        // Left out here are the two refusals, not ready and Java error, which may answer within
        // the call itself.
        if (c.ready && !c.javaError) {
            // Answers come in a later frame, never inside the call.
            EXPECT_EQ(successes + failures, 0);
        }
        Seconds(8);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(library().CountCalls("showRewardAd"), c.showCalls);
        // A failure gives exactly one notice, and success or silence gives none. The toast carries
        // the same text for each kind of failure.
        EXPECT_EQ(notices.size(), static_cast<size_t>(c.failures));
        if (c.failures) {
            ASSERT_TRUE(Quorvel::ToastGUI::HasInstance());
            EXPECT_EQ(Quorvel::ToastGUI::Instance().TxtContent(), MySDKManager::kAdNotReady);
            EXPECT_FLOAT_EQ(Quorvel::ToastGUI::Instance().Duration(), 1.5f);
        }
    }
}

TEST_F(MySDKManagerTest, TheSimulatedAdvertPaysOnlyAfterItsCountdownAndTheCloseButtonEndsItEarly) {
    // With a countdown of 3 seconds the advert is still open after 1, has paid nothing after 2,
    // and is then closed early, which counts as a failure.
    library().script().videoSeconds = 3;
    ShowVideo();
    Seconds(1);
    ASSERT_TRUE(library().openAd().has_value());
    EXPECT_EQ(library().openAd()->scene, "revive_play");
    Seconds(1);
    EXPECT_EQ(successes, 0);
    library().CloseAdvert(); // the player's close button, a second before the end
    // The close is answered through the message queue, so a few frames must pass before the
    // counters move.
    Frames(3);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(notices, std::vector<std::string>{MySDKManager::kAdNotReady});

    // The next offer pays when its countdown runs out, while the game's own clock is stopped.
    engine::Time::SetTimeScale(0);
    ShowVideo("double_coins");
    // 3.2 seconds is just past the countdown of 3, counted in real time because the scaled clock
    // stands still.
    Seconds(3.2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(library().openAd().has_value());
}

TEST_F(MySDKManagerTest, RemoteConfigurationSwitchesBannersAndInterstitialsOffButNotVideos) {
    Frames(5); // sign-in and the configuration's answer
    // The value 2 means the configuration is settled, whether answered or given up. Going on
    // earlier would let the answer overwrite the show_ad value set below.
    ASSERT_EQ(TrackPoint::Instance().firebaseNum, 2);
    MySDKManager::ShowInters("end");
    MySDKManager::ShowBanner();
    EXPECT_EQ(library().CountCalls("showInterstitialAd"), 1);
    EXPECT_EQ(library().CountCalls("showBannerAd"), 1);

    TrackPoint::firebaseData->show_ad = 0;
    MySDKManager::ShowInters("end");
    MySDKManager::ShowBanner();
    // Hiding still goes through with show_ad at 0, so a banner already on screen can be taken
    // away.
    MySDKManager::HideBanner();
    Seconds(2); // the first interstitial has closed
    ShowVideo();
    // Both counts stay at 1, since the second calls were stopped before they reached the library.
    EXPECT_EQ(library().CountCalls("showInterstitialAd"), 1);
    EXPECT_EQ(library().CountCalls("showBannerAd"), 1);
    EXPECT_EQ(library().CountCalls("hideBannerAd"), 1);
    EXPECT_EQ(library().CountCalls("showRewardAd"), 1);
}

TEST_F(MySDKManagerTest, VibrationFollowsTheSettingAndTheCoolDownCountsUnscaledTime) {
    Settings::SetOptionVibration(true);
    MySDKManager::PhoneVibrateWithCooldown(); // the first call after launch always vibrates
    Seconds(0.1);
    MySDKManager::PhoneVibrateWithCooldown();
    // With the time scale at 0 a cool-down on scaled time would stand at 0.1 seconds and refuse
    // the third call. Unscaled time reaches 0.2 and lets it through.
    engine::Time::SetTimeScale(0);
    Seconds(0.1);
    MySDKManager::PhoneVibrateWithCooldown();
    MySDKManager::PhoneVibrate("200");
    std::vector<std::string> vibrations;
    for (const auto& c : library().calls())
        if (c.rfind("phoneVibrate", 0) == 0) vibrations.push_back(c);
    // Of the three cool-down calls the one at 0.1 seconds is dropped, which leaves two of 50. The
    // direct call with 200 has no cool-down and follows at once.
    EXPECT_EQ(vibrations, (std::vector<std::string>{"phoneVibrate(50)", "phoneVibrate(50)", "phoneVibrate(200)"}));

    Settings::SetOptionVibration(false);
    // A full second rules out the cool-down as the reason for the silence, leaving the setting
    // alone to explain it.
    Seconds(1);
    MySDKManager::PhoneVibrateWithCooldown();
    MySDKManager::PhoneVibrate("200");
    Settings::SetOptionVibration(true);
    EXPECT_EQ(library().CountCalls("phoneVibrate"), 3);
}

// The remote configuration over the stand-in: one fetch at a time, at most two failed answers, a late answer
// after the time-out changes nothing.
TEST_F(MySDKManagerTest, RemoteConfigurationIsFetchedAfterSignInAndGivesUpAfterTwoFailures) {
    struct Case {
        const char* name;
        bool noAnswer;
        float delay;
        std::string config;
        int showAd;          // afterwards
        int requests;        // reqRemoteConfig calls
        const char* userSet; // the last user properties sent
    };
    // After two failures show_ad keeps its default of 1 and just load_remote_config 0 is sent. A
    // successful answer that lacks a field sends it as 0, as button_delay shows. Text in place of
    // a number makes the whole answer count as failed.
    const Case cases[] = {
        {"answered", false, 0, R"({"show_ad":0,"inter_delay":300})", 0, 1,
         R"({"userSet":{"button_delay":0,"inter_delay":300,"is_network":"1;2","load_remote_config":1,"show_ad":0}})"},
        {"no answer: two time-outs", true, 0, "", 1, 2, R"({"userSet":{"load_remote_config":0}})"},
        {"unreadable twice", false, 0, R"({"show_ad":"zero"})", 1, 2, R"({"userSet":{"load_remote_config":0}})"},
        // The first answer comes after its time-out and serves the retry in flight; the retry's own is dropped.
        {"answers after the time-out", false, 9, R"({"show_ad":0})", 0, 2,
         R"({"userSet":{"button_delay":0,"inter_delay":0,"is_network":"1;2","load_remote_config":1,"show_ad":0}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine();
        // The script has to be ready before SDKInitialize, because signing in starts the fetch.
        library().script().remoteConfigNoAnswer = c.noAnswer;
        library().script().remoteConfigDelay = c.delay;
        library().script().remoteConfig = c.config;
        MySDKManager::SDKInitialize();
        engine::Time::SetTimeScale(0); // the fetch's clock is real time
        // Thirty seconds cover two time-outs in a row as well as an answer that is 9 seconds late.
        Seconds(30);
        EXPECT_EQ(TrackPoint::Instance().firebaseNum, 2);
        EXPECT_EQ(TrackPoint::firebaseData->show_ad, c.showAd);
        EXPECT_EQ(library().CountCalls("reqRemoteConfig"), c.requests);
        const std::vector<std::string> tracked = library().trackingLog();
        ASSERT_FALSE(tracked.empty());
        EXPECT_EQ(tracked.back(), c.userSet);
        // The outcome is reported a single time, even when two requests were made or a second
        // answer came in late.
        EXPECT_EQ(std::count_if(tracked.begin(), tracked.end(),
                                [](const std::string& t) { return t.find("load_remote_config") != std::string::npos; }),
                  1);
        engine::Time::SetTimeScale(1);
    }
}

// Adds a view of the tracking log that keeps the error events. RegisterErrorListener has to be
// called again after each StartEngine.
class ErrorReportTest : public MySDKManagerTest {
protected:
    // Picks events by the quoted name, so the message of another event would match too if it held
    // that text unescaped.
    std::vector<std::string> Reported() {
        std::vector<std::string> out;
        for (const auto& t : library().trackingLog())
            if (t.find("\"jsError\"") != std::string::npos) out.push_back(t);
        return out;
    }
};

TEST_F(ErrorReportTest, EachErrorIsReportedOnceEverAndTheStoredKeysAreBounded) {
    MySDKManager::RegisterErrorListener();
    engine::Log::Error("broken [Track] thing");
    engine::Log::Error("broken [Track] thing");
    // The second, identical error adds nothing. Without a stack trace the file is taken from the
    // bracketed tag, here Track, and the line is 0.
    ASSERT_EQ(Reported().size(), 1u);
    EXPECT_EQ(
        Reported()[0],
        R"({"eventName":"jsError","data":{"error":"broken [Track] thing","file":"Track","line":"0","msg":"Error"},"level":0})");
    // Again after a restart: already on record.
    StartEngine();
    MySDKManager::RegisterErrorListener();
    engine::Log::Error("broken [Track] thing");
    // The tracking log starts empty after the restart, so an entry here could come from the
    // repeated error alone.
    EXPECT_TRUE(Reported().empty());

    // Ten a window; keys beyond the cap are not stored but still reported once per launch.
    Seconds(5.1);
    // Of these twelve errors in one window, e0 to e9 are reported and the last two are dropped.
    for (int i = 0; i < 12; ++i)
        engine::Log::Error("e" + std::to_string(i));
    EXPECT_EQ(Reported().size(), 10u);
    // Twelve windows of ten distinct errors give 120 more reports, and with the ten before them
    // 130.
    for (int w = 0; w < 12; ++w) {
        Seconds(5.1);
        for (int i = 0; i < 10; ++i)
            engine::Log::Error("w" + std::to_string(w) + "_" + std::to_string(i));
    }
    int stored = 0;
    // The running version is part of the key's prefix. The comparison adds 1 for a match and 0
    // otherwise.
    for (const auto& k : engine::Preferences::Keys())
        stored += k.rfind("JsErr_1.0.0_", 0) == 0;
    // At most 131 keys could have been stored here, so a cap raised above that needs more errors
    // in this test.
    EXPECT_EQ(stored, MySDKManager::MAX_STORED_ERROR_KEYS);
    EXPECT_EQ(Reported().size(), 130u);
}

TEST_F(ErrorReportTest, AnotherVersionsKeysAreClearedWhenTheVersionChanges) {
    engine::Preferences::SetString(MySDKManager::LAST_ERROR_CLEANUP_VERSION_KEY, "0.9.0");
    engine::Preferences::SetInt("JsErr_0.9.0_a.cs_3_77", 1);
    engine::Preferences::SetInt("OPTION_SOUND", 1);
    // Registering compares the remembered version 0.9.0 with the running 1.0.0, removes the old
    // error keys, leaves other preferences alone and then remembers 1.0.0.
    MySDKManager::RegisterErrorListener();
    EXPECT_FALSE(engine::Preferences::HasKey("JsErr_0.9.0_a.cs_3_77"));
    EXPECT_TRUE(engine::Preferences::HasKey("OPTION_SOUND"));
    EXPECT_EQ(engine::Preferences::GetString(MySDKManager::LAST_ERROR_CLEANUP_VERSION_KEY), "1.0.0");
}

// File and line come from the first frame with a real path, the method from the first frame of
// all. In the second case <abc123> is passed over for Assets/R.cs, yet the method stays Gen.Run.
// Routine and lambda names are shortened to a readable form, which also serves as the file when no
// frame has a path. With no stack at all, a bracketed tag in the message is the file.
TEST(ErrorLocationTest, TheStackTraceGivesFileLineAndMethod) {
    struct Case {
        const char* message;
        const char* stack;
        const char* file;
        const char* line;
        const char* method;
    };
    const Case cases[] = {
        {"x", "Game.Update () (at Assets/X.cs:42)\nOther.Call () (at Assets/Y.cs:7)", "Assets/X.cs", "42",
         "Game.Update"},
        {"x", "Gen.Run () (at <abc123>:0)\nReal.Run () (at Assets/R.cs:9)", "Assets/R.cs", "9", "Gen.Run"},
        {"x", "Outer+<Routine>d__4.MoveNext ()", "Outer.Routine", "0", "Outer.Routine"},
        {"x", "Menu.<Start>b__2_0 ()", "Menu.Start_lambda", "0", "Menu.Start_lambda"},
        {"[Net] timeout", "", "Net", "0", "unknown"},
        {"plain", "", "unknown", "0", "unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stack);
        const auto loc = MySDKManager::ParseStackTrace(c.message, c.stack);
        EXPECT_EQ(loc.file, c.file);
        EXPECT_EQ(loc.line, c.line);
        EXPECT_EQ(loc.method, c.method);
    }
    EXPECT_EQ(MySDKManager::StringHash("abc"), MySDKManager::StringHash("abc"));
    EXPECT_NE(MySDKManager::StringHash("abc"), MySDKManager::StringHash("abd"));
}

} // namespace
