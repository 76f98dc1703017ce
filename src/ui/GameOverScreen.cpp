/*
 * Settles a finished run. Show copies the run's coins and score, records the result and decides
 * whether a celebration or a box popup comes first; SetupAfterChest then reveals the tally.
 * StartCountUpCoins runs the labels up and ends by bringing in the confirm button. Two clicks lead
 * out: confirm banks the coins as they are, while the video hands a multiplied amount to
 * FreeRewardManager, and both end in FinishSettlementAndExit. The flags interactionLocked,
 * videoPending_ and exiting_ are reset by Show and keep the payout and the exit from running twice
 * in one showing.
 */
#include "ui/GameOverScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/HighestScoreSystem.h"
#include "foundation/PlayerInfo.h"
#include "foundation/ScoreCounterSoundPlayer.h"
#include "foundation/Strings.h"
#include "progression/CelebrationReward.h"
#include "progression/FreeRewardManager.h"
#include "progression/RewardManager.h"
#include "progression/ShopManager.h"
#include "progression/TasksManager.h"
#include "progression/TrialManager.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "services/MySDKManager.h"
#include "services/TrackPoint.h"
#include "ui/NumberSprite.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "ui/UISliderInController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIEventListener.h"
#include "widgets/UILabel.h"
#include "widgets/UIToggle.h"
#include "widgets/UITweener.h"

#include <algorithm>
#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(GameOverScreen);
ENGINE_REGISTER_COMPONENT(GameOverDoubleConfirmPopup);
ENGINE_REGISTER_COMPONENT(GameOverNewUI);
// Registered by name for the template, which starts StartCountUpCoins this way once show_anim has
// played; nothing in the code below calls it directly.
WIDGETS_REGISTER_METHOD(GameOverScreen, StartCountUpCoins);
WIDGETS_REGISTER_METHOD(GameOverScreen, ShowRatingPopupIfNeeded);
WIDGETS_REGISTER_METHOD(GameOverScreen, OnDoubleClick);
WIDGETS_REGISTER_METHOD(GameOverScreen, OnConfirmClick);
WIDGETS_REGISTER_METHOD(GameOverDoubleConfirmPopup, OnDoubleClick);
WIDGETS_REGISTER_METHOD(GameOverDoubleConfirmPopup, OnToggleChange);

namespace {
void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

void TrackUi(const char* action) {
    MySDKManager::Track("UI", {{"scene", "end_panel"}, {"ui_action", action}});
}

// The remote configuration counts only once an answer was read (not after the fetch gave up).
const NewFireBase* LoadedConfig() {
    const TrackPoint& point = TrackPoint::Instance();
    if (point.firebaseNum != 2 || point.notGetFirebase >= 2) return nullptr;
    // The pointer is borrowed and can still be null here, so callers test it and fall back to
    // their own default.
    return TrackPoint::firebaseData.get();
}

// Null when there is no screen controller, even if a notice controller exists, so both users test
// the result.
UISliderInController* Notices() {
    return UIScreenController::Instance() ? UISliderInController::Instance() : nullptr;
}
} // namespace

void GameOverScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("multipleNumber", multipleNumber)("scoreLabel", scoreLabel)("collectedCoinLabel", collectedCoinLabel);
    f("showGo", showGo)("show_anim", show_anim)("doubleBtnGo", doubleBtnGo)("confirmBtnGo", confirmBtnGo);
    f("titleLbl", titleLbl)("scoreTitleLbl", scoreTitleLbl)("coinsTitleLbl", coinsTitleLbl)("bestLbl", bestLbl);
    f("doubleLbl", doubleLbl)("confirmLbl", confirmLbl)("confirmBtnDelay", confirmBtnDelay);
}

// Both buttons lead to handlers guarded by interactionLocked, so after one click the other button
// is dead too, until a video fails or the screen is shown again.
void GameOverScreen::Init() {
    UIBaseScreen::Init();
    scoreCounterSoundPlayer = GetComponent<ScoreCounterSoundPlayer>();
    if (doubleBtnGo)
        widgets::UIEventListener::Get(doubleBtnGo.get())->onClick = [this](engine::GameObject* go) {
            OnDoubleClick(go);
        };
    if (confirmBtnGo)
        widgets::UIEventListener::Get(confirmBtnGo.get())->onClick = [this](engine::GameObject* go) {
            OnConfirmClick(go);
        };
}

