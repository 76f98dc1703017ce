/*
 * Turns a button's message into a call on the screen controller, chosen by screenChangeType. On
 * the way it marks the run's click flag and reports analytics, and these side effects come before
 * the checks that can stop the screen change.
 */
#include "ui/UIButtonChangeScreen.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "ui/UIScreenController.h"

ENGINE_REGISTER_COMPONENT(UIButtonChangeScreen);

void UIButtonChangeScreen::describe(engine::Fields& f) {
    UIBasicButton::describe(f);
    // The base call above keeps the trigger among the described fields.
    f("screenChangeType", screenChangeType)("ScreenNameToOpen", ScreenNameToOpen)("sourceScreenTrackingName",
                                                                                  sourceScreenTrackingName)(
        "trackSceneName", trackSceneName)("trackUiAction", trackUiAction)("useSend", useSend);
}

void UIButtonChangeScreen::Send() {
    if (!useSend) return;
    // The tap that opens the pause screen is not a run input.
    if (ScreenNameToOpen == "PauseUI")
        if (Game* game = Game::Instance()) game->wasButtonClicked = true;
    if (!trackUiAction.empty())
        MySDKManager::Track(
            "UI", {{"scene", trackSceneName.empty() ? "default_panel" : trackSceneName}, {"ui_action", trackUiAction}});
    // A disabled or inactive button stops here, after its click flag and tracking event have gone
    // out.
    if (!isActiveAndEnabled()) return;
    using T = ScreenChangeType;
    // This logs and does not return: the empty name still reaches the controller. ClosePopup is
    // left out because an empty name is valid there.
    if (ScreenNameToOpen.empty() &&
        (screenChangeType == T::PushScreen || screenChangeType == T::SwitchScreen || screenChangeType == T::QueuePopup))
        engine::Log::Error(gameObject()->name() + " tried to send an empty Change Screen message", gameObject());
    if (!sourceScreenTrackingName.empty()) engine::Log::Info("[Analytics] ReturnFrom: " + sourceScreenTrackingName);
    // Sent in addition to the trackUiAction event, so a button with both reports twice.
    if (ScreenNameToOpen == "CharacterScreen")
        MySDKManager::Track("UI", {{"scene", "main_panel"}, {"ui_action", "click_character"}});
    UIScreenController* screens = UIScreenController::Instance();
    if (!screens) return;
    switch (screenChangeType) {
    case T::PushScreen:
        screens->PushScreen(ScreenNameToOpen);
        break;
    case T::SwitchScreen:
        screens->SwitchScreen(ScreenNameToOpen);
        break;
    case T::QueuePopup:
        screens->QueuePopup(ScreenNameToOpen);
        break;
    case T::PushPopup:
        screens->PushPopup(ScreenNameToOpen);
        break;
    case T::ClosePopup:
        screens->ClosePopup(ScreenNameToOpen);
        break;
    case T::None:
        break;
    }
}
