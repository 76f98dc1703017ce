/*
 * Draws the play-time rewards: the rows, the popup that holds them and the menu button that opens
 * it. Each of them compares the online seconds in PlayerInfo with the zone deadlines in
 * OnlineRewardManager, and a row finds its zone through its index. Popup and button keep
 * lastIndex, the number of zones reached, which also serves as the index of the next one; this
 * needs zones in rising order of deadline and rows in the order of zones. A claim goes from a
 * row's button to PayZone, and the views then follow what PlayerInfo records as paid.
 */
#include "ui/OnlineRewardsPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/OnlineRewardManager.h"
#include "progression/TextFormat.h"
#include "services/MySDKManager.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

ENGINE_REGISTER_COMPONENT(OnLineRewardHelper);
ENGINE_REGISTER_COMPONENT(OnlineRewardLine);
ENGINE_REGISTER_COMPONENT(OnlineRewardsPopup);
ENGINE_REGISTER_COMPONENT(OnlineButton);
WIDGETS_REGISTER_METHOD(OnlineRewardLine, OnGetClick);
WIDGETS_REGISTER_METHOD(OnlineButton, OnClick);

namespace {
// Calls SetActive only on a real change, so a refresh that alters nothing does not touch the
// object. Null is allowed.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// The deadline is in seconds and the text names whole minutes, rounded down: 600 gives 10, 90
// gives 1.
std::string IntervalText(int deadline) {
    return FormatText(Strings::Get("UI_POPUP_ONLINE_REWARD_INTERVAL_TIME"), {std::to_string(deadline / 60)});
}
} // namespace

// ---------------------------------------------------------------- reward icon

void OnLineRewardHelper::describe(engine::Fields& f) {
    f("icon", icon)("number", number);
}

void OnLineRewardHelper::SetIcomAndNumber(const std::string&, int amount) {
    if (number) number->SetText(std::to_string(amount));
}

// ---------------------------------------------------------------- row

void OnlineRewardLine::describe(engine::Fields& f) {
    f("index", index)("gotSpr", gotSpr)("rewardHelpers", rewardHelpers)("getLbl", getLbl)("timeLbl", timeLbl);
    f("getBtn", getBtn)("unGetBtn", unGetBtn);
}

// A row whose index has no zone gets 0, which counts as reached from the first second, so it does
// not hold up the popup's walk over the rows.
int OnlineRewardLine::deadline() const {
    const auto& zones = OnlineRewardManager::Instance().Zones();
    return index >= 0 && static_cast<size_t>(index) < zones.size() ? zones[static_cast<size_t>(index)].deadline : 0;
}

void OnlineRewardLine::Init() {
    const auto& zones = OnlineRewardManager::Instance().Zones();
    if (index < 0 || static_cast<size_t>(index) >= zones.size()) return;
    const auto& rewards = zones[static_cast<size_t>(index)].rewards;
    for (size_t i = 0; i < rewardHelpers.size(); ++i) {
        if (!rewardHelpers[i]) continue;
        // Icons beyond the zone's rewards are hidden: with three helpers and two rewards the third
        // goes off. Rewards beyond the helpers are not shown.
        SetActive(rewardHelpers[i]->gameObject(), i < rewards.size());
        if (i < rewards.size()) rewardHelpers[i]->SetIcomAndNumber(rewards[i].icon, rewards[i].number);
    }
}

void OnlineRewardLine::Show() {
    if (getLbl) getLbl->SetText(Strings::Get("UI_POPUP_ONLINE_REWARD_BUTTON_GET"));
    if (timeLbl) timeLbl->SetText(IntervalText(deadline()));
    RefreshSign();
    RefreshCountdown();
    RefreshButton();
}

// The mark needs both conditions, the deadline reached and the zone recorded as paid.
void OnlineRewardLine::RefreshSign() {
    const int t = PlayerInfo::Instance().GetOnlineTime();
    if (gotSpr) gotSpr->SetEnabled(t >= deadline() && PlayerInfo::Instance().GetOnlineZonePayedOut(index));
}

void OnlineRewardLine::RefreshCountdown() {
    if (!timeLbl) return;
    const int t = PlayerInfo::Instance().GetOnlineTime(), d = deadline();
    // With a deadline of 600 and 530 seconds online the label counts 70 seconds down; from 600 on
    // it names the interval again.
    timeLbl->SetText(t < d ? OnlineRewardManager::FormatSeconds(d - t) : IntervalText(d));
}

void OnlineRewardLine::RefreshButton() {
    const int t = PlayerInfo::Instance().GetOnlineTime();
    // Gives three states: before the deadline only unGetBtn shows, after it only getBtn, and once
    // the zone is paid neither, which leaves the row to gotSpr.
    const bool reached = t >= deadline(), claimed = PlayerInfo::Instance().GetOnlineZonePayedOut(index);
    SetActive(unGetBtn.get(), !reached);
    SetActive(getBtn.get(), reached && !claimed);
}

