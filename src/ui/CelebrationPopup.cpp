/*
 * Runs the reward popup: Show takes the queued rewards as one batch, builds a slot for each, and
 * then reveals them one at a time. A chest waits for a press and release on the open button, while
 * another kind of reward starts its reveal at once; both go through OnReleased into the
 * _ShowReward routine. That routine shows the reward and its label, pays it, may offer a doubling
 * video and waits for a tap. _FinishOpening then brings the next slot forward, loads a new batch
 * or closes the popup. The flags celebrationHasStarted, stopIdleAnim and _maySetTimeScale and the
 * index _currentReward tie the routines together, so Hide stops the stored routines before it
 * clears the batch.
 */
#include "ui/CelebrationPopup.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "foundation/Utility.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/RewardManager.h"
#include "progression/TasksManager.h"
#include "progression/TextFormat.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "ui/BragPopups.h"
#include "ui/CelebrationModels.h"
#include "ui/TextFormat.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UIEventListener.h"
#include "widgets/UILabel.h"
#include "widgets/UIPanel.h"
#include "widgets/UISprite.h"
#include "world/HelmetManager.h"
#include "world/SuperChestEffect.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(CelebrationPopupLabelTemplate);
ENGINE_REGISTER_COMPONENT(CelebrationPopup);
WIDGETS_REGISTER_METHOD(CelebrationPopup, SkipNow);
WIDGETS_REGISTER_METHOD(CelebrationPopup, OnDoubleClick);
WIDGETS_REGISTER_METHOD(CelebrationPopup, StartOneStepUnlock);

namespace {
// The id goes through the mapping in PlayerInfo before the lookup. The result is null when there
// is no database, and callers also treat a null as an unknown character, so each of them has a
// fallback text.
const CharacterData* characterData(const std::string& id) {
    CharacterDatabase* db = Characters::Database();
    return db ? db->GetCharacterData(PlayerInfo::GetMappedCharacterID(id)) : nullptr;
}

// The outfit's title, else the character's name; an unknown character shows its id (and says so once).
std::string characterName(const std::string& id, int themeIndex) {
    // A theme whose title is NULL_ counts as having none, and the character's own name is used
    // instead.
    if (const CharacterTheme* theme = CharacterThemes::GetThemeForCharacter(id, themeIndex))
        if (theme->title != LanguageKey::NULL_) return Strings::Get(theme->title);
    const CharacterData* data = characterData(id);
    if (!data || data->displayName.empty()) {
        engine::Log::Warning("[CelebrationPopup] 角色 '" + id + "' 未找到有效的 displayName");
        return id;
    }
    return data->displayName;
}

// An empty reference is skipped, so a field left unassigned in the template costs a visual but
// does not stop the popup.
void setActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

void setEnabled(const engine::Ref<widgets::UICollider>& c, bool on) {
    if (c) c->SetEnabled(on);
}

// These origins get a box in SetupCelebrationScreen, which makes them two-step rewards: the player
// has to open the box first.
bool isChestOrigin(CelebrationRewardOrigin o) {
    return o == CelebrationRewardOrigin::Chest || o == CelebrationRewardOrigin::SuperChest ||
           o == CelebrationRewardOrigin::ChestMini;
}

// Unlocks use their own label position and leave out some of the waits in _ShowReward.
bool isUnlockOrigin(CelebrationRewardOrigin o) {
    return o == CelebrationRewardOrigin::CharacterUnlock || o == CelebrationRewardOrigin::HelmetUnlock;
}

// Adds in 64 bits, so the sum cannot overflow before it is limited to 0..INT32_MAX. For example
// 2,147,483,000 + 1,000 gives 2,147,483,647 instead of wrapping to a negative balance.
int addClamped(int a, int b) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{a} + b, 0, INT32_MAX));
}

void playUnlockSound(const char* name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, 0.5f, 0.5f, 1.0f);
}
} // namespace

// ---------------------------------------------------------------- the label

void CelebrationPopupLabelTemplate::describe(engine::Fields& f) {
    f("bigLabel", bigLabel)("subLabel", subLabel)("normalStateGO", normalStateGO);
}

// The text block starts hidden; showBlock turns it on once one of the setup methods has something
// to say. A reward type without a setup method therefore shows no text.
void CelebrationPopupLabelTemplate::OnEnable() {
    setActive(normalStateGO, false);
}

// Puts the label in a panel one step above the given depth, adding the panel if the template has
// none. The popup passes its background panel's depth, so the text is drawn over the backdrop.
void CelebrationPopupLabelTemplate::Init(int depth) {
    widgets::UIPanel* panel = gameObject()->GetComponent<widgets::UIPanel>();
    if (!panel) panel = gameObject()->AddComponent<widgets::UIPanel>();
    panel->SetDepth(depth + 1);
}

// The big label's alpha stands for the whole template here; subLabel is neither read nor written.
// Without a big label this reads as 0, and a fade then changes nothing.
float CelebrationPopupLabelTemplate::Alpha() const {
    return bigLabel ? bigLabel->alpha() : 0;
}

void CelebrationPopupLabelTemplate::SetAlpha(float a) {
    if (bigLabel) bigLabel->SetAlpha(std::clamp(a, 0.0f, 1.0f));
}

// Puts a comma wherever the count of digits still to come is a multiple of three. 1234567 has
// seven digits, so commas go in at i = 1 (six left) and i = 4 (three left), giving 1,234,567; the
// i > 0 test stops 123 from becoming ",123".
std::string CelebrationPopupLabelTemplate::GroupThousands(int amount) {
    // Widened to 64 bits before the sign is turned, because the smallest int has no positive
    // counterpart in 32 bits. The minus sign is put back at the end, so it never takes part in the
    // grouping.
    std::string digits = std::to_string(amount < 0 ? -static_cast<int64_t>(amount) : amount);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return amount < 0 ? "-" + out : out;
}

std::string CelebrationPopupLabelTemplate::_GetCoinsLabel(int amount) {
    return FormatText(Strings::Get(LanguageKey::CELEBRATION_POPUP_COINS_AMOUNT), GroupThousands(amount));
}

std::string CelebrationPopupLabelTemplate::_GetKeysLabel(int amount) {
    // The singular text covers 0 as well as 1.
    const LanguageKey key =
        amount < 2 ? LanguageKey::CELEBRATION_POPUP_KEY_AMOUNT : LanguageKey::CELEBRATION_POPUP_KEYS_AMOUNT;
    return FormatText(Strings::Get(key), std::to_string(amount));
}

std::string CelebrationPopupLabelTemplate::_GetPowerupLabel(PropType type, int amount) {
    auto it = Upgrades::upgrades.find(type);
    // A type missing from the upgrade table shows its enum name, so the label is never left
    // without a name.
    const std::string name =
        it == Upgrades::upgrades.end() ? std::string(engine::EnumToString(type)) : Strings::Get(it->second.GetName());
    return std::to_string(amount) + " " + Strings::Get(LanguageKey::UI_CELEBRATION_GE) + " " + name;
}

std::string CelebrationPopupLabelTemplate::_GetSymbolLabel(const std::string& characterType, int amount) {
    const CharacterData* data = characterData(characterType);
    return std::to_string(amount) + " " + Strings::Get(LanguageKey::UI_CELEBRATION_GE) + " " +
           (data ? data->symbolDisplayName : characterType);
}

// Tells how many symbols are still needed after this reward. It subtracts the amount itself, so it
// has to run before CollectSymbol adds that amount. With a price of 50, 30 collected and a reward
// of 5 it says 15 are left; after the payout the same call would say 10.
std::string CelebrationPopupLabelTemplate::_GetSymbolSubLabel(const std::string& characterType, int amount) {
    const CharacterData* data = characterData(characterType);
    const std::string name = data ? data->displayName : characterType;
    const int price = data ? data->price : 0;
    // Worked out in 64 bits so that large counts cannot wrap; zero or less means the price is
    // reached and the unlocked text is used.
    const int64_t left = int64_t{price} - PlayerInfo::Instance().GetCollectedSymbols(characterType) - amount;
    if (left <= 0) return FormatText(Strings::Get(LanguageKey::CELEBRATION_POPUP_YOU_UNLOCKED_TROPHY), name);
    return FormatText(Strings::Get(LanguageKey::CELEBRATION_POPUP_COLLECT_MORE_TOKENS), {std::to_string(left), name});
}

