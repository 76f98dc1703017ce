/*
 * Feeds queued notices one at a time to the slide-in presenters and keeps a separate queue of
 * floating messages. The producers turn events into SlideIn entries; enqueue starts one when the
 * presenters are idle, and ShowSlideIn takes the front entry, gives it to the presenter for its
 * kind and raises slideInActive. When that presenter has finished, it clears the flag and calls
 * ShowSlideIn again, unless stopping holds the queue. Update plays no part in this chain; it
 * watches the top screen so that the notices can make room for the banner.
 */
#include "ui/UISliderInController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/World.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Statistics.h"
#include "foundation/Strings.h"
#include "progression/Characters.h"
#include "progression/TasksManager.h"
#include "ui/TextFormat.h"
#include "ui/UIMessageHelper.h"
#include "ui/UIScreenController.h"
#include "ui/UISlideIn.h"
#include "widgets/UIAnchor.h"

ENGINE_REGISTER_COMPONENT(UISliderInController);

namespace {
// The one slot shared by Instance, Awake and OnDestroy; as a function-local static it is built on
// first use, whatever the start-up order.
engine::Ref<UISliderInController>& registered() {
    static engine::Ref<UISliderInController> ref;
    return ref;
}
} // namespace

UISliderInController* UISliderInController::Instance() {
    auto& ref = registered();
    if (!engine::World::exists()) return nullptr;
    // The search runs while the slot is empty, so a caller can get the controller before its
    // Awake. The result may still be null and has to be checked.
    if (!ref) ref.reset(engine::FindObjectOfType<UISliderInController>(true));
    return ref.get();
}

void UISliderInController::describe(engine::Fields& f) {
    f("messageHelper", messageHelper)("taskHelperSlide", taskHelperSlide)("taskSetHelperSlide", taskSetHelperSlide)(
        "unlockSlide", unlockSlide)("errorMessageSlide", errorMessageSlide)("topRunTipSlide", topRunTipSlide);
}

void UISliderInController::Awake() {
    // A later controller does not displace the one already registered.
    if (!registered()) registered().reset(this);
    queueSliderIn.reserve(8);
    spares_.reserve(8);
    // Four strings are ready from the start, while the vector has room for at least eight.
    // ShowSlideIn returns storage up to that capacity, so spares_ itself does not grow.
    for (int i = 0; i < 4; ++i) {
        spares_.emplace_back();
        spares_.back().reserve(128);
    }
}

void UISliderInController::Start() {
    stopping = false;
    slideInActive = false;
    // The handlers capture this, so the subscriptions must not outlive the object; OnDestroy
    // clears them.
    subscriptions_ +=
        PlayerInfo::Instance().OnSymbolCollected.Subscribe([this](const std::string& id) { OnSymbolPickUp(id); });
    TasksManager& tasks = TasksManager::Instance();
    subscriptions_ += tasks.onTaskComplete.Subscribe([this](const std::string& text) { OnTaskCompleted(text); });
    subscriptions_ += tasks.onTaskSetComplete.Subscribe([this] { OnTaskSetCompleted(); });
    subscriptions_ +=
        tasks.onAchievementComplete.Subscribe([this](const std::string& text) { OnAchievementCompleted(text); });
    PreloadAllSlide();
}

void UISliderInController::OnDestroy() {
    subscriptions_.Clear();
    // Another controller may hold the slot, and destroying this one must not empty it.
    if (registered().get() == this) registered().reset(nullptr);
}

void UISliderInController::PreloadAllSlide() {
    if (hasPreloadAllSlide) return;
    hasPreloadAllSlide = true;
    UISlideIn* all[] = {taskHelperSlide.get(), taskSetHelperSlide.get(), unlockSlide.get(), errorMessageSlide.get(),
                        topRunTipSlide.get()};
    for (UISlideIn* s : all) {
        if (!s) continue;
        s->gameObject()->SetActive(true);
        // Under an inactive parent no routine is started; preloading_ then stays false and the
        // presenter's own Start parks it.
        if (s->gameObject()->activeInHierarchy()) s->StartRoutine(s->PreloadSlideIn());
    }
}

// ---- Producers ----

bool UISliderInController::QuietOverGameOver() const {
    UIScreenController* screens = UIScreenController::Instance();
    // Without a screen controller the answer is false, so the notice is queued.
    return screens && screens->GetTopScreenName() == "GameoverUI";
}

void UISliderInController::OnTaskCompleted(const std::string& message) {
    QueueSlideIn(SlideInType::Task, message);
}

