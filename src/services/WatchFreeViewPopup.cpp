/*
 * Runs the menu's countdown to a reward box, the popup that trades a video for that reward, and
 * two time-based helpers. The box counts down only while the menu is idle, and a tap stores a
 * reward action in the static onRewardSuccess before it pushes the popup. When the video succeeds,
 * the popup takes that action out, runs it and closes itself by name. The action also hides the
 * box, which starts a full wait again. The cool-down store and the loading popup work apart from
 * this path.
 */
#include "services/WatchFreeViewPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/AudioPlayer.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/FreeRewardManager.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "ui/PauseScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "widgets/UITweener.h"

ENGINE_REGISTER_COMPONENT(FreeViewBox);
ENGINE_REGISTER_COMPONENT(WatchFreeViewPopup);
ENGINE_REGISTER_COMPONENT(VideoLoadingPopup);
WIDGETS_REGISTER_METHOD(FreeViewBox, OnMouseUpAsButton);
WIDGETS_REGISTER_METHOD(WatchFreeViewPopup, OnFreeViewClick);

namespace {
// A hidden box is moved up by this distance and not deactivated, so its Update can go on counting.
constexpr float kOutOfSight = 1000;
const char* const kMainMenu = "FrontUI";

bool MenuOnTopWithoutPopups() {
    UIScreenController* screens = UIScreenController::Instance();
    return screens && screens->GetTopScreenName() == kMainMenu && screens->IsPopupQueueEmpty();
}
} // namespace

// ---------------------------------------------------------------- box

void FreeViewBox::describe(engine::Fields& f) {
    f("wait", wait)("anim", anim)("particlesHelp", particlesHelp)("rewardType", rewardType)("rewardAmount",
                                                                                            rewardAmount);
}

void FreeViewBox::Start() {
    // Must be read before Hide moves the box. Hide works from this stored position, so repeated
    // hides do not add up.
    originPos = transform()->localPosition();
    if (Game* game = Game::Instance()) introRun_ = game->OnIntroRun.Subscribe([this] { OnIntroRun(); });
    Hide();
}

void FreeViewBox::Hide() {
    isShow = false;
    if (anim) anim->SetEnabled(false);
    transform()->SetLocalPosition(originPos + engine::Vector3{0, kOutOfSight, 0});
    // Any hide restarts the whole wait, even in the middle of a countdown.
    time = wait;
    StopParticleSystem();
}

bool FreeViewBox::MenuIsIdle() {
    if (PlayerInfo::Instance().tutorialStep() == 0 || !LoadScene::finished) return false;
    // Without a run controller (the menu drawn alone) nothing runs.
    if (Game* game = Game::Instance(); game && !game->IsInTopMenu.Value()) return false;
    return MenuOnTopWithoutPopups();
}

// Time falls only in idle frames, and leaving the menu pauses the countdown without resetting it.
// With a wait of 30, 20 idle seconds and then a popup, 10 seconds are left on return. A wait of 0
// shows the box in the first idle frame.
void FreeViewBox::Update() {
    if (isShow || !MenuIsIdle()) return;
    if (time > 0) time -= engine::Time::deltaTime();
    if (time > 0) return;
    isShow = true;
    transform()->SetLocalPosition(originPos);
    if (anim) {
        anim->ResetToBeginning();
        anim->PlayForward();
    }
    PlayParticleSystem();
}

void FreeViewBox::PlayParticleSystem() {
    if (particlesHelp) particlesHelp->Play();
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("prop_box_fall_sfx", true);
}

void FreeViewBox::StopParticleSystem() {
    if (particlesHelp) particlesHelp->Stop();
}

void FreeViewBox::OnIntroRun() {
    if (!enabled()) return;
    Hide();
}

void FreeViewBox::OnMouseUpAsButton() {
    // The menu is tested again at the tap, because a popup may have opened since the box appeared.
    if (!isShow || !MenuOnTopWithoutPopups()) return;
    // The reward is copied and the box is held by a reference that is tested before use, so paying
    // does not depend on the box still being there.
    engine::Ref<FreeViewBox> self(this);
    const RewardType type = rewardType;
    const int amount = rewardAmount;
    // Replaces an action still waiting from an earlier tap, so rewards do not pile up when a popup
    // was closed without a video.
    WatchFreeViewPopup::onRewardSuccess = [self, type, amount] {
        FreeRewardManager::Instance().SetFreeRewardType(type, amount, nullptr);
        // Paid: the box goes until the next full wait.
        if (self) self->Hide();
    };
    // The instance needs no null test here, as MenuOnTopWithoutPopups has just returned true only
    // with one present.
    UIScreenController::Instance()->PushPopup(WatchFreeViewPopup::ScreenName);
}

