// The service popups: the rating stars light up to the one tapped before the submit button shows; the
// no-network notice fades in and closes itself by real time, also while paused; the update gift pays once; the
// reporting helpers answer with absent text and send nothing.

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "foundation/LoadScene.h"
#include "foundation/Strings.h"
#include "progression/UpdateRewardManager.h"
#include "services/NewUpdatePopup.h"
#include "services/NoNetworkPopup.h"
#include "services/RatingPopup.h"
#include "services/VexoApp.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/Tweens.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <optional>

namespace {

// Popups are opened through a UIScreenController built for each test. The load flag, language and
// time scale are static, so TearDown puts back the scale that a paused test left at 0, and the
// flag.
class ServicePopupsTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LoadScene::finished = true;
        Strings::SetLanguage("english");
        screens = object("Screens")->AddComponent<UIScreenController>();
    }
    void TearDown() override {
        engine::Time::SetTimeScale(1);
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // Pushes the popup by name and fetches the same screen from the controller's cache. A wrong
    // type gives null, and the EXPECT here does not stop the test, so callers assert the result
    // before using it.
    template <class T> T* Open(const char* name) {
        screens->PushPopup(name);
        auto* p = dynamic_cast<T*>(screens->GetScreenFromCache(name));
        EXPECT_NE(p, nullptr);
        return p;
    }
    // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame instead of
    // cutting off: 0.05 s is 3 frames and 1 s is 60.
    void Seconds(float s) { step(static_cast<int>(s * 60 + 0.5f)); }
    UIScreenController* screens = nullptr;
};

TEST_F(ServicePopupsTest, TheStarsLightUpToTheOneTappedThenTheSubmitButtonShows) {
    auto* rating = Open<RatingPopup>(RatingPopup::ScreenName);
    ASSERT_NE(rating, nullptr);
    EXPECT_FALSE(rating->SubmitButton->activeSelf());
    EXPECT_FALSE(rating->descripeLbl->gameObject()->activeSelf());
    EXPECT_EQ(rating->rateStarAni->Lit(), 0);
    struct Case {
        engine::GameObject* star;
        int lit;
        bool description;
    };
    // One popup serves all the rows, so their order matters: 1 after 4 proves that the lit stars
    // and the description also go back down.
    const Case cases[] = {{rating->star3.get(), 3, false},
                          {rating->star4.get(), 4, true},
                          {rating->star1.get(), 1, false},
                          {rating->star5.get(), 5, true}};
    // The animation lights five stars over its length, so star n is reached at n fifths of it.
    const float fifth = rating->rateStarAni->length / 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lit);
        rating->OnStarClick(c.star);
        rating->OnStarClick(rating->star5.get()); // ignored while the stars light up
        // Stops 0.05 s short of the chosen star, and the 0.1 s step below then passes it by 0.05
        // s. If the extra tap on star five had counted, the animation would still be running then.
        Seconds(fifth * c.lit - 0.05f);
        EXPECT_TRUE(rating->isInAni);
        EXPECT_LT(rating->rateStarAni->Lit(), c.lit);
        // Only the first row can check this, since the later rows start after the button has
        // already been shown.
        if (c.lit == 3) EXPECT_FALSE(rating->SubmitButton->activeSelf());
        Seconds(0.1f);
        EXPECT_FALSE(rating->isInAni);
        EXPECT_TRUE(rating->SubmitButton->activeSelf());
        EXPECT_EQ(rating->descripeLbl->gameObject()->activeSelf(), c.description);
        // A further second would light more stars if the animation were still moving.
        Seconds(1);
        EXPECT_EQ(rating->rateStarAni->Lit(), c.lit) << "frozen on the chosen star";
    }
    rating->OkClicked();
    step();
    EXPECT_FALSE(screens->IsPopupActive(RatingPopup::ScreenName));
}

