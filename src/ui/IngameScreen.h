#pragma once
// The in-run screen ("IngameUI"): the pause button and the resume countdown after a revive.

#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "ui/UIBaseScreen.h"

namespace engine {
class GameObject;
}

// Here what the run asks of the in-run screen; its counters and buttons come with the screen itself.
class IngameScreen : public UIBaseScreen {
public:
    static constexpr const char* ScreenName = "IngameUI";
    static constexpr float CountDownSeconds = 3;

    engine::Ref<engine::GameObject> pauseButton;

    void describe(engine::Fields& f) override;
    void Awake() override;
    // Adds the high-score chase.
    void Init() override;
    void Show() override;
    // Turns the metres run into score every frame from the moment the run proper begins.
    void Update() override;

    // Pauses the run and resumes it after 3 seconds of real time.
    void CountDown();
    void SetPauseButtonVisibility(bool visible);
    bool pauseButtonVisible() const { return pauseButtonVisible_; }
    bool countingDown() const { return countDown_.running(); }

private:
    engine::Routine CountDownRoutine();
    engine::RoutineHandle countDown_;
    bool pauseButtonVisible_ = true;
    bool runProper_ = false;
    bool listening_ = false;
};