// Has to run after gameOverDoubleCoinViewRate is set, because the multiply button prints that
// rate.
void GameOverScreen::Localize() {
    SetText(titleLbl, Strings::Get("UI_SCREEN_GAME_OVER_TITLE"));
    SetText(scoreTitleLbl, Strings::Get("UI_SCREEN_GAME_OVER_SCORE"));
    SetText(coinsTitleLbl, Strings::Get("UI_SCREEN_GAME_OVER_COINS"));
    SetText(confirmLbl, Strings::Get("UI_SCREEN_GAME_OVER_BUTTON_CONTINUE"));
    SetText(doubleLbl, FormatText(Strings::Get("UI_SCREEN_GAME_OVER_BUTTON_MULTIPLY"),
                                  std::to_string(gameOverDoubleCoinViewRate)));
}

void GameOverScreen::Show() {
    UIBaseScreen::Show();
    TrackUi("show");
    PlayerInfo& profile = PlayerInfo::Instance();
    GameStats& stats = GameStats::Instance();
    // Tally, analytics and payout all work from these copies, so they agree even if GameStats
    // changes while the screen is up.
    runCoins_ = stats.coins();
    runScore_ = stats.score();
    profile.SetGameOverFullAdCount(profile.gameOverFullAdCount() + 1);
    SetActive(showGo, false);
    interactionLocked = false;
    videoPending_ = false;
    exiting_ = false;
    // The configured delay is in milliseconds: 1500 becomes 1.5 seconds. Without a loaded
    // configuration the field keeps the value it had.
    if (const NewFireBase* config = LoadedConfig()) confirmBtnDelay = static_cast<float>(config->button_delay) / 1000;
    // Stays hidden until CountUpCompleted brings it back, so the run can't be confirmed in the
    // middle of the count-up.
    SetActive(confirmBtnGo, false);
    // The rate depends on the run's coins and must be known before Localize writes it on the
    // button.
    gameOverDoubleCoinViewRate = profile.CheckGameOverDoubleCoinViewRate(runCoins_);
    Localize();
    // Holds the sliding notices back while the screen is up; Hide releases them, so each Show
    // needs its Hide.
    if (UISliderInController* notices = Notices()) notices->SetStop(true);

    // The same sum that SetupAfterChest stores in scoreTo, so the count-up ends on the score that
    // is reported and recorded here.
    const int finalScore = runScore_ + GameStats::CoinToScoreConversion(runCoins_);
    Game* game = Game::Instance();
    const float now = engine::Time::time();
    // game_time is in milliseconds since startGameTime, or 0 when there is no Game.
    KVItems end{{"start_times", std::to_string(profile.numberOfRuns())},
                {"game_time", std::to_string(game ? static_cast<long long>((now - game->startGameTime) * 1000) : 0)},
                {"game_score", std::to_string(finalScore)},
                {"game_coins", std::to_string(runCoins_)}};
    MySDKManager::TrackGameEvent("end", end);

    // Read before the new score is stored, otherwise the comparison below could not tell a record.
    // An equal score is not a record.
    const int oldHighScore = profile.highestScore();
    profile.SetHighestScore(finalScore);
    SetText(collectedCoinLabel, "0");
    if (finalScore > oldHighScore) {
        if (HighestScoreSystem* ladder = HighestScoreSystem::Instance()) ladder->End(finalScore);
        // Queues its reward before the rewardsToUnlockCount check further down, which is what lets
        // a record open the celebration popup.
        PushNewHighScoreCelebrationScreen(finalScore);
        TasksManager::Instance().PlayerDidThis(TaskTarget::BeatOwnHighscore, 1, -1);
    }
    SetText(bestLbl, FormatText(Strings::Get("UI_SCREEN_GAME_OVER_BEST"), std::to_string(profile.highestScore())));

    TrialManager& trials = TrialManager::Instance();
    // Progress must be added before SetupAfterChest, which ends the trial. A helmet trial counts
    // coins taken with the helmet; a character trial counts milliseconds since startTime, so 12.5
    // seconds add 12500.
    if (trials.IsTestHelm)
        profile.IncreaseTrialProgress(stats.coinsWithHelmet());
    else if (trials.IsTestChar && game)
        profile.IncreaseTrialProgress(static_cast<int>((now - game->startTime) * 1000));

    // Arms the flag that SetupAfterChest checks, so it has to come before any path that reaches
    // the second stage.
    SetupBeforeChest();

    UIScreenController* screens = UIScreenController::Instance();
    // Pending rewards win over a picked-up chest. With neither, or with no screen controller to
    // queue a popup on, the tally is revealed at once; in the two popup cases the second stage is
    // left to be called when the popups are done.
    if (RewardManager::rewardsToUnlockCount() > 0 && screens) {
        screens->QueuePopup("CelebrationPopup");
    } else if (stats.chestPickups() <= 0 || !screens) {
        SetupAfterChest();
    } else {
        ShopManager::Instance().chestType = ChestType::Game;
        screens->QueuePopup("Box_Open");
    }
    TasksManager::Instance().CheckPlayerLevel();
    // Stops a request left from an earlier showing, so that one game over does not ask for two
    // interstitials.
    interstitial_.Stop();
    interstitial_ = StartRoutine(ShowIntersDelayed());
    profile.SaveIfDirty();
}

