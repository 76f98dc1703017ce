/*
 * Runs a prize wheel from click to payout. The button component decides between a free and a paid
 * spin, takes the price and raises an event that the popup subscribes to in Init. The popup then
 * draws a segment by probability, credits the prize, and only afterwards animates the wheel to
 * that segment and hands the prize to FreeRewardManager for display. Display weights set how wide
 * a segment looks and have no influence on the odds. The mask goes up when a roll starts and comes
 * down once the prize display reports back.
 */
#include "ui/PrizeWheelPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/FreeRewardManager.h"
#include "progression/PropType.h"
#include "progression/PurchaseHandler.h"
#include "progression/TasksManager.h"
#include "run/GameStats.h"
#include "services/MySDKManager.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UICollider.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numeric>

ENGINE_REGISTER_COMPONENT(LotteryButtonHelp);
ENGINE_REGISTER_COMPONENT(LotteryHelper);
ENGINE_REGISTER_COMPONENT(PrizeWheelPopup);
WIDGETS_REGISTER_METHOD(LotteryButtonHelp, OnClick);

// Shared by all instances. Init and Hide both put FrontUI back, so a caller that wants the
// game-over prizes has to set GameOverUI after Init and before each Show.
PrizeWheelPopup::ScreenUI PrizeWheelPopup::screenUI = PrizeWheelPopup::ScreenUI::FrontUI;

namespace {
// Accepts null and skips the call when the object is already in the wanted state, which matters
// because the button's Update comes through here every frame.
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
// Adds in 64 bits and clamps, so a balance near the limit stays at INT32_MAX instead of wrapping
// negative, and a negative amount cannot take it below 0.
int add(int have, int amount) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{have} + amount, 0, INT32_MAX));
}
// In [0, m).
float wrap(float a, float m) {
    // fmod keeps the sign of its first argument, so -30 over 360 gives -30 and needs the extra
    // turn to become 330.
    const float r = std::fmod(a, m);
    return r < 0 ? r + m : r;
}
// Translates the prize for the display that OnEnd requests. It has to agree with the switch in
// PayReward, or the player would be shown something other than what was credited.
RewardType AsRewardType(WheelRewardType t) {
    switch (t) {
    case WheelRewardType::Coin:
        return RewardType::coins;
    case WheelRewardType::Key:
        return RewardType::keys;
    case WheelRewardType::Scorebooster:
        return RewardType::scorebooster;
    case WheelRewardType::Headstart:
        return RewardType::headstart2000;
    case WheelRewardType::LeeSymbol:
        return RewardType::leeSymbol;
    case WheelRewardType::TurtlefokSymbol:
        return RewardType::turtlefokSymbol;
    }
    // Reached only by a value outside the enum, since the switch has no default.
    return RewardType::notset;
}
} // namespace

void WheelReward::describe(engine::Fields& f) {
    f("type", type)("icon", icon)("count", count)("probability", probability);
}

// ---------------------------------------------------------------- spin button

void LotteryButtonHelp::describe(engine::Fields& f) {
    f("amount", amount)("free", free)("usePay", usePay)("nextFreeTimeGo", nextFreeTimeGo)("nextLbl", nextLbl);
    f("timeLbl", timeLbl)("usecoinAmound", usecoinAmound)("freeLabel", freeLabel)("buttonCollider", buttonCollider);
}

void LotteryButtonHelp::Start() {
    // The price is written once here; nothing in this class refreshes the label if amount changes
    // later.
    if (usecoinAmound) usecoinAmound->SetText(std::to_string(amount));
}

void LotteryButtonHelp::OnEnable() {
    if (nextLbl) nextLbl->SetText(Strings::Get("UI_POPUP_LOTTERY_NEXT_FREE_SPIN_TIME"));
}

// Chooses the face and the type that OnClick will act on, from whether a free spin is due now. It
// also turns the collider back on and starts the countdown in Update, which does nothing until the
// first Reload.
void LotteryButtonHelp::Reload(bool f) {
    force = f;
    if (buttonCollider) buttonCollider->SetEnabled(true);
    isActive = true;
    if (PlayerInfo::Instance().CheckIfLotteryCanFree()) {
        SetActive(free.get(), true);
        SetActive(usePay.get(), false);
        if (freeLabel) freeLabel->SetText(Strings::Get("UI_POPUP_LOTTERY_BUTTON_SPIN_FREE"));
        type = TypeFree;
    } else {
        SetActive(free.get(), false);
        SetActive(usePay.get(), true);
        type = TypePaid;
    }
}