// With fadeIn the text starts at alpha 0 and stays invisible until the caller runs AnimateAlpha.
// The doubling methods pass false, since they replace text that is already on screen.
void CelebrationPopupLabelTemplate::showBlock(bool fadeIn) {
    setActive(normalStateGO, true);
    if (fadeIn) SetAlpha(0);
}

// Centres the sub label under the big one, with 5 units between their edges. Heights of 40 and 20
// give 20 + 10 + 5 = 35 units down. It works from the current heights, so callers set both texts
// first.
void CelebrationPopupLabelTemplate::ResetSubLabelPosition() {
    if (!bigLabel || !subLabel) return;
    const engine::Vector3 p = bigLabel->transform()->localPosition();
    const float down = bigLabel->height() * 0.5f + subLabel->height() * 0.5f + 5;
    subLabel->transform()->SetLocalPosition({p.x, p.y - down, p.z});
}

// Leaves the texts empty on purpose: CountUpCoins fills them through UpdateCoins while the number
// climbs.
void CelebrationPopupLabelTemplate::SetupCoins() {
    showBlock(true);
    if (bigLabel) bigLabel->SetText("");
    if (subLabel) subLabel->SetText("");
}

// Called again for each new number of the count, so it leaves the alpha alone; resetting it would
// undo the fade-in running at the same time.
void CelebrationPopupLabelTemplate::UpdateCoins(int amount) {
    setActive(normalStateGO, true);
    if (bigLabel) bigLabel->SetText(_GetCoinsLabel(amount));
    if (subLabel) subLabel->SetText("");
    ResetSubLabelPosition();
}

void CelebrationPopupLabelTemplate::SetupPowerup(PropType type, int amount) {
    showBlock(true);
    if (bigLabel) bigLabel->SetText(_GetPowerupLabel(type, amount));
    auto it = Upgrades::upgrades.find(type);
    if (subLabel)
        subLabel->SetText(it == Upgrades::upgrades.end() ? "" : Strings::Get(it->second.mysteryBoxDescription));
    ResetSubLabelPosition();
}

void CelebrationPopupLabelTemplate::SetupSymbol(const std::string& characterType, int amount) {
    showBlock(true);
    if (bigLabel) bigLabel->SetText(_GetSymbolLabel(characterType, amount));
    if (subLabel) subLabel->SetText(_GetSymbolSubLabel(characterType, amount));
    ResetSubLabelPosition();
    // Symbol progress for the tasks is reported here, when the label is built, and not in
    // PayoutReward. Building the label a second time for the same reward would report the amount
    // twice.
    TasksManager::Instance().PlayerDidThis(TaskTarget::Symbols, amount, -1);
}

void CelebrationPopupLabelTemplate::SetupKeys(int amount) {
    showBlock(true);
    if (bigLabel) bigLabel->SetText(_GetKeysLabel(amount));
    if (subLabel) subLabel->SetText("");
}

void CelebrationPopupLabelTemplate::SetupEventSpecialHelm(const std::string& name) {
    showBlock(true);
    if (bigLabel) bigLabel->SetText(FormatText(Strings::Get(LanguageKey::CELEBRATION_POPUP_EVENT_BOARD_TRYOUT), name));
    if (subLabel) subLabel->SetText("");
}

void CelebrationPopupLabelTemplate::SetupCharacter(const std::string& name) {
    showBlock(true);
    if (bigLabel) bigLabel->SetText(FormatText(Strings::Get(LanguageKey::CELEBRATION_POPUP_CHARACTER_UNLOCK), name));
    if (subLabel) subLabel->SetText("");
}

// Takes the total already doubled. The other doubling methods take the single amount and double it
// themselves, so the two kinds of call must not be mixed up.
void CelebrationPopupLabelTemplate::SetDoubleCions(int amount) {
    UpdateCoins(amount);
}

void CelebrationPopupLabelTemplate::SetDoublePowerup(PropType type, int amount) {
    showBlock(false);
    if (bigLabel) bigLabel->SetText(_GetPowerupLabel(type, 2 * amount));
}

void CelebrationPopupLabelTemplate::SetupDoubleKeys(int amount) {
    showBlock(false);
    if (bigLabel) bigLabel->SetText(_GetKeysLabel(2 * amount));
}

// Expects the first amount to be collected already and the extra one not yet.
void CelebrationPopupLabelTemplate::SetupDoubleSymbol(const std::string& characterType, int amount) {
    showBlock(false);
    if (bigLabel) bigLabel->SetText(_GetSymbolLabel(characterType, 2 * amount));
    // The single amount is right here. With a price of 50, 30 collected at first and a reward of
    // 5, the payout made it 35; 50 - 35 - 5 leaves 10, which is what remains after both halves.
    if (subLabel) subLabel->SetText(_GetSymbolSubLabel(characterType, amount));
    ResetSubLabelPosition();
}

// ---------------------------------------------------------------- the popup

void CelebrationPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("boxParent", boxParent)("rewardLabelTemplate", rewardLabelTemplate)("openButton", openButton)(
        "continueButton", continueButton)("skipDoubleButton", skipDoubleButton)("watchDoubleButton", watchDoubleButton)(
        "watchSprites", watchSprites)("tapToStartLabelPrefab", tapToStartLabelPrefab)("watchDoublePrefab",
                                                                                      watchDoublePrefab);
    f("chestPrefab", chestPrefab)("superChestPrefab", superChestPrefab)("miniChestPrefab", miniChestPrefab)(
        "superChestEffectPrefab", superChestEffectPrefab);
    f("rewardCoins", rewardCoins)("rewardSymbolLee", rewardSymbolLee)("rewardSymbolTurtlefok", rewardSymbolTurtlefok)(
        "rewardPowerupHeadstart2000", rewardPowerupHeadstart2000)("rewardPowerupScoreBooster",
                                                                  rewardPowerupScoreBooster)("rewardKey", rewardKey);
    f("_backgroundPanel", _backgroundPanel)("itemHuntStripe", itemHuntStripe)("stripePanel", stripePanel)(
        "_NewHighScoreHandlerPrefab", _NewHighScoreHandlerPrefab)("doubleLabe", doubleLabe)(
        "doubleScriptLabel", doubleScriptLabel)("watchLabel", watchLabel)("noThanksLabel", noThanksLabel);
    f("_boxRotation", _boxRotation)("_boxScale", _boxScale)("_continueLabelPosition", _continueLabelPosition)(
        "_continueHighestscoreLabelPosition", _continueHighestscoreLabelPosition)("_labelPosition", _labelPosition)(
        "_labelPositionUnlock", _labelPositionUnlock)("_outOfScreenPosition", _outOfScreenPosition)(
        "_rewardLocalPosition", _rewardLocalPosition)("_rewardStartScale", _rewardStartScale)(
        "_rewardStartRotation", _rewardStartRotation)("_rewardEndScale", _rewardEndScale)("_animationLerpFactor",
                                                                                          _animationLerpFactor);
}

