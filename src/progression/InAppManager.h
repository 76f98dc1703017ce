#pragma once
// The persistent manager of the currency-shortfall popup, made once at start-up.

#include "engine/Component.h"

class InAppManager : public engine::Behaviour {
public:
    static constexpr const char* ObjectName = "InAppManager";

    // Makes the object "InAppManager" with the manager, kept across scene loads, unless a manager exists.
    static void Init();
    static InAppManager* Instance();
};
