/*
 * Runs the main menu. Each show refreshes the stage character if needed, queues welcome popups
 * once the tutorial is completed, and starts a routine that reveals the entries by tutorial step
 * and points the finger at the next one. The profile in PlayerInfo and a few Preferences keys are
 * the shared state behind these choices, and the keys keep one-time popups from being queued
 * again. Init and TutorialCheck both finish the tutorial at step 3, whichever comes first. The top
 * bar is a component of its own that redraws on profile events while it is enabled.
 */
#include "ui/MainScreen.h"

#include "engine/Clock.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/PropType.h"
#include "progression/TasksManager.h"
#include "progression/TrialManager.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointsManager.h"
#include "run/TopMenuAnimations.h"
#include "services/ImageManager.h"
#include "services/MySDKManager.h"
#include "services/NotificationsObserver.h"
#include "ui/CoinBoxSizer.h"
#include "ui/DailyLandingPopup.h"
#include "ui/NewLevelVersionTip.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIButton.h"
#include "widgets/UILabel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UIRoot.h"
#include "widgets/UITexture.h"
#include "world/City.h"
#include "world/TrackController.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(MainScreenTopUI);
ENGINE_REGISTER_COMPONENT(MainScreen);
WIDGETS_REGISTER_METHOD(MainScreen, TapStartOnClick);
WIDGETS_REGISTER_METHOD(MainScreen, OnCoinPlusClick);
WIDGETS_REGISTER_METHOD(MainScreen, OnKeyPlusClick);
WIDGETS_REGISTER_METHOD(MainScreen, OnDailyRewardBtnClick);
WIDGETS_REGISTER_METHOD(MainScreen, TestClickAddExp);

namespace {
// Accepts null, and calls the object only when its state really changes, so repeated calls with
// the same value do nothing.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// The two fixed keys are written last, so they replace entries of the same name in extra.
void TrackUI(const char* action, KVItems extra = {}) {
    extra["scene"] = "main_panel";
    extra["ui_action"] = action;
    MySDKManager::Track("UI", extra);
}
} // namespace

// ---------------------------------------------------------------- top bar

void MainScreenTopUI::describe(engine::Fields& f) {
    f("keyAmountLabel", keyAmountLabel)("coinAmountLabel", coinAmountLabel)("levelAmountLabel", levelAmountLabel);
    f("expAmountLabel", expAmountLabel)("expSlider", expSlider)("headTexture", headTexture);
}

// Four profile events lead to the same full redraw. The direct Refresh at the end is needed
// because changes made while the bar was disabled reached no subscriber.
void MainScreenTopUI::OnEnable() {
    PlayerInfo& p = PlayerInfo::Instance();
    for (engine::Event<>* e : {&p.onCoinsChanged, &p.onKeysChanged, &p.onLevelChanged, &p.onExpChanged})
        subscriptions_ += e->Subscribe([this] { Refresh(); });
    Refresh();
}

// Drops all four subscriptions, whose lambdas hold this; without it the next OnEnable would add a
// second set and redraw twice per change.
void MainScreenTopUI::OnDisable() {
    subscriptions_.Clear();
}

void MainScreenTopUI::Refresh() {
    PlayerInfo& p = PlayerInfo::Instance();
    if (coinAmountLabel) coinAmountLabel->SetText(std::to_string(p.amountOfCoins()));
    if (keyAmountLabel) keyAmountLabel->SetText(std::to_string(p.amountOfKeys()));
    if (levelAmountLabel) levelAmountLabel->SetText("LV. " + std::to_string(p.amountOfLevel()));
    float fill = 0;
    // ExpText gives two results: the text as its return value and the bar's fill through the
    // pointer.
    const std::string exp = CoinBoxSizer::ExpText(p.amountOfLevel(), p.amountOfExp(), &fill);
    if (expAmountLabel) expAmountLabel->SetText(exp);
    if (expSlider) expSlider->SetValue(fill);
    ImageManager::ShowPlayerPicture(headTexture.get());
}

// ---------------------------------------------------------------- menu

void MainScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("goTween", goTween)("charTween", charTween)("chestTween", chestTween)("goBtn", goBtn)("charBtn", charBtn);
    f("chestBtn", chestBtn)("charAnim", charAnim)("chestAnim", chestAnim)("topUI", topUI);
    f("bottomToolbarBg", bottomToolbarBg)("tutorialRoot", tutorialRoot)("finger", finger);
    f("gameobjectsToTween", gameobjectsToTween)("helmetNumLabel", helmetNumLabel)("tapToStartLabel", tapToStartLabel);
}

