// The main menu decides its welcome popups anew at every show, and its top bar shows the level and experience.

#include "ui/MainScreen.h"
#include "engine/input/Input.h"
#include "foundation/LoadScene.h"
#include "progression/LevelExpManager.h"
#include "ui/UIFixture.h"
#include "ui/UIScreenController.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"

#include <algorithm>
#include <functional>

namespace {

// Runs the main menu under a real UIScreenController and checks which popups each show queues,
// where its buttons lead and what its top bar reads. Visit pushes the menu the first time and
// calls Show on the same cached object afterwards, so state kept inside the menu carries over
// between visits. What the menu decides depends on the profile and the preferences, which a test
// arranges before it calls Visit. Tap goes through the input queue, so the buttons are reached by
// position and not by calling their handlers.
class MainScreenTest : public uitest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        LevelExpManager::levelExpDatas.clear(); // the coefficient falls back to 29
        // A static flag shared with other tests, which is why TearDown sets it back to false.
        LoadScene::finished = true;
        screens = object("Screens")->AddComponent<UIScreenController>();
        DailyLandingAwards::awards = std::vector<DailyLandingAward>(7);
        profile().SetIsNewPlayer(true);
    }
    void TearDown() override {
        LoadScene::finished = false;
        UIFixture::TearDown();
    }
    // One visit of the menu: shown by the controller the first time, shown again after a run later.
    void Visit() {
        if (!menu) {
            screens->PushScreen(MainScreen::ScreenName);
            menu = dynamic_cast<MainScreen*>(screens->GetScreenFromCache(MainScreen::ScreenName));
            ASSERT_NE(menu, nullptr);
        } else {
            menu->Show();
        }
    }
    std::vector<std::string> Queued() const { return screens->popupQueue(); }
    // A tap at a point of the 720x1280 interface (its centre is the origin).
    void Tap(float x, float y) {
        // Press and release each get a frame of their own. Half the interface size is added to
        // move the origin from the centre to the corner: (-290, 330) is sent as (70, 970).
        for (auto type : {engine::InputEvent::Type::PointerDown, engine::InputEvent::Type::PointerUp}) {
            engine::InputEvent e;
            e.type = type;
            e.pointerId = 0;
            e.position = {x + 360, y + 640};
            engine::Input::Push(e);
            step();
        }
        step(2);
    }
    void CloseAll() { screens->CloseAllPopups(); }

    UIScreenController* screens = nullptr;
    MainScreen* menu = nullptr;
};

