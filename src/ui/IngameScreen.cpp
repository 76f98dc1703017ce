/*
 * Drives the display shown during a run. Show subscribes the counters to the profile, stats and
 * game events; OnGameStarted then makes the panel visible and raises start, without which Update
 * skips the score and trial work. Update also steps the multiplier label and the resume countdown,
 * and these run before the start check. The countdown uses its own real-time clock and releases
 * the game's pause when it ends. Trial progress comes by two paths, time in Update and coins in
 * OnCoinsWithHelmetChanged, and trialCharge closes both.
 */
#include "ui/IngameScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "foundation/HighestScoreHelper.h"
#include "foundation/PlayerInfo.h"
#include "foundation/RealTimeTracker.h"
#include "foundation/Strings.h"
#include "foundation/Utility.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "ui/HelmetButtonHelp.h"
#include "ui/SlideinPowerupHelper.h"
#include "ui/UIScreenController.h"
#include "ui/UISliderInController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UIAnchor.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UIProgressBar.h"
#include "widgets/UISprite.h"
#include "world/Helmet.h"
#include "world/IngameChestPickedHelper.h"
#include "world/TrackController.h"

#include <algorithm>
#include <cmath>
#include <string>

ENGINE_REGISTER_COMPONENT(IngameScreen);

namespace {
// Covers alpha as well as the three colours, and leaves out the square root, so callers must
// compare with a squared limit.
float SquaredDistance(const engine::Color& a, const engine::Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da;
}

// Skips the write when the colours are less than 0.00001 apart, since 1e-10 is that distance
// squared.
void SetColorIfDifferent(widgets::UILabel* label, const engine::Color& c) {
    if (label && SquaredDistance(label->color(), c) >= 1e-10f) label->SetColor(c);
}

void SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    if (label) label->SetText(text);
}

// With no screen controller the game counts as focused; otherwise the countdown would be held
// without end.
bool GameIsFocused() {
    UIScreenController* screens = UIScreenController::Instance();
    return !screens || screens->GameIsFocused();
}
} // namespace

void IngameScreen::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("panel", panel)("slider", slider)("sliderLbl", sliderLbl)("sliderIcon", sliderIcon)("scoreLabel", scoreLabel)(
        "multiplierLabel", multiplierLabel)("coinLabel", coinLabel)("_multiplier", _multiplier)(
        "slideinPowerupHelper", slideinPowerupHelper)("chestPickedHelper", chestPickedHelper)(
        "countdownStartingLabel", countdownStartingLabel)("countdownLabel", countdownLabel)("pauseButton", pauseButton)(
        "topLeft", topLeft)("topRight", topRight)("helmetBtnHelp", helmetBtnHelp);
}

void IngameScreen::Awake() {
    if (screenName.empty()) screenName = ScreenName;
}

// Starts the real-time clock at the present moment, so the first delta is measured from here and
// not from zero.
void IngameScreen::OnEnable() {
    mTimeStarted = true;
    mTimeDelta = 0;
    mTimeStart = engine::Time::realtimeSinceStartup();
}

// ---- Screen life ----

void IngameScreen::GainFocus() {
    UIBaseScreen::GainFocus();
}

void IngameScreen::LooseFocus() {
    UIBaseScreen::LooseFocus();
}

void IngameScreen::Init() {
    UIBaseScreen::Init();
    resetMultiplierLabel();
    SetText(scoreLabel, std::to_string(GameStats::Instance().score()));
    SetText(countdownStartingLabel, "");
    SetText(countdownLabel, "");
    if (helmetBtnHelp) helmetBtnHelp->Init();
}

