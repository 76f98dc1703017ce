#pragma once
// The free video offer of the menu: a box that drops in after a wait, the popup "WatchVideoPopup" that plays the
// video and pays the box's reward, a keyed store of cool-downs, and the waiting popup "VideoLoadingPopup".

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/TimeCoolDown.h"
#include "progression/RewardType.h"
#include "ui/UIBaseScreen.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace widgets {
class UICollider;
class UILabel;
class UISprite;
class UITweener;
} // namespace widgets
class PaticlesHelper;

// The box in the menu; a tap on it offers its reward for a video.
class FreeViewBox : public engine::Behaviour {
public:
    float wait = 30;
    float time = 0;
    bool isShow = false;
    engine::Vector3 originPos;
    // Played forward as the box drops in.
    engine::Ref<widgets::UITweener> anim;
    // The dust of the landing.
    engine::Ref<PaticlesHelper> particlesHelp;
    // What a watched video pays, through the free-reward popup.
    RewardType rewardType = RewardType::viewcoins;
    int rewardAmount = 100;

    void describe(engine::Fields& f) override;
    void Start() override;
    void OnDestroy() override { introRun_.Disconnect(); }
    void Update() override;
    // A run starts: the box goes and the wait begins again.
    void OnIntroRun();
    void OnMouseUpAsButton();
    void PlayParticleSystem();
    void StopParticleSystem();

    // Whether the countdown may run this frame.
    static bool MenuIsIdle();

private:
    void Hide();
    engine::Subscription introRun_;
};

class WatchFreeViewPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "WatchVideoPopup";

    engine::Ref<widgets::UILabel> titleLbl, contentLbl, freeRewardLbl;
    engine::Ref<widgets::UISprite> fillSpr, freeSpr;
    engine::Ref<widgets::UICollider> btn_collider;
    engine::Ref<widgets::UITweener> btn_tween;

    static inline int rewardId = 0;
    // Run once on a watched video, then cleared.
    static inline std::function<void()> onRewardSuccess;

    void describe(engine::Fields& f) override;
    void Show() override;
    void RefreshLabel();
    void OnFreeViewClick();
};

// Cool-downs of free offers by key, kept in the preferences.
class WatchFreeViewSystem {
public:
    static WatchFreeViewSystem& Instance();

    void AddNewTime(const std::string& key, int interval);
    void RemoveTime(const std::string& key);
    void SetFreeTime(const std::string& key);
    // "{0:D2}:{1:D2}"; empty for an unknown key.
    std::string GetCoolingDownTime(const std::string& key);
    // False for an unknown key.
    bool IsCoolingDownOver(const std::string& key);

    std::map<std::string, std::unique_ptr<TimeCoolDown>> times;
};

// Shown while an advert loads; closes itself after maxSeconds of unpaused time.
class VideoLoadingPopup : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "VideoLoadingPopup";

    float maxSeconds = 30;
    float elapsed = 0;

    void describe(engine::Fields& f) override;
    void Show() override;
    void Update() override;
};
