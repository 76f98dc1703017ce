#pragma once
// The city traversal: the character is carried from one city's track to the next.

#include "run/CharacterState.h"

// Scene singleton (TraversingCity::Instance).
class TraversingCity : public CharacterState {
public:
    static TraversingCity* Instance();

    engine::StepRoutine Begin() override;
};