// First stage: shows the score without the coins' share, which the count-up adds later, and takes
// it as the starting point of that count.
void GameOverScreen::SetupBeforeChest() {
    hasBeenSetupAfterAGame = true;
    SetText(scoreLabel, std::to_string(runScore_));
    if (multipleNumber) multipleNumber->SetLevelNumber(PlayerInfo::Instance().amountOfLevel());
    scoreFrom = runScore_;
}

// Uses up the flag set by SetupBeforeChest, so a further call, such as from a second popup
// closing, neither reports the coin task again nor restarts the animation.
void GameOverScreen::SetupAfterChest() {
    if (!hasBeenSetupAfterAGame) return;
    TrialManager::Instance().End();
    if (Game* game = Game::Instance()) game->ResetTest(false);
    collectedCoinsFrom = 0;
    collectedCoinsTo = runCoins_;
    scoreTo = scoreFrom + GameStats::CoinToScoreConversion(runCoins_);
    // A run without coins is not reported to this task at all.
    if (runCoins_ != 0) TasksManager::Instance().PlayerDidThis(TaskTarget::GetExactlyAmountOfCoins, runCoins_, -1);
    SetActive(showGo, true);
    SetActive(doubleBtnGo, true);
    if (show_anim) {
        // Rewound first, so that the animation plays from its start on later game overs too.
        show_anim->ResetToBeginning();
        show_anim->PlayForward();
    }
    hasBeenSetupAfterAGame = false;
}

// Grows linearly and is capped at 200 coins: 0 coins take 0.3 seconds, 100 take 1.65, and 200 or
// more take 3.
float GameOverScreen::CountUpSeconds(int coins) {
    return 0.3f + 2.7f * std::min(static_cast<float>(coins) / 200.0f, 1.0f);
}

// Smoothstep easing, slow at both ends. From 0 to 100 at p = 0.25, s is 0.15625 and the result 16.
// Clamping p makes a frame that overshoots land on the end value, and working in double keeps the
// difference from overflowing an int.
int GameOverScreen::CountUpValue(int from, int to, float p) {
    const double q = std::clamp(static_cast<double>(p), 0.0, 1.0);
    const double s = 3 * q * q - 2 * q * q * q;
    return static_cast<int>(std::nearbyint(from + s * (static_cast<double>(to) - from)));
}

// A restart drops the count already running. Without coins there is nothing to animate, so the
// labels keep what the setup wrote and the screen goes straight to its completed state.
void GameOverScreen::StartCountUpCoins() {
    countUp_.Stop();
    if (runCoins_ != 0)
        countUp_ = StartRoutine(CountUpCoins());
    else
        CountUpCompleted();
}

engine::Routine GameOverScreen::CountUpCoins() {
    // Taken from the coins alone; the score label runs over the same time, whatever its distance.
    const float seconds = CountUpSeconds(collectedCoinsTo);
    countingUpCoins = true;
    if (collectedCoinLabel) {
        collectedCoinLabel->SetAlpha(1);
        collectedCoinLabel->SetText(std::to_string(collectedCoinsFrom));
    }
    co_await engine::WaitForSeconds(0.2f);
    if (scoreCounterSoundPlayer) scoreCounterSoundPlayer->PlayCoinSound(0);
    float p = 0;
    // Labels are written before the test, so the frame in which p passes 1 still shows the end
    // values.
    while (true) {
        p += engine::Time::deltaTime() / seconds;
        SetText(scoreLabel, std::to_string(CountUpValue(scoreFrom, scoreTo, p)));
        SetText(collectedCoinLabel, std::to_string(CountUpValue(collectedCoinsFrom, collectedCoinsTo, p)));
        if (p >= 1) break;
        co_await engine::NextFrame{};
    }
    if (scoreCounterSoundPlayer) scoreCounterSoundPlayer->StopScoreSound();
    SetText(scoreLabel, std::to_string(scoreTo));
    SetText(collectedCoinLabel, std::to_string(collectedCoinsTo));
    countingUpCoins = false;
    CountUpCompleted();
    co_await engine::WaitForSeconds(0.1f);
}

