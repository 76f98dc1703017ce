#pragma once
// Until the screens exist: the menu stage waits for a tap, a click or the space key and then starts a run (or starts
// runs by themselves, for smoke runs), and the keyboard or a tap answers the revive offer.

#include "engine/Component.h"

namespace engine {
class GameObject;
}

// Put it beside the run controller; CreateRunScene builds a playable scene with one.
class RunAutostart : public engine::Behaviour {
public:
    // Runs start by themselves, startDelay after the menu stage is up; otherwise on a tap, a click or space.
    bool startByItself = true;
    // Seconds of real time on the menu stage before a run starts by itself.
    float startDelay = 1.0f;
    // A new player's runs skip the tutorial track (it sends the runner back to its checkpoints until someone plays it,
    // so unattended runs would never end); the profile keeps the tutorial as done.
    bool skipTutorial = false;
    // Seconds of real time on the menu stage before a tap counts, so the tap that ended the last run starts none.
    float tapDelay = 0.3f;
    // Runs started so far.
    int runsStarted = 0;

    void describe(engine::Fields& f) override;
    void Update() override;

    // A touch (mouse or finger) that began this frame, or the space key (which the keyboard's finger turns into a
    // double tap). The arrows' swipes do not count.
    static bool TapBegan();

    // The run scene: the track controller (the loaded city scenes' tracks drive the run), the runner from
    // templates/run/Runner (the selected character's model, its pickup parts and sounds), the run camera (the
    // scene's main camera when there is one), the chaser, the menu stage, the coin pool, every character state,
    // the revive, the screen controller with the in-run screen (and its high-score chase) and the revive offer, the run
    // controller and this component, plus what the movement modes need. When no city is loaded (tests, tools) a bare
    // ground keeps the runner up. Returns the root object of the run scene.
    static engine::GameObject* CreateRunScene();
    // The templates the scene is built from.
    static constexpr const char* RunnerTemplate = "templates/run/Runner";
    static constexpr const char* ChaserTemplate = "templates/run/Chaser";
    static constexpr const char* MenuStageTemplate = "templates/menustage/TopMenuStage";
    static constexpr const char* CoinPoolTemplate = "templates/pickups/CoinPool";

private:
    float menuTime_ = 0;
};