TEST_F(ServicePopupsTest, TheNoNetworkNoticeFadesInAndClosesItselfByNameAlsoWhilePaused) {
    auto* notice = Open<NoNetworkPopup>(NoNetworkPopup::ScreenName);
    ASSERT_NE(notice, nullptr);
    const float fade = notice->tweenAlpha->duration;
    step();
    EXPECT_LT(notice->background->alpha(), 0.2f);
    // With game time stopped, the fade and the closing can only advance by real time.
    engine::Time::SetTimeScale(0); // a paused run
    screens->PushPopup("SettingsPopup");
    Seconds(fade + 0.05f);
    EXPECT_NEAR(notice->background->alpha(), 0.8f, 1e-3f);
    // Together with the frames before it, this ends about 0.08 s before the notice's full
    // duration, so it must still be open. The next wait passes the end and leaves room for a fade
    // out.
    Seconds(notice->duartion - fade - 0.15f);
    EXPECT_TRUE(screens->IsPopupActive(NoNetworkPopup::ScreenName));
    Seconds(fade + 0.25f);
    EXPECT_FALSE(screens->IsPopupActive(NoNetworkPopup::ScreenName));
    EXPECT_TRUE(screens->IsPopupActive("SettingsPopup")) << "only itself";
}

TEST_F(ServicePopupsTest, TheUpdateGiftPaysBothRewardsOnceAndMovesTheCycleOn) {
    auto* manager = object("Rewards")->AddComponent<UpdateRewardManager>();
    // The first gift takes entries 0 and 1, which are 100 coins and 2 keys. Entry 2 also holds
    // coins, so paying it by mistake would show as 107.
    manager->updateRewards.resize(3);
    manager->updateRewards[0].rewardType = UpdateRewardType::Coins;
    manager->updateRewards[0].number = 100;
    manager->updateRewards[1].rewardType = UpdateRewardType::Keys;
    manager->updateRewards[1].number = 2;
    manager->updateRewards[2].rewardType = UpdateRewardType::Coins;
    manager->updateRewards[2].number = 7;
    profile().SetAmountOfCoins(0);
    profile().SetAmountOfKeys(0);
    auto* popup = Open<NewUpdatePopup>(NewUpdatePopup::ScreenName);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getRewardGo->activeSelf());
    EXPECT_FALSE(popup->updateGo->activeSelf());
    popup->GetReward();
    // The second call must add nothing: coins stay at 100, keys at 2, and the index moves on by
    // one only.
    popup->GetReward();
    EXPECT_EQ(profile().amountOfCoins(), 100);
    EXPECT_EQ(profile().amountOfKeys(), 2);
    EXPECT_EQ(profile().updateRewardIndex(), 1);
    step();
    EXPECT_FALSE(screens->IsPopupActive(NewUpdatePopup::ScreenName));
}

TEST_F(ServicePopupsTest, TheReportingHelpersAnswerAbsentAndSendNothing) {
    VexoApp& app = VexoApp::Instance();
    EXPECT_EQ(app.GetUrl(0), "");
    EXPECT_EQ(app.GetUrl(1), "");
    int answers = 0;
    auto listener = [&answers](const std::optional<std::string>& text) {
        EXPECT_FALSE(text.has_value());
        ++answers;
    };
    app.Recode("x", listener);
    app.Statistics("a", "b", "c", "1.0", 3, listener);
    // A null listener is accepted. It adds no answer, so the count below is 2 for three calls, and
    // both come before any frame has run.
    app.Recode("x", nullptr);
    EXPECT_EQ(answers, 2);
    struct Case {
        std::string in, out;
    };
    // Valid text passes unchanged, while each byte that cannot be part of valid UTF-8 becomes
    // U+FFFD (EF BF BD). The encoded surrogate ED A0 80 gives three of them and the overlong C0 AF
    // gives two. The literals are split before "b" because a hex escape would otherwise take it in
    // as another digit.
    const Case cases[] = {{"plain", "plain"},
                          {"caf\xC3\xA9", "caf\xC3\xA9"},
                          {"a\xFF"
                           "b",
                           "a\xEF\xBF\xBD"
                           "b"},
                          {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
                          {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"}};
    for (const Case& c : cases)
        EXPECT_EQ(VexoApp::get_uft8(c.in), c.out);

    // The first call creates the helper on its own game object, and later calls return the same
    // one.
    VexoHttpHelper* http = VexoHttpHelper::Instance();
    ASSERT_NE(http, nullptr);
    EXPECT_EQ(http->gameObject()->name(), "HttpHelper");
    EXPECT_EQ(VexoHttpHelper::Instance(), http);
    // Both requests are answered in a later frame. Only this one has a listener, so the count goes
    // from 2 to 3.
    http->MakeRequest("https://example.invalid/", listener, {{"k", "v"}});
    http->GetRequest("https://example.invalid/", nullptr);
    EXPECT_EQ(answers, 2) << "not before a frame";
    step(2);
    EXPECT_EQ(answers, 3);
}

} // namespace