void CelebrationPopup::Init() {
    UIBaseScreen::Init();
    // Done before Show can instantiate the box and reward templates, so that the models they name
    // are there.
    CelebrationModels::Register();
    // The boxes and rewards are drawn by the popup's own camera only, never into the world.
    if (boxParent)
        if (engine::Camera* world = engine::Camera::main())
            world->cullingMask &= ~(1u << boxParent->gameObject()->layer());
    if (watchLabel) watchLabel->SetText(Strings::Get(LanguageKey::CELEBRATION_POPUP_WATCH_BUTTON));
    if (noThanksLabel) noThanksLabel->SetText(Strings::Get(LanguageKey::CELEBRATION_POPUP_NO_THANKS));
    // The backdrop is the continue button: a tap on it speeds the reveal up (no button colours on it).
    if (continueButton)
        widgets::UIEventListener::Get(continueButton->gameObject())->onClick = [this](engine::GameObject*) {
            // Has an effect only while _maySetTimeScale is on, so taps before the box is open or
            // after the prompt has come up do not change the speed.
            SkipNow();
        };
    if (openButton) {
        // Press and release are separate steps: the press stops the bobbing, the release opens.
        widgets::UIEventListener::Get(openButton->gameObject())->onPress = [this](engine::GameObject*, bool down) {
            if (down)
                OnPressed();
            else
                OnReleased();
        };
    }
}

// Sets the clock first and builds the batch last, because SetupCelebrationScreen can start a
// reveal or close the popup straight away.
void CelebrationPopup::Show() {
    UIBaseScreen::Show();
    // The scale is kept for Hide to restore. The popup's tweens advance by deltaTime, so under a
    // paused game's scale of 0 they would stand still.
    _timeScaleBeforeCelebrationPopup = engine::Time::timeScale();
    engine::Time::SetTimeScale(1);
    KeepWhileShown(UIScreenController::OnApplicationResumed().Subscribe([this] {
        // A finger held down while the app goes to the background may never send its release.
        // Coming back counts as that release; otherwise the box would stay pressed with its
        // bobbing stopped.
        if (_isFingerPressed && !celebrationHasStarted) OnReleased();
    }));
    SetupCelebrationScreen();
}

// Undoes Show, also in the middle of a reveal: the old time scale comes back even if a tap had set
// it to 4.
void CelebrationPopup::Hide() {
    engine::Time::SetTimeScale(_timeScaleBeforeCelebrationPopup);
    ResetBackgroundToNormal();
    // The routines end before ClearBatch runs, because _ShowReward indexes the container that
    // ClearBatch empties and would otherwise wake up to a missing entry.
    reveal_.Stop();
    idle_.Stop();
    countUp_.Stop();
    // An answer arriving after this pays nothing.
    canDoubleReward.reset();
    // Without this, a video still unanswered at closing would block OnDoubleClick and hold up
    // ShouldWaitForInput the next time the popup is shown.
    videoPending = false;
    ClearBatch();
    UIBaseScreen::Hide();
}

void CelebrationPopup::SetButtons(bool open, bool cont) {
    setEnabled(openButton, open);
    setEnabled(continueButton, cont);
}

// A reward is two-step when it has a box in the container. An index out of range and a reward
// without a box both give false, so callers can index the container once this returned true.
bool CelebrationPopup::IsTwoStepsCelebration(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _celebrationRewardContainer.size() &&
           _celebrationRewardContainer[static_cast<size_t>(index)];
}

void CelebrationPopup::DestroyPrompt() {
    if (tapToStartGo) engine::Destroy(tapToStartGo.get());
    tapToStartGo.reset();
    tapToStartLabel.reset();
}

// Brings the popup back to the state before a batch. Objects are destroyed before their references
// are reset, since the reference is the way to reach them.
void CelebrationPopup::ClearBatch() {
    if (rewardObject_) engine::Destroy(rewardObject_.get());
    rewardObject_.reset();
    if (celPopLabelTemple) engine::Destroy(celPopLabelTemple->gameObject());
    celPopLabelTemple.reset();
    if (_currentNewHighScoreHandler) engine::Destroy(_currentNewHighScoreHandler->gameObject());
    _currentNewHighScoreHandler.reset();
    for (auto& slot : slots)
        if (slot) engine::Destroy(slot.get());
    slots.clear();
    _celebrationRewardContainer.clear();
    // The effect was created under slot 0 and goes with that slot, so only the reference has to be
    // dropped.
    _containerEffect.reset();
    DestroyPrompt();
    setActive(watchDoublePrefab, false);
    isWaitingForInput = false;
    celebrationHasStarted = false;
    _isFingerPressed = false;
}

// Builds one batch from the reward queue. Show calls it first, and _FinishOpening calls it again
// when the queue still holds rewards and several batches are allowed, so it replaces what an
// earlier batch left.
void CelebrationPopup::SetupCelebrationScreen() {
    if (UIModelController* viewer = UIModelController::Instance())
        if (viewer->CelebrationPopupAnchor && boxParent)
            boxParent->SetPosition(viewer->CelebrationPopupAnchor->transform()->position());
    rewardsToUnlock = RewardManager::GetRewardsToUnlockForCelebration();
    _numberOfRewards = static_cast<int>(rewardsToUnlock.size());
    if (doubleLabe) doubleLabe->SetText(Strings::Get(LanguageKey::UI_POPUP_CELEBRATION_DOUBLE));
    if (doubleScriptLabel) doubleScriptLabel->SetText(Strings::Get(LanguageKey::UI_POPUP_CELEBRATION_DOUBLE_DESCRIPT));
    // With nothing to show the popup closes itself. Returning here also protects the code below,
    // which reads the first reward and slot 0.
    if (rewardsToUnlock.empty()) {
        anotherReward = false;
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
        setEnabled(openButton, false);
        return;
    }
    // The list is not empty here, so this means two or more rewards. MoveNextBoxToFront turns it
    // off when it reaches the last one.
    anotherReward = _numberOfRewards != 1;
    _currentReward = 0;
    stopIdleAnim = false;

    SetButtons(true, true);
    setActive(watchDoublePrefab, false);
    DestroyPrompt();
    if (tapToStartLabelPrefab) {
        tapToStartGo.reset(engine::Instantiate(tapToStartLabelPrefab, transform()));
        if (tapToStartGo) {
            tapToStartGo->transform()->SetLocalPosition(_continueLabelPosition);
            tapToStartLabel.reset(tapToStartGo->GetComponentInChildren<widgets::UILabel>(true));
            // The prompt is made once per batch and starts invisible. It first reads "open" over a
            // waiting box, fades out on release, and comes back as "continue" after the payout.
            if (tapToStartLabel) tapToStartLabel->SetAlpha(0);
            auto* panel = tapToStartGo->GetComponent<widgets::UIPanel>();
            if (!panel) panel = tapToStartGo->AddComponent<widgets::UIPanel>();
            panel->SetDepth((_backgroundPanel ? _backgroundPanel->depth() : 0) + 1);
        }
    }

    for (auto& slot : slots)
        if (slot) engine::Destroy(slot.get());
    slots.clear();
    _celebrationRewardContainer.clear();
    const int layer = boxParent ? boxParent->gameObject()->layer() : gameObject()->layer();
    for (int i = 0; i < _numberOfRewards; ++i) {
        engine::GameObject* slot =
            engine::GameObject::Create("Slot" + std::to_string(i), boxParent ? boxParent.get() : transform());
        slot->SetLayer(layer);
        // Slot 0 is the front place and the others share one spot at a fixed offset, whatever
        // their number. Boxes are later moved into slot 0, so the slots themselves stay put.
        slot->transform()->SetLocalPosition(i == 0 ? FIRST_SLOT_POSITION : FIRST_SLOT_POSITION + OTHER_SLOT_OFFSET);
        slots.emplace_back(slot);
        const CelebrationRewardOrigin origin = rewardsToUnlock[static_cast<size_t>(i)].CelebrationRewardOrigin;
        // Origins that are not chests get no template, and no box is made for them below.
        std::shared_ptr<engine::Template> box = origin == CelebrationRewardOrigin::Chest        ? chestPrefab
                                                : origin == CelebrationRewardOrigin::SuperChest ? superChestPrefab
                                                : origin == CelebrationRewardOrigin::ChestMini  ? miniChestPrefab
                                                                                                : nullptr;
        engine::GameObject* boxGo = nullptr;
        if (isChestOrigin(origin)) {
            if (box) boxGo = engine::Instantiate(box, slot->transform());
            if (!boxGo) {
                // Still a two-step reward: an empty box object stands in for a missing template.
                boxGo = engine::GameObject::Create("Box", slot->transform());
            }
            boxGo->transform()->SetLocalScale(_boxScale);
            boxGo->transform()->SetLocalRotation(
                engine::Quaternion::Euler(_boxRotation.x, _boxRotation.y, _boxRotation.z));
            Utility::SetLayerRecursively(boxGo->transform(), layer);
        }
        // Pushed for rewards without a box too, as an empty entry. That keeps the container, slots
        // and rewardsToUnlock on the same index.
        _celebrationRewardContainer.emplace_back(boxGo);
    }
    // Needs the slots, because the effect is placed under slot 0.
    SetupSuperChestEffect();
    UpdateGui(current());
    if (IsTwoStepsCelebration(0)) {
        if (tapToStartLabel) {
            tapToStartLabel->SetText(Strings::Get(LanguageKey::CELEBRATION_POPUP_OPEN));
            tapToStartLabel->SetAlpha(1);
        }
        // Two idle routines would both write the height of the same slot, so an old one is stopped
        // before the new one starts.
        idle_.Stop();
        idle_ = StartRoutine(BoxIdleAnimCoroutine(slots[0]));
    } else {
        // There is no box to tap, so the reveal starts by itself through the same entry point that
        // a released tap uses.
        OnReleased();
    }
}