// Reached from the routine or directly when the run had no coins. A waiting delay is stopped
// first, so only the latest completion reveals the button; a delay of zero or less reveals it
// without a routine.
void GameOverScreen::CountUpCompleted() {
    confirmDelay_.Stop();
    if (confirmBtnDelay <= 0)
        ShowConfirmButton();
    else
        confirmDelay_ = StartRoutine(DelayShowConfirmBtn());
}

void GameOverScreen::ShowConfirmButton() {
    SetActive(confirmBtnGo, true);
}

engine::Routine GameOverScreen::DelayShowConfirmBtn() {
    co_await engine::WaitForSeconds(confirmBtnDelay);
    ShowConfirmButton();
}

// The delay is worked out before the wait, so the configuration pointer is not touched after it.
// No configuration means no wait.
engine::Routine GameOverScreen::ShowIntersDelayed() {
    const NewFireBase* config = LoadedConfig();
    const float delay = config ? static_cast<float>(config->inter_delay) / 1000 : 0;
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (showInterstitial)
        showInterstitial(InterstitialPlacement);
    else
        MySDKManager::ShowInters(InterstitialPlacement);
}

// Captures the character and theme in use now, so the reward describes the run that set the
// record.
void GameOverScreen::PushNewHighScoreCelebrationScreen(int newHighSchore) {
    PlayerInfo& profile = PlayerInfo::Instance();
    CelebrationReward reward;
    reward.CelebrationRewardOrigin = CelebrationRewardOrigin::NewHighScore;
    reward.rewardType = CelebrationRewardType::highscore;
    reward.characterType = profile.currentCharacter();
    reward.characterThemeIndex = profile.currentThemeIndex();
    reward.score = newHighSchore;
    RewardManager::AddRewardToUnlock(reward, true);
}

// Asks on exactly the second run; earlier and later counts do nothing.
void GameOverScreen::ShowRatingPopupIfNeeded() {
    if (PlayerInfo::Instance().numberOfRuns() != 2) return;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup("RatingPopup");
}

// Locks before paying, so a second click can't bank the coins twice. The lock is not released on
// this path; the next Show clears it. The profile is saved before leaving for the menu.
void GameOverScreen::OnConfirmClick(engine::GameObject*) {
    if (interactionLocked) return;
    interactionLocked = true;
    TrackUi("continue_normal");
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.SetAmountOfCoins(profile.amountOfCoins() + runCoins_);
    profile.DonotClickDoubleCoinView();
    profile.SaveIfDirty();
    FinishSettlementAndExit();
}

void GameOverScreen::OnDoubleClick(engine::GameObject*) {
    if (interactionLocked) return;
    interactionLocked = true;
    TrackUi("continue_video");
    // Set before the request, so an answer that arrives during the call itself is still accepted.
    videoPending_ = true;
    // The answer can come after the screen is gone, so the callbacks hold a Ref and test it
    // instead of using a plain pointer.
    engine::Ref<GameOverScreen> self(this);
    MySDKManager::ShowVideo(
        VideoPlacement,
        [self] {
            if (self) self->OnVideoSucceeded();
        },
        [self] {
            if (self) self->OnVideoFailed();
        });
}

void GameOverScreen::OnVideoSucceeded() {
    if (!videoPending_) return;
    videoPending_ = false;
    // With no coins there is no reward to present, so the exit is taken here; otherwise it waits
    // for the callback given in AfterDoubleCoins.
    if (runCoins_ <= 0) {
        FinishSettlementAndExit();
        PlayerInfo::Instance().ResetGameOverDoubleCoinViewRate();
        return;
    }
    AfterDoubleCoins(runCoins_);
}

// Unlocks both buttons, so the player can try the video again or take the plain coins.
void GameOverScreen::OnVideoFailed() {
    if (!videoPending_) return;
    videoPending_ = false;
    interactionLocked = false;
}

