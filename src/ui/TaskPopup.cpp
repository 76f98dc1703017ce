/*
 * Opens the mission popup from the main menu's button and brings its list up to date. A click on
 * TaskHelper asks UIScreenController for the popup by its ScreenName, and TaskPopup::Show then
 * runs the base show, the daily quest check and the list's own Show, in that order. The two
 * classes share no fields; they meet only through the screen name and PlayerInfo.
 */
#include "ui/TaskPopup.h"

#include "engine/Fields.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/LevelExpManager.h"
#include "services/MySDKManager.h"
#include "services/NotificationController.h"
#include "services/NotificationsObserver.h"
#include "ui/TaskList.h"
#include "ui/UIScreenController.h"
#include "widgets/EventDelegate.h"
#include "widgets/UILabel.h"

ENGINE_REGISTER_COMPONENT(TaskPopup);
ENGINE_REGISTER_COMPONENT(TaskHelper);
WIDGETS_REGISTER_METHOD(TaskHelper, OnClick);

void TaskPopup::describe(engine::Fields& f) {
    UIBaseScreen::describe(f);
    f("taskList", taskList)("titleLabel", titleLabel);
}

void TaskPopup::OnEnable() {
    if (titleLabel) titleLabel->SetText(Strings::Get("TASK_POPUP_MAIN_TITLE"));
}

void TaskPopup::Show() {
    UIBaseScreen::Show();
    MySDKManager::Track("UI", {{"scene", "task_panel"}, {"ui_action", "show"}});
    // Runs before the list is shown, so progress dropped here is already gone when the list comes
    // up.
    PlayerInfo::Instance().CheckIfWeShouldRemoveProgressForDailyQuestInRow();
    if (taskList) taskList->Show();
}

void TaskPopup::Hide() {
    MySDKManager::Track("UI", {{"scene", "task_panel"}, {"ui_action", "click_hide"}});
    UIBaseScreen::Hide();
}

void TaskHelper::describe(engine::Fields& f) {
    f("anim", anim);
}

void TaskHelper::OnEnable() {
    // The callback captures this, so the subscription is tied to the enabled time and OnDisable
    // ends it.
    levelChanged_ = PlayerInfo::Instance().onLevelChanged.Subscribe([this] { Play(); });
}

void TaskHelper::OnDisable() {
    levelChanged_.Disconnect();
}

void TaskHelper::Play() {
    if (anim) anim->Play();
}

void TaskHelper::OnClick() {
    if (LevelExpManager::Instance().IsCoolingDownOver()) {
        // Looking at a new set puts its badge out until the next set.
        engine::Preferences::SetInt(NotificationController::TipTaskSetKey, PlayerInfo::Instance().currentTaskSet());
        // Sent after the set number is stored, so a listener that reads the preference back finds
        // the new value.
        NotificationsObserver::Instance().NotifyNotificationDataChange(NotificationType::TaskReward);
    }
    if (anim) anim->Stop();
    if (UIScreenController* screens = UIScreenController::Instance()) screens->PushPopup(TaskPopup::ScreenName);
}
