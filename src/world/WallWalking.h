#pragma once
// The wall-walking mode: the character runs along a wall beside the track.

#include "run/CharacterState.h"

// Scene singleton (WallWalking::Instance).
class WallWalking : public CharacterState {
public:
    static WallWalking* Instance();
    SwipeDir dir = SwipeDir::None;
    float wallHeight = 0;
    float wallEndZ = 0;
    void SetData(SwipeDir dir, float height, float endZ);

    bool PauseActiveModifiers() const override { return false; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
};
