/*
 * Carries a board along with the runner from the first touch to the end of the stretch. Awake fits
 * the trigger and remembers where the target rests, OnActivate rearms the board and works out
 * endZ, and BeTouched fixes the gap to the runner and raises the get-on event. LateUpdate then
 * holds that gap until endZ, where it raises the get-off event with the same lane.
 */
#include "world/WaterBoard.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/Character.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WaterBoard);

void WaterBoard::describe(engine::Fields& f) {
    f("distance", distance)("target", target)("MoveZ", MoveZ)("end", end)("BCollider", BCollider);
}

int WaterBoard::LaneFromX(float worldX) {
    if (worldX < -10) return 0;
    if (worldX > 10) return 2;
    return 1;
}

void WaterBoard::Awake() {
    curTrans = transform();
    if (target) originLPos = target->localPosition();
    if (!BCollider) BCollider = GetComponent<engine::BoxCollider>();
    distance = std::max(distance, 0.0f);
    if (BCollider) {
        // The trigger covers only the part of the board after `distance`.
        const engine::Vector3 c = BCollider->center;
        const engine::Vector3 s = BCollider->size;
        // With a length of 100 and a distance of 30, the object moves to z -20 and the box gets
        // length 70 and centre 35, so unscaled it spans -20 to 50 in the parent's space.
        transform()->SetLocalPosition({0, 0, distance - s.z / 2});
        BCollider->size = {s.x, s.y, s.z - distance};
        BCollider->center = {c.x, c.y, (s.z - distance) / 2};
    }
    BaseO::Awake();
    OnDeactivate();
}

void WaterBoard::OnActivate() {
    beTouchedFirstUpdate = true;
    stepOn_ = false;
    // The target goes back before its world z is read below; otherwise endZ would be measured from
    // where the last ride left it.
    if (target) target->SetLocalPosition(originLPos);
    const float boardZ = target ? target->position().z : transform()->position().z;
    endZ = end ? end->position().z : boardZ + MoveZ;
}

void WaterBoard::OnDeactivate() {
    stepOn_ = false;
}

bool WaterBoard::BeTouched() {
    if (!beTouchedFirstUpdate) return stepOn_;
    Character* character = Character::Instance();
    // Returning before the flag is cleared leaves the board armed, so a later touch can still
    // start the ride.
    if (!character || !target) return false;
    beTouchedFirstUpdate = false;
    offset = target->position().z - character->rolePosZ;
    x = LaneFromX(target->position().x);
    GetOnWaterBoard.Raise(x);
    stepOn_ = true;
    return true;
}

void WaterBoard::LateUpdate() {
    if (!stepOn_ || !target) return;
    Character* character = Character::Instance();
    if (!character) return;
    engine::Vector3 p = target->position();
    p.z = character->rolePosZ + offset;
    target->SetPosition(p);
    if (p.z >= endZ) {
        stepOn_ = false;
        GetOffWaterBoard.Raise(x);
    }
}