void IngameScreen::Show() {
    UIBaseScreen::Show();
    Game* game = Game::Instance();
    if (!game) {
        engine::Log::Error("You must be running the wrong scene");
        return;
    }
    AddHandlers();
    if (chestPickedHelper) chestPickedHelper->Hide();
    // Coming back to a paused game starts the count at three. A display shown without focus does
    // not start it.
    if (game->isPaused() && GameIsFocused()) {
        _countdownSeconds = 3;
        _countingDown = true;
    }
    // Skipped during a countdown, because that run is already under way: its panel must stay
    // visible and start must stay raised. For a new run both are reset here and wait for
    // OnGameStarted.
    if (!_countingDown) {
        TasksManager::Instance().SetInRun(true);
        SetColorIfDifferent(multiplierLabel.get(), MULTIPLIER_LABEL_ORIGINAL_COLOR);
        if (panel) panel->SetAlpha(0);
        start = false;
    }
    SetPauseButtonVisibility(true);
}

void IngameScreen::Hide() {
    resetMultiplierLabel();
    // Drops the countdown but leaves the game's pause as it is; a later Show on the paused game
    // begins again from three.
    _countingDown = false;
    SetText(countdownStartingLabel, "");
    SetText(countdownLabel, "");
    RemoveHandlers();
    UIBaseScreen::Hide();
}

// The display listens only while it is shown: a hidden or destroyed display must not be called back.
void IngameScreen::AddHandlers() {
    // A second Show without a Hide between them must not subscribe again, or one event would run
    // its handler twice.
    if (listening_) return;
    listening_ = true;
    PlayerInfo& profile = PlayerInfo::Instance();
    GameStats& stats = GameStats::Instance();
    KeepWhileShown(profile.onScoreMultiplierChanged.Subscribe([this] { resetMultiplierLabel(); }));
    KeepWhileShown(stats.OnCoinsChanged.Subscribe([this] { OnCoinsChanged(); }));
    KeepWhileShown(stats.OnCoinsWithHelmetChanged.Subscribe([this] { OnCoinsWithHelmetChanged(); }));
    KeepWhileShown(stats.OnChestsChanged.Subscribe([this] { OnChestsChanged(); }));
    if (Game* game = Game::Instance()) KeepWhileShown(game->OnGameStarted.Subscribe([this] { OnGameStarted(); }));
    // What changed while the display was away.
    resetMultiplierLabel();
    OnCoinsChanged();
}

// The base drops the handlers when the screen hides or is destroyed.
void IngameScreen::RemoveHandlers() {
    // Clearing the flag lets the next Show subscribe afresh; if it stayed true, AddHandlers would
    // return at once.
    listening_ = false;
}

void IngameScreen::CountDown() {
    _countdownSeconds = 3;
    _countingDown = true;
    // Makes the next UpdateRealTimeDelta return 0 and restart its clock, so time that passed
    // before this call is not taken off the count.
    mTimeStarted = false;
    if (Game* game = Game::Instance()) game->TriggerPause(true);
}

void IngameScreen::SetPauseButtonVisibility(bool isActive) {
    pauseButtonVisible_ = isActive;
    if (pauseButton) pauseButton->SetActive(isActive);
}

// ---- Counters ----

void IngameScreen::OnCoinsChanged() {
    SetText(coinLabel, std::to_string(GameStats::Instance().coins()));
    ResizeCoinBox();
}

void IngameScreen::OnChestsChanged() {
    if (chestPickedHelper) chestPickedHelper->Show();
}

// Pads to six digits: 1234 has four digits, so two zeros go in front and give 001234, while
// 1234567 is left alone. The n < 6 test also keeps 6 - n from going negative and turning into a
// huge size_t.
std::string IngameScreen::ScoreText(int score) {
    std::string text = std::to_string(score);
    const int n = Utility::NumberOfDigits(score);
    return n < 6 ? std::string(static_cast<size_t>(6 - n), '0') + text : text;
}

// Stores the score it has drawn; Update compares against that copy and redraws only on a change.
void IngameScreen::SetScoreLabel() {
    score = GameStats::Instance().score();
    digits = Utility::NumberOfDigits(score);
    SetText(scoreLabel, ScoreText(score));
    lastKnowDigits = digits;
}

