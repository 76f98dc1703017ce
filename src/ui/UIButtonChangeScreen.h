#pragma once
// A button that changes the screen or popup: push, switch, queue, push in front, or close the popup it names.

#include "engine/EnumNames.h"
#include "ui/UIBasicButton.h"

#include <string>

class UIButtonChangeScreen : public UIBasicButton {
public:
    enum class ScreenChangeType {
        PushScreen = 0,
        SwitchScreen = 1,
        None = 2,
        QueuePopup = 3,
        ClosePopup = 4,
        PushPopup = 5
    };
    ScreenChangeType screenChangeType = ScreenChangeType::PushScreen;
    // The screen or popup name; a ClosePopup button names its own popup (empty: the front popup).
    std::string ScreenNameToOpen;
    std::string sourceScreenTrackingName;
    std::string trackSceneName;
    // The "ui_action" of the analytics event; no event when empty.
    std::string trackUiAction;
    // When false the button does nothing.
    bool useSend = true;

    void describe(engine::Fields& f) override;
    void Send() override;
};

ENGINE_ENUM_NAMES(UIButtonChangeScreen::ScreenChangeType,
                  {UIButtonChangeScreen::ScreenChangeType::PushScreen, "PushScreen"},
                  {UIButtonChangeScreen::ScreenChangeType::SwitchScreen, "SwitchScreen"},
                  {UIButtonChangeScreen::ScreenChangeType::None, "None"},
                  {UIButtonChangeScreen::ScreenChangeType::QueuePopup, "QueuePopup"},
                  {UIButtonChangeScreen::ScreenChangeType::ClosePopup, "ClosePopup"},
                  {UIButtonChangeScreen::ScreenChangeType::PushPopup, "PushPopup"})