void OnlineRewardLine::OnGetClick() {
    // The button is offered only from the deadline; a second tap before it hides pays nothing.
    if (PlayerInfo::Instance().GetOnlineTime() < deadline()) return;
    OnlineRewardManager::Instance().PayZone(index);
    // The row is redrawn from what PlayerInfo holds after the payment, not from the tap itself, so
    // the claim button goes away only if the zone is now marked as paid.
    RefreshButton();
    RefreshSign();
}

// ---------------------------------------------------------------- popup

void OnlineRewardsPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("rewardLines", rewardLines)("time", time)("titleLbl", titleLbl)("timeLbl", timeLbl);
}

void OnlineRewardsPopup::Init() {
    for (auto& line : rewardLines)
        if (line) line->Init();
    onlineTime = PlayerInfo::Instance().GetOnlineTime();
    // Counts the zones already reached. With deadlines 300, 600 and 1200 and 700 seconds online
    // the result is 2, the index of the row still counting down.
    lastIndex = 0;
    for (const OnlineZone& z : OnlineRewardManager::Instance().Zones())
        if (z.deadline <= onlineTime) ++lastIndex;
    UIBaseScreen::Init();
}

void OnlineRewardsPopup::OnEnable() {
    if (titleLbl) titleLbl->SetText(Strings::Get("UI_POPUP_ONLINE_REWARD_TITLE"));
    if (timeLbl) timeLbl->SetText(Strings::Get("UI_POPUP_ONLINE_REWARD_ONLINE_TIME"));
}

void OnlineRewardsPopup::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "online_panel"}, {"ui_action", "show"}});
    onlineTime = PlayerInfo::Instance().GetOnlineTime();
    // Counted again because online time may have moved on since Init; starting from zero keeps
    // repeated shows from adding up.
    lastIndex = 0;
    for (const OnlineZone& z : OnlineRewardManager::Instance().Zones())
        if (z.deadline <= onlineTime) ++lastIndex;
    for (auto& line : rewardLines)
        if (line) line->Show();
    // Run at once so that the total time and the countdowns are right before the next frame's
    // update.
    Update();
}

void OnlineRewardsPopup::Update() {
    onlineTime = PlayerInfo::Instance().GetOnlineTime();
    if (time) time->SetText(OnlineRewardManager::FormatSeconds(onlineTime));
    // Every row still ahead counts down; each reached zone offers its claim once.
    for (size_t i = static_cast<size_t>(std::max(lastIndex, 0)); i < rewardLines.size(); ++i)
        if (rewardLines[i]) rewardLines[i]->RefreshCountdown();
    // Comes after the countdown loop, which still starts at the old lastIndex: a row reaching its
    // deadline in this frame has already swapped its countdown for the interval text. A loop
    // rather than a single test lets several zones be passed in one frame, and null rows are
    // stepped over.
    while (lastIndex >= 0 && static_cast<size_t>(lastIndex) < rewardLines.size()) {
        OnlineRewardLine* line = rewardLines[static_cast<size_t>(lastIndex)].get();
        if (line && onlineTime < line->deadline()) break;
        if (line) {
            line->RefreshButton();
            line->RefreshSign();
        }
        ++lastIndex;
    }
}