// Refreshes the countdown each frame but rebuilds the face only when the free state no longer
// matches type. The stored force is passed back in so that such a rebuild keeps it.
void LotteryButtonHelp::Update() {
    if (!isActive) return;
    PlayerInfo& p = PlayerInfo::Instance();
    if (!p.CheckIfLotteryCanFree()) {
        SetActive(nextFreeTimeGo.get(), true);
        if (timeLbl) timeLbl->SetText(p.LotteryFreeTimeSpan());
        if (type == TypeFree) Reload(force);
    } else {
        if (type != TypeFree) Reload(force);
        SetActive(nextFreeTimeGo.get(), false);
    }
}

// Acts on the type set by the last Reload; TypeDisabled falls through and does nothing.
void LotteryButtonHelp::OnClick() {
    PlayerInfo& p = PlayerInfo::Instance();
    if (type == TypeFree) {
        OnButtonClick.Raise();
        p.UseLotteryFree();
    } else if (type == TypePaid) {
        // With 200 coins and a price of 250 the purchase flow is asked for the price and no spin
        // starts; the player has to click again afterwards.
        if (p.amountOfCoins() < amount) {
            PurchaseHandler::Instance().PurchaseCoinsIfNeeded(amount);
            return;
        }
        // The price is taken before the event is raised, so the balance that OnStartRoll reads and
        // shows is already reduced.
        p.SetAmountOfCoins(p.amountOfCoins() - amount);
        TasksManager::Instance().PlayerDidThis(TaskTarget::SpendCoin, amount, -1);
        OnButtonClick.Raise();
    }
}

// ---------------------------------------------------------------- hint

void LotteryHelper::describe(engine::Fields& f) {
    f("tip", tip)("interval", interval);
}

void LotteryHelper::OnEnable() {
    if (tip) tip->SetEnabled(PlayerInfo::Instance().CheckIfLotteryCanFree());
    frame = 0;
}

void LotteryHelper::Update() {
    // With interval 30, thirty updates return here and the 31st looks at the profile and restarts
    // the count.
    if (++frame <= interval) return;
    if (tip) tip->SetEnabled(PlayerInfo::Instance().CheckIfLotteryCanFree());
    frame = 0;
}

// ---------------------------------------------------------------- wheel

void PrizeWheelPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("freeSpinLbl", freeSpinLbl)("luckySpr", luckySpr)("coinLabel", coinLabel)("mask", mask);
    f("pointer", pointer)("wheel", wheel)("button", button)("willInitUI", willInitUI)("rewardUIs", rewardUIs);
    f("iconRadius", iconRadius)("borders", borders)("borderRadius", borderRadius);
    f("rewardDisplayWeights", rewardDisplayWeights)("rewardItems_FrontUI", rewardItems_FrontUI);
    f("rewardItems_GameOverUI", rewardItems_GameOverUI)("bestGameoverRewards", bestGameoverRewards);
    f("targetAngel", targetAngel)("targetVelocity", targetVelocity)("acc", acc)("dec", dec)("isClockWise", isClockWise);
    f("pointerTargetAngel", pointerTargetAngel)("pointerFrequency", pointerFrequency);
}

void PrizeWheelPopup::Init() {
    if (button) {
        // Dropping the earlier subscription first keeps a repeated Init from starting two rolls
        // per click.
        buttonClick_.Disconnect();
        buttonClick_ = button->OnButtonClick.Subscribe([this] { OnStartRoll(); });
    }
    // The display units in one full turn; angles are worked out as units * 360 / total, so code
    // that divides by it checks for 0 first.
    total = std::accumulate(rewardDisplayWeights.begin(), rewardDisplayWeights.end(), 0);
    probability_FrontUI.clear();
    for (const WheelReward& r : rewardItems_FrontUI)
        probability_FrontUI.push_back(r.probability);
    probability_GameOverUI.clear();
    for (const WheelReward& r : rewardItems_GameOverUI)
        probability_GameOverUI.push_back(r.probability);
    screenUI = ScreenUI::FrontUI;
    SelectList();
    // Half of one pointer swing, in wheel degrees: a frequency of 4 gives 45, so the pointer goes
    // out and back every 90 degrees. The lower bound of 1 prevents a division by zero.
    pointerDeltaAngel = 180.0f / static_cast<float>(std::max(1, pointerFrequency));
    FillSegments();
    UIBaseScreen::Init();
}

