// The in-run display over a real run: the score text, the multiplier's count-up and jump, the countdown after a
// pause counted in real time, a character trial's bar and its one notice, the handlers held only while shown, and
// pausing by the back key and the pause button.

#include "run/RunFixture.h"

#include "foundation/Strings.h"
#include "ui/IngameScreen.h"
#include "ui/PauseScreen.h"
#include "ui/UISlideIn.h"
#include "ui/UISliderInController.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UITemplates.h"

namespace {

// Runs a real run scene and swaps in the display and pause screen built from their templates, both
// registered with the screen controller. Tests start the run, step frames, push or resume screens,
// and read the labels against GameStats, PlayerInfo and the game's paused state. The inherited
// ingame pointer is redirected to the new display, so it must be replaced before any run is
// started.
class IngameScreenTest : public runtest::RunScene {
protected:
    void SetUp() override {
        RunScene::SetUp();
        engine::Log::SetConsole(false);
        Build();
        // The display and the pause screen from their templates in place of the fixture's bare screen.
        engine::DestroyImmediate(ingame->gameObject());
        engine::GameObject* uiRoot = widgets::CreateUIRoot("UI Root");
        ingame = widgets::InstantiateUI("Prefabs/screens/IngameUI", uiRoot->transform())->GetComponent<IngameScreen>();
        // Switched off before it is registered, so it is the controller that first shows it when a
        // run starts.
        ingame->gameObject()->SetActive(false);
        screens->RegisterScreen(ingame);
        pause = widgets::InstantiateUI("Prefabs/screens/PauseUI", uiRoot->transform())->GetComponent<PauseScreen>();
        pause->gameObject()->SetActive(false);
        screens->RegisterScreen(pause);
        // The notices are neither registered as a screen nor switched off; they stand beside the
        // screens and wait for a message.
        notices =
            widgets::InstantiateUI("Prefabs/SlideInNotices", uiRoot->transform())->GetComponent<UISliderInController>();
    }
    void TearDown() override {
        RunScene::TearDown();
        engine::Log::SetConsole(true);
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    std::string Score() const { return ingame->scoreLabel->text(); }
    std::string Multiplier() const { return ingame->multiplierLabel->text(); }

    PauseScreen* pause = nullptr;
    UISliderInController* notices = nullptr;
};

// Six digits is a minimum width, not a limit: 1234567 keeps its seven.
TEST_F(IngameScreenTest, ScoreTextIsPaddedToSixDigits) {
    const std::pair<int, const char*> cases[] = {{0, "000000"},     {7, "000007"},      {123, "000123"},
                                                 {99999, "099999"}, {123456, "123456"}, {1234567, "1234567"}};
    for (auto [score, text] : cases)
        EXPECT_EQ(IngameScreen::ScoreText(score), text) << score;
}

TEST_F(IngameScreenTest, ScoreGrowsOnlyWhileTheDisplayIsShownAndTheRunHasStarted) {
    StartRun();
    ASSERT_TRUE(ingame->isShowing());
    // During the intro the display counts as showing but is fully transparent; a frame after the
    // intro ends it is opaque.
    EXPECT_FLOAT_EQ(ingame->panel->alpha(), 0);
    StepSeconds(0.5f);
    ASSERT_FALSE(game->IsIntroEnd());
    EXPECT_EQ(GameStats::Instance().score(), 0); // the intro brings no score
    ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd(); }, 300));
    Step();
    EXPECT_FLOAT_EQ(ingame->panel->alpha(), 1);
    StepSeconds(1);
    const int score = GameStats::Instance().score();
    EXPECT_GT(score, 0);
    EXPECT_EQ(Score(), IngameScreen::ScoreText(score));

    // Away from the display the metres run are not turned into score.
    screens->PushScreen("GameoverUI");
    // The run goes on for a second behind the other screen, and the score must not move.
    StepSeconds(1);
    EXPECT_EQ(GameStats::Instance().score(), score);
}

