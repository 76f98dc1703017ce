/*
 * Presents one reward from FreeRewardManager, pays it if that is still due, and moves it visibly
 * into the currency box. Show fetches popupData and works out the balance to start from;
 * GetBtnOnClick pays and launches the flight, or waits out the same time without one; CountUp then
 * rolls the box up, notifies the caller and closes the popup. All steps share popupData, whose
 * callback is moved out before it is called, in CountUp or in Hide, so the caller hears once. The
 * rolling figures are display only.
 */
#include "ui/GetFreeRewardPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "ui/CoinBoxSizer.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
#include "world/FlyHelper.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(GetFreeRewardPopup);
WIDGETS_REGISTER_METHOD(GetFreeRewardPopup, GetBtnOnClick);

// Includes doublecoins, the type the game-over screen asks for after its video. A type that
// neither this nor IsKeys accepts is treated as an item: it gets the prop particles and no rolling
// balance.
bool GetFreeRewardPopup::IsCoins(RewardType t) {
    return t == RewardType::coins || t == RewardType::viewcoins || t == RewardType::dailycoins ||
           t == RewardType::doublecoins;
}

bool GetFreeRewardPopup::IsKeys(RewardType t) {
    return t == RewardType::keys || t == RewardType::viewkeys || t == RewardType::dailykeys;
}

void GetFreeRewardPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("hideGo", hideGo)("ItemGo", ItemGo)("getLbl", getLbl)("amountOfItemLbl", amountOfItemLbl);
    f("targetRewardIcon", targetRewardIcon)("fly_duration", fly_duration)("flyHelper", flyHelper)("bgPs", bgPs);
    f("anchor", anchor)("coinPs", coinPs)("keyPs", keyPs)("propPs", propPs)("coinBoomPs", coinBoomPs);
    f("keyBoomPs", keyBoomPs)("propBoomPs", propBoomPs);
}

void GetFreeRewardPopup::Init() {
    UIBaseScreen::Init();
    coinBoxSizer = InitializeCoinbox(false, true, true, false);
}

void GetFreeRewardPopup::Show() {
    UIBaseScreen::Show();
    // Arms the take button for one press; GetBtnOnClick clears it again.
    isRewardShowing = true;
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("Get_reward_sfx", true);
    popupData = FreeRewardManager::Instance().GetRewardPopupData();
    if (hideGo) hideGo->SetActive(true);
    if (bgPs) bgPs->Play();
    PlayerInfo& p = PlayerInfo::Instance();
    // The box starts from what the player had before this reward (it may be paid already).
    const int paid = popupData.payReward ? 0 : popupData.num;
    std::string icon;
    if (IsKeys(popupData.rewardType)) {
        m_StartRollAmount = p.amountOfKeys() - paid;
        icon = "diamond";
    } else if (IsCoins(popupData.rewardType)) {
        m_StartRollAmount = p.amountOfCoins() - paid;
        icon = "jinbi";
    } else {
        m_StartRollAmount = 0;
        switch (popupData.rewardType) {
        case RewardType::headstart2000:
            icon = "icon_upgrades_headstart2000";
            break;
        case RewardType::scorebooster:
            icon = "icon_upgrades_scorebooster";
            break;
        case RewardType::leeSymbol:
            icon = "Unlock_l";
            break;
        case RewardType::turtlefokSymbol:
            icon = "Unlock_t";
            break;
        case RewardType::helmet:
            icon = "icon_upgrades_helmet";
            break;
        default:
            break;
        }
    }
    if (CoinBoxSizer* box = coinBoxSizer.get()) {
        // The start figure is written after the refresh, so that it is what the box shows until
        // the roll begins.
        box->Refresh();
        if (IsKeys(popupData.rewardType)) box->SetDisplayKeys(m_StartRollAmount);
        if (IsCoins(popupData.rewardType)) box->SetDisplayCoins(m_StartRollAmount);
    }
    if (targetRewardIcon) targetRewardIcon->SetSpriteName(icon);
    if (amountOfItemLbl) amountOfItemLbl->SetText("x" + std::to_string(popupData.num));
    if (getLbl) getLbl->SetText(Strings::Get("UI_POPUP_GET_FREE_REWARD_BUTTON_GET"));
}

void GetFreeRewardPopup::PayReward() {
    FreeRewardManager::PayReward(popupData.rewardType, popupData.num);
}