void MainScreen::SetTutorialObjects(bool completed) {
    for (auto& go : gameobjectsToTween)
        SetActive(go.get(), completed);
}

// Settles the tutorial before the first layout. Step 3 is turned into "completed" first, because
// the lines after it read that flag to switch the tweened objects and to remove the tutorial root.
void MainScreen::Init() {
    UIBaseScreen::Init();
    PlayerInfo& p = PlayerInfo::Instance();
    if (p.tutorialStep() == 3) p.SetTutorialCompleted(true);
    SetTutorialObjects(p.tutorialCompleted());
    if (p.tutorialCompleted() && tutorialRoot) {
        engine::DestroyImmediate(tutorialRoot.get());
        // The reference is cleared along with the object, since TutorialCheck takes an empty
        // tutorialRoot to mean there is nothing left to point at.
        tutorialRoot.reset();
    }
    NotificationsObserver::Instance().RegisterNotificationAction(gameObject());
    if (engine::Transform* rank = transform()->Find("MenuLeft/Ranking/Label"))
        if (auto* label = rank->GetComponent<widgets::UILabel>())
            label->SetText(Strings::Get("UI_SCREEN_RANK_HIGHSCORE_TITLE"));
}

// The popups wait for a completed tutorial, while the helmet count and the tutorial layout are
// brought up to date on every show.
void MainScreen::Show() {
    UIBaseScreen::Show();
    TrackUI("show");
    if (Game* game = Game::Instance()) {
        CharacterRendering* rendering = engine::FindObjectOfType<CharacterRendering>(true);
        // RefreshCharacterIfNeeded sits in the middle of the condition: it runs whenever a
        // rendering exists, and only its true result restarts the stage player.
        if (rendering && rendering->RefreshCharacterIfNeeded() && game->topMenu)
            if (PointsManager* player = game->topMenu->Player()) {
                // The stage's player walks again with the new character.
                if (player->targetAnim) player->targetAnim->anim.reset();
                player->Play();
            }
    }
    NotificationsObserver::Instance().NotifyNotificationDataChange();
    if (PlayerInfo::Instance().tutorialCompleted()) QueueWelcomePopups();
    RefreshHelmetNum();
    StartRoutine(TutorialCheck());
}

// Checks both the queue and the active popups, because a popup that has left the queue may still
// be on screen. Does nothing without a screen controller.
void MainScreen::QueuePopupOnce(const std::string& name) {
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    if (screens->IsPopupAlreadyQueued(name) || screens->IsPopupActive(name)) return;
    screens->QueuePopup(name);
}

