// The screen stack, the popup queue with its focus rules, the banner and the between-screens advert counter.

#include "ScreenFixture.h"

#include "services/MySDKManager.h"

using namespace uitest;

namespace {

// Exercises the screen controller through Probe screens, which count their shows and report
// visibility and focus. The controller keeps two lists: the screen stack, whose top is the current
// screen, and the popup queue, whose front is the popup in use. Make has to come before a name is
// opened, since a name without a template is refused. Its optional second argument is an animation
// time: tests that give one step past it with Seconds, the others check right after the call.
class UIScreenControllerTest : public ScreenFixture {};

TEST_F(UIScreenControllerTest, APushWaitsForTheOldScreenToFinishClosing) {
    Probe* menu = Make("FrontUI", 0.5f);
    Probe* ingame = Make("IngameUI");
    screens->PushScreen("FrontUI");
    Seconds(0.6f);
    screens->PushScreen("IngameUI");
    // The close takes 0.5 s. Until it ends the stack and the top name still give FrontUI, so code
    // that asks for the top screen right after a push gets the old one.
    EXPECT_EQ(screens->screenStack(), Stack{"FrontUI"});
    EXPECT_EQ(screens->GetTopScreenName(), "FrontUI");
    EXPECT_EQ(ingame->shows, 0);
    Seconds(0.6f);
    EXPECT_EQ(screens->screenStack(), (Stack{"FrontUI", "IngameUI"}));
    EXPECT_EQ(ingame->shows, 1);
    EXPECT_FALSE(menu->isShowing());
}

TEST_F(UIScreenControllerTest, TwoActivationsDuringOneCloseAppendOnlyTheLast) {
    Make("FrontUI", 0.5f);
    Probe* shop = Make("CoinsUI_shop");
    Probe* board = Make("HelmScreen");
    screens->PushScreen("FrontUI");
    Seconds(0.6f);
    screens->PushScreen("CoinsUI_shop");
    screens->PushScreen("HelmScreen");
    // Only one screen waits for the close: the second push took the place of the first, so the
    // shop is neither stacked nor shown even once.
    Seconds(0.6f);
    EXPECT_EQ(screens->screenStack(), (Stack{"FrontUI", "HelmScreen"}));
    EXPECT_EQ(shop->shows, 0);
    EXPECT_EQ(board->shows, 1);
}

TEST_F(UIScreenControllerTest, ReactivatingAScreenInTheMiddleKeepsTheTopUntilItHasClosed) {
    for (const char* n : {"A", "B", "C", "D"}) {
        // Without an animation time each push is complete when it returns, and the stack can be
        // compared without stepping.
        Make(n);
        screens->PushScreen(n);
    }
    ASSERT_EQ(screens->screenStack(), (Stack{"A", "B", "C", "D"}));
    screens->PushScreen("B");
    EXPECT_EQ(screens->screenStack(), (Stack{"A", "B", "D", "B"}));
    // The top again: shown again, the stack unchanged.
    auto* b = dynamic_cast<Probe*>(screens->GetScreenFromCache("B"));
    const int shows = b->shows;
    screens->PushScreen("B");
    EXPECT_EQ(screens->screenStack(), (Stack{"A", "B", "D", "B"}));
    EXPECT_EQ(b->shows, shows + 1);
}

TEST_F(UIScreenControllerTest, ThePushGuardsAgainstWhatTheSwitchLetsThrough) {
    struct Case {
        const char* top;
        const char* name;
        bool pushed;
    } cases[] = {
        {"PauseUI", "IngameUI", false}, // over the pause screen only a switch goes back to the run
        {"IngameUI", "PauseUI", false}, // no run controller: no run to pause
        {"IngameUI", "", false},
        {"FrontUI", "IngameUI", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.top) + " -> " + c.name);
        // Each case needs an empty stack and new probes. gtest has already called SetUp and calls
        // TearDown after the body, so this pair keeps the calls balanced.
        TearDown();
        SetUp();
        for (const char* n : {"FrontUI", "IngameUI", "PauseUI"})
            Make(n);
        // The starting screen is set by a switch because a push of PauseUI would itself be refused
        // without a run.
        screens->SwitchScreen(c.top);
        screens->PushScreen(c.name);
        EXPECT_EQ(screens->GetTopScreenName(), c.pushed ? c.name : c.top);
        // A switch gets past the guards: the names refused above reach the top this way. The empty
        // name is left out of this half.
        if (*c.name) {
            screens->SwitchScreen(c.name);
            EXPECT_EQ(screens->GetTopScreenName(), c.name);
        }
    }
}

