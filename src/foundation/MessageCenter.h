#pragma once
// The scene's message centre: registers itself as the instance when created.

#include "engine/Component.h"

class MessageCenter : public engine::Behaviour {
public:
    // The registered instance; when none is registered it looks for one in the loaded scenes (logged).
    static MessageCenter* Instance();
    static bool IsInstanced();

    void Awake() override;
};