void GetFreeRewardPopup::GetBtnOnClick() {
    if (!isRewardShowing) return;
    // Cleared first, so a second press during the flight neither pays nor starts another count.
    isRewardShowing = false;
    // Payment comes before the animation, so the balance does not depend on the roll finishing.
    // The start amount was fixed in Show and is not affected.
    if (popupData.payReward) {
        PayReward();
        popupData.payReward = false;
    }
    StopBackground();
    if (hideGo) hideGo->SetActive(false);
    if (flyHelper) {
        SelectFlight();
        flyHelper->Flying(fly_duration, [this] { StartRoutine(CountUp()); });
    } else {
        StartRoutine(TakeAndCount());
    }
}

// Needs flyHelper, which its caller has checked. Items are the default and fly to the level part
// of the box; keys and coins replace particles and target. Without a target the helper keeps its
// previous end.
void GetFreeRewardPopup::SelectFlight() {
    engine::ParticleSystem *fly = propPs.get(), *boom = propBoomPs.get();
    engine::GameObject* target = coinBoxSizer ? coinBoxSizer->_levelParent.get() : nullptr;
    if (IsKeys(popupData.rewardType)) {
        fly = keyPs.get();
        boom = keyBoomPs.get();
        target = coinBoxSizer ? coinBoxSizer->_keysParent.get() : nullptr;
    } else if (IsCoins(popupData.rewardType)) {
        fly = coinPs.get();
        boom = coinBoomPs.get();
        target = coinBoxSizer ? coinBoxSizer->_coinsParent.get() : nullptr;
    }
    if (target) flyHelper->end = target->transform();
    // The flying icon is the reward's own.
    if (flyHelper->item && targetRewardIcon)
        if (auto* icon = flyHelper->item->GetComponent<widgets::UISprite>())
            icon->SetSpriteName(targetRewardIcon->spriteName());
    flyHelper->Selecte(fly, boom);
}

void GetFreeRewardPopup::StopBackground() {
    if (!bgPs) return;
    bgPs->Stop(true, true);
}

engine::Routine GetFreeRewardPopup::TakeAndCount() {
    // Without a flight the icon's time in the air is waited out.
    co_await engine::WaitForSecondsRealtime(fly_duration);
    StartRoutine(CountUp());
}

// Rolls for half a second of unscaled time, so a changed game speed does not stretch it. For items
// the routine only waits.
engine::Routine GetFreeRewardPopup::CountUp() {
    const bool coins = IsCoins(popupData.rewardType), keys = IsKeys(popupData.rewardType);
    int last = m_StartRollAmount;
    for (float t = 0; t < 0.5f; t += engine::Time::unscaledDeltaTime()) {
        const float u = std::clamp(t / 0.5f, 0.0f, 1.0f);
        // From 400 with a reward of 100, a quarter of a second gives u = 0.5 and shows 450.
        const int shown = m_StartRollAmount + static_cast<int>(std::nearbyint(u * static_cast<float>(popupData.num)));
        // The box is touched only when the rounded figure changes, not in each frame.
        if (shown != last && coinBoxSizer) {
            if (coins) coinBoxSizer->SetDisplayCoins(shown);
            if (keys) coinBoxSizer->SetDisplayKeys(shown);
            last = shown;
        }
        co_await engine::NextFrame{};
    }
    // The loop ends without drawing t = 0.5, so the exact final balance is written here.
    if (coinBoxSizer) {
        if (coins) coinBoxSizer->SetDisplayCoins(m_StartRollAmount + popupData.num);
        if (keys) coinBoxSizer->SetDisplayKeys(m_StartRollAmount + popupData.num);
    }
    // Moved out and cleared before the call, so the Hide that follows from closing the popup finds
    // no callback to run again.
    std::function<void()> callback = std::move(popupData.getCallback);
    popupData.getCallback = nullptr;
    if (callback) callback();
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}

void GetFreeRewardPopup::Hide() {
    // Closed before the count-up ended: the caller still hears that the popup is done.
    std::function<void()> callback = std::move(popupData.getCallback);
    // Emptied before the callback runs, so a callback that leads back into Hide can't trigger
    // itself a second time.
    popupData = FreeRewardPopupData();
    if (callback) callback();
    isRewardShowing = false;
    // Stops a flight still in the air, whose landing would otherwise start CountUp on a closed
    // popup.
    if (flyHelper) flyHelper->StopAllRoutines();
    StopBackground();
    UIBaseScreen::Hide();
}