TEST_F(MainScreenTest, TheWelcomePopupsFollowTheVisitsAndTheDays) {
    using Names = std::vector<std::string>;
    // Read once, so that the install dates of all cases are counted back from the same moment.
    const engine::DateTime now = engine::Clock::UtcNow();
    struct Case {
        const char* what;
        std::function<void(PlayerInfo&)> arrange;
        std::vector<Names> visits; // what is queued after each visit (popups closed in between)
    };
    // On the day of installation the daily popup comes at the second visit only. On a later day it
    // comes at each visit, and the migration tip goes ahead of it just once.
    const Case cases[] = {
        {"a new player", [](PlayerInfo&) {}, {{}, {}}},
        {"the day of installation",
         [&](PlayerInfo& p) {
             p.SetTutorialCompleted(true);
             p.SetFirstInstallDate(now.AddHours(-2));
         },
         {{}, {"DailyRewardsPopup"}, {}}},
        {"a later day",
         [&](PlayerInfo& p) {
             p.SetTutorialCompleted(true);
             p.SetFirstInstallDate(now.AddDays(-3));
         },
         {{"DailyRewardsPopup"}, {"DailyRewardsPopup"}}},
        {"a player migrated to the levels",
         [&](PlayerInfo& p) {
             p.SetTutorialCompleted(true);
             p.SetFirstInstallDate(now.AddDays(-3));
             engine::Preferences::SetInt(MainScreen::PlayerHasLevelKey, 2);
         },
         {{"NewLevelVersionTip", "DailyRewardsPopup"}, {"DailyRewardsPopup"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both the profile in memory and the stored preferences are dropped before profile() is
        // used again, so nothing from the last case survives there. The new-player flag set in
        // SetUp is lost with them and has to be set again. The menu object itself is kept from
        // case to case.
        PlayerInfo::ResetInstance();
        engine::Preferences::DeleteAll();
        profile().SetIsNewPlayer(true);
        c.arrange(profile());
        for (size_t v = 0; v < c.visits.size(); ++v) {
            Visit();
            EXPECT_EQ(Queued(), c.visits[v]) << "visit " << v + 1;
            // A popup left open would still be in the queue at the next visit and be counted as if
            // that visit had queued it.
            CloseAll();
        }
    }
    // The last case stored 2 and its first visit moved the key on to 3, which goes with the tip
    // being absent from the second visit.
    EXPECT_EQ(engine::Preferences::GetInt(MainScreen::PlayerHasLevelKey), 3);
}

TEST_F(MainScreenTest, AnotherShowDoesNotQueueTheDailyPopupTwice) {
    profile().SetTutorialCompleted(true);
    profile().SetFirstInstallDate(engine::Clock::UtcNow().AddDays(-3));
    Visit();
    ASSERT_TRUE(screens->IsPopupActive("DailyRewardsPopup"));
    Visit();
    Visit();
    const std::vector<std::string> queued = Queued();
    // Counting the name, where the check below compares the whole queue, leaves room for other
    // popups beside it.
    EXPECT_EQ(std::count(queued.begin(), queued.end(), "DailyRewardsPopup"), 1);
    // Queued behind another popup, it is still queued once.
    CloseAll();
    screens->QueuePopup("NewLevelVersionTip");
    Visit();
    Visit();
    EXPECT_EQ(Queued(), (std::vector<std::string>{"NewLevelVersionTip", "DailyRewardsPopup"}));
}

TEST_F(MainScreenTest, TheMenuButtonsOpenTheMissionsTheAchievementsTheRankingAndTheDailyRewards) {
    profile().SetTutorialStep(3);
    Visit();
    step(2);
    // This and the taps below are tied to the template's layout: moving a button there means
    // changing its point here.
    Tap(-290, 330);
    EXPECT_TRUE(screens->IsPopupActive("Task_popup"));
    Tap(300, 410); // its close button
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    Tap(-290, 150);
    EXPECT_EQ(screens->GetTopScreenName(), "AchievementScreen");
    Tap(300, 500);
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    step(2);
    Tap(-290, -390);
    EXPECT_EQ(screens->GetTopScreenName(), "RankScreen");
    screens->BackToPrevious();
    step(2);
    Tap(-290, -30);
    EXPECT_TRUE(screens->IsPopupActive("DailyRewardsPopup"));
}

TEST_F(MainScreenTest, APendingCharacterMenuIsPushedOnce) {
    profile().SetTutorialCompleted(true);
    profile().SetShouldShowPlayerMenuPopup(true);
    engine::GameObject* go = object("CharacterScreen", screens->transform());
    // The object stays inactive until its screen has a name and is registered. Registration must
    // come before Visit, since the menu pushes this screen by name while it shows.
    go->SetActive(false);
    auto* character = go->AddComponent<UIBaseScreen>();
    character->screenName = "CharacterScreen";
    screens->RegisterScreen(character);
    Visit();
    // Showing the menu uses up the request: the pending flag is cleared and the shown flag set, so
    // a later show finds nothing pending.
    EXPECT_TRUE(profile().hasShownPlayerMenuPopup());
    EXPECT_FALSE(profile().shouldShowPlayerMenuPopup());
    EXPECT_EQ(screens->GetTopScreenName(), "CharacterScreen");
}

TEST_F(MainScreenTest, TheTopBarShowsTheLevelAndTheExperienceAgainstItsNeed) {
    profile().SetTutorialStep(3);
    profile().SetAmountOfLevel(2);
    profile().SetAmountOfExp(37);
    profile().SetAmountOfCoins(1234);
    Visit();
    MainScreenTopUI* top = menu->topUI.get();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->levelAmountLabel->text(), "LV. 2");
    // Experience equal to the need gives a full bar, 37/37 = 1. At level 3 the need is 66, which
    // is 29 more, the fallback coefficient that SetUp brings about by clearing the level table.
    EXPECT_EQ(top->expAmountLabel->text(), "37/37");
    EXPECT_FLOAT_EQ(top->expSlider->value(), 1);
    EXPECT_EQ(top->coinAmountLabel->text(), "1234");
    // No new visit and no frame in between: the labels must follow the change in the profile at
    // once.
    profile().SetAmountOfLevel(3);
    EXPECT_EQ(top->levelAmountLabel->text(), "LV. 3");
    EXPECT_EQ(top->expAmountLabel->text(), "37/66");
}

} // namespace