TEST_F(UIScreenControllerTest, BackToPreviousNeedsTwoScreensAndANameWithoutTemplateIsRefused) {
    Make("FrontUI");
    screens->PushScreen("FrontUI");
    screens->BackToPrevious();
    EXPECT_EQ(NewErrors(), 1);
    EXPECT_EQ(screens->screenStack(), Stack{"FrontUI"});
    // Nothing is hidden for a screen that cannot be shown.
    screens->PushScreen("NoSuchScreen");
    EXPECT_EQ(screens->screenStack(), Stack{"FrontUI"});
    EXPECT_TRUE(screens->GetScreenFromCache("FrontUI")->isShowing());
}

TEST_F(UIScreenControllerTest, PopupsComeInTurnAndTheTopScreenRegainsTheFocusAfterTheLast) {
    Probe* menu = Make("FrontUI");
    Probe* a = Make("A", 0.5f);
    Probe* b = Make("B", 0.5f);
    screens->PushScreen("FrontUI");
    screens->QueuePopup("A");
    screens->QueuePopup("B");
    Seconds(0.6f); // A's show animation
    EXPECT_TRUE(a->isShowing());
    EXPECT_FALSE(b->isShowing());
    EXPECT_FALSE(menu->hasFocus());
    screens->ClosePopup("A");
    Seconds(0.25f);
    EXPECT_FALSE(b->isShowing()) << "B waits for A's close animation";
    // 0.25 + 0.35 = 0.6 s since the close began, past A's 0.5 s. The menu is still without focus
    // then, as B has taken over from A.
    Seconds(0.35f);
    EXPECT_TRUE(b->isShowing());
    EXPECT_FALSE(menu->hasFocus());
    screens->ClosePopup("B");
    Seconds(0.6f);
    EXPECT_TRUE(menu->hasFocus());
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
}

TEST_F(UIScreenControllerTest, APushedPopupLiesAboveTheOneBelowWhichGetsItsFocusBackWithoutAShow) {
    Make("FrontUI");
    Probe* a = Make("A");
    Probe* b = Make("B");
    a->gameObject()->AddComponent<widgets::UIPanel>()->SetDepth(20);
    engine::GameObject* inner = engine::GameObject::Create("Inner", a->transform());
    inner->AddComponent<widgets::UIPanel>()->SetDepth(24);
    auto* bPanel = b->gameObject()->AddComponent<widgets::UIPanel>();
    bPanel->SetDepth(20);
    screens->PushScreen("FrontUI");
    screens->QueuePopup("A");
    screens->PushPopup("B");
    // B starts at 20, level with A's own panel, and would not lie above it. It is raised over the
    // highest panel within A, nested ones included: 24 + 1 = 25.
    EXPECT_EQ(bPanel->depth(), 25);
    EXPECT_TRUE(a->isShowing());
    EXPECT_FALSE(a->hasFocus());
    EXPECT_EQ(b->parentScreen, "A");
    const int shows = a->shows;
    screens->ClosePopup("B");
    EXPECT_TRUE(a->hasFocus());
    // An unchanged count means A regained the focus alone; it stayed visible under B and must not
    // be opened a second time.
    EXPECT_EQ(a->shows, shows);
    EXPECT_EQ(screens->GetCurrentPopupName(), "A");
}

TEST_F(UIScreenControllerTest, ClosePopupClosesThePopupOfThatName) {
    Make("FrontUI");
    Probe* a = Make("A");
    Probe* b = Make("B");
    screens->PushScreen("FrontUI");
    screens->QueuePopup("A");
    screens->PushPopup("B");
    // A closing itself from under B names itself: B, in front, stays.
    screens->ClosePopup("A");
    EXPECT_FALSE(a->isShowing());
    EXPECT_TRUE(b->isShowing());
    EXPECT_EQ(screens->popupQueue(), Stack{"B"});
    screens->ClosePopup("NotQueued");
    EXPECT_EQ(screens->popupQueue(), Stack{"B"});
    // An empty name closes the front.
    screens->ClosePopup("");
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
}

TEST_F(UIScreenControllerTest, CloseAllPopupsClosesEveryQueuedPopupAndAMissingTemplateDoesNotHoldTheQueue) {
    Make("FrontUI");
    Probe* a = Make("A");
    Probe* b = Make("B");
    screens->PushScreen("FrontUI");
    screens->QueuePopup("NoSuchPopup");
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    screens->QueuePopup("A");
    screens->QueuePopup("B");
    screens->QueuePopup("C");
    screens->CloseAllPopups();
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    EXPECT_FALSE(a->isShowing());
    // Closing A must not give B its turn on the way: a popup still waiting leaves the queue
    // without having been shown.
    EXPECT_EQ(b->shows, 0);
    EXPECT_TRUE(screens->GetScreenFromCache("FrontUI")->hasFocus());
}

