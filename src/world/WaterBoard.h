#pragma once
// A board floating on one lane of a water stretch; once touched it travels with the runner to the stretch's end.

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "run/ITouchByCharacter.h"
#include "world/BaseO.h"

class Character;

// Track object: tells the presentation to ride the board while the runner stays on it.
class WaterBoard : public BaseO, public ITouchByCharacter {
public:
    // Where the trigger starts along the board; negative counts as 0.
    float distance = 0;
    engine::Ref<engine::Transform> target;
    // Travel length when there is no end marker.
    float MoveZ = 0;
    engine::Ref<engine::Transform> end;
    engine::Ref<engine::BoxCollider> BCollider;

    // Lane of a board at world x: 0 left of -10, 2 right of 10, else 1.
    static int LaneFromX(float worldX);

    inline static engine::Event<int> GetOnWaterBoard;
    inline static engine::Event<int> GetOffWaterBoard;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
    bool BeTouched() override;
    void LateUpdate() override;

    int lane() const { return x; }
    float EndZ() const { return endZ; }
    bool IsTravelling() const { return stepOn_; }

private:
    engine::Vector3 originLPos{};
    engine::Ref<engine::Transform> curTrans;
    float endZ = 0;
    float offset = 0;
    bool beTouchedFirstUpdate = false;
    int x = 1;
    bool stepOn_ = false;
};