// Switches rewards and probabilities together, because the index drawn from one is used in the
// other. An empty game-over list falls back to the front list.
void PrizeWheelPopup::SelectList() {
    const bool over = screenUI == ScreenUI::GameOverUI && !rewardItems_GameOverUI.empty();
    rewardItems_Selected = over ? rewardItems_GameOverUI : rewardItems_FrontUI;
    probability = over ? probability_GameOverUI : probability_FrontUI;
}

// Sums the weights before id: for weights 10, 20, 30 segment 2 starts at 30. An id past the end
// gives the sum of them all.
int PrizeWheelPopup::SegmentStart(int id) const {
    int before = 0;
    for (int i = 0; i < id && static_cast<size_t>(i) < rewardDisplayWeights.size(); ++i)
        before += rewardDisplayWeights[static_cast<size_t>(i)];
    return before;
}

void PrizeWheelPopup::FillSegments() {
    if (!willInitUI || total <= 0) return;
    // A segment at display position p comes under the pointer (straight up) when the wheel stands at p degrees
    // scaled to a turn, so segments run clockwise from the top.
    constexpr float deg = 3.14159265f / 180.0f;
    for (size_t i = 0; i < rewardUIs.size(); ++i) {
        const RewardUI& ui = rewardUIs[i];
        const int w = i < rewardDisplayWeights.size() ? rewardDisplayWeights[i] : 0;
        // For weights 10, 20, 30 segment 1 covers units 10 to 30, so its centre is unit 20 of 60,
        // or 120 degrees.
        const float centre = (static_cast<float>(SegmentStart(static_cast<int>(i))) + w * 0.5f) * 360.0f / total;
        if (i < rewardItems_Selected.size()) {
            if (ui.icon) ui.icon->SetSpriteName(rewardItems_Selected[i].icon);
            if (ui.count) ui.count->SetText("X" + std::to_string(rewardItems_Selected[i].count));
        }
        // The icon's parent is what gets moved and turned. The rotation of -centre cancels the
        // wheel's own angle when this segment is at the top, so the prize stands upright there.
        if (engine::Transform* slot = ui.icon ? ui.icon->transform()->parent() : nullptr) {
            slot->SetLocalPosition({iconRadius * std::sin(centre * deg), iconRadius * std::cos(centre * deg), 0});
            slot->SetLocalEulerAngles({0, 0, -centre});
        }
    }
    for (size_t i = 0; i < borders.size(); ++i) {
        if (!borders[i]) continue;
        const float a = static_cast<float>(SegmentStart(static_cast<int>(i))) * 360.0f / total;
        borders[i]->SetLocalPosition({borderRadius * std::sin(a * deg), borderRadius * std::cos(a * deg), 0});
        borders[i]->SetLocalEulerAngles({0, 0, -a});
        // Borders beyond the number of segments are hidden.
        SetActive(borders[i]->gameObject(), i < rewardDisplayWeights.size());
    }
}

void PrizeWheelPopup::RefreshCoins() {
    if (coinLabel) coinLabel->SetText(std::to_string(PlayerInfo::Instance().amountOfCoins()));
}

void PrizeWheelPopup::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "turntable_panel"}, {"ui_action", "show"}});
    SetActive(mask.get(), false);
    RefreshCoins();
    // screenUI may have changed since Init, so the list is chosen again and the segments are
    // redrawn from it before the player can spin.
    SelectList();
    FillSegments();
    if (titleLbl) titleLbl->SetText(Strings::Get("UI_POPUP_LOTTERY_TITLE"));
    if (freeSpinLbl) freeSpinLbl->SetText(Strings::Get("UI_POPUP_LOTTERY_BUTTON_SPIN_FREE"));
    if (luckySpr) luckySpr->SetSpriteName(Strings::Get("ATLAS_UI_LOTTERY_LUCK_SPRITE"));
    if (button) button->Reload(screenUI == ScreenUI::GameOverUI);
}

void PrizeWheelPopup::GainFocus() {
    UIBaseScreen::GainFocus();
    // The balance may have changed while another screen had the focus, for example through a coin
    // purchase.
    RefreshCoins();
}

void PrizeWheelPopup::Hide() {
    MySDKManager::Track("UI", {{"scene", "turntable_panel"}, {"ui_action", "click_hide"}});
    screenUI = ScreenUI::FrontUI;
    UIBaseScreen::Hide();
}

int PrizeWheelPopup::Get(const std::vector<float>& prob) {
    float sum = 0;
    // Negative weights count as 0 here, matching Pick, which skips them; otherwise the draw range
    // would not fit the running sum.
    for (float p : prob)
        sum += std::max(p, 0.0f);
    return Pick(prob, sum > 0 ? engine::Random::Range(0.0f, sum) : 0);
}

