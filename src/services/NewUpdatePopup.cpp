/*
 * Shows two update rewards and pays them once when the player takes the gift. Fill asks the reward
 * manager for the current pair and copies it, with its index, into the popup; Show draws those
 * copies, and GetReward later pays the same copies and stores the index in the profile. What is
 * paid is therefore what was last filled. Show has to run before each payment, since it also
 * clears the paid flag.
 */
#include "services/NewUpdatePopup.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "ui/UIRewardFlyingEffects.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"

ENGINE_REGISTER_COMPONENT(NewUpdatePopup);
WIDGETS_REGISTER_METHOD(NewUpdatePopup, GetApp);
WIDGETS_REGISTER_METHOD(NewUpdatePopup, GetReward);

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}
} // namespace

void NewUpdatePopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("titleLbl", titleLbl)("contentLbl", contentLbl)("updateLbl", updateLbl)("rewardLbl", rewardLbl);
    f("uiReward1", uiReward1)("uiReward2", uiReward2)("updateGo", updateGo)("getRewardGo", getRewardGo);
}

// Without a manager the index is -1 and both rewards are blank. The result is true only when both
// rewards were found; one alone is not enough.
bool NewUpdatePopup::Fill() {
    const UpdateReward *one = nullptr, *two = nullptr;
    UpdateRewardManager* m = UpdateRewardManager::Instance();
    index = m ? m->GetUpdateRewardInfo(one, two) : -1;
    updateReward1 = one ? *one : UpdateReward();
    updateReward2 = two ? *two : UpdateReward();
    return one && two;
}

void NewUpdatePopup::Init() {
    Fill();
    UIBaseScreen::Init();
}

void NewUpdatePopup::Show() {
    UIBaseScreen::Show();
    // Cleared at each opening, or a popup shown a second time would refuse to pay.
    paid = false;
    const bool any = Fill();
    if (uiReward1) uiReward1->RefreshUI(any ? &updateReward1 : nullptr);
    if (uiReward2) uiReward2->RefreshUI(any ? &updateReward2 : nullptr);
    if (titleLbl)
        titleLbl->SetText(Strings::Get(ShowUpdate ? "UI_POPUP_NEWUPDATE_TITLE" : "UI_POPUP_NEWUPDATE_REWARD_TITLE"));
    if (contentLbl)
        contentLbl->SetText(
            Strings::Get(ShowUpdate ? "UI_POPUP_NEWUPDATE_EXPLAIN" : "UI_POPUP_NEWUPDATE_REWARD_EXPLAIN"));
    SetActive(updateGo.get(), ShowUpdate);
    SetActive(getRewardGo.get(), !ShowUpdate);
    RefreshLabel();
}

void NewUpdatePopup::RefreshLabel() {
    if (updateLbl) updateLbl->SetText(Strings::Get("UI_POPUP_NEWUPDATE_BUTTON_UPDATEB"));
    if (rewardLbl) rewardLbl->SetText(Strings::Get("UI_POPUP_GET_FREE_REWARD_TITLE"));
}

void NewUpdatePopup::GetReward() {
    // A second tap while the popup closes pays nothing more.
    if (paid) return;
    paid = true;
    // With a negative index nothing is paid or stored, yet the popup still closes.
    if (index >= 0) {
        UpdateRewardManager::GetReward(&updateReward1, 1);
        UpdateRewardManager::GetReward(&updateReward2, 1);
        PlayerInfo::Instance().SetUpdateRewardIndex(index);
    }
    if (UIScreenController* screens = UIScreenController::Instance()) screens->ClosePopup(ScreenName);
}