void UISliderInController::OnTaskSetCompleted() {
    // A task set carries no payload, so two of them in a row in the queue count as equal and the
    // second is dropped.
    QueueSlideIn(SlideIn(SlideInType::TaskSet));
}

void UISliderInController::OnAchievementCompleted(const std::string& message) {
    QueueSlideIn(SlideInType::Achievement, message);
}

void UISliderInController::OnNetErrorPickedUp() {
    if (QuietOverGameOver()) return;
    QueueSlideIn(SlideInType::ErrorMessage, Strings::Text(LanguageKey::UI_TOP_TIP_NET_ERROR));
}

void UISliderInController::OnDataErrorPickedUp() {
    if (QuietOverGameOver()) return;
    QueueSlideIn(SlideInType::ErrorMessage, Strings::Text(LanguageKey::UI_TOP_TIP_NET_ERROR));
}

void UISliderInController::OnGetSuccessPickedUp() {
    if (QuietOverGameOver()) return;
    QueueSlideIn(SlideInType::ErrorMessage, Strings::Text(LanguageKey::UI_TOP_TIP_GOT_SUCCESSFULLY));
}

void UISliderInController::OnTrialFinished() {
    if (QuietOverGameOver()) return;
    QueueSlideIn(SlideInType::ErrorMessage, Strings::Text(LanguageKey::UI_TOP_TIP_FILL_COMPLETED));
}

void UISliderInController::OnNeedEnoughLevel(int level) {
    // FormatText has already built a new string, which moves into the entry; the text overload
    // would copy it into a spare.
    QueueSlideIn(SlideIn(
        SlideInType::ErrorMessage,
        FormatText(Strings::Get(LanguageKey::UI_SCREEN_CHARACTER_SELECT_BUTTON_LEVELLOCK), std::to_string(level))));
}

void UISliderInController::OnNeedEnoughSymbol(const std::string& symbol) {
    QueueSlideIn(
        SlideIn(SlideInType::ErrorMessage, FormatText(Strings::Get(LanguageKey::NOT_ENOUGH_UNLOCK_TIP), symbol)));
}

void UISliderInController::OnErrorMessage(const std::string& description) {
    QueueSlideIn(SlideInType::ErrorMessage, description);
}

// ---- Notice queue ----

void UISliderInController::QueueSlideIn(SlideIn slideIn) {
    // Just the last waiting entry is compared: A, A leaves one A, while A, B, A keeps three. The
    // notice on show has already left the queue, so one repeat of it can still wait behind it.
    if (!queueSliderIn.empty()) {
        const SlideIn& last = queueSliderIn.back();
        if (last.type() == slideIn.type() && last.payload() == slideIn.payload() &&
            last.payloadInt() == slideIn.payloadInt())
            return;
    }
    enqueue(std::move(slideIn));
}

void UISliderInController::QueueSlideIn(SlideInType type, std::string_view payload) {
    if (!queueSliderIn.empty()) {
        const SlideIn& last = queueSliderIn.back();
        // Entries made by this overload have a payloadInt of 0, so an entry with another number is
        // not a duplicate. Testing before a spare is taken leaves the spares untouched for a
        // dropped notice.
        if (last.type() == type && last.payload() == payload && last.payloadInt() == 0) return;
    }
    std::string text;
    if (!spares_.empty()) {
        text = std::move(spares_.back());
        spares_.pop_back();
    }
    // assign reuses the spare's storage if the text fits; with no spare left, the empty string
    // allocates as needed.
    text.assign(payload);
    enqueue(SlideIn(type, std::move(text)));
}

void UISliderInController::enqueue(SlideIn&& slideIn) {
    queueSliderIn.push_back(std::move(slideIn));
    // If the queue is held or a notice is on show, the entry just waits for SetStop(false) or the
    // presenter's hand-over.
    if (!stopping && !slideInActive) ShowSlideIn();
}