int IngameScreen::extraNumberOfChars() const {
    // Digits beyond the six padded ones: an eight-digit score gives 2, and six or fewer give 0.
    return std::clamp(digits - 6, 0, 28);
}

// ---- Per frame ----

void IngameScreen::Update() {
    // Must come before the start check, as it also runs the countdown.
    UpdateMultiplierLable();
    if (!start) return;
    Game* game = Game::Instance();
    GameStats& stats = GameStats::Instance();
    // Brings the score up to date before the comparison below, so the label shows this frame's
    // value.
    stats.CalculateScore();
    if (stats.score() != score) SetScoreLabel();
    if (!game) return;
    const bool tutorial = game->trackController && game->trackController->IsRunningOnTutorialTrack();
    // On the tutorial track the flag is left raised, so the offer is put off and not lost.
    // Elsewhere it is cleared at once, so one raise gives one offer.
    if (game->isReadyForSlideinPowerups && !tutorial) {
        game->isReadyForSlideinPowerups = false;
        if (helmetBtnHelp) helmetBtnHelp->Show();
        if (slideinPowerupHelper) slideinPowerupHelper->ShowPowerups();
    }
    if (!trialCharge && TrialManager::Instance().IsTestChar && info && info->taskAim > 0) {
        // Counted in milliseconds, while taskAim is in seconds. With 12000 stored and 8 seconds
        // into the run, progress is 20000; against an aim of 40 the bar stands at 0.5 and reads
        // 20/40.
        progress =
            PlayerInfo::Instance().CurrentTrialInfoProgress() + static_cast<int>(game->GetStartGameDuration() * 1000);
        value = static_cast<float>(progress) * 0.001f / static_cast<float>(info->taskAim);
        if (value >= 1)
            FinishTrial();
        else
            SetTrialBar(value, std::to_string(progress / 1000) + "/" + std::to_string(info->taskAim));
    }
    // The back key pauses the run, as the pause button does.
    if (engine::Input::backPressed() && !_countingDown && !game->isDead) {
        // The key pauses only when this display is on top and no popup is open, so a press meant
        // for another screen does not push the pause screen as well.
        UIScreenController* screens = UIScreenController::Instance();
        if (screens && screens->GetTopScreenName() == ScreenName && screens->GetCurrentPopupName().empty())
            screens->PushScreen("PauseUI");
    }
}

void IngameScreen::SetTrialBar(float fraction, const std::string& text) {
    if (slider) slider->SetValue(fraction);
    SetText(sliderLbl, text);
}

void IngameScreen::FinishTrial() {
    const int aim = info ? info->taskAim : 0;
    SetTrialBar(1, std::to_string(aim) + "/" + std::to_string(aim));
    if (slider) slider->gameObject()->SetActive(false);
    if (UISliderInController* notices = UISliderInController::Instance()) notices->OnTrialFinished();
    // From here on neither Update nor OnCoinsWithHelmetChanged touches the bar, and the notice is
    // not sent again in this run.
    trialCharge = true;
}

void IngameScreen::OnCoinsWithHelmetChanged() {
    Game* game = Game::Instance();
    if (trialCharge || !game || !TrialManager::Instance().IsTestHelm || !info || info->taskAim <= 0) return;
    // Plain coin counts, with no factor of 1000: 30 stored and 15 in this run against an aim of 60
    // give 0.75 and the text 45/60.
    progress = GameStats::Instance().coinsWithHelmet() + PlayerInfo::Instance().CurrentTrialInfoProgress();
    value = static_cast<float>(progress) / static_cast<float>(info->taskAim);
    if (value < 1)
        SetTrialBar(value, std::to_string(progress) + "/" + std::to_string(info->taskAim));
    else
        FinishTrial();
}