// Creates the effect once per batch, whatever the first reward is, and then starts or stops it to
// suit the current reward. It reads current(), so the batch must not be empty. If the template or
// its component is missing, the popup goes on without the effect.
void CelebrationPopup::SetupSuperChestEffect() {
    if (!_containerEffect) {
        if (!superChestEffectPrefab) {
            engine::Log::Warning("CelebrationPopup ERROR: superChestEffectPrefab is not assigned");
            return;
        }
        if (slots.empty()) return;
        // Slot 0 is the right parent because boxes are opened there, including those that come
        // from a later slot.
        engine::GameObject* go = engine::Instantiate(superChestEffectPrefab, slots[0]->transform());
        SuperChestEffect* effect = go ? go->GetComponentInChildren<SuperChestEffect>(true) : nullptr;
        if (!effect) {
            engine::Log::Warning("CelebrationPopup ERROR: unable to find SuperChestEffect component on "
                                 "superChestEffectPrefab");
            if (go) engine::Destroy(go);
            return;
        }
        // In the slot's own units: as a world position it would stand behind the popup's camera.
        go->transform()->SetLocalPosition(SUPERBOX_EFFECT_POSITION);
        _containerEffect.reset(effect);
    }
    if (current().CelebrationRewardOrigin == CelebrationRewardOrigin::SuperChest) {
        _containerEffect->FastForwardEffect(3);
        _containerEffect->StartEffect();
    } else {
        _containerEffect->StopEffect();
    }
}

// Prepares the background and the open button for the reward about to come up. Only the chest
// origins leave the button enabled, as the others reveal themselves without a tap.
void CelebrationPopup::UpdateGui(const CelebrationReward& reward) {
    switch (reward.CelebrationRewardOrigin) {
    case CelebrationRewardOrigin::Chest:
    case CelebrationRewardOrigin::SuperChest:
    case CelebrationRewardOrigin::ChestMini:
        ResetBackgroundToNormal();
        setEnabled(openButton, true);
        break;
    case CelebrationRewardOrigin::CharacterUnlock:
    case CelebrationRewardOrigin::HelmetUnlock:
        ResetBackgroundToNormal();
        setEnabled(openButton, false);
        break;
    case CelebrationRewardOrigin::NewHighScore:
        ResetBackgroundToNormal();
        setEnabled(openButton, false);
        // The guard keeps a second handler from being made while one is alive; _ShowReward
        // destroys it when the reward is dismissed.
        if (_NewHighScoreHandlerPrefab && !_currentNewHighScoreHandler)
            if (engine::GameObject* go = engine::Instantiate(_NewHighScoreHandlerPrefab, transform())) {
                Utility::SetLayerRecursively(go->transform(), gameObject()->layer());
                _currentNewHighScoreHandler.reset(go->GetComponentInChildren<NewHighScoreHandler>(true));
            }
        break;
    case CelebrationRewardOrigin::Notset:
        break;
    }
}

// Hides the stripes without destroying them, so that AnimateStripes can use them again. The flag
// also decides the label's effect colour in InitRewardLabelTemplate, so it must go off together
// with the routine.
void CelebrationPopup::ResetBackgroundToNormal() {
    _stripeCoroutineRunning = false;
    stripes_.Stop();
    for (auto& stripe : _stripeTextures)
        if (stripe) stripe->gameObject()->SetActive(false);
    if (stripePanel) stripePanel->SetActive(false);
}

void CelebrationPopup::StartStripes() {
    // Two running routines would both move the same stripes and double their speed.
    stripes_.Stop();
    stripes_ = StartRoutine(AnimateStripes());
}

namespace {
constexpr size_t kStripes = 12;
constexpr float kStripeMinSpeed = 600, kStripeMaxSpeed = 2000, kStripeBottom = -225, kStripeTop = 700;
} // namespace

// Gives a stripe a new random speed, look and place; faster ones are larger and more opaque, which
// suggests depth. A speed of 1000 gives k = 0.5, alpha 0.6 and 0.75 of full size. With anywhere
// the stripe may start at any height, used for the first fill; otherwise it enters from the
// bottom.
void CelebrationPopup::PlaceStripe(size_t i, bool anywhere) {
    widgets::UISprite* stripe = _stripeTextures[i].get();
    if (!stripe) return;
    const float v = engine::Random::Range(kStripeMinSpeed, kStripeMaxSpeed);
    const float k = std::clamp(v / kStripeMaxSpeed, 0.0f, 1.0f);
    stripeMotion_[i].speed = v;
    stripe->SetColor(engine::Color(0.9137255f, 0.5176471f, 0.76862746f, 0.3f + 0.6f * k));
    const float scale = 0.5f + 0.5f * k;
    // Scales the size recorded at creation, not the present one. A stripe is placed again and
    // again, and scaling its current size would shrink it a little more each time.
    stripe->SetDimensions(static_cast<int>(stripeSizes_[i].x * scale), static_cast<int>(stripeSizes_[i].y * scale));
    const float y = anywhere ? engine::Random::Range(kStripeBottom, kStripeTop) : kStripeBottom;
    stripe->transform()->SetLocalPosition({engine::Random::Range(-150.0f, 150.0f), y, 0});
}