// Walks the running sum until it reaches r. With weights 1, 0, 3 a draw of 0.5 gives index 0 and a
// draw of 2 gives index 2, as the sum goes from 1 straight to 4.
int PrizeWheelPopup::Pick(const std::vector<float>& prob, float r) {
    float running = 0;
    int last = -1;
    for (size_t i = 0; i < prob.size(); ++i) {
        // A segment of no weight is never drawn, not even by a draw of exactly 0.
        if (prob[i] <= 0) continue;
        running += prob[i];
        last = static_cast<int>(i);
        if (running >= r) return last;
    }
    // If rounding leaves r just above the final sum, the last segment with weight is taken; with
    // no weights at all the result is 0.
    return std::max(last, 0);
}

// Credits the profile without touching the interface; callers refresh the coin label themselves.
// Coins and keys go through add and so stop at the limit, and won coins also count towards the
// EarnCoin tasks.
void PrizeWheelPopup::PayReward(const WheelReward& reward) {
    PlayerInfo& p = PlayerInfo::Instance();
    switch (reward.type) {
    case WheelRewardType::Coin:
        p.SetAmountOfCoins(add(p.amountOfCoins(), reward.count));
        TasksManager::Instance().PlayerDidThis(TaskTarget::EarnCoin, reward.count, -1);
        break;
    case WheelRewardType::Key:
        p.SetAmountOfKeys(add(p.amountOfKeys(), reward.count));
        break;
    case WheelRewardType::Scorebooster:
        p.IncreaseUpgradeAmount(PropType::scorebooster, reward.count);
        break;
    case WheelRewardType::Headstart:
        p.IncreaseUpgradeAmount(PropType::headstart2000, reward.count);
        break;
    case WheelRewardType::LeeSymbol:
        p.CollectSymbol("lee", reward.count);
        break;
    case WheelRewardType::TurtlefokSymbol:
        p.CollectSymbol("turtlefok", reward.count);
        break;
    }
}

// Settles the result before anything moves: the prize is in the profile before the animation
// starts, so the animation only has to end on currentId and must not pay again.
void PrizeWheelPopup::OnStartRoll() {
    if (spinning_) return;
    RefreshCoins();
    GameStats::Instance().SetGameOverPlayLotteryCount(GameStats::Instance().gameOverPlayLotteryCount() + 1);
    SetActive(mask.get(), true);
    currentId = Get(probability);
    // Get returns 0 even for an empty list, so the index has to be checked before use.
    if (static_cast<size_t>(currentId) < rewardItems_Selected.size())
        PayReward(rewardItems_Selected[static_cast<size_t>(currentId)]);
    RefreshCoins();
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("lottery_sprit", true);
    GoTo(currentId);
}

void PrizeWheelPopup::SetWheelAngle(float degrees) {
    // Stored as given, so it runs below 0 or above 360 during a spin; readers that need a position
    // wrap it first.
    wheelAngle_ = degrees;
    if (wheel) wheel->SetLocalEulerAngles({0, 0, degrees});
}

float PrizeWheelPopup::PositionUnderPointer() const {
    // Inverse of the angle calculation in FillSegments: with a total of 60, a wheel at 120 degrees
    // has unit 20 under the pointer.
    return total > 0 ? wrap(wheelAngle_, 360.0f) * static_cast<float>(total) / 360.0f : 0;
}

void PrizeWheelPopup::GoTo(int id) {
    if (total <= 0 || id < 0 || static_cast<size_t>(id) >= rewardDisplayWeights.size()) {
        // With no segment to stop at, the animation is skipped but OnEnd still runs, so the round
        // is finished and the mask does not stay up for good.
        OnEnd();
        return;
    }
    const int before = SegmentStart(id);
    const int width = rewardDisplayWeights[static_cast<size_t>(id)];
    // Two display units clear of each border; a segment too narrow for that lands at its middle.
    const int a = width > 4 ? engine::Random::Range(before + 2, before + width - 2) : before + width / 2;
    const float x = static_cast<float>(a) * 360.0f / static_cast<float>(total);
    // The wheel must stop at x (modulo a turn) whichever way it turns and wherever it stands now, after the
    // whole turns the designer asked for.
    const float start = wrap(wheelAngle_, 360.0f);
    SetWheelAngle(start);
    // Rounded to whole turns, at least one, so that only the remainder below decides where the
    // wheel stops. A targetAngel of 1600 becomes 1440.
    const float turns = std::max(1.0f, std::round(static_cast<float>(targetAngel) / 360.0f)) * 360.0f;
    // Clockwise lowers the angle. From 90 to a stop at 300 the remainder is wrap(-210) = 150, so
    // after 1440 + 150 degrees the wheel stands at -1500, which is 300 modulo a turn.
    const float distance = turns + (isClockWise ? wrap(start - x, 360.0f) : wrap(x - start, 360.0f));
    spin_.Stop();
    spinning_ = true;
    spin_ = StartRoutine(Spin(distance, isClockWise));
}

