/*
 * Draws the sign-in days and runs the claim, either plain or doubled after a video. The popup
 * numbers its cells in Init, and its Refresh redraws them from the profile along with the buttons.
 * A click on a cell climbs to the popup and ends in the same claim as the button. m_IsReceiving is
 * shared by these paths and holds off further claims while one is running, so each way out of a
 * claim has to lower it.
 */
#include "ui/DailyLandingPopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/TextFormat.h"
#include "services/MySDKManager.h"
#include "ui/UIPosScalesAndWidgetAtlas.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(DailyLandingHelp);
ENGINE_REGISTER_COMPONENT(DailyLandingPopup);
WIDGETS_REGISTER_METHOD(DailyLandingHelp, OnClick);
WIDGETS_REGISTER_METHOD(DailyLandingPopup, OnReceiceClick);
WIDGETS_REGISTER_METHOD(DailyLandingPopup, OnDoubleClick);
WIDGETS_REGISTER_METHOD(DailyLandingPopup, CloseDailyRewardPopUp);

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
void Enable(widgets::UISprite* s, bool on) {
    if (s) s->SetEnabled(on);
}
// Cells and popup both ask this, so the check marks and the claim button follow the same flag.
bool ClaimedToday() {
    bool today = false;
    PlayerInfo::Instance().GetDailyLandingDaysInRow(today);
    return PlayerInfo::Instance().dailyLandingPayedOut();
}
} // namespace

void DailyLandingHelp::describe(engine::Fields& f) {
    f("dayIndex", dayIndex)("dayLbl", dayLbl)("rewardLbl", rewardLbl)("checkMskSpr", checkMskSpr);
    f("backgroundInactive", backgroundInactive)("backgroundActive", backgroundActive);
    f("rewardIconSpr", rewardIconSpr);
}

void DailyLandingHelp::Init(int dayId) {
    dayIndex = dayId;
    const auto& awards = DailyLandingAwards::awards;
    // Days count from 1 and the awards from 0, so day 1 reads awards[0]. A day outside the table
    // leaves award as it was.
    if (dayId >= 1 && static_cast<size_t>(dayId) <= awards.size()) award = awards[static_cast<size_t>(dayId - 1)];
    const bool chest = award.type == DailyLandingAward::DailyLandingRewardType::Chest;
    if (rewardLbl) {
        // A chest hides its amount, as one number does not describe it; the text is set all the
        // same.
        rewardLbl->SetEnabled(!chest);
        rewardLbl->SetText(std::to_string(award.Amount));
    }
    if (rewardIconSpr) {
        UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
        const bool keys = award.type == DailyLandingAward::DailyLandingRewardType::Keys;
        // Any type other than chest or keys gets the coin icon.
        rewardIconSpr->SetSpriteName(chest ? "Row" : keys ? atlas->key : atlas->coin);
    }
}

void DailyLandingHelp::Refresh() {
    PlayerInfo& p = PlayerInfo::Instance();
    const int n = static_cast<int>(DailyLandingAwards::awards.size());
    const bool claimed = ClaimedToday();
    // a is the number of days finished before today, so today's cell is a + 1. With 7 awards, 2
    // days in a row and no claim yet, a is 2 and day 3 is today. With 3 in a row and today
    // claimed, a is again 2, so day 3 stays marked as today and gains its check mark.
    const int a = std::min(std::max(p.dailyLandingInRow(), 0), n) - (claimed ? 1 : 0);
    UIPosScalesAndWidgetAtlas* atlas = UIPosScalesAndWidgetAtlas::Instance();
    const std::string dayText = FormatText(Strings::Get("DAILY_CHALLENGE_DAY"), {std::to_string(dayIndex)});
    if (dayIndex == a + 1) {
        // Only today's cell can be claimable, and only until the claim; the other branches clear
        // the flag so that no old value survives a change of day.
        isTodayClaimable = !claimed;
        if (dayLbl) {
            dayLbl->SetText(Strings::Get("DAILY_CHALLENGE_TODAY_2"));
            dayLbl->SetColor(atlas->dayLblActive);
        }
        Enable(checkMskSpr.get(), claimed);
        Enable(backgroundActive.get(), true);
        Enable(backgroundInactive.get(), false);
    } else if (dayIndex > a + 1) {
        isTodayClaimable = false;
        if (dayLbl) {
            dayLbl->SetText(dayText);
            dayLbl->SetColor(atlas->dayLblInactive);
        }
        Enable(checkMskSpr.get(), false);
        Enable(backgroundActive.get(), false);
        Enable(backgroundInactive.get(), true);
    } else {
        isTodayClaimable = false;
        if (dayLbl) {
            dayLbl->SetText(dayText);
            dayLbl->SetColor(atlas->dayLblActive);
        }
        Enable(checkMskSpr.get(), true);
        Enable(backgroundActive.get(), true);
        Enable(backgroundInactive.get(), false);
    }
}

