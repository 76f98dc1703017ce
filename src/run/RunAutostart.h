#pragma once
// Until the screens exist: starts a run right after start-up and the next one after each game over, and lets the
// keyboard answer the revive offer (Return pays with keys, the back key declines).

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Put it beside the run controller; CreateRunScene builds a playable scene with one.
class RunAutostart : public engine::Behaviour {
public:
    // Seconds of real time on the menu stage before the next run starts.
    float startDelay = 1.0f;
    // Runs started so far.
    int runsStarted = 0;

    void describe(engine::Fields& f) override;
    void Update() override;

    // A three-lane track of boxes in the start city, the character with its camera, the chaser, every character state,
    // the revive, the screen controller with the in-run screen and the revive offer, the run controller and this
    // component. Returns the root object of the run scene (the track is a root object of its own).
    static engine::GameObject* CreateRunScene();
    // The city data the built track takes (the city of order 0).
    static constexpr const char* StartCity = "Bangkok";

private:
    float menuTime_ = 0;
};
