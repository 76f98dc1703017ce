#pragma once
// The main menu ("FrontUI") over the menu stage: for now a plain frame with the play button.

#include "ui/UIBaseScreen.h"

// The screen the controller shows at start and after every run.
class MainScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "FrontUI";
};