// Decides the popups from the profile, the UTC clock and the Preferences keys. The order of the
// blocks is the order in the queue, and the daily reset has to come first because a later test
// reads a counter it clears.
void MainScreen::QueueWelcomePopups() {
    using engine::Preferences;
    PlayerInfo& p = PlayerInfo::Instance();
    const engine::DateTime now = engine::Clock::UtcNow();
    // Daily reset of the offer counters.
    if (now.Date() != p.gameOverFullAdDate().Date()) {
        // Storing today's date makes the reset run once per UTC day: later shows on the same day
        // find equal dates and skip it.
        p.SetGameOverFullAdDate(now.Date());
        p.SetShowTrialPopupCount(0);
        p.SetShowWatchVideoPopupCount(0);
        p.SetGameOverFullAdCount(0);
        Preferences::SetInt(ShowDailyRewardsCountKey, 0);
    }
    bool today = false;
    p.GetDailyLandingDaysInRow(today);
    // The value 2 works as a one-shot request. It becomes 3 before the tip is queued, so the next
    // show no longer matches.
    if (Preferences::GetInt(PlayerHasLevelKey, 0) == 2) {
        Preferences::SetInt(PlayerHasLevelKey, 3);
        QueuePopupOnce(NewLevelVersionTip::ScreenName);
    }
    // Measures 24 hours from the install, not a calendar day: after an install at 23:00, a show at
    // 01:00 still counts as the first day.
    const bool firstDay = (now - p.firstInstallDate()).TotalDays() < 1;
    const bool unpaid = !p.dailyLandingPayedOut();
    if (!Preferences::HasKey(NewPlayerShowDailyRewardKey) && firstDay &&
        Preferences::GetInt(ShowDailyRewardsCountKey, 0) <= 0 && unpaid) {
        // Counts shows that pass the conditions above. The first stores 1 and queues nothing; the
        // second reaches 2, queues the daily popup and sets the key that closes this branch for
        // good.
        const int visits = Preferences::GetInt(NewPlayBackMainTimesKey, 0) + 1;
        Preferences::SetInt(NewPlayBackMainTimesKey, visits);
        if (visits > 1) {
            Preferences::SetInt(ShowDailyRewardsCountKey, 1);
            QueuePopupOnce(DailyLandingPopup::ScreenName);
            Preferences::SetInt(NewPlayerShowDailyRewardKey, 1);
        }
    }
    // After the first 24 hours there is no visit count: the popup is requested at every show until
    // the day's reward is paid out.
    if (!firstDay && unpaid) {
        Preferences::SetInt(ShowDailyRewardsCountKey, 1);
        QueuePopupOnce(DailyLandingPopup::ScreenName);
    }
    if (!Preferences::HasKey(OldPlayerShowUnlockNewScreenPopupKey) && !p.isNewPlayer()) {
        TrackController* track = TrackController::Instance();
        // LastTaskSetWithUnlockCity may give no city, and a missing track counts as none. The key
        // is set only when a city was found, so otherwise the next show tries again.
        if (City* city = track ? track->LastTaskSetWithUnlockCity(p.amountOfLevel()) : nullptr) {
            p.SetForceNextCityOrder(city->order);
            QueuePopupOnce("UnlockNewScreenPopup");
            Preferences::SetInt(OldPlayerShowUnlockNewScreenPopupKey, 1);
        }
    }
    TrialManager::Instance().preUseTryRole = false;
    // A one-time push of the character screen. Both flags are updated together, so neither half of
    // the condition holds afterwards.
    if (p.shouldShowPlayerMenuPopup() && !p.hasShownPlayerMenuPopup()) {
        if (UIScreenController* screens = UIScreenController::Instance()) screens->PushScreen("CharacterScreen");
        p.SetHasShownPlayerMenuPopup(true);
        p.SetShouldShowPlayerMenuPopup(false);
    }
}

void MainScreen::RefreshHelmetNum() {
    if (helmetNumLabel)
        helmetNumLabel->SetText(std::to_string(PlayerInfo::Instance().GetUpgradeAmount(PropType::helmet)));
}

// Lays out the menu for the tutorial step, then places the finger. Step 0 shows only the go entry,
// step 1 adds the character entry, top bar and toolbar, and step 2 adds the chest. Higher steps
// show everything, and a negative step hides it all. The layout part also runs when the tutorial
// root is gone.
engine::Routine MainScreen::TutorialCheck() {
    PlayerInfo& p = PlayerInfo::Instance();
    const int step = p.tutorialStep();
    SetActive(goTween.get(), step >= 0);
    SetActive(charTween.get(), step > 0);
    if (topUI) SetActive(topUI->gameObject(), step > 0);
    SetActive(bottomToolbarBg.get(), step > 0);
    SetActive(chestTween.get(), step > 1);
    if (!tutorialRoot) co_return;
    if (step == 3) {
        p.SetTutorialCompleted(true);
        engine::DestroyImmediate(tutorialRoot.get());
        tutorialRoot.reset();
        SetTutorialObjects(true);
        co_return;
    }
    // The entries may have been activated just above, so their positions are read one frame later.
    co_await engine::NextFrame{};
    if (!finger) co_return;
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    engine::Transform* target = nullptr;
    engine::Vector3 offset;
    float rot = 0;
    if (step == 0 && goBtn) {
        target = goBtn->transform();
        offset = atlas->mainScreenPlayFingerOffset;
        rot = atlas->mainScreenPlayFingerRotZ;
    } else if (step == 1 && charBtn) {
        target = charBtn.get();
        offset = atlas->mainScreenCharFingerOffset;
        rot = atlas->mainScreenCharFingerRotZ;
        if (charAnim) charAnim->Play();
    } else if (step == 2 && chestBtn) {
        target = chestBtn.get();
        offset = atlas->mainScreenChestFingerOffset;
        rot = atlas->mainScreenChestFingerRotZ;
        if (chestAnim) chestAnim->Play();
    }
    // No target means the step has no finger or its button is not set; the finger then stays where
    // it was.
    if (!target) co_return;
    widgets::UIRoot* uiRoot = widgets::UIRoot::Find(gameObject());
    const float h = uiRoot ? static_cast<float>(uiRoot->activeHeight()) : 1280.0f;
    // The offset is in UI units and the position in world units, with the full UI height spanning
    // 2 world units. At a height of 1280, an offset of 128 moves the finger by 0.2.
    finger->SetPosition(target->position() + offset * (2.0f / h));
    finger->SetLocalRotation(engine::Quaternion::Euler(0, 0, rot));
}

