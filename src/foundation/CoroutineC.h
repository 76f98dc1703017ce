#pragma once
// A persistent object on which plain classes run routines that the engine resumes every frame.

#include "engine/Component.h"
#include "engine/Routine.h"

// The routine host of objects that are not components themselves.
class CoroutineC : public engine::Behaviour {
public:
    // The host; made on first use as the object "CoroutineC", kept across scene loads.
    static CoroutineC* Instance();

    engine::RoutineHandle StartCoroutineC(engine::Routine routine) { return StartRoutine(std::move(routine)); }

    void Awake() override;
};
