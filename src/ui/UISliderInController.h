#pragma once
// The slide-in notices (mission done, achievement, error texts...) shown one at a time from the top of the screen,
// and the independent queue of floating hint messages.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"

#include <deque>
#include <string>
#include <string_view>
#include <vector>

class UIMessageHelper;
class UISlideIn;
class UISlideInErrorMessage;
class UISlideInTaskHelper;
class UISlideInTaskSetHelper;
class UISlideInTopRunTip;
class UISlideInUnlock;

// One per scene; the first one created is the Instance.
class UISliderInController : public engine::Behaviour {
public:
    enum class SlideInType { TopRunTip = 0, Task = 1, TaskSet = 2, Achievement = 3, Unlock = 4, ErrorMessage = 5 };

    // One queued notice.
    class SlideIn {
    public:
        SlideIn(SlideInType type, std::string payload) : _payload(std::move(payload)), _type(type) {}
        explicit SlideIn(SlideInType type) : _type(type) {}
        SlideIn(SlideInType type, int payloadInt) : _payloadInt(payloadInt), _type(type) {}
        const std::string& payload() const { return _payload; }
        int payloadInt() const { return _payloadInt; }
        SlideInType type() const { return _type; }
        // The payload's storage, for reuse by the next notice.
        std::string takePayload() { return std::move(_payload); }

    private:
        std::string _payload;
        int _payloadInt = 0;
        SlideInType _type;
    };

    static UISliderInController* Instance();

    engine::Ref<UIMessageHelper> messageHelper;
    engine::Ref<UISlideInTaskHelper> taskHelperSlide;
    engine::Ref<UISlideInTaskSetHelper> taskSetHelperSlide;
    engine::Ref<UISlideInUnlock> unlockSlide;
    engine::Ref<UISlideInErrorMessage> errorMessageSlide;
    engine::Ref<UISlideInTopRunTip> topRunTipSlide;
    bool slideInActive = false;
    bool messageIsShowing = false;
    bool stopping = false;
    std::vector<SlideIn> numOfTaskSetSlide;
    std::vector<SlideIn> queueSliderIn;
    std::deque<std::string> queueMessage;
    bool hasPreloadAllSlide = false;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- Producers ----
    void OnTaskCompleted(const std::string& message);
    void OnTaskSetCompleted();
    void OnAchievementCompleted(const std::string& message);
    // These four stay quiet over the game-over screen.
    void OnNetErrorPickedUp();
    void OnDataErrorPickedUp();
    void OnGetSuccessPickedUp();
    void OnTrialFinished();
    void OnNeedEnoughLevel(int level);
    void OnNeedEnoughSymbol(const std::string& symbol);
    void OnErrorMessage(const std::string& description);

    // ---- Notice queue ----
    // Drops a notice equal to the last queued one (same kind and payload).
    void QueueSlideIn(SlideIn slideIn);
    // The same with a text copied into kept storage (a mission done mid-run reaches no heap).
    void QueueSlideIn(SlideInType type, std::string_view payload);
    void ShowSlideIn();
    // A held queue waits (the game-over screen holds it); releasing shows the next at once.
    bool Stop() const { return stopping; }
    void SetStop(bool stop);
    void ReadyForNextSlide();
    int NumberOfTaskSetSlideIns();

    // ---- Floating messages ----
    void QueueMessage(const std::string& message);
    void ShowNextMessage();
    void ReadyForNextMessage();
    // The floating message on show; empty when none.
    const std::string& currentMessage() const { return currentMessage_; }

    void OnSymbolPickUp(const std::string& type);
    void OnChangedScreen(const std::string& screenName);

private:
    bool QuietOverGameOver() const;
    void PreloadAllSlide();
    void _QueueMessage(const std::string& message);
    void enqueue(SlideIn&& slideIn);

    // Texts of notices shown, kept with their storage for the next ones.
    std::vector<std::string> spares_;

    std::string currentMessage_;
    std::string lastTopScreen_;
    engine::Subscriptions subscriptions_;
};