// Level 3 gives x3 and the booster adds 5. The label shows x4 at once, then climbs by one each
// half second up to x8, so the full count takes about two seconds.
TEST_F(IngameScreenTest, MultiplierStepsUpWithTheBoosterAndJumpsWithDoubleScore) {
    PlayerInfo::Instance().SetAmountOfLevel(3);
    StartRunAndRun();
    EXPECT_EQ(Multiplier(), "x3");
    GameStats::Instance().SetScoreBooster5Activated(true); // multiplier 8
    EXPECT_EQ(Multiplier(), "x4");
    for (const char* next : {"x5", "x6", "x7", "x8"}) {
        StepSeconds(0.5f);
        EXPECT_EQ(Multiplier(), next);
    }
    // Time enough to see that the count stops at 8 and that the label's colour has arrived at the
    // booster colour.
    StepSeconds(1.5f);
    EXPECT_EQ(Multiplier(), "x8");
    const engine::Color c = ingame->multiplierLabel->color();
    EXPECT_NEAR(c.b, IngameScreen::SCOREBOOSTER_ACTIVE_COLOR.b, 0.05f);
    EXPECT_NEAR(c.r, IngameScreen::SCOREBOOSTER_ACTIVE_COLOR.r, 0.05f);

    PlayerInfo::Instance().SetDoubleScore(true); // (3 + 5) x 2
    PlayerInfo::Instance().onScoreMultiplierChanged.Raise();
    // Read with no frame stepped after the event: a doubled score is shown straight away and does
    // not count up from 8.
    EXPECT_EQ(Multiplier(), "x16");
}

TEST_F(IngameScreenTest, PauseAndResumeCountsDownInRealTime) {
    StartRunAndRun();
    StepSeconds(1);
    log.Clear();
    // Saved before the pause, because the log line is checked against the time spent in the lane
    // up to that moment. The stamp itself has moved on by the end of the test.
    const float laneSince = character->sameLaneTimeStamp;
    ingame->OnPauseButtonClick();
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
    EXPECT_TRUE(game->isPaused());
    EXPECT_EQ(engine::Time::timeScale(), 0);
    // Whole seconds, cut and not rounded: 1.9 s in the lane is logged as 1.
    EXPECT_TRUE(log.Has("task StayInOneLane " + std::to_string(static_cast<int>(engine::Time::time() - laneSince))));
    StepSeconds(2);
    const float pausedAt = engine::Time::time(); // game time stands while paused
    // Brings the display back at once, but the run stays paused until the countdown is through.
    pause->OnResumeClick();
    ASSERT_EQ(screens->GetTopScreenName(), "IngameUI");
    ASSERT_TRUE(ingame->countingDown());
    Step();
    EXPECT_EQ(ingame->countdownLabel->text(), "3");
    EXPECT_EQ(ingame->countdownStartingLabel->text(), Strings::Get(LanguageKey::INGAME_UI_COUNTDOWN_STARTING));
    const float restingScale = ingame->countdownLabel->transform()->localScale().x;
    StepSeconds(0.5f); // 0.875 counted seconds: the second digit, grown
    EXPECT_EQ(ingame->countdownLabel->text(), "3");
    EXPECT_GT(ingame->countdownLabel->transform()->localScale().x, restingScale * 1.3f);
    StepSeconds(0.2f);
    EXPECT_EQ(ingame->countdownLabel->text(), "2");
    // Half a real second counts as 0.875, so three counted seconds last about 1.71 s. Here some
    // 1.57 s have passed and the run is still paused; the next quarter second takes it to 1.82 s
    // and past the end.
    StepSeconds(0.85f);
    EXPECT_TRUE(game->isPaused());
    StepSeconds(0.25f);
    EXPECT_FALSE(game->isPaused());
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_EQ(ingame->countdownLabel->text(), "");
    // The lane count starts again at the resume, without the paused time.
    EXPECT_NEAR(character->sameLaneTimeStamp, pausedAt, 0.02f);
}

TEST_F(IngameScreenTest, BackKeyPausesTheRunAndResumesIt) {
    StartRunAndRun();
    script->Press(engine::KeyCode::Escape, next());
    Step(2);
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
    // The second press leaves the pause screen but does not set the run going directly; it starts
    // the same countdown as the resume button.
    script->Press(engine::KeyCode::Escape, next());
    Step(2);
    EXPECT_EQ(screens->GetTopScreenName(), "IngameUI");
    EXPECT_TRUE(ingame->countingDown());
}

