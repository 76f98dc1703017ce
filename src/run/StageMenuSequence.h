#pragma once
// Plays idle rummage clips one after another on a menu-stage actor until stopped: one clip again and again, a list
// in order, or random clips of a list.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <memory>
#include <vector>

namespace engine {
class AnimationClip;
}
namespace Framework::AnimationProxy {
class AnimatorAdapter;
}

// The routine is stepped by OnUpdate, once per frame, by its owner; with followStage set the sequence is its own
// owner: it starts with the menu stage, stops at the run's intro and steps itself every frame.
class StageMenuSequence : public engine::Behaviour {
public:
    using Clip = std::shared_ptr<engine::AnimationClip>;

    float animationTime = 0;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> anim;
    engine::StepRoutine animationRoutine;
    bool isPlay = false;
    bool followStage = false;

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void StartPlayIdleRummagesAnimation();
    // The mode's routine.
    virtual engine::StepRoutine Play();
    virtual void StopPlayIdleRummagesAnimation();
    void OnUpdate();
    void OnNewGameStart();

protected:
    virtual void Prepare() {}
    virtual void CleanUp() {}
    virtual Clip NextClip() = 0;
    virtual void OnRoutineEnd() {}
    virtual void OnFirstStep() {}
    virtual std::vector<Clip> Clips() const = 0;

private:
    engine::Subscriptions stage_;
};

// One clip again and again.
class LoopMode : public StageMenuSequence {
public:
    Clip loopClip;
    void describe(engine::Fields& f) override;

protected:
    Clip NextClip() override { return loopClip; }
    std::vector<Clip> Clips() const override { return {loopClip}; }
};

// A list in order; the last clip repeats once the list has played through.
class OrderMode : public StageMenuSequence {
public:
    std::vector<Clip> orders;
    int selectIndex = -1;
    void describe(engine::Fields& f) override;

protected:
    void Prepare() override { selectIndex = -1; }
    Clip NextClip() override;
    void OnRoutineEnd() override { selectIndex = -1; }
    std::vector<Clip> Clips() const override { return orders; }
};

// A random clip of a list, never the one just played; also puts the runner on the sequence's place.
class RandomMode : public StageMenuSequence {
public:
    std::vector<Clip> idelRummages;
    Clip selectClip;
    void describe(engine::Fields& f) override;
    void Start() override;

protected:
    void Prepare() override;
    Clip NextClip() override;
    void OnRoutineEnd() override { selectClip = nullptr; }
    void OnFirstStep() override { candidates_.clear(); }
    std::vector<Clip> Clips() const override { return idelRummages; }

private:
    std::vector<Clip> candidates_;
};