// ---------------------------------------------------------------- popup

void WatchFreeViewPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("contentLbl", contentLbl)("freeRewardLbl", freeRewardLbl)("fillSpr", fillSpr);
    f("freeSpr", freeSpr)("btn_collider", btn_collider)("btn_tween", btn_tween);
}

void WatchFreeViewPopup::Show() {
    UIBaseScreen::Show();
    RefreshLabel();
}

void WatchFreeViewPopup::RefreshLabel() {
    if (titleLbl) titleLbl->SetText(Strings::Get("UI_POPUP_WATCH_VIDEO_TITLE"));
    if (contentLbl) contentLbl->SetText(Strings::Get("UI_POPUP_WATCH_VIDEO_REWARD"));
    if (freeRewardLbl) freeRewardLbl->SetText(Strings::Get("UI_POPUP_WATCH_VIDEO_BUTTON_VIDEO"));
    for (widgets::UISprite* s : {fillSpr.get(), freeSpr.get()})
        if (s) s->SetColor(engine::Color(1, 1, 1, 1));
    if (btn_collider) btn_collider->SetEnabled(true);
    if (btn_tween) {
        btn_tween->ResetToBeginning();
        btn_tween->PlayForward();
    }
}

// Both callbacks capture nothing and use only statics, so they stay valid if this popup object is
// gone when the video ends. The second one is empty: without success the popup stays open and the
// stored action is kept.
void WatchFreeViewPopup::OnFreeViewClick() {
    MySDKManager::ShowVideo(
        "free_view_" + std::to_string(rewardId),
        [] {
            // Taken out and cleared before it runs, so a repeated success finds nothing to pay and
            // an action set during the call is not wiped. The explicit null is needed because a
            // moved-from std::function has no specified content.
            std::function<void()> action = std::move(onRewardSuccess);
            onRewardSuccess = nullptr;
            if (action) action();
            if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
        },
        [] {});
}

// ---------------------------------------------------------------- cool-downs

WatchFreeViewSystem& WatchFreeViewSystem::Instance() {
    static WatchFreeViewSystem instance;
    return instance;
}

void WatchFreeViewSystem::AddNewTime(const std::string& key, int interval) {
    // A known key keeps its running cool-down and the new interval is ignored; to change the
    // interval, call RemoveTime first.
    if (!times.count(key)) times.emplace(key, std::make_unique<TimeCoolDown>(key, interval));
}

void WatchFreeViewSystem::RemoveTime(const std::string& key) {
    times.erase(key);
}

void WatchFreeViewSystem::SetFreeTime(const std::string& key) {
    if (auto it = times.find(key); it != times.end()) it->second->SetFreeTime();
}

std::string WatchFreeViewSystem::GetCoolingDownTime(const std::string& key) {
    auto it = times.find(key);
    return it == times.end() ? std::string() : it->second->GetCoolingDownTime2();
}

bool WatchFreeViewSystem::IsCoolingDownOver(const std::string& key) {
    auto it = times.find(key);
    return it != times.end() && it->second->IsCoolingDownOver();
}

// ---------------------------------------------------------------- waiting popup

void VideoLoadingPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("maxSeconds", maxSeconds);
}

void VideoLoadingPopup::Show() {
    UIBaseScreen::Show();
    if (Game* game = Game::Instance()) game->closePopupOnAdEvent = true;
    elapsed = 0;
}

void VideoLoadingPopup::Update() {
    if (!isActive()) return;
    if (elapsed >= maxSeconds) {
        // By name: another popup may have come to the front meanwhile.
        if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
        // Back to zero, so a popup that is still active does not ask to be closed again in every
        // frame.
        elapsed = 0;
        return;
    }
    Game* game = Game::Instance();
    // Unscaled time keeps the limit running when the time scale is slowed or zero; only the two
    // pause flags stop it. Without a Game it runs on.
    if (!game || !(game->Paused || game->isPaused())) elapsed += engine::Time::unscaledDeltaTime();
}