TEST_F(IngameScreenTest, LosingFocusPausesTheRunAndTheCountdownHoldsMeanwhile) {
    StartRunAndRun();
    screens->OnApplicationFocus(false);
    Step();
    screens->OnApplicationFocus(true);
    Step(2);
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
    EXPECT_TRUE(game->isPaused());

    pause->OnResumeClick();
    StepSeconds(0.5f);
    ASSERT_TRUE(ingame->countingDown());
    // Kept to show that the countdown stands still without focus. The three seconds that follow
    // are longer than a whole countdown, so one that kept running would have ended.
    const float left = ingame->_countdownSeconds;
    screens->OnApplicationFocus(false);
    StepSeconds(3);
    EXPECT_TRUE(ingame->countingDown());
    EXPECT_FLOAT_EQ(ingame->_countdownSeconds, left);
    EXPECT_TRUE(game->isPaused());
    // Back in focus: the pause screen again, as after any return to the application.
    screens->OnApplicationFocus(true);
    Step(2);
    EXPECT_EQ(screens->GetTopScreenName(), "PauseUI");
}

TEST_F(IngameScreenTest, CharacterTrialFillsOnceAndRaisesOneNotice) {
    TrialInfo trial;
    trial.type = TrialType::Character;
    trial.aim = 3;
    trial.taskAim = 60;
    auto trials = std::make_shared<TrialManager>();
    trials->infos = {trial};
    trials->orders = {0};
    TrialManager::SetInstance(trials);
    PlayerInfo::Instance().SetCurrentTrialIndex(0);
    trials->currentTrialInfo = trial;
    // Progress is kept in thousandths of the label's unit: 45000 reads as 45 of 60, a bar at 0.75.
    PlayerInfo::Instance().IncreaseTrialProgress(45000);
    trials->IsTestChar = true;
    StartRunAndRun();
    Step();
    EXPECT_TRUE(ingame->slider->gameObject()->activeSelf());
    EXPECT_EQ(ingame->sliderLbl->text(), "45/60");
    EXPECT_NEAR(ingame->slider->value(), 0.75f, 0.01f);
    // Progress grows by one a second, so 15 s are left. After 14.5 s the bar is still up; one more
    // second passes 60, and the label stops at 60/60.
    StepSeconds(14.5f);
    EXPECT_TRUE(ingame->slider->gameObject()->activeSelf());
    EXPECT_FALSE(notices->slideInActive);
    StepSeconds(1);
    EXPECT_FALSE(ingame->slider->gameObject()->activeSelf());
    EXPECT_EQ(ingame->sliderLbl->text(), "60/60");
    ASSERT_TRUE(notices->slideInActive);
    EXPECT_EQ(notices->errorMessageSlide->messageLabel->text(), Strings::Get(LanguageKey::UI_TOP_TIP_FILL_COMPLETED));
    // Long enough for the notice to slide away. If the finished trial raised it again, one would
    // still be active.
    StepSeconds(3);
    EXPECT_FALSE(notices->slideInActive); // not raised again in the same run
    TrialManager::SetInstance(nullptr);
}

TEST_F(IngameScreenTest, HandlersAreHeldOnlyWhileTheDisplayIsShown) {
    PlayerInfo& profile = PlayerInfo::Instance();
    GameStats& stats = GameStats::Instance();
    // Takes the number of handlers on four events. Others may hold handlers there too, so the test
    // compares counts and does not expect fixed ones.
    auto counts = [&] {
        return std::vector<size_t>{profile.onScoreMultiplierChanged.Count(), stats.OnCoinsChanged.Count(),
                                   stats.OnChestsChanged.Count(), game->OnGameStarted.Count()};
    };
    StartRun();
    EXPECT_TRUE(ingame->listening());
    const std::vector<size_t> shown = counts();
    stats.SetCoins(12);
    EXPECT_EQ(ingame->coinLabel->text(), "12");
    screens->PushScreen("GameoverUI");
    EXPECT_FALSE(ingame->listening());
    const std::vector<size_t> hidden = counts();
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(hidden[i] + 1, shown[i]) << i;
    stats.SetCoins(13); // hidden: no call back
    EXPECT_EQ(ingame->coinLabel->text(), "12");
    screens->SwitchScreen("IngameUI");
    // Equal counts mean that showing the display again added each handler once, with none left
    // over from the first time.
    EXPECT_EQ(counts(), shown);
    EXPECT_EQ(ingame->coinLabel->text(), "13"); // caught up when shown
    // Destroyed while it is shown and listening, so it has to let go of its handlers itself. The
    // counts must fall to the hidden ones, or the next coin change would call into a destroyed
    // object.
    engine::DestroyImmediate(ingame->gameObject());
    EXPECT_EQ(profile.onScoreMultiplierChanged.Count(), hidden[0]);
    EXPECT_EQ(stats.OnCoinsChanged.Count(), hidden[1]);
    stats.SetCoins(14); // destroyed: nothing calls into it
}

} // namespace