void DailyLandingHelp::OnClick() {
    // The nearest ancestor holding the popup takes the click, so a cell must sit somewhere below
    // it; without one the click is dropped.
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (auto* popup = t->gameObject()->GetComponent<DailyLandingPopup>()) {
            popup->OnHelpClick(this);
            return;
        }
}

void DailyLandingPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("getLbl", getLbl)("tomorrowLbl", tomorrowLbl)("helps", helps)("getGo", getGo)("viewGo", viewGo);
}

void DailyLandingPopup::Init() {
    UIBaseScreen::Init();
    // The order of helps sets the day numbers. An empty slot still uses up its number, so the
    // cells after it keep their days.
    for (size_t i = 0; i < helps.size(); ++i)
        if (helps[i]) helps[i]->Init(static_cast<int>(i) + 1);
}

void DailyLandingPopup::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "signin_panel"}, {"ui_action", "show"}});
    // A flag left up by an earlier showing would block both claim buttons, so it is cleared each
    // time the popup opens.
    m_IsReceiving = false;
    Refresh();
    if (getLbl) getLbl->SetText(Strings::Get("UI_POPUP_DAILY_BUTTON_GET"));
    if (tomorrowLbl) tomorrowLbl->SetText(Strings::Get("UI_POPUP_DAILY_KEEP_CONTINUE"));
}

void DailyLandingPopup::Hide() {
    // Sent on every Hide, whatever led to it.
    MySDKManager::Track("UI", {{"scene", "signin_panel"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

void DailyLandingPopup::Refresh() {
    for (auto& h : helps)
        if (h) h->Refresh();
    const bool claimed = ClaimedToday();
    const bool doubled = PlayerInfo::Instance().dailyLandingDoublePayedOut();
    SetActive(getGo.get(), !claimed);
    // The video button depends on the doubled payout alone, so it stays available after a plain
    // claim.
    SetActive(viewGo.get(), !doubled);
    if (tomorrowLbl) SetActive(tomorrowLbl->gameObject(), claimed);
}

void DailyLandingPopup::OnReceiceClick() {
    if (m_IsReceiving) return;
    MySDKManager::Track("UI", {{"scene", "signin_panel"}, {"ui_action", "click_signin"}});
    // Raised before the payout call, so that a callback running inside that call still leaves it
    // lowered.
    m_IsReceiving = true;
    engine::Ref<DailyLandingPopup> self(this);
    PlayerInfo::Instance().ReceiveDailyLandingPayout(1, [self] {
        // The popup may be gone by the time the payout answers, so the Ref is tested first.
        if (!self) return;
        self->m_IsReceiving = false;
        self->Refresh();
    });
    // A claim that changed nothing (already claimed) calls nothing back.
    if (!PlayerInfo::Instance().dailyLandingPayedOut()) m_IsReceiving = false;
}

void DailyLandingPopup::OnDoubleClick() {
    if (m_IsReceiving || PlayerInfo::Instance().dailyLandingDoublePayedOut()) return;
    // Stays up through the video and the payout that follows; CloseDailyRewardPopUp lowers it at
    // the end.
    m_IsReceiving = true;
    engine::Ref<DailyLandingPopup> self(this);
    MySDKManager::ShowVideo(
        "double_signin",
        [self] {
            if (!self) return;
            SetActive(self->viewGo.get(), false);
            // The payout is requested with 2 where the plain claim passes 1, and the popup closes
            // only from its callback.
            PlayerInfo::Instance().ReceiveDailyLandingPayout(2, [self] {
                if (self) self->CloseDailyRewardPopUp();
            });
        },
        [self] {
            // Lowers the flag without paying anything, so the player can click again.
            if (self) self->m_IsReceiving = false;
        });
}

void DailyLandingPopup::OnHelpClick(DailyLandingHelp* cell) {
    if (m_IsReceiving || !cell) return;
    // Past, future and already claimed cells do nothing.
    if (cell->IsTodayClaimable()) OnReceiceClick();
}

void DailyLandingPopup::CloseDailyRewardPopUp() {
    m_IsReceiving = false;
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}