engine::Routine CelebrationPopup::AnimateStripes() {
    _stripeCoroutineRunning = true;
    if (!stripePanel) co_return;
    stripePanel->SetActive(true);
    // Stripes from an earlier run are used again when the set is complete. If the template yields
    // no sprite the loop stops, and the animation runs with the stripes it has.
    if (_stripeTextures.size() < kStripes && itemHuntStripe) {
        _stripeTextures.clear();
        stripeSizes_.clear();
        for (size_t i = 0; i < kStripes; ++i) {
            engine::GameObject* go = engine::Instantiate(itemHuntStripe, stripePanel->transform());
            auto* sprite = go ? go->GetComponentInChildren<widgets::UISprite>(true) : nullptr;
            if (!sprite) break;
            _stripeTextures.emplace_back(sprite);
            stripeSizes_.push_back({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
        }
    }
    // Must have its full length before PlaceStripe runs, since that writes the speed by index.
    stripeMotion_.assign(_stripeTextures.size(), {});
    for (size_t i = 0; i < _stripeTextures.size(); ++i) {
        if (!_stripeTextures[i]) continue;
        _stripeTextures[i]->gameObject()->SetActive(true);
        PlaceStripe(i, true);
    }
    while (_stripeCoroutineRunning) {
        co_await engine::NextFrame{};
        for (size_t i = 0; i < _stripeTextures.size(); ++i) {
            widgets::UISprite* stripe = _stripeTextures[i].get();
            if (!stripe) continue;
            engine::Vector3 p = stripe->transform()->localPosition();
            p.y += stripeMotion_[i].speed * engine::Time::deltaTime();
            // A stripe past the top is not removed but placed again at the bottom with new values,
            // so the number of stripes stays the same.
            if (p.y > kStripeTop)
                PlaceStripe(i, false);
            else
                stripe->transform()->SetLocalPosition(p);
        }
    }
}

void CelebrationPopup::OnPressed() {
    // A second press before the release would restart the "down" clip. The flag is cleared again
    // in _FinishOpening or ClearBatch.
    if (_isFingerPressed) return;
    _isFingerPressed = true;
    stopIdleAnim = true;
    if (engine::Animation* anim = BoxAnimation(_currentReward, "down")) anim->Play("down");
}

engine::Animation* CelebrationPopup::BoxAnimation(int index, const char* clip) const {
    if (!IsTwoStepsCelebration(index)) return nullptr;
    auto* anim = _celebrationRewardContainer[static_cast<size_t>(index)]->GetComponent<engine::Animation>();
    return anim && anim->GetClip(clip) ? anim : nullptr;
}

// The one place where a reveal starts: from a released tap, the back button, a resumed app, or
// directly for a reward without a box.
void CelebrationPopup::OnReleased() {
    // More than one of those sources can fire for the same box. The flag lets the first one
    // through, so a reward is not revealed and paid twice.
    if (celebrationHasStarted || rewardsToUnlock.empty()) return;
    setEnabled(openButton, false);
    if (_containerEffect) _containerEffect->StopEffect();
    stopIdleAnim = true;
    if (tapToStartLabel) StartRoutine(AnimateAlpha(tapToStartLabel, 0.5f, 0));
    celebrationHasStarted = true;
    reveal_ = StartRoutine(_ShowReward(_currentReward));
}

void CelebrationPopup::SkipNow() {
    // The faster clock shortens the reveal without skipping a step, so the payout still happens in
    // its place. _ShowReward sets the scale back to 1 when it shows the prompt.
    if (_maySetTimeScale) engine::Time::SetTimeScale(4);
}

// Only these reward types qualify, and only while GameoverUI is the top screen; characters,
// helmets and high scores fall to the default and get no offer.
bool CelebrationPopup::OffersVideo(const std::string& topScreen, CelebrationRewardType type) {
    if (topScreen != "GameoverUI") return false;
    switch (type) {
    case CelebrationRewardType::coins:
    case CelebrationRewardType::powerup:
    case CelebrationRewardType::symbol:
    case CelebrationRewardType::trophy:
    case CelebrationRewardType::medal:
    case CelebrationRewardType::keys:
    case CelebrationRewardType::topRun:
        return true;
    default:
        return false;
    }
}

// The count takes from 1.5 to 4 seconds and grows with the amount up to 100,000. For 20,000 coins
// it is 1.5 + 2.5 * 0.2 = 2 seconds; a million takes 4, the same as 100,000.
float CelebrationPopup::CountUpSeconds(int amount) {
    return 1.5f + 2.5f * std::min(static_cast<float>(amount) / 100000.0f, 1.0f);
}

// The coin model stands in for any type, character or power-up without a model of its own. The
// result can still be null if that field is unassigned, which the caller checks.
std::shared_ptr<engine::Template> CelebrationPopup::ChooseRewardPrefab(const CelebrationReward& reward) const {
    switch (reward.rewardType) {
    case CelebrationRewardType::keys:
        return rewardKey;
    case CelebrationRewardType::symbol:
        if (reward.characterType == "lee") return rewardSymbolLee;
        if (reward.characterType == "turtlefok") return rewardSymbolTurtlefok;
        return rewardCoins;
    case CelebrationRewardType::powerup:
        if (reward.powerupType == PropType::scorebooster) return rewardPowerupScoreBooster;
        if (reward.powerupType == PropType::headstart2000) return rewardPowerupHeadstart2000;
        return rewardCoins;
    default:
        return rewardCoins;
    }
}

// Creates the label and fills it for the reward. It returns null if the template or its component
// is missing, and the reveal then runs without text. The setup methods leave the text at alpha 0,
// so the caller has to fade it in.
CelebrationPopupLabelTemplate* CelebrationPopup::InitRewardLabelTemplate(const CelebrationReward& reward) {
    if (!rewardLabelTemplate) return nullptr;
    engine::GameObject* go = engine::Instantiate(rewardLabelTemplate, transform());
    auto* label = go ? go->GetComponentInChildren<CelebrationPopupLabelTemplate>(true) : nullptr;
    if (!label) {
        if (go) engine::Destroy(go);
        return nullptr;
    }
    go->transform()->SetLocalPosition(isUnlockOrigin(reward.CelebrationRewardOrigin) ? _labelPositionUnlock
                                                                                     : _labelPosition);
    label->Init(_backgroundPanel ? _backgroundPanel->depth() : 0);
    for (widgets::UILabel* l : {label->bigLabel.get(), label->subLabel.get()}) {
        if (!l) continue;
        l->SetColor(engine::Color(0, 0, 0, 1));
        // The outline follows the background: a pink tone while the stripes run, white otherwise.
        // The colour is chosen once, so the stripes must be started before the label is made.
        l->SetEffectColor(_stripeCoroutineRunning ? engine::Color(0.98039216f, 0.73333335f, 0.90588236f, 1)
                                                  : engine::Color(1, 1, 1, 1));
    }
    switch (reward.rewardType) {
    case CelebrationRewardType::coins:
        label->SetupCoins();
        break;
    case CelebrationRewardType::powerup:
        label->SetupPowerup(reward.powerupType, reward.amount);
        break;
    case CelebrationRewardType::symbol:
        label->SetupSymbol(reward.characterType, reward.amount);
        break;
    case CelebrationRewardType::keys:
        label->SetupKeys(reward.amount);
        break;
    case CelebrationRewardType::specialHelm: {
        // If the helmet is unknown or has no name, the enum name is shown instead.
        RailvaneBase::Data::HelmetData* helm = HelmetManager::Instance().GetHelmetData(reward.helmType);
        label->SetupEventSpecialHelm(helm && helm->Name != LanguageKey::NULL_
                                         ? Strings::Get(helm->Name)
                                         : std::string(engine::EnumToString(reward.helmType)));
        break;
    }
    case CelebrationRewardType::character:
        label->SetupCharacter(characterName(reward.characterType, reward.characterThemeIndex));
        break;
    case CelebrationRewardType::highscore:
        // A high score is shown by its own handler, so the label is switched off as a whole and
        // _ShowReward does not fade it in.
        go->SetActive(false);
        break;
    default:
        break;
    }
    return label;
}

// Credits the reward, takes it off the queue and saves. It runs once per reveal; the extra amount
// from a video is credited in OnDoubleClick and does not pass through here.
void CelebrationPopup::PayoutReward(const CelebrationReward& reward) {
    PlayerInfo& profile = PlayerInfo::Instance();
    switch (reward.rewardType) {
    case CelebrationRewardType::powerup:
        profile.IncreaseUpgradeAmount(reward.powerupType, reward.amount);
        break;
    case CelebrationRewardType::symbol:
        profile.CollectSymbol(reward.characterType, reward.amount);
        break;
    case CelebrationRewardType::keys:
        profile.SetAmountOfKeys(addClamped(profile.amountOfKeys(), reward.amount));
        break;
    case CelebrationRewardType::topRun:
        // The controller's payout removes it from the queue itself.
        if (UIScreenController* screens = UIScreenController::Instance()) {
            screens->PayoutCelebrationReward(reward);
            return;
        }
        break;
    // Coins fall through to here on purpose: CountUpCoins has added them to the balance already,
    // and adding them again would pay twice. They still have to leave the queue below.
    default:
        break;
    }
    RewardManager::RewardPayedOut(reward);
    profile.SaveIfDirty();
}

// Asks for the video that doubles the reward on screen. It needs an open offer in canDoubleReward,
// and a second tap while an answer is awaited is ignored.
void CelebrationPopup::OnDoubleClick() {
    if (!canDoubleReward || videoPending) return;
    videoPending = true;
    videoRewardUid_ = canDoubleReward->Uid;
    // The answer may come after the popup is gone, so the callbacks hold a checked reference
    // instead of a bare this.
    engine::Ref<CelebrationPopup> self(this);
    const int64_t uid = videoRewardUid_;
    // The uid is captured by value and compared with the offer open at the time of the answer. An
    // answer for reward A that arrives while reward B is on screen thus cannot double B.
    auto stillCurrent = [self, uid] {
        return self && self->isActive() && self->canDoubleReward && self->canDoubleReward->Uid == uid;
    };
    MySDKManager::ShowVideo(
        VideoPlacement,
        [self, stillCurrent] {
            if (!self) return;
            // Cleared before the checks below, so that a late answer which pays nothing still lets
            // ShouldWaitForInput accept taps again.
            self->videoPending = false;
            // The reward went on (or the popup closed) before the answer came: nothing is paid.
            if (!stillCurrent()) return;
            // A copy, because the offer it comes from is reset before the callback ends.
            const CelebrationReward reward = *self->canDoubleReward;
            PlayerInfo& profile = PlayerInfo::Instance();
            CelebrationPopupLabelTemplate* label = self->celPopLabelTemple.get();
            // Only the extra amount: the reward itself was paid and left the queue already.
            switch (reward.rewardType) {
            case CelebrationRewardType::coins:
                profile.SetAmountOfCoins(addClamped(profile.amountOfCoins(), reward.amount));
                TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, reward.amount, -1);
                // For a reward of 500 the balance gains another 500 here, while the label shows
                // the full 1000.
                if (label) label->SetDoubleCions(2 * reward.amount);
                break;
            case CelebrationRewardType::powerup:
                profile.IncreaseUpgradeAmount(reward.powerupType, reward.amount);
                if (label) label->SetDoublePowerup(reward.powerupType, reward.amount);
                break;
            case CelebrationRewardType::symbol:
                // Before CollectSymbol, because the sub label subtracts the extra amount itself
                // and would otherwise count it twice.
                if (label) label->SetupDoubleSymbol(reward.characterType, reward.amount);
                TasksManager::Instance().PlayerDidThis(TaskTarget::Symbols, reward.amount, -1);
                profile.CollectSymbol(reward.characterType, reward.amount);
                break;
            case CelebrationRewardType::keys:
                profile.SetAmountOfKeys(addClamped(profile.amountOfKeys(), reward.amount));
                if (label) label->SetupDoubleKeys(reward.amount);
                break;
            default:
                break;
            }
            profile.SaveIfDirty();
            setActive(self->watchDoublePrefab, false);
            // Closing the offer makes the doubling a one-time thing: OnDoubleClick returns at once
            // from now on.
            self->canDoubleReward.reset();
            self->SetButtons(true, true);
        },
        [self] {
            // The offer stays open after a failed video, so the player can tap the button again or
            // dismiss the reward.
            if (self) self->videoPending = false;
        });
}

// Returns false in the frame in which the player dismisses the reward. The order counts: a pending
// video first, then the back button, then touches.
bool CelebrationPopup::ShouldWaitForInput() {
    // The answer of a video asked for decides first; the tap on its button is not the closing tap.
    if (videoPending) {
        // A back press made while the video is pending is dropped; kept, it would close the reward
        // as soon as the answer came.
        skipWaitBackButtonPressed = false;
        return true;
    }
    if (skipWaitBackButtonPressed) {
        skipWaitBackButtonPressed = false;
        return false;
    }
    // Reads the raw touches, so a finger lifted anywhere dismisses the reward, even while both
    // large buttons are disabled during a video offer.
    for (const engine::Touch& t : engine::Input::touches())
        if (t.phase == engine::TouchPhase::Ended) return false;
    return true;
}

// Maps the back button onto what a tap would do at this point: open the box, speed up the reveal
// or dismiss the reward.
void CelebrationPopup::Update() {
    if (!isActive()) return;
    if (!engine::Input::backPressed()) return;
    // Read before acting: the press that opens the box does not also skip its reveal.
    const bool open = openButton && openButton->enabled();
    const bool skip = continueButton && continueButton->enabled() && _maySetTimeScale;
    const bool close = isWaitingForInput;
    if (open) {
        // One back press stands for both halves of a tap, so the box plays its press and opens in
        // the same frame.
        OnPressed();
        OnReleased();
    }
    if (skip) engine::Time::SetTimeScale(4);
    // Only leaves a note; the waiting _ShowReward routine picks it up through ShouldWaitForInput
    // and does the clean-up itself.
    if (close) skipWaitBackButtonPressed = true;
}

void CelebrationPopup::HideModel() {
    if (UIModelController* viewer = UIModelController::Instance()) viewer->DeactivateCelebrationPopupModels();
}

void CelebrationPopup::HideSpecialHelm() {
    HideModel();
}

void CelebrationPopup::ShowModel(const std::string& charType, int themeIndex, UIModelController::ModelScreen screen) {
    if (UIModelController* viewer = UIModelController::Instance())
        viewer->ShowCharacterInCelebration(charType, themeIndex, screen);
}

void CelebrationPopup::ShowBackgroundWithStripes(Helmets::HelmType helmType, UIModelController::ModelScreen screen) {
    if (UIModelController* viewer = UIModelController::Instance())
        viewer->ActivateCelebrationHelmWithStripes(helmType, screen);
}

// The whole life of one reward: model or box, label, payout, video offer, prompt, wait for a tap,
// clean-up. It suspends many times, so it looks at references again after a wait, since the
// objects behind them may have been destroyed.
engine::Routine CelebrationPopup::_ShowReward(int index) {
    // Copied, so that the reward stays valid across the waits whatever happens to the list.
    const CelebrationReward reward = rewardsToUnlock[static_cast<size_t>(index)];
    const CelebrationRewardOrigin origin = reward.CelebrationRewardOrigin;
    const bool twoStep = IsTwoStepsCelebration(index);
    PlayerInfo& profile = PlayerInfo::Instance();
    // Super chests and mini chests have origins of their own and do not raise this count.
    if (origin == CelebrationRewardOrigin::Chest)
        profile.stats()[Stat::ChestesOpened] = profile.stats()[Stat::ChestesOpened] + 1;
    switch (origin) {
    case CelebrationRewardOrigin::CharacterUnlock:
        ShowModel(reward.characterType, reward.characterThemeIndex,
                  UIModelController::ModelScreen::CelebrationCharacterUnlock);
        playUnlockSound("fenwa_Kq_unlock");
        break;
    case CelebrationRewardOrigin::HelmetUnlock:
        ShowBackgroundWithStripes(reward.helmType, UIModelController::ModelScreen::CelebrationHelmUnlock);
        playUnlockSound("fenwa_Kq_unlock");
        break;
    case CelebrationRewardOrigin::NewHighScore:
        ShowBackgroundWithStripes(profile.currentHelmet(), UIModelController::ModelScreen::CelebrationHighScore);
        playUnlockSound("fenwa_Kq_unlock");
        break;
    default: {
        // The reward always rises from slot 0, also for a later index, because MoveNextBoxToFront
        // has brought that box there.
        engine::GameObject* slot0 = slots.empty() ? nullptr : slots[0].get();
        if (std::shared_ptr<engine::Template> prefab = ChooseRewardPrefab(reward); prefab && slot0) {
            rewardObject_.reset(engine::Instantiate(prefab, slot0->transform()));
            if (engine::Transform* t = rewardObject_ ? rewardObject_->transform() : nullptr) {
                t->SetLocalPosition(_rewardLocalPosition);
                t->SetLocalScale(_rewardStartScale);
                t->SetLocalRotation(
                    engine::Quaternion::Euler(_rewardStartRotation.x, _rewardStartRotation.y, _rewardStartRotation.z));
                Utility::SetLayerRecursively(t, slot0->layer());
            }
        }
        playUnlockSound("fenwa_Kq_ChestOpen");
        // The lid opens; the reward comes up once it is half way.
        if (engine::Animation* anim = BoxAnimation(index, "up")) {
            anim->Play("up");
            // Checked again each frame: the box can be destroyed during the wait. A clip that
            // stops early also ends the loop, so the reveal cannot hang on it.
            engine::Ref<engine::Animation> opening(anim);
            while (opening && opening->IsPlaying("up") && (*opening)["up"].normalizedTime() < 0.5f)
                co_await engine::NextFrame{};
        }
        // From here on a tap speeds things up. It is set in this branch only, so unlocks and high
        // scores play at normal speed.
        _maySetTimeScale = true;
        // May be empty when there is no reward object; the tweens below then end at once.
        engine::Ref<engine::Transform> obj(rewardObject_ ? rewardObject_->transform() : nullptr);
        StartRoutine(Scale(obj, 2.0f, _rewardEndScale));
        if (twoStep) {
            engine::GameObject* box = _celebrationRewardContainer[static_cast<size_t>(index)].get();
            StartRoutine(
                Move(engine::Ref<engine::Transform>(box ? box->transform() : nullptr), 0.7f, _outOfScreenPosition));
        }
        // Spin and scale last 4 and 2 seconds, longer than the wait that follows, so the reward is
        // still moving when its label appears.
        StartRoutine(Spin(obj, 4.0f, {0, 1500, 0}));
        co_await engine::WaitForSeconds(1.8f);
        break;
    }
    }
    // The label.
    celPopLabelTemple.reset(InitRewardLabelTemplate(reward));
    if (celPopLabelTemple && reward.rewardType != CelebrationRewardType::highscore)
        StartRoutine(AnimateAlpha(celPopLabelTemple, 0.2f, 1));
    co_await engine::WaitForSeconds(0.5f);
    if (reward.rewardType == CelebrationRewardType::coins) {
        // Runs beside this routine. With its own half-second delay it takes 2 to 4.5 seconds, so a
        // large amount is still counting when the payout below is done. That is harmless to the
        // balance, which is raised in its first step.
        countUp_ = StartRoutine(CountUpCoins(reward.amount, celPopLabelTemple));
        co_await engine::WaitForSeconds(2.5f);
    } else if (!isUnlockOrigin(origin)) {
        co_await engine::WaitForSeconds(1.0f);
    }
    PayoutReward(reward);

    const std::string top = UIScreenController::Instance() ? UIScreenController::Instance()->GetTopScreenName() : "";
    if (OffersVideo(top, reward.rewardType)) {
        // Holding a value here is what makes the offer open; OnDoubleClick and its answer both
        // check it.
        canDoubleReward = reward;
        setActive(watchDoublePrefab, true);
        // While the offer is up the backdrop takes no clicks, so a tap meant for the video button
        // does not also speed up the clock.
        SetButtons(false, false);
        setEnabled(watchDoubleButton, true);
        for (auto& s : watchSprites)
            if (s) s->SetColor(engine::Color(1, 1, 1, 1));
    } else {
        SetButtons(true, true);
        setActive(watchDoublePrefab, false);
        canDoubleReward.reset();
    }
    if (!isUnlockOrigin(origin)) co_await engine::WaitForSeconds(1.0f);

    if (tapToStartGo) {
        tapToStartGo->transform()->SetLocalPosition(origin == CelebrationRewardOrigin::NewHighScore
                                                        ? _continueHighestscoreLabelPosition
                                                        : _continueLabelPosition);
        if (tapToStartLabel) {
            tapToStartLabel->SetText(Strings::Get(LanguageKey::CELEBRATION_POPUP_CONTINUE));
            StartRoutine(AnimateAlpha(tapToStartLabel, 0.5f, 1));
        }
    }
    // Ends the speed-up before the wait, whether or not the player used it, so the prompt and the
    // next box run at normal speed.
    _maySetTimeScale = false;
    engine::Time::SetTimeScale(1);
    // Lets Update treat a back press as dismissing the reward; before this point such a press is
    // not remembered.
    isWaitingForInput = true;
    // A release in the frame the prompt came up belongs to an earlier tap.
    co_await engine::NextFrame{};
    while (ShouldWaitForInput())
        co_await engine::NextFrame{};

    isWaitingForInput = false;
    setActive(watchDoublePrefab, false);
    // Withdraws the offer, so a video answer arriving from now on finds nothing to pay.
    canDoubleReward.reset();
    if (origin == CelebrationRewardOrigin::CharacterUnlock || origin == CelebrationRewardOrigin::HelmetUnlock ||
        origin == CelebrationRewardOrigin::NewHighScore)
        HideModel();
    if (rewardObject_) engine::Destroy(rewardObject_.get());
    rewardObject_.reset();
    if (celPopLabelTemple) engine::Destroy(celPopLabelTemple->gameObject());
    celPopLabelTemple.reset();
    // The box is destroyed but its entry stays in the container, so the indexes of the rewards
    // after it do not shift.
    if (auto& box = _celebrationRewardContainer[static_cast<size_t>(index)]; box) engine::Destroy(box.get());
    if (_currentNewHighScoreHandler) engine::Destroy(_currentNewHighScoreHandler->gameObject());
    _currentNewHighScoreHandler.reset();
    // Stays last: it can start the next reveal or close the popup, and clean-up after it would hit
    // the new reward's objects.
    _FinishOpening();
}

// Decides what follows a dismissed reward: the next one in this batch, a new batch from the queue,
// or closing.
void CelebrationPopup::_FinishOpening() {
    // Both flags must be off before anything below, or OnReleased would refuse the next reveal and
    // OnPressed the next press.
    celebrationHasStarted = false;
    _isFingerPressed = false;
    if (anotherReward) {
        StartRoutine(MoveNextBoxToFront());
        return;
    }
    for (auto& slot : slots)
        if (slot) engine::Destroy(slot.get());
    slots.clear();
    _celebrationRewardContainer.clear();
    _containerEffect.reset();
    ResetBackgroundToNormal();
    setEnabled(continueButton, true);
    setEnabled(openButton, false);
    DestroyPrompt();
    UIScreenController* screens = UIScreenController::Instance();
    // Rewards paid in this batch have left the queue, so a count above zero means others are
    // waiting. They follow as a new batch if several are allowed; if not, the popup closes and
    // they stay queued.
    if (RewardManager::rewardsToUnlockCount() == 0) {
        RewardManager::canShowMultipleQueuedCelebrations = false;
        if (screens) screens->ClosePopup(ScreenName);
    } else if (RewardManager::canShowMultipleQueuedCelebrations) {
        SetupCelebrationScreen();
    } else if (screens) {
        screens->ClosePopup(ScreenName);
    }
}

// Makes the next reward current and slides its box to the front. A reward without a box skips the
// slide and is revealed at once.
engine::Routine CelebrationPopup::MoveNextBoxToFront() {
    engine::Time::SetTimeScale(1);
    ++_currentReward;
    // With three rewards, moving to index 1 leaves the flag on (1 < 2) and moving to index 2 turns
    // it off, so _FinishOpening ends the batch after the last one.
    if (_currentReward >= _numberOfRewards - 1) anotherReward = false;
    if (_currentReward >= _numberOfRewards) co_return;
    UpdateGui(current());
    SetupSuperChestEffect();
    // Has to follow UpdateGui, which enables the button for a chest. A tap during the slide would
    // start the reveal while Move is still placing the box.
    setEnabled(openButton, false);
    if (!IsTwoStepsCelebration(_currentReward)) {
        OnReleased();
        co_return;
    }
    engine::GameObject* box = _celebrationRewardContainer[static_cast<size_t>(_currentReward)].get();
    if (box && !slots.empty() && slots[0]) {
        // Under slot 0 the box takes part in the bobbing, which moves the slot and not the box.
        // The Move then brings it to the slot's own origin.
        box->transform()->SetParent(slots[0]->transform(), true);
        StartRoutine(Move(engine::Ref<engine::Transform>(box->transform()), 0.35f, engine::Vector3::zero()));
    }
    // Reset before the idle routine starts; still on from the last box, it would end the bobbing
    // before it began.
    stopIdleAnim = false;
    if (tapToStartLabel) {
        tapToStartLabel->SetText(Strings::Get(LanguageKey::CELEBRATION_POPUP_OPEN));
        tapToStartLabel->SetAlpha(1);
    }
    idle_.Stop();
    if (!slots.empty()) idle_ = StartRoutine(BoxIdleAnimCoroutine(slots[0]));
    co_await engine::WaitForSeconds(0.35f);
    // The box has arrived after the same 0.35 seconds that Move takes, so it may be opened now.
    setEnabled(openButton, true);
}

// Pays the coins and then counts the label up to them.
engine::Routine CelebrationPopup::CountUpCoins(int amount, engine::Ref<CelebrationPopupLabelTemplate> label) {
    PlayerInfo& profile = PlayerInfo::Instance();
    // The balance is raised before the first wait, so stopping the animation halfway, as Hide
    // does, costs the player nothing.
    profile.SetAmountOfCoins(addClamped(profile.amountOfCoins(), amount));
    const float seconds = CountUpSeconds(amount);
    co_await engine::WaitForSeconds(0.5f);
    float p = 0;
    // Starts at a value the count cannot have, so that the first 0 is written too.
    int shown = -1;
    while (true) {
        p += engine::Time::deltaTime() / seconds;
        const float q = std::clamp(p, 0.0f, 1.0f);
        // Smooth start and end. For 1000 coins at a quarter of the time s = 3 * 0.0625 - 2 *
        // 0.015625 = 0.15625, which shows 156; halfway it shows 500, and at the end exactly 1000.
        const float s = 3 * q * q - 2 * q * q * q;
        const int value = static_cast<int>(std::nearbyint(static_cast<double>(amount) * s));
        // The text is rebuilt only when the number changes. The label may be destroyed during the
        // count, which then runs on without it.
        if (value != shown && label) {
            shown = value;
            label->UpdateCoins(value);
        }
        // Tested after the label is updated, so the full amount is shown before the loop ends.
        if (p >= 1) break;
        co_await engine::NextFrame{};
    }
    TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, amount, -1);
}