void OnlineRewardsPopup::Hide() {
    MySDKManager::Track("UI", {{"scene", "online_panel"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

// ---------------------------------------------------------------- menu button

void OnlineButton::describe(engine::Fields& f) {
    f("tip", tip)("countdownLabel", countdownLabel)("iconWheel", iconWheel);
}

// Keeps the resting scale and rotation. The wiggle is computed from these values each frame and
// not from the current pose, so it cannot build up, and the rest pose can be restored exactly.
void OnlineButton::Awake() {
    if (iconWheel) {
        iconOriginalScale = iconWheel->localScale();
        iconOriginalRotation = iconWheel->localRotation();
    }
    if (countdownLabel) {
        labelOriginalScale = countdownLabel->transform()->localScale();
        labelOriginalRotation = countdownLabel->transform()->localRotation();
    }
}

void OnlineButton::OnEnable() {
    PlayerInfo& p = PlayerInfo::Instance();
    OnlineRewardManager& m = OnlineRewardManager::Instance();
    onlineTime = p.GetOnlineTime();
    lastIndex = 0;
    // Despite its name, PayedOut holds the number of zones reached but not yet paid.
    m.PayedOut = 0;
    for (size_t i = 0; i < m.Zones().size(); ++i)
        if (onlineTime >= m.Zones()[i].deadline) {
            ++lastIndex;
            if (!p.GetOnlineZonePayedOut(static_cast<int>(i))) ++m.PayedOut;
        }
    // Forces the label to be written again. Real remaining times are above zero, so the negative
    // markers cannot be mistaken for one.
    lastRemainingTime = -1;
    UpdateCountdownLabel();
}

void OnlineButton::Update() {
    PlayerInfo& p = PlayerInfo::Instance();
    if (p.AllOnlineZonePayedOut()) {
        // Once every zone is paid the button takes itself off the menu, and the return skips the
        // label and animation work.
        gameObject()->SetActive(false);
        return;
    }
    OnlineRewardManager& m = OnlineRewardManager::Instance();
    onlineTime = p.GetOnlineTime();
    bool waiting = false;
    // Passes at most one zone per frame; if more are due, the following frames take them. The
    // bounds test must come first, since lastIndex equals the zone count once all are reached.
    if (lastIndex >= 0 && static_cast<size_t>(lastIndex) < m.Zones().size() &&
        onlineTime >= m.Zones()[static_cast<size_t>(lastIndex)].deadline) {
        ++m.PayedOut;
        ++lastIndex;
        waiting = true;
    }
    // The dot follows the claims made in the popup since the count above.
    int unclaimed = 0;
    // With deadlines 300 and 600 both reached and the first one paid, this gives 1 and the dot
    // stays on.
    for (size_t i = 0; i < m.Zones().size(); ++i)
        if (onlineTime >= m.Zones()[i].deadline && !p.GetOnlineZonePayedOut(static_cast<int>(i))) ++unclaimed;
    m.PayedOut = unclaimed;
    if (tip) tip->SetEnabled(m.PayedOut > 0);
    UpdateCountdownLabel();
    UpdateUIAnimation(waiting || m.PayedOut > 0);
}

// The first unpaid zone alone decides the text: its countdown while it is ahead, the get text once
// it is reached. A reward left unclaimed therefore hides the countdown to later zones.
void OnlineButton::UpdateCountdownLabel() {
    if (!countdownLabel) return;
    PlayerInfo& p = PlayerInfo::Instance();
    const auto& zones = OnlineRewardManager::Instance().Zones();
    for (size_t i = 0; i < zones.size(); ++i) {
        if (p.GetOnlineZonePayedOut(static_cast<int>(i))) continue;
        if (onlineTime < zones[i].deadline) {
            const int r = zones[i].deadline - onlineTime;
            // Update runs every frame but the time changes by whole seconds, so the text is
            // rebuilt only when the value differs.
            if (r != lastRemainingTime) {
                char buf[32];
                // 125 seconds read "2:05". Minutes are not carried into hours: 3725 seconds read
                // "62:05".
                std::snprintf(buf, sizeof buf, "%d:%02d", r / 60, r % 60);
                countdownLabel->SetText(buf);
                lastRemainingTime = r;
            }
        } else if (lastRemainingTime != -3) {
            countdownLabel->SetText(Strings::Get("UI_POPUP_ONLINE_REWARD_BUTTON_GET"));
            lastRemainingTime = -3;
        }
        return;
    }
    if (lastRemainingTime != -2) {
        countdownLabel->SetText("");
        lastRemainingTime = -2;
    }
}

void OnlineButton::UpdateUIAnimation(bool hasReward) {
    engine::Transform* label = countdownLabel ? countdownLabel->transform() : nullptr;
    if (hasReward) {
        // Unscaled time keeps the wiggle independent of the game's time scale.
        animTimer += engine::Time::unscaledDeltaTime();
        const float p = std::fmod(animTimer, 1.5f);
        float s = 1, angle = 0;
        // Each cycle lasts 1.5 seconds and moves only in the first 0.5. The scale swells once, to
        // 1.15 at 0.25 seconds, while the angle swings three times up to 15 either way. Both sines
        // are back at zero at 0.5, so the move ends without a jump.
        if (p < 0.5f) {
            constexpr float pi = std::numbers::pi_v<float>;
            s = 1 + 0.15f * std::sin(2 * pi * p);
            angle = 15 * std::sin(12 * pi * p);
        }
        const engine::Quaternion wiggle = engine::Quaternion::Euler(0, 0, angle);
        if (iconWheel) {
            iconWheel->SetLocalScale(iconOriginalScale * s);
            iconWheel->SetLocalRotation(iconOriginalRotation * wiggle);
        }
        if (label) {
            label->SetLocalScale(labelOriginalScale * s);
            label->SetLocalRotation(labelOriginalRotation * wiggle);
        }
        return;
    }
    // The next wiggle starts at the beginning of its cycle.
    animTimer = 0;
    auto rest = [](engine::Transform* t, engine::Vector3 scale, engine::Quaternion rotation) {
        if (!t) return;
        // The pose is written only if it is off by more than a tiny tolerance, so an idle button
        // does not touch its transforms every frame.
        if ((t->localScale() - scale).sqrMagnitude() >= 1e-10f) t->SetLocalScale(scale);
        // The absolute value matters because a quaternion and its negative describe the same
        // rotation.
        if (std::fabs(engine::Quaternion::Dot(t->localRotation(), rotation)) <= 0.999999f)
            t->SetLocalRotation(rotation);
    };
    rest(iconWheel.get(), iconOriginalScale, iconOriginalRotation);
    rest(label, labelOriginalScale, labelOriginalRotation);
}

void OnlineButton::OnClick() {
    if (UIScreenController* screens = UIScreenController::Instance())
        screens->PushPopup(OnlineRewardsPopup::ScreenName);
}
