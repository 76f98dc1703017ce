#pragma once
// A track object that the runner kicks away: it flies off in an arc and waits there until its piece resets it.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/ITouchByCharacter.h"
#include "world/BaseO.h"

#include <string>

namespace engine {
class Collider;
}

// Kicked by the runner's contact handler; its piece's activation puts it back.
class KickedInFly : public BaseO, public ITouchByCharacter {
public:
    // Sound played when kicked.
    std::string kickedClip;
    engine::Vector3 originLPos;
    engine::Quaternion originLQuat;
    engine::Ref<engine::Collider> col;

    // Where the flight is at progress r (0..1) from a start at world x0, z0: towards z 2000, drifting to
    // x = 0.05 z and rising to y = 0.2 z.
    static engine::Vector3 ArcPosition(float x0, float z0, float r);
    // Seconds of the flight.
    static constexpr float FlightTime = 1.6f;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    bool BeTouched() override;

private:
    engine::Routine BeKickedOff_C();
};
