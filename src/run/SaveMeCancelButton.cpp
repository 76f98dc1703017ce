/*
 * Declines the revive offer: closes its popup, clears the purchase flags, tells Revive to skip and
 * puts the key price back to its starting value. CloseSaveMe is static, so SaveMeManager can end
 * the offer the same way after an abandoned top-up.
 */
#include "run/SaveMeCancelButton.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "run/Revive.h"
#include "run/SaveMeManager.h"
#include "run/SaveMePopup.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"

ENGINE_REGISTER_COMPONENT(SaveMeCancelButton);
WIDGETS_REGISTER_METHOD(SaveMeCancelButton, OnClick);

void SaveMeCancelButton::describe(engine::Fields& f) {
    f("saveMePopup", saveMePopup);
}

void SaveMeCancelButton::OnClick() {
    // The offer's clock starts at 10, so a tap at 9.4 is ignored and one at 8.9 declines.
    if (!saveMePopup || saveMePopup->timeLeft >= 9) return;
    CloseSaveMe();
}

void SaveMeCancelButton::CloseSaveMe() {
    SaveMePopup* popup = nullptr;
    if (UIScreenController* screens = UIScreenController::Instance())
        popup = dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
    if (popup) {
        popup->CloseOffer();
    } else if (UIScreenController* screens = UIScreenController::Instance()) {
        screens->ClosePopup(SaveMePopup::PopupName);
    }
    SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
    if (Revive* revive = Revive::Instance()) revive->SendSkipRevive();
    SaveMeManager::ResetSaveMeForNewRun();
}