void GameOverScreen::AfterDoubleCoins(int coins) {
    if (coins > 0) {
        engine::Ref<GameOverScreen> self(this);
        // The product is the whole payout, not an extra: 120 coins at rate 3 ask for 360, and this
        // path does not bank the 120 separately. The screen leaves only when the reward's callback
        // fires.
        FreeRewardManager::Instance().SetFreeRewardType(RewardType::doublecoins, coins * gameOverDoubleCoinViewRate,
                                                        [self] {
                                                            if (self) self->FinishSettlementAndExit();
                                                        });
    }
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.ResetGameOverDoubleCoinViewRate();
    profile.SaveIfDirty();
}

void GameOverScreen::FinishSettlementAndExit() {
    if (exiting_) return;
    exiting_ = true;
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    // A positive order means an unlock popup comes first, and the menu waits until it is closed.
    if (PlayerInfo::Instance().forceNextCityOrder() <= 0) {
        screens->GoToMainMenuFromGame(gameObject());
        return;
    }
    screens->PushPopup("UnlockNewScreenPopup");
    exitWait_.Stop();
    exitWait_ = StartRoutine(WaitAndGoToMainMenu());
}

engine::Routine GameOverScreen::WaitAndGoToMainMenu() {
    // Gives the pushed popup time to become the current one; without the pause the first check
    // could see another name and leave at once.
    co_await engine::WaitForSeconds(0.1f);
    while (true) {
        // Fetched again in each frame, because the controller may disappear while the popup is
        // open.
        UIScreenController* screens = UIScreenController::Instance();
        if (!screens) co_return;
        if (screens->GetCurrentPopupName() != "UnlockNewScreenPopup") {
            screens->GoToMainMenuFromGame(gameObject());
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

void GameOverScreen::Hide() {
    TrackUi("click_hide");
    // None of the four routines may outlive the showing, or a late one could request an
    // interstitial or change screens after the player has left.
    countUp_.Stop();
    confirmDelay_.Stop();
    interstitial_.Stop();
    exitWait_.Stop();
    // A stopped count-up never reaches its own ending, so its flag and its sound are cleared here.
    countingUpCoins = false;
    if (scoreCounterSoundPlayer) scoreCounterSoundPlayer->StopScoreSound();
    if (UISliderInController* notices = Notices()) notices->SetStop(false);
    UIBaseScreen::Hide();
}

// ---- Confirm popup ----

void GameOverDoubleConfirmPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("descriptionLbl", descriptionLbl)("watchLbl", watchLbl)("reminderLbl", reminderLbl);
    f("confirmGo", confirmGo)("toggle", toggle);
}

void GameOverDoubleConfirmPopup::Init() {
    UIBaseScreen::Init();
    if (confirmGo)
        widgets::UIEventListener::Get(confirmGo.get())->onClick = [this](engine::GameObject* go) { OnDoubleClick(go); };
}

void GameOverDoubleConfirmPopup::Show() {
    UIBaseScreen::Show();
    PlayerInfo& profile = PlayerInfo::Instance();
    // The very first time the popup shows, its flag starts switched on.
    if (profile.firstGameOverNoRemind()) {
        // Cleared on first use, so later showings keep whatever the player last chose.
        profile.SetFirstGameOverNoRemind(false);
        profile.SetGameOverDoubleConfirmNoRemind(true);
    }
    if (toggle) toggle->Set(profile.gameOverDoubleConfirmNoRemind(), false);
    RefreshLabel();
}

void GameOverDoubleConfirmPopup::RefreshLabel() {
    SetText(titleLbl, Strings::Get("UI_POPUP_CONFIRM_TITLE"));
    SetText(descriptionLbl, Strings::Get("UI_POPUP_CONFIRM_CONTENT"));
    SetText(watchLbl, Strings::Get("UI_POPUP_CONFIRM_BUTTON_WATCH"));
    SetText(reminderLbl, Strings::Get("UI_POPUP_CONFIRM_NO_REMINDER"));
}

// Only closes the popup; no video is requested from here.
void GameOverDoubleConfirmPopup::OnDoubleClick(engine::GameObject*) {
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}

void GameOverDoubleConfirmPopup::OnToggleChange() {
    widgets::UIToggle* changed = widgets::UIToggle::current();
    // Outside a toggle's own change event there is no current toggle, so the popup's own one is
    // read. The value goes to the profile at once, without waiting for the confirm button.
    if (!changed) changed = toggle.get();
    if (changed) PlayerInfo::Instance().SetGameOverDoubleConfirmNoRemind(changed->value());
}
