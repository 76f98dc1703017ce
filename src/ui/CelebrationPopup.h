#pragma once
// The celebration popup ("CelebrationPopup"): reveals the rewards waiting in the reward queue one after the other
// (a chest reward first shows its closed box until tapped), pays each at a fixed moment and, over the game-over
// screen, offers to double most of them by a rewarded video.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "progression/CelebrationReward.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIModelController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animation;
class GameObject;
class Template;
class Transform;
} // namespace engine
namespace widgets {
class UICollider;
class UILabel;
class UIPanel;
class UISprite;
class UITexture;
} // namespace widgets
class NewHighScoreHandler;
class SuperChestEffect;

// The label of the reward being celebrated: a big line and a line under it.
class CelebrationPopupLabelTemplate : public engine::Behaviour {
public:
    engine::Ref<widgets::UILabel> bigLabel;
    engine::Ref<widgets::UILabel> subLabel;
    engine::Ref<engine::GameObject> normalStateGO;

    void describe(engine::Fields& f) override;
    void OnEnable() override;
    // Its own panel one depth above the popup's.
    void Init(int depth);

    float Alpha() const;
    void SetAlpha(float a);

    void SetupCoins();
    void UpdateCoins(int amount);
    void SetupPowerup(PropType type, int amount);
    void SetupSymbol(const std::string& characterType, int amount);
    void SetupKeys(int amount);
    void SetupEventSpecialHelm(const std::string& name);
    void SetupCharacter(const std::string& name);
    // The forms shown after a doubling video: left opaque.
    void SetDoubleCions(int amount);
    void SetDoublePowerup(PropType type, int amount);
    void SetupDoubleKeys(int amount);
    void SetupDoubleSymbol(const std::string& characterType, int amount);
    void ResetSubLabelPosition();

    static std::string _GetCoinsLabel(int amount);
    static std::string _GetKeysLabel(int amount);
    static std::string _GetPowerupLabel(PropType type, int amount);
    // Amount, the multiplication sign and the character's token name.
    static std::string _GetSymbolLabel(const std::string& characterType, int amount);
    // The unlocked text, or the collect-more text with the tokens still missing after `amount` more.
    static std::string _GetSymbolSubLabel(const std::string& characterType, int amount);
    // Thousands separated by commas: 1234567 -> "1,234,567".
    static std::string GroupThousands(int amount);

private:
    void showBlock(bool fadeIn);
};

class CelebrationPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "CelebrationPopup";
    static inline const engine::Vector3 FIRST_SLOT_POSITION{0, 15, -50};
    static inline const engine::Vector3 OTHER_SLOT_OFFSET{0, 0, 9370};
    static inline const engine::Vector3 SUPERBOX_EFFECT_POSITION{0, 0, -180};

    // ---- template references ----
    engine::Ref<engine::Transform> boxParent;
    std::shared_ptr<engine::Template> rewardLabelTemplate;
    engine::Ref<widgets::UICollider> openButton;
    engine::Ref<widgets::UICollider> continueButton;
    engine::Ref<widgets::UICollider> skipDoubleButton;
    engine::Ref<widgets::UICollider> watchDoubleButton;
    std::vector<engine::Ref<widgets::UISprite>> watchSprites;
    std::shared_ptr<engine::Template> tapToStartLabelPrefab;
    engine::Ref<engine::GameObject> watchDoublePrefab;
    std::shared_ptr<engine::Template> chestPrefab, superChestPrefab, miniChestPrefab, superChestEffectPrefab;
    std::shared_ptr<engine::Template> rewardCoins, rewardSymbolLee, rewardSymbolTurtlefok, rewardPowerupHeadstart2000,
        rewardPowerupScoreBooster, rewardKey;
    engine::Ref<widgets::UIPanel> _backgroundPanel;
    // The falling stripe: a template with one sprite, copied twelve times onto stripePanel.
    std::shared_ptr<engine::Template> itemHuntStripe;
    engine::Ref<engine::GameObject> stripePanel;
    std::shared_ptr<engine::Template> _NewHighScoreHandlerPrefab;
    engine::Ref<widgets::UILabel> doubleLabe, doubleScriptLabel;
    // The video button's and the decline button's own words.
    engine::Ref<widgets::UILabel> watchLabel, noThanksLabel;

    // ---- layout ----
    engine::Vector3 _boxRotation{0, 250, 20};
    engine::Vector3 _boxScale{6, 6, 6};
    engine::Vector3 _continueLabelPosition{0, -330, -5};
    engine::Vector3 _continueHighestscoreLabelPosition{0, -400, -5};
    engine::Vector3 _labelPosition{0, -110, -5};
    engine::Vector3 _labelPositionUnlock{0, -160, -5};
    engine::Vector3 _outOfScreenPosition{0, -500, 0};
    engine::Vector3 _rewardLocalPosition{0, 20, 0};
    engine::Vector3 _rewardStartScale{4, 4, 4};
    engine::Vector3 _rewardStartRotation{0, -10.5f, 0};
    engine::Vector3 _rewardEndScale{10, 10, 10};
    float _animationLerpFactor = 0;

    // ---- run-time state ----
    std::vector<CelebrationReward> rewardsToUnlock;
    int _numberOfRewards = 0;
    int _currentReward = 0;
    bool anotherReward = false;
    std::vector<engine::Ref<engine::GameObject>> slots;
    std::vector<engine::Ref<engine::GameObject>> _celebrationRewardContainer;
    bool celebrationHasStarted = false;
    bool _isFingerPressed = false;
    bool stopIdleAnim = false;
    bool _maySetTimeScale = false;
    bool isWaitingForInput = false;
    bool skipWaitBackButtonPressed = false;
    std::optional<CelebrationReward> canDoubleReward;
    engine::Ref<CelebrationPopupLabelTemplate> celPopLabelTemple;
    float _timeScaleBeforeCelebrationPopup = 1;
    engine::Ref<NewHighScoreHandler> _currentNewHighScoreHandler;
    engine::Ref<SuperChestEffect> _containerEffect;
    engine::Ref<engine::GameObject> tapToStartGo;
    engine::Ref<widgets::UILabel> tapToStartLabel;
    // A rewarded video asked for and not yet answered: the closing tap waits for it.
    bool videoPending = false;

    void describe(engine::Fields& f) override;
    void Init() override;
    void Show() override;
    void Hide() override;
    void Update() override;

    void OnPressed();
    void OnReleased();
    void SkipNow();
    void StartOneStepUnlock() { OnReleased(); }
    void OnDoubleClick();
    void OnFreeReward() {}

    void PayoutReward(const CelebrationReward& reward);
    bool IsTwoStepsCelebration(int index) const;
    // True while no touch was released this frame and the back key was not pressed; takes a back-key press.
    bool ShouldWaitForInput();
    void HideModel();
    void HideSpecialHelm();
    void ShowModel(const std::string& charType, int themeIndex, UIModelController::ModelScreen screen);
    void ShowBackgroundWithStripes(Helmets::HelmType helmType, UIModelController::ModelScreen screen);
    void ResetBackgroundToNormal();
    // Starts the stripes rising over the background (nothing in the popup's own flow does).
    void StartStripes();
    bool stripesRunning() const { return _stripeCoroutineRunning; }
    const std::vector<engine::Ref<widgets::UISprite>>& stripes() const { return _stripeTextures; }

    // Whether a reward of this type is offered for doubling while this screen is the top one.
    static bool OffersVideo(const std::string& topScreen, CelebrationRewardType type);
    // Seconds the coin count-up runs for an amount.
    static float CountUpSeconds(int amount);
    std::shared_ptr<engine::Template> ChooseRewardPrefab(const CelebrationReward& reward) const;
    engine::GameObject* rewardObject() const { return rewardObject_.get(); }

    static constexpr const char* VideoPlacement = "celebration_double";

private:
    void SetupCelebrationScreen();
    void UpdateGui(const CelebrationReward& reward);
    void SetupSuperChestEffect();
    void SetButtons(bool open, bool cont);
    CelebrationPopupLabelTemplate* InitRewardLabelTemplate(const CelebrationReward& reward);
    void _FinishOpening();
    void DestroyPrompt();
    void ClearBatch();
    engine::Routine _ShowReward(int index);
    engine::Routine CountUpCoins(int amount, engine::Ref<CelebrationPopupLabelTemplate> label);
    engine::Routine MoveNextBoxToFront();
    engine::Routine BoxIdleAnimCoroutine(engine::Ref<engine::GameObject> slot);
    engine::Routine AnimateAlpha(engine::Ref<CelebrationPopupLabelTemplate> label, float duration, float toAlpha);
    engine::Routine AnimateAlpha(engine::Ref<widgets::UILabel> label, float duration, float toAlpha);
    engine::Routine Move(engine::Ref<engine::Transform> t, float duration, engine::Vector3 to);
    engine::Routine Scale(engine::Ref<engine::Transform> t, float duration, engine::Vector3 to);
    engine::Routine Spin(engine::Ref<engine::Transform> t, float duration, engine::Vector3 angle);
    // The box's animation of reward index when it has that clip.
    engine::Animation* BoxAnimation(int index, const char* clip) const;
    CelebrationReward& current() { return rewardsToUnlock[static_cast<size_t>(_currentReward)]; }

    engine::Routine AnimateStripes();
    struct StripeMotion {
        float speed = 0;
    };
    void PlaceStripe(size_t i, bool anywhere);

    std::vector<engine::Ref<widgets::UISprite>> _stripeTextures;
    std::vector<StripeMotion> stripeMotion_;
    std::vector<engine::Vector2> stripeSizes_;
    bool _stripeCoroutineRunning = false;
    engine::RoutineHandle stripes_;
    engine::Ref<engine::GameObject> rewardObject_;
    engine::RoutineHandle reveal_, idle_, countUp_;
    // Which reward the pending video belongs to; a late answer for another one pays nothing.
    int64_t videoRewardUid_ = 0;
    bool backPressedThisFrame_ = false;
};