// Bobs the slot until stopIdleAnim is set, then lets it sink back to its starting height, so the
// box does not jump when it is pressed.
engine::Routine CelebrationPopup::BoxIdleAnimCoroutine(engine::Ref<engine::GameObject> slot) {
    if (!slot) co_return;
    const engine::Vector3 base = slot->transform()->localPosition();
    // A random start in the wave, so that boxes do not all bob alike.
    float t = engine::Random::Range(0.0f, 6.0f);
    while (!stopIdleAnim) {
        t += engine::Time::deltaTime();
        if (!slot) co_return;
        engine::Vector3 p = slot->transform()->localPosition();
        // Swings 10 units up and down around the base, one swing taking pi, about 3.14 seconds.
        // Only the height is written; x and z stay as they are.
        p.y = base.y + 10 * std::sin(2 * t);
        slot->transform()->SetLocalPosition(p);
        co_await engine::NextFrame{};
    }
    while (slot) {
        engine::Vector3 p = slot->transform()->localPosition();
        const float step = 20 * engine::Time::deltaTime();
        // Moves at 20 units a second and lands exactly on the base once the rest is smaller than
        // one step. That makes the equality test below dependable; from the full 10 units it takes
        // half a second.
        p.y = std::fabs(p.y - base.y) <= step ? base.y : p.y + (p.y < base.y ? step : -step);
        slot->transform()->SetLocalPosition(p);
        if (p.y == base.y) break;
        co_await engine::NextFrame{};
    }
}