// Speeds up, cruises and slows down over exactly distance degrees, computing the position from
// elapsed time rather than adding up steps, so the frame rate does not change where it stops. With
// the default speeds and 1440 degrees it takes 1 s up, 0.5 s of cruise and 2 s down.
engine::Routine PrizeWheelPopup::Spin(float distance, bool clockwise) {
    const float start = wheelAngle_;
    const float sign = clockwise ? -1.0f : 1.0f;
    // The small floors keep the divisions below finite when a setting is 0 or negative.
    const float a = std::max(acc, 1e-3f), d = std::max(dec, 1e-3f);
    float v = std::max(targetVelocity, 1e-3f);
    // Too short a turn for the cruise speed: the wheel peaks lower and never cruises.
    if (v * v / (2 * a) + v * v / (2 * d) > distance) v = std::sqrt(2 * distance * a * d / (a + d));
    const float accTime = v / a, decTime = v / d;
    const float accDist = 0.5f * a * accTime * accTime, decDist = 0.5f * d * decTime * decTime;
    const float constTime = std::max(0.0f, (distance - accDist - decDist) / v);
    const float totalTime = accTime + constTime + decTime;
    float elapsed = 0;
    while (elapsed < totalTime) {
        co_await engine::NextFrame{};
        // Capped so that a long last frame cannot run past the end of the slowdown.
        elapsed = std::min(totalTime, elapsed + engine::Time::deltaTime());
        float s = 0, speed = 0;
        if (elapsed <= accTime) {
            s = 0.5f * a * elapsed * elapsed;
            speed = a * elapsed;
        } else if (elapsed <= accTime + constTime) {
            s = accDist + v * (elapsed - accTime);
            speed = v;
        } else {
            const float u = std::min(decTime, elapsed - accTime - constTime);
            s = accDist + v * constTime + v * u - 0.5f * d * u * u;
            speed = v - d * u;
        }
        SetWheelAngle(start + sign * std::min(s, distance));
        if (pointer) {
            const float dd = pointerDeltaAngel;
            // Folds the wheel angle into a triangle wave that rises for dd degrees and falls for
            // dd. With dd 45 and the wheel at 60, w is 30, so at full speed a pointerTargetAngel
            // of 30 tilts by 20; the tilt fades with the speed.
            const float m = std::clamp(wrap(wheelAngle_, 2 * dd), 0.0f, 2 * dd);
            const float w = m <= dd ? m : 2 * dd - m;
            pointer->SetLocalEulerAngles({0, 0, -sign * std::fabs(speed / v) * pointerTargetAngel * w / dd});
        }
    }
    // Sets the exact end angle, removing float error left by the loop, so the wheel rests on the
    // position GoTo chose.
    SetWheelAngle(start + sign * distance);
    if (pointer) pointer->SetLocalEulerAngles({0, 0, 0});
    spinning_ = false;
    OnEnd();
}

void PrizeWheelPopup::OnEnd() {
    spinning_ = false;
    // No prize was drawn, so there is nothing to show; the popup is made usable again at once. A
    // negative id also lands here, because the cast makes it huge.
    if (static_cast<size_t>(currentId) >= rewardItems_Selected.size()) {
        SetActive(mask.get(), false);
        if (button) button->Reload(false);
        return;
    }
    const WheelReward& r = rewardItems_Selected[static_cast<size_t>(currentId)];
    engine::Ref<PrizeWheelPopup> self(this);
    FreeRewardManager::Instance().SetPaidReward(
        AsRewardType(r.type), r.count,
        [self] {
            // The callback may run after the popup has gone, so self is tested before use. Until
            // it runs, the mask stays up and the button keeps its old face.
            if (!self) return;
            SetActive(self->mask.get(), false);
            if (self->button) self->button->Reload(false);
            self->RefreshCoins();
        },
        true);
}