void IngameScreen::OnGameStarted() {
    if (panel) panel->SetAlpha(1);
    lastKnowDigits = 0;
    start = true;
    digits = 0;
    Game* game = Game::Instance();
    if (!game) return;
    if (!game->isReadyForSlideinPowerups && slideinPowerupHelper) slideinPowerupHelper->HidePowerups(true);

    // Closed by default, so a run without a usable trial does no trial work. The branches below
    // reopen it only while the stored progress is short of the aim.
    trialCharge = true;
    // Drops the trial kept from an earlier run before looking for a current one.
    info.reset();
    if (TrialManager::Instance().IsInTest()) info = TrialManager::Instance().currentTrialInfo;
    if (info && info->taskAim > 0) {
        const int p = PlayerInfo::Instance().CurrentTrialInfoProgress();
        const int aim = info->taskAim;
        if (info->type == TrialType::Helmet) {
            trialCharge = p >= aim;
            SetTrialBar(static_cast<float>(p) / static_cast<float>(aim), std::to_string(p) + "/" + std::to_string(aim));
        } else {
            // Progress for this kind is stored in milliseconds, so an aim of 40 is met at 40000;
            // the helmet branch above compares the two numbers directly.
            trialCharge = p >= aim * 1000;
            SetTrialBar(static_cast<float>(p) * 0.001f / static_cast<float>(aim),
                        std::to_string(p / 1000) + "/" + std::to_string(aim));
        }
        if (slider) slider->gameObject()->SetActive(true);
        if (sliderIcon && !info->icon.empty()) sliderIcon->SetSpriteName(info->icon);
    } else {
        // A trial whose aim is zero or less is dropped too, which keeps the aim from being a zero
        // divisor elsewhere.
        info.reset();
        if (slider) slider->gameObject()->SetActive(false);
    }

    if (TrialManager::Instance().IsTestHelm || game->IsTestHelm) {
        CharacterAttachmentCollection* attachments = game->Attachment();
        // The active check keeps a second start event from attaching the helmet twice; the owned
        // amount goes up by one only together with a new attachment.
        if (attachments && !attachments->IsActive(&Helmet::Instance())) {
            attachments->Add(&Helmet::Instance());
            PlayerInfo::Instance().IncreaseUpgradeAmount(PropType::helmet, 1);
        }
    }
    // The top corners stand below a banner advert.
    UIScreenController* screens = UIScreenController::Instance();
    // A banner height of 90 gives both corners a y offset of -90; without a controller they sit at
    // zero.
    const float banner = screens ? screens->bannerHeight : 0.0f;
    if (topLeft) topLeft->pixelOffset = {0, -banner};
    if (topRight) topRight->pixelOffset = {0, -banner};
}

// ---- Multiplier ----

void IngameScreen::resetMultiplierLabel() {
    PlayerInfo& profile = PlayerInfo::Instance();
    const int multiplier = profile.scoreMultiplier();
    // Without the booster, or with double score on, the label takes the final value at once and no
    // climb takes place.
    if (!GameStats::Instance().scoreBooster5Activated() || profile.doubleScore()) {
        SetText(multiplierLabel, "x" + std::to_string(multiplier));
        return;
    }
    // Booster on: climb one step per call towards the new multiplier.
    int shown = 0;
    // The label's own text holds the climb's position: x12 is read back as 12, and a text without
    // an x counts as 0. Changing the label's format therefore breaks the climb.
    if (multiplierLabel) {
        const std::string& text = multiplierLabel->text();
        const size_t x = text.find('x');
        if (x != std::string::npos) shown = std::atoi(text.c_str() + x + 1);
    }
    // From x10 to a multiplier of 12, the first two calls write x11 and x12. The third finds the
    // target reached and sets doLastIteration, which gives the last fade its own colour; the
    // fourth sets _isMultiplierLabelUpdated and ends the stepping. If the multiplier falls, the
    // label drops straight to it.
    if (shown >= multiplier) {
        SetText(multiplierLabel, "x" + std::to_string(multiplier));
        if (doLastIteration) _isMultiplierLabelUpdated = true;
        doLastIteration = true;
    } else {
        SetText(multiplierLabel, "x" + std::to_string(shown + 1));
        _isMultiplierLabelUpdated = false;
        doLastIteration = false;
    }
}