// The helmet count follows power-up changes only while the screen is enabled; Show refreshes it
// for changes missed in between.
void MainScreen::OnEnable() {
    powerupsChanged_ = PlayerInfo::Instance().onPowerupAmountChanged.Subscribe([this] { RefreshHelmetNum(); });
    if (!tapToStartLabel) return;
    // Stops an earlier pulse first, since two routines would write the same label's scale and
    // rotation.
    tapToStartCoroutine.Stop();
    tapToStartCoroutine = StartRoutine(TapToStartPulse());
}

void MainScreen::OnDisable() {
    powerupsChanged_.Disconnect();
    tapToStartCoroutine.Stop();
}

// Repeats until the handle is stopped. One round takes about 3.15 seconds: 0.7 to grow, 0.25 to
// wobble, 0.7 to shrink and 1.5 to rest.
engine::Routine MainScreen::TapToStartPulse() {
    // Smoothstep: it maps 0 to 0, 0.5 to 0.5 and 1 to 1, with no speed at either end, so the legs
    // start and stop softly.
    auto smooth = [](float u) { return u * u * (3 - 2 * u); };
    for (;;) {
        // Grow, wobble, shrink back, rest.
        for (int leg = 0; leg < 2; ++leg) {
            const float from = leg == 0 ? 1.0f : 1.08f, to = leg == 0 ? 1.08f : 1.0f;
            // The loop has no end condition of its own. It leaves after the scale for u = 1 is
            // written, so a long frame cannot leave the label short of its target. Halfway through
            // the first leg, at 0.35 seconds, the scale is 1.04.
            for (float e = 0;; e += engine::Time::deltaTime()) {
                const float u = std::min(e / 0.7f, 1.0f);
                const float s = from + (to - from) * smooth(u);
                if (tapToStartLabel) tapToStartLabel->transform()->SetLocalScale({s, s, s});
                if (u >= 1) break;
                co_await engine::NextFrame{};
            }
            if (leg == 1) break;
            // The angle stays within 1.5 degrees. At 0.25 seconds the sine has reached 6.25
            // radians, just under a full turn, so the label is almost upright when the wobble
            // ends.
            for (float e = 0; e < 0.25f; e += engine::Time::deltaTime()) {
                if (tapToStartLabel)
                    tapToStartLabel->transform()->SetLocalRotation(
                        engine::Quaternion::Euler(0, 0, std::sin(25 * e) * 1.5f));
                co_await engine::NextFrame{};
            }
            // Frames rarely fall on the exact end, so the leftover tilt is removed before
            // shrinking.
            if (tapToStartLabel) tapToStartLabel->transform()->SetLocalRotation(engine::Quaternion::Euler(0, 0, 0));
        }
        co_await engine::WaitForSeconds(1.5f);
    }
}

void MainScreen::Hide() {
    TrackUI("click_hide");
    UIBaseScreen::Hide();
}

// Restarts the run character's animations when the menu is in front again; each link from the game
// to the model may be absent.
void MainScreen::GainFocus() {
    UIBaseScreen::GainFocus();
    if (Game* game = Game::Instance())
        if (game->character && game->character->characterModel) game->character->characterModel->ResumeAnimations();
}

void MainScreen::LooseFocus() {
    UIBaseScreen::LooseFocus();
}

void MainScreen::TapStartOnClick() {
    TrackUI("click_go", {{"character_id", PlayerInfo::Instance().currentCharacter()}});
    if (Game* game = Game::Instance()) game->StartGame();
}

void MainScreen::OnCoinPlusClick() {
    // The handler is borrowed from a temporary CoinBoxSizer, so it works without a coin box on
    // this screen.
    CoinBoxSizer().OnCoinPlusClick();
}

void MainScreen::OnKeyPlusClick() {
    CoinBoxSizer().OnKeyPlusClick();
}

// The player asked for this popup, so it is pushed directly, without the queue check or the payout
// test of the welcome popups.
void MainScreen::OnDailyRewardBtnClick() {
    TrackUI("click_signin");
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup(DailyLandingPopup::ScreenName);
}

void MainScreen::TestClickAddExp() {
    PlayerInfo& p = PlayerInfo::Instance();
    // The experience is stored before the level check, which is there to act on the new total.
    p.SetAmountOfExp(p.amountOfExp() + 50);
    TasksManager::Instance().CheckPlayerLevel();
}
