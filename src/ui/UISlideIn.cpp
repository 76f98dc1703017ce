/*
 * Runs a notice from slide-in to hand-over and fills the labels of the concrete presenters. A
 * Setup method switches the object on, writes its texts and calls SlideIn, which starts the spring
 * and arms the timers. Update then counts them down in real time: SlideOut springs the object
 * back, and ReadyForNewMessage switches it off and asks UISliderInController for the next notice.
 * The two trigger flags hold the state; Start and PreloadSlideIn read them through sliding() so
 * that they leave an object in use switched on.
 */
#include "ui/UISlideIn.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/RealTimeTracker.h"
#include "foundation/Strings.h"
#include "ui/UISliderInController.h"
#include "widgets/Springs.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

ENGINE_REGISTER_COMPONENT(UISlideIn);
ENGINE_REGISTER_COMPONENT(UISlideInErrorMessage);
ENGINE_REGISTER_COMPONENT(UISlideInTaskHelper);
ENGINE_REGISTER_COMPONENT(UISlideInTaskSetHelper);
ENGINE_REGISTER_COMPONENT(UISlideInTopRunTip);
ENGINE_REGISTER_COMPONENT(UISlideInUnlock);

namespace {
// The same figure the controller reserves for its spare payload strings; longer notice texts need
// both raised.
constexpr size_t NoticeTextRoom = 128;
} // namespace

// The derived presenters call this first, so both rest positions are described for them too.
void UISlideIn::describe(engine::Fields& f) {
    f("posOff", posOff)("posOn", posOn);
}

void UISlideIn::SetText(const engine::Ref<widgets::UILabel>& label, const std::string& text) {
    // An unbound label is skipped, so a presenter may lack some of its labels.
    if (label) label->SetText(text);
}

void UISlideIn::Awake() {
    // Notices come mid-run: their labels get room for a long one now.
    for (widgets::UILabel* label : gameObject()->GetComponentsInChildren<widgets::UILabel>(true))
        label->ReserveText(NoticeTextRoom);
}

void UISlideIn::Start() {
    // A notice shown before the presenter's first frame keeps going; only an idle presenter is parked.
    if (sliding()) return;
    transform()->SetLocalPosition(posOff);
    // During a preload the object must stay on for its two frames; PreloadSlideIn switches it off
    // itself.
    if (!preloading_) gameObject()->SetActive(false);
}

void UISlideIn::SlideIn(std::function<void()> onDidShowCallback) {
    _onDidShowCallback = std::move(onDidShowCallback);
    // The timers below run on real time, so the spring must ignore the time scale too, or a paused
    // game would count the notice down before it had moved.
    widgets::SpringPosition::Begin(gameObject(), posOn, 10)->ignoreTimeScale = true;
    _readyForNextTimer = 0.5f;
    _slideOutTimer = 1.5f;
    // Cancels a hand-over still pending from an earlier notice on this object, which would
    // otherwise switch the new one off.
    _triggerReadyForNext = false;
    StartRoutine(InvokeDidShowCallback(0.5f));
    _triggerSlideOut = true;
}

engine::Routine UISlideIn::InvokeDidShowCallback(float delay) {
    float waited = 0;
    while (waited < delay) {
        co_await engine::NextFrame{};
        waited += RealTimeTracker::deltaTime();
    }
    // The Setup methods here pass nullptr, so the wait then ends without a call.
    if (_onDidShowCallback) _onDidShowCallback();
}

void UISlideIn::Update() {
    if (!_triggerSlideOut && !_triggerReadyForNext) return;
    const float dt = RealTimeTracker::deltaTime();
    // SlideOut raises the second flag before the first one drops, so sliding() has no gap between
    // the phases. The second timer already loses this frame's time: with updates of 0.25 s, the
    // sixth brings 1.5 to 0 and 0.5 to 0.25, and the seventh hands over.
    if (_triggerSlideOut) {
        _slideOutTimer -= dt;
        if (_slideOutTimer <= 0) {
            SlideOut();
            _triggerSlideOut = false;
        }
    }
    if (_triggerReadyForNext) {
        _readyForNextTimer -= dt;
        if (_readyForNextTimer <= 0) {
            _triggerReadyForNext = false;
            ReadyForNewMessage();
        }
    }
}

void UISlideIn::SlideOut() {
    widgets::SpringPosition::Begin(gameObject(), posOff, 10)->ignoreTimeScale = true;
    _triggerReadyForNext = true;
}