namespace {

// One frame-by-frame tween: `read` takes the start when the routine first runs, `apply` sets the value for the
// fraction f (0 to 1) of `duration`; a target destroyed on the way ends it.
template <class T, class Read, class Apply>
engine::Routine Tween(engine::Ref<T> target, float duration, Read read, Apply apply) {
    if (!target) co_return;
    const auto start = read(*target);
    for (float f = 0;;) {
        // Limited to 1, so a long frame cannot overshoot. The duration must be above zero, as it
        // divides the frame time.
        f = std::clamp(f + engine::Time::deltaTime() / duration, 0.0f, 1.0f);
        if (!target) co_return;
        // Applied before the end test, so the last call gets f = 1 exactly and the target value is
        // reached.
        apply(*target, start, f);
        if (f >= 1) break;
        co_await engine::NextFrame{};
    }
}

} // namespace

engine::Routine CelebrationPopup::AnimateAlpha(engine::Ref<CelebrationPopupLabelTemplate> label, float duration,
                                               float toAlpha) {
    // The start is the alpha found when the fade begins, so a fade can take over from any value.
    // From 0.4 to 1, halfway gives 0.4 + 0.5 * 0.6 = 0.7.
    return Tween(
        label, duration, [](CelebrationPopupLabelTemplate& l) { return l.Alpha(); },
        [toAlpha](CelebrationPopupLabelTemplate& l, float start, float f) {
            l.SetAlpha(start + f * (toAlpha - start));
        });
}

