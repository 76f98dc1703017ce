#pragma once
// One step marker of a progress row in the interface: its three sprites show while it is filled.

#include "engine/Component.h"
#include "engine/Object.h"

class FootItem {
public:
    // Switches the sprites with the state, only when it changes.
    void SetFill(bool isfill);

    engine::Ref<engine::Behaviour> fill;
    engine::Ref<engine::Behaviour> arrow;
    engine::Ref<engine::Behaviour> fillIcon;
    bool isFilled = true;
};
