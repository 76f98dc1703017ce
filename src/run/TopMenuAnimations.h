#pragma once
// The menu-stage animation sequencer: the character's idle sequence behind the main menu.

#include "engine/Component.h"

// Scene component (Game::topMenu). Here what the run controller asks of it.
class TopMenuAnimations : public engine::Behaviour {
public:
    bool idleSequencePlaying = false;
    void StartPlayIdleRummagesAnimation() { idleSequencePlaying = true; }
    void OnNewGameStart() { idleSequencePlaying = false; }
    void Continue() {}
};