void IngameScreen::UpdateMultiplierLable() {
    if (GameStats::Instance().scoreBooster5Activated() && !_isMultiplierLabelUpdated &&
        !PlayerInfo::Instance().doubleScore()) {
        // Grows by 2 per second, so a step of the climb, with its fade, lasts about half a second.
        lerpFactor += 2 * engine::Time::deltaTime();
        if (lerpFactor > 1) {
            resetMultiplierLabel();
            lerpFactor = 0;
        } else {
            FadeFromWhiteToDarkBlue();
        }
    }
    if (!_countingDown) return;
    // Unfocused, the countdown holds; the real-time clock starts afresh when the focus comes back.
    if (!GameIsFocused()) {
        mTimeStarted = false;
        return;
    }
    // The count drains at 1.75 per real second, so three counts take about 1.7 seconds. The
    // real-time clock keeps it independent of the game's own delta time.
    _countdownSeconds -= UpdateRealTimeDelta() * 1.75f;
    SetText(countdownStartingLabel, Strings::Get(LanguageKey::INGAME_UI_COUNTDOWN_STARTING));
    // Rounded up, so 2.4 reads 3 and 0.3 still reads 1.
    SetText(countdownLabel, std::to_string(static_cast<int>(std::ceil(_countdownSeconds))));
    if (countdownLabel && !countdownLabel->enabled()) {
        countdownLabel->SetEnabled(true);
        if (countdownStartingLabel) countdownStartingLabel->SetEnabled(true);
    }
    if (countdownLabel) {
        // The resting scale is read once, with a zero vector meaning not read yet. Reading it
        // again in mid-count would take in a scale that is already enlarged.
        if (_cachedCountdownLabelScale == engine::Vector3{})
            _cachedCountdownLabelScale = countdownLabel->transform()->localScale();
        // The digit swells as its second runs out: at 2.75 the factor is 1.125, at 2.25 it is
        // 1.375, and it falls back towards 1 when the next digit appears.
        const float frac = _countdownSeconds - std::floor(_countdownSeconds);
        countdownLabel->transform()->SetLocalScale(_cachedCountdownLabelScale * (1 + 0.5f * (1 - frac)));
    }
    if (_countdownSeconds < 0) {
        _countingDown = false;
        SetText(countdownStartingLabel, "");
        SetText(countdownLabel, "");
        if (countdownLabel) countdownLabel->SetEnabled(false);
        if (countdownStartingLabel) countdownStartingLabel->SetEnabled(false);
        // Undoes the swelling, so the label does not keep the size of its last frame.
        if (countdownLabel && _cachedCountdownLabelScale != engine::Vector3{})
            countdownLabel->transform()->SetLocalScale(_cachedCountdownLabelScale);
        if (Game* game = Game::Instance()) {
            // The run goes on from here. The lane timestamp is set to the present game time,
            // replacing the one from before the count.
            game->TriggerPause(false);
            if (Character* c = game->Character()) c->sameLaneTimeStamp = engine::Time::time();
        }
    }
}

void IngameScreen::FadeFromWhiteToDarkBlue() {
    if (!multiplierLabel) return;
    const float t = engine::Mathf::Clamp01(lerpFactor);
    const std::string target = std::to_string(PlayerInfo::Instance().scoreMultiplier());
    // The text search alone could match part of a longer number, so doLastIteration must agree
    // before the final colour is used. Until then the fade goes to electric blue.
    if (multiplierLabel->text().find(target) != std::string::npos && doLastIteration)
        multiplierLabel->SetColor(engine::Color::Lerp(SCOREBOOSTER_WHITE, SCOREBOOSTER_ACTIVE_COLOR, t));
    else
        multiplierLabel->SetColor(engine::Color::Lerp(SCOREBOOSTER_WHITE, SCOREBOOSTER_ELECTRICBLUE, t));
}