TEST_F(UIScreenControllerTest, AClosingCelebrationWithNoScreenOnTheStackShowsNothing) {
    Probe* celebration = Make("CelebrationPopup");
    screens->QueueChest();
    EXPECT_TRUE(celebration->isShowing());
    screens->QueueChest(); // already in front
    EXPECT_EQ(screens->popupQueue(), Stack{"CelebrationPopup"});
    screens->ClosePopup("CelebrationPopup");
    EXPECT_TRUE(screens->IsPopupQueueEmpty());
    // Closing a celebration brings back the screen below it, as the next test shows. With an empty
    // stack there is none, and that has to pass without an error.
    EXPECT_EQ(NewErrors(), 0);
}

TEST_F(UIScreenControllerTest, TheScreenBelowACelebrationIsHiddenAndShownAgain) {
    Probe* menu = Make("FrontUI");
    Make("CelebrationPopup");
    screens->PushScreen("FrontUI");
    screens->QueueChest();
    EXPECT_FALSE(menu->isShowing());
    screens->ClosePopup("CelebrationPopup");
    EXPECT_TRUE(menu->isShowing());
    EXPECT_TRUE(menu->hasFocus());
}

TEST_F(UIScreenControllerTest, TheBannerFollowsTheTopScreenWhateverPopupIsUp) {
    for (const char* n : {"FrontUI", "IngameUI", "GameoverUI", "Popup"})
        Make(n);
    struct Case {
        const char* top;
        bool banner;
    } cases[] = {{"IngameUI", true}, {"GameoverUI", false}, {"IngameUI", true}, {"FrontUI", false}};
    // IngameUI comes twice, so the banner is seen to return after a screen without it. The popup
    // opens and closes over both kinds of screen, so it can neither hide a banner nor bring one
    // up.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.top);
        screens->SwitchScreen(c.top);
        EXPECT_EQ(screens->isBannerShowing(), c.banner);
        screens->QueuePopup("Popup");
        EXPECT_EQ(screens->isBannerShowing(), c.banner);
        screens->ClosePopup("Popup");
        EXPECT_EQ(screens->isBannerShowing(), c.banner);
    }
}

TEST_F(UIScreenControllerTest, TheAdvertCounterCountsCountedScreensOnceInARow) {
    for (const char* n : {"FrontUI", "CharacterScreen", "HelmScreen", "SettingsPopup"})
        Make(n);
    struct Case {
        std::vector<const char*> screens;
        int count;
    } cases[] = {
        {{"CharacterScreen", "HelmScreen", "CharacterScreen"}, 3},
        {{"CharacterScreen", "CharacterScreen"}, 1},
        {{"FrontUI", "CharacterScreen", "FrontUI"}, 1},
    };
    for (const Case& c : cases) {
        screens->curAdCount = 0;
        // Without this the last counted name would carry over: case one ends on CharacterScreen,
        // and case two, which starts with it, would count 0 instead of 1.
        screens->lastAdScreenName.clear();
        // Out of reach for three screens, so the counter cannot complete a cycle and start again
        // in the middle of a case.
        screens->currentCycleCount = 100;
        for (const char* n : c.screens)
            screens->SwitchScreen(n);
        EXPECT_EQ(screens->curAdCount, c.count) << c.screens.size();
    }
    // A popup that becomes the front counts too; reaching the cycle starts a new one of 6 to 9.
    screens->curAdCount = 0;
    // With a cycle of 1 the popup's single count completes it. The counter is back at 0 and a new
    // length has been chosen, of which only the range can be checked.
    screens->currentCycleCount = 1;
    screens->QueuePopup("SettingsPopup");
    EXPECT_EQ(screens->curAdCount, 0);
    EXPECT_GE(screens->currentCycleCount, 6);
    EXPECT_LE(screens->currentCycleCount, 9);
}

TEST_F(UIScreenControllerTest, TouchThresholdsFollowTheDpi) {
    // A dpi of 0 gives the fixed threshold 30 and not 0; for 420 the result is a tenth of the dpi,
    // 42.
    EXPECT_FLOAT_EQ(UIScreenController::TouchThresholdForDpi(0), 30);
    EXPECT_FLOAT_EQ(UIScreenController::TouchThresholdForDpi(420), 42);
}

} // namespace
