#include "QuorvelFixture.h"

#include "foundation/Settings.h"
#include "services/TrackPoint.h"

using namespace quorveltest;
using Script = Quorvel::DesktopServicesLibrary::AdScript;

namespace {

class MySDKManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        MySDKManager::SDKInitialize();
        subs += MySDKManager::OnNotice().Subscribe([this](const std::string& n) { notices.push_back(n); });
    }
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
    struct Case {
        const char* name;
        bool ready;
        Script script;
        const char* javaError;
        int successes, failures, showCalls;
    };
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
        StartEngine();
        MySDKManager::SDKInitialize();
        successes = failures = 0;
        notices.clear();
        library().script().videoReady = c.ready;
        library().script().video = c.script;
        if (c.javaError) library().script().javaErrors = {c.javaError};
        ShowVideo();
        if (c.ready && !c.javaError) {
            // Answers come in a later frame, never inside the call.
            EXPECT_EQ(successes + failures, 0);
        }
        Seconds(8);
        EXPECT_EQ(successes, c.successes);
        EXPECT_EQ(failures, c.failures);
        EXPECT_EQ(library().CountCalls("showRewardAd"), c.showCalls);
        EXPECT_EQ(notices.size(), static_cast<size_t>(c.failures));
        if (c.failures) {
            ASSERT_TRUE(Quorvel::ToastGUI::HasInstance());
            EXPECT_EQ(Quorvel::ToastGUI::Instance().TxtContent(), MySDKManager::kAdNotReady);
            EXPECT_FLOAT_EQ(Quorvel::ToastGUI::Instance().Duration(), 1.5f);
        }
    }
}

TEST_F(MySDKManagerTest, TheSimulatedAdvertPaysOnlyAfterItsCountdownAndTheCloseButtonEndsItEarly) {
    library().script().videoSeconds = 3;
    ShowVideo();
    Seconds(1);
    ASSERT_TRUE(library().openAd().has_value());
    EXPECT_EQ(library().openAd()->scene, "revive_play");
    Seconds(1);
    EXPECT_EQ(successes, 0);
    library().CloseAdvert(); // the player's close button, a second before the end
    Frames(3);
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(notices, std::vector<std::string>{MySDKManager::kAdNotReady});

    // The next offer pays when its countdown runs out, while the game's own clock is stopped.
    engine::Time::SetTimeScale(0);
    ShowVideo("double_coins");
    Seconds(3.2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(library().openAd().has_value());
}

TEST_F(MySDKManagerTest, RemoteConfigurationSwitchesBannersAndInterstitialsOffButNotVideos) {
    Frames(5); // sign-in and the configuration's answer
    ASSERT_EQ(TrackPoint::Instance().firebaseNum, 2);
    MySDKManager::ShowInters("end");
    MySDKManager::ShowBanner();
    EXPECT_EQ(library().CountCalls("showInterstitialAd"), 1);
    EXPECT_EQ(library().CountCalls("showBannerAd"), 1);

    TrackPoint::firebaseData->show_ad = 0;
    MySDKManager::ShowInters("end");
    MySDKManager::ShowBanner();
    MySDKManager::HideBanner();
    Seconds(2); // the first interstitial has closed
    ShowVideo();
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
    engine::Time::SetTimeScale(0);
    Seconds(0.1);
    MySDKManager::PhoneVibrateWithCooldown();
    MySDKManager::PhoneVibrate("200");
    std::vector<std::string> vibrations;
    for (const auto& c : library().calls())
        if (c.rfind("phoneVibrate", 0) == 0) vibrations.push_back(c);
    EXPECT_EQ(vibrations, (std::vector<std::string>{"phoneVibrate(50)", "phoneVibrate(50)", "phoneVibrate(200)"}));

    Settings::SetOptionVibration(false);
    Seconds(1);
    MySDKManager::PhoneVibrateWithCooldown();
    MySDKManager::PhoneVibrate("200");
    Settings::SetOptionVibration(true);
    EXPECT_EQ(library().CountCalls("phoneVibrate"), 3);
}

} // namespace