void IngameScreen::ResetMultiplierLabelColour() {
    if (GameStats::Instance().scoreBooster5Activated()) {
        if (multiplierLabel) multiplierLabel->SetColor(SCOREBOOSTER_ACTIVE_COLOR);
    } else {
        SetColorIfDifferent(multiplierLabel.get(), MULTIPLIER_LABEL_ORIGINAL_COLOR);
    }
}

void IngameScreen::ResizeMultiplierBox() {
    if (!_multiplier || !multiplierLabel) return;
    const int length = static_cast<int>(multiplierLabel->text().size());
    // Two characters, as in x5, give 50; three give 60 and four give 70.
    const float x = length < 3 ? 50.0f : static_cast<float>(50 + 10 * length - 20);
    engine::Vector3 s = _multiplier->localScale();
    if (s.x != x) {
        s.x = x;
        _multiplier->SetLocalScale(s);
    }
}

float IngameScreen::UpdateRealTimeDelta() {
    const float now = engine::Time::realtimeSinceStartup();
    // The first call after a restart only sets the starting point and returns 0.
    if (!mTimeStarted) {
        mTimeStarted = true;
        mTimeStart = now;
        mTimeDelta = 0;
        return 0;
    }
    // A clock that steps back adds nothing. The sum is rounded to whole milliseconds and the
    // remainder stays in mActual: 0.0164 returns 0.016 and carries 0.0004 on, so rounding errors
    // do not pile up over many frames.
    mActual += std::max(0.0f, now - mTimeStart);
    const float result = std::nearbyint(mActual * 1000) / 1000;
    mTimeStart = now;
    mTimeDelta = result;
    mActual -= result;
    return result;
}

// Waits 0.2 seconds and then blends on the real-time tracker; a speedFactor of 2 takes about half
// a second. The factor must be above zero, or t does not reach 1 and the routine does not end.
engine::Routine IngameScreen::AnimateColor(widgets::UISprite* sprite, engine::Color startValue, engine::Color endValue,
                                           float speedFactor) {
    engine::Ref<widgets::UISprite> s(sprite);
    co_await engine::WaitForSeconds(0.2f);
    for (float t = 0; t < 1;) {
        t += RealTimeTracker::deltaTime() * speedFactor;
        if (s) s->SetColor(engine::Color::Lerp(startValue, endValue, t));
        co_await engine::NextFrame{};
    }
}

// Runs on the game's delta time, unlike AnimateColor, and needs a positive speedFactor too.
// Heights come before widths in the parameters, but SetDimensions is given the width first.
engine::Routine IngameScreen::AnimateSize(widgets::UISprite* sprite, float startHeightValue, float endHeightValue,
                                          float startWidthValue, float endWidthValue, float speedFactor) {
    // Held as a Ref across the frame waits and tested before each use, in place of the bare
    // pointer.
    engine::Ref<widgets::UISprite> s(sprite);
    for (float t = 0; t < 1;) {
        t += engine::Time::deltaTime() * speedFactor;
        if (s)
            s->SetDimensions(static_cast<int>(std::ceil(engine::Mathf::Lerp(startWidthValue, endWidthValue, t))),
                             static_cast<int>(std::ceil(engine::Mathf::Lerp(startHeightValue, endHeightValue, t))));
        co_await engine::NextFrame{};
    }
}

void IngameScreen::OnPauseButtonClick() {
    Game* game = Game::Instance();
    UIScreenController* screens = UIScreenController::Instance();
    // On a dead run the press is ignored before the click flag is raised.
    if (!game || !screens || game->isDead) return;
    game->wasButtonClicked = true;
    screens->PushScreen("PauseUI");
}

WIDGETS_REGISTER_METHOD(IngameScreen, OnPauseButtonClick);
