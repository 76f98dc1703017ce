/*
 * Declares the run display and the state its per-frame work shares. Three groups of fields must be
 * kept consistent: the countdown and its real-time clock, the stepped climb of the multiplier
 * label, and the progress of the current trial. Show and Hide bound the time in which event
 * handlers may change them, while start marks that the run itself has begun.
 */
#pragma once
// The in-run display ("IngameUI"): score, coins, multiplier, pause button, the countdown after a resume or a
// revive, a trial's progress bar, and the anchors of the power-up offer and the chest counter.

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/TrialManager.h"
#include "ui/UIBaseScreen.h"

#include <optional>

namespace engine {
class GameObject;
}
namespace widgets {
class UIAnchor;
class UILabel;
class UIPanel;
class UIProgressBar;
class UISprite;
} // namespace widgets
class HelmetButtonHelp;
class IngameChestPickedHelper;
class SlideinPowerupHelper;

class IngameScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "IngameUI";

    engine::Ref<widgets::UIPanel> panel;
    engine::Ref<widgets::UIProgressBar> slider;
    engine::Ref<widgets::UILabel> sliderLbl;
    engine::Ref<widgets::UISprite> sliderIcon;
    engine::Ref<widgets::UILabel> scoreLabel;
    engine::Ref<widgets::UILabel> multiplierLabel;
    engine::Ref<widgets::UILabel> coinLabel;
    engine::Ref<engine::Transform> _multiplier;
    engine::Ref<SlideinPowerupHelper> slideinPowerupHelper;
    engine::Ref<IngameChestPickedHelper> chestPickedHelper;
    engine::Ref<widgets::UILabel> countdownStartingLabel;
    engine::Ref<widgets::UILabel> countdownLabel;
    static inline const engine::Color SCOREBOOSTER_ACTIVE_COLOR{191 / 255.0f, 233 / 255.0f, 253 / 255.0f, 1};
    static inline const engine::Color MULTIPLIER_LABEL_ORIGINAL_COLOR{1, 219 / 255.0f, 0, 1};
    engine::Ref<engine::GameObject> pauseButton;
    engine::Ref<widgets::UIAnchor> topLeft, topRight;
    engine::Ref<HelmetButtonHelp> helmetBtnHelp;
    // Empty when the run has no trial with a positive aim; test it before reading.
    std::optional<TrialInfo> info;
    // Zero until the countdown first reads the label's scale.
    engine::Vector3 _cachedCountdownLabelScale;
    // Counts left to show, not real seconds: it falls faster than the clock.
    float _countdownSeconds = 0;
    bool _countingDown = false;
    // True once the climb has reached the multiplier and its last fade is over; it stops the
    // per-frame stepping.
    bool _isMultiplierLabelUpdated = false;
    bool start = false;
    int digits = 0;
    // Set when the climb has arrived but one more fade is due.
    bool doLastIteration = false;
    int lastKnowDigits = 0;
    float lerpFactor = 0;
    // mActual carries the part of a millisecond that rounding left over, and can be slightly
    // negative.
    float mActual = 0, mTimeDelta = 0, mTimeStart = 0;
    bool mTimeStarted = false;
    // Starts at a value that a score of zero differs from, so the first check in Update writes the
    // label.
    int score = -1;
    static inline const engine::Color SCOREBOOSTER_ELECTRICBLUE{0, 156 / 255.0f, 1, 1};
    static inline const engine::Color SCOREBOOSTER_WHITE{1, 1, 1, 1};
    // Milliseconds for a timed trial, coins for a helmet trial.
    int progress = 0;
    float value = 0;
    // True when there is nothing left to track, either because the trial is finished or because
    // there is none.
    bool trialCharge = true;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void GainFocus() override;
    void LooseFocus() override;
    void Hide() override;
    void Init() override;
    void Show() override;

    // Called by the revive sequence: pauses the run and counts three seconds down before it goes on.
    void CountDown();
    void SetPauseButtonVisibility(bool isActive);
    // Bound to the pause button.
    void OnPauseButtonClick();
    bool pauseButtonVisible() const { return pauseButtonVisible_; }
    bool countingDown() const { return _countingDown; }

    void OnCoinsChanged();
    void ResizeCoinBox() {}
    void OnChestsChanged();
    void OnCoinsWithHelmetChanged();
    void OnGameStarted();
    void resetMultiplierLabel();
    void UpdateMultiplierLable();
    void FadeFromWhiteToDarkBlue();
    void SetScoreLabel();
    float UpdateRealTimeDelta();

    int extraNumberOfChars() const;
    void ResizeMultiplierBox();
    void ResetMultiplierLabelColour();
    engine::Routine AnimateColor(widgets::UISprite* sprite, engine::Color startValue, engine::Color endValue,
                                 float speedFactor);
    engine::Routine AnimateSize(widgets::UISprite* sprite, float startHeightValue, float endHeightValue,
                                float startWidthValue, float endWidthValue, float speedFactor);

    // The six-digit score text: zero-padded below a million.
    static std::string ScoreText(int score);
    // Whether the display's handlers are on (from Show to Hide).
    bool listening() const { return listening_; }

private:
    void AddHandlers();
    void RemoveHandlers();
    void SetTrialBar(float fraction, const std::string& text);
    void FinishTrial();

    bool pauseButtonVisible_ = true;
    bool listening_ = false;
};