void UISlideIn::ReadyForNewMessage() {
    // Must come before ShowSlideIn: the next notice may use this same presenter, and switching it
    // off afterwards would hide that notice.
    gameObject()->SetActive(false);
    if (UISliderInController* c = UISliderInController::Instance()) {
        c->slideInActive = false;
        // While the queue is held, the cleared flag is enough; SetStop(false) shows the next
        // notice later.
        if (!c->Stop()) c->ShowSlideIn();
    }
}

void UISlideIn::SetupSlideIn() {
    gameObject()->SetActive(true);
    SlideIn(nullptr);
}

engine::Routine UISlideIn::PreloadSlideIn() {
    // Set before the frames pass, since Start would otherwise park the object at once.
    preloading_ = true;
    gameObject()->SetActive(true);
    co_await engine::NextFrame{};
    co_await engine::NextFrame{};
    preloading_ = false;
    // A notice that arrived meanwhile keeps its object.
    if (!sliding()) gameObject()->SetActive(false);
}

void UISlideInErrorMessage::describe(engine::Fields& f) {
    UISlideIn::describe(f);
    f("messageLabel", messageLabel);
}

void UISlideInErrorMessage::SetupErrorMessage(const std::string& message) {
    // The last hand-over left the object switched off, so it is switched on again before the slide
    // begins.
    gameObject()->SetActive(true);
    SetText(messageLabel, message);
    SlideIn(nullptr);
}

void UISlideInTaskHelper::describe(engine::Fields& f) {
    UISlideIn::describe(f);
    f("line1", line1)("line2", line2);
}

void UISlideInTaskHelper::SetupSlideInTask(const std::string& message) {
    gameObject()->SetActive(true);
    SetText(line1, message);
    SetText(line2, Strings::Text(LanguageKey::UI_TOP_TIP_MISSION_COMPLETE));
    SlideIn(nullptr);
}

void UISlideInTaskHelper::SetupSlideInAchievement(const std::string& message) {
    gameObject()->SetActive(true);
    SetText(line1, message);
    SetText(line2, Strings::Text(LanguageKey::UI_TOP_TIP_ACHIEVEMENT_COMPLETE));
    SlideIn(nullptr);
}

void UISlideInTaskSetHelper::describe(engine::Fields& f) {
    UISlideIn::describe(f);
    f("line1", line1)("lineReward", lineReward)("lineRewardShadow", lineRewardShadow)("superChest", superChest)(
        "coinIcon", coinIcon)("coinLabel", coinLabel);
}

void UISlideInTaskSetHelper::SetupSlideInTaskSet(int /*multiplier*/) {
    gameObject()->SetActive(true);
    if (lineReward) lineReward->SetEnabled(true);
    if (lineRewardShadow) lineRewardShadow->SetEnabled(true);
    // The reward line shows the player's level: an amountOfLevel() of 7 gives "lV.7". The
    // multiplier argument has no effect on it.
    SetText(lineReward, "lV." + std::to_string(PlayerInfo::Instance().amountOfLevel()));
    if (superChest) superChest->SetEnabled(false);
    SetText(line1, Strings::Text(LanguageKey::UI_TOP_TIP_TASK_SET_COMPLETE));
    EnableCoinLabel(false);
    SlideIn(nullptr);
}

void UISlideInTaskSetHelper::EnableCoinLabel(bool enable) {
    if (coinIcon) coinIcon->SetEnabled(enable);
    if (coinLabel) coinLabel->SetEnabled(enable);
}

void UISlideInTopRunTip::describe(engine::Fields& f) {
    UISlideIn::describe(f);
    f("_tipLabel", _tipLabel);
}

void UISlideInTopRunTip::SetupSlideTopRunTip(const std::string& tip) {
    gameObject()->SetActive(true);
    SetText(_tipLabel, tip);
    SlideIn(nullptr);
}

void UISlideInUnlock::describe(engine::Fields& f) {
    UISlideIn::describe(f);
    f("youUnlockLbl", youUnlockLbl)("UnlockName", UnlockName);
}

void UISlideInUnlock::SetupSlideInUnlock(const std::string& message) {
    SetText(youUnlockLbl, Strings::Text(LanguageKey::UI_TOP_TIP_YOU_UNLOCK));
    gameObject()->SetActive(true);
    SetText(UnlockName, message);
    SlideIn(nullptr);
}