engine::Routine CelebrationPopup::AnimateAlpha(engine::Ref<widgets::UILabel> label, float duration, float toAlpha) {
    return Tween(
        label, duration, [](widgets::UILabel& l) { return l.alpha(); },
        [toAlpha](widgets::UILabel& l, float start, float f) { l.SetAlpha(start + f * (toAlpha - start)); });
}

engine::Routine CelebrationPopup::Move(engine::Ref<engine::Transform> t, float duration, engine::Vector3 to) {
    return Tween(
        t, duration, [](engine::Transform& x) { return x.localPosition(); },
        [to](engine::Transform& x, engine::Vector3 start, float f) {
            // Eases in and out along a sine: a quarter of the time covers about 0.15 of the way,
            // half the time covers half, and three quarters about 0.85.
            const float e = std::clamp((std::sin((f - 0.5f) * engine::Mathf::PI) + 1) / 2, 0.0f, 1.0f);
            // The last step uses the target itself, so no rounding error is left in the final
            // position.
            x.SetLocalPosition(f >= 1 ? to : start + (to - start) * e);
        });
}

engine::Routine CelebrationPopup::Scale(engine::Ref<engine::Transform> t, float duration, engine::Vector3 to) {
    return Tween(
        t, duration, [](engine::Transform& x) { return x.localScale(); },
        [to](engine::Transform& x, engine::Vector3 start, float f) {
            // The same curve as in Move, written with a cosine: f = 0 gives 0, f = 0.5 gives 0.5
            // and f = 1 gives 1.
            const float e = std::clamp(0.5f * std::cos(f * engine::Mathf::PI + engine::Mathf::PI) + 0.5f, 0.0f, 1.0f);
            x.SetLocalScale(start + (to - start) * e);
        });
}

engine::Routine CelebrationPopup::Spin(engine::Ref<engine::Transform> t, float duration, engine::Vector3 angle) {
    return Tween(
        t, duration, [](engine::Transform& x) { return x.rotation(); },
        [angle](engine::Transform& x, engine::Quaternion start, float f) {
            // This curve runs from 0.5 to 1 and slows towards the end. For the reward's 1500
            // degrees the turn starts at 750, passes about 1280 halfway and stops at 1500, which
            // is four full turns and 60 degrees.
            const float e = 0.5f * std::cos(f * engine::Mathf::PI / 2 + 3 * engine::Mathf::PI / 2) + 0.5f;
            const engine::Vector3 turn = angle * e;
            // Worked out from the start rotation each frame instead of added to the last one, so
            // rounding errors do not build up and the reward keeps its initial tilt.
            x.SetRotation(engine::Quaternion::Euler(turn.x, turn.y, turn.z) * start);
        });
}