// Neither stopping nor slideInActive is tested here, so a caller that must respect them checks
// first. The loop ends at the first entry that has a presenter, or with an empty queue.
void UISliderInController::ShowSlideIn() {
    while (!queueSliderIn.empty()) {
        SlideIn next = std::move(queueSliderIn.front());
        queueSliderIn.erase(queueSliderIn.begin());
        bool shown = true;
        switch (next.type()) {
        case SlideInType::TopRunTip:
            // The assignment is intended: shown records whether the presenter is bound, and if it
            // is not, the call is skipped and the loop tries the next entry.
            if ((shown = static_cast<bool>(topRunTipSlide))) topRunTipSlide->SetupSlideTopRunTip(next.payload());
            break;
        case SlideInType::Task:
            if ((shown = static_cast<bool>(taskHelperSlide))) taskHelperSlide->SetupSlideInTask(next.payload());
            break;
        case SlideInType::TaskSet:
            if ((shown = static_cast<bool>(taskSetHelperSlide)))
                taskSetHelperSlide->SetupSlideInTaskSet(PlayerInfo::Instance().rawMultiplier());
            break;
        case SlideInType::Achievement:
            // Shares the presenter with Task; the two differ in the second line of text.
            if ((shown = static_cast<bool>(taskHelperSlide))) taskHelperSlide->SetupSlideInAchievement(next.payload());
            break;
        case SlideInType::Unlock:
            if ((shown = static_cast<bool>(unlockSlide))) unlockSlide->SetupSlideInUnlock(next.payload());
            break;
        case SlideInType::ErrorMessage:
            if ((shown = static_cast<bool>(errorMessageSlide))) errorMessageSlide->SetupErrorMessage(next.payload());
            break;
        }
        // The presenters copied the text; its storage serves a later notice.
        if (spares_.size() < spares_.capacity()) spares_.push_back(next.takePayload());
        // Without its presenter nothing would ever hand over, and the queue would stand still for good.
        if (shown) {
            // From here new entries only queue up, until ReadyForNewMessage clears the flag about
            // two seconds later (1.5 s on show, 0.5 s to leave).
            slideInActive = true;
            return;
        }
        engine::Log::Warning("A notice has no presenter in this scene; skipped.");
    }
}

void UISliderInController::SetStop(bool stop) {
    // Holding does not cut off the notice on show; it slides out as usual, and its hand-over finds
    // Stop() true and leaves the queue alone.
    stopping = stop;
    if (stop) return;
    slideInActive = false;
    ShowSlideIn();
}

// The same hand-over as in UISlideIn::ReadyForNewMessage, but without switching a presenter off.
void UISliderInController::ReadyForNextSlide() {
    slideInActive = false;
    if (!stopping) ShowSlideIn();
}

int UISliderInController::NumberOfTaskSetSlideIns() {
    // The list is rebuilt on each call, so counts do not add up. It covers waiting entries; a task
    // set already on show is not included.
    numOfTaskSetSlide.clear();
    for (const SlideIn& s : queueSliderIn)
        if (s.type() == SlideInType::TaskSet) numOfTaskSetSlide.push_back(s);
    return static_cast<int>(numOfTaskSetSlide.size());
}

// ---- Floating messages ----

void UISliderInController::QueueMessage(const std::string& message) {
    _QueueMessage(message);
}

void UISliderInController::_QueueMessage(const std::string& message) {
    queueMessage.push_back(message);
    if (!messageIsShowing) ShowNextMessage();
    if (!slideInActive) ShowSlideIn();
}

void UISliderInController::ShowNextMessage() {
    if (queueMessage.empty()) return;
    // Copied before pop_front destroys the element, and kept for currentMessage() while the
    // message is up.
    currentMessage_ = queueMessage.front();
    queueMessage.pop_front();
    if (messageHelper) messageHelper->ShowMessage(currentMessage_, false);
    messageIsShowing = true;
}

void UISliderInController::ReadyForNextMessage() {
    // Reset before the next message is tried: with an empty queue ShowNextMessage returns early,
    // and the idle state with an empty currentMessage_ remains.
    messageIsShowing = false;
    currentMessage_.clear();
    ShowNextMessage();
}

void UISliderInController::OnSymbolPickUp(const std::string&) {
    // The profile counts a character as owned when its tokens cross the price (PlayerInfo::CollectSymbol).
}

void UISliderInController::Update() {
    // The controller's screen-change callback has a single slot; the top screen is watched here instead.
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    const std::string top = screens->GetTopScreenName();
    // Stops here on frames without a change. lastTopScreen_ starts empty, so the first named
    // screen counts as a change.
    if (top == lastTopScreen_) return;
    lastTopScreen_ = top;
    OnChangedScreen(top);
}

void UISliderInController::OnChangedScreen(const std::string& /*screenName*/) {
    // During a run the notices stand below a banner advert.
    UIScreenController* screens = UIScreenController::Instance();
    auto* anchor = GetComponent<widgets::UIAnchor>();
    // The offset goes to the anchor on this same object; without one the notices keep their place.
    if (!screens || !anchor) return;
    const bool inRun = screens->GetTopScreenName() == "IngameUI";
    // A negative y moves the notices down: a bannerHeight of 100 gives {0, -100} in a run, and
    // other screens return to 0.
    anchor->pixelOffset = {0, inRun ? -screens->bannerHeight : 0.0f};
}
