#pragma once
// Buttons that start a new run: from a screen, and from the game-over screen (which also drops a pending trial).

#include "engine/EnumNames.h"
#include "ui/UIBasicButton.h"

class UIButtonGame : public UIBasicButton {
public:
    enum class GameMessage { _notSet = 0, StartNewRun = 1, RestartFromPause = 2 };
    GameMessage messageType = GameMessage::_notSet;

    void describe(engine::Fields& f) override;
    // Only StartNewRun is answered.
    void Send() override;
};

class UIGameOverScreenButton : public UIButtonGame {
public:
    void Send() override;
};

ENGINE_ENUM_NAMES(UIButtonGame::GameMessage, {UIButtonGame::GameMessage::_notSet, "_notSet"},
                  {UIButtonGame::GameMessage::StartNewRun, "StartNewRun"},
                  {UIButtonGame::GameMessage::RestartFromPause, "RestartFromPause"})
