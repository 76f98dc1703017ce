#pragma once
// The base of the toolkit's tweens: a factor from 0 to 1 over a duration, played forward or in reverse, once,
// looping or ping-ponging, eased, on scaled or real time, with finish callbacks (one-shot or persistent).

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "widgets/EventDelegate.h"

#include <cmath>
#include <functional>
#include <vector>

namespace widgets {

enum class UITweenStyle { Once, Loop, PingPong };
ENGINE_ENUM_NAMES(UITweenStyle, {UITweenStyle::Once, "Once"}, {UITweenStyle::Loop, "Loop"},
                  {UITweenStyle::PingPong, "PingPong"})
enum class UITweenMethod { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
ENGINE_ENUM_NAMES(UITweenMethod, {UITweenMethod::Linear, "Linear"}, {UITweenMethod::EaseIn, "EaseIn"},
                  {UITweenMethod::EaseOut, "EaseOut"}, {UITweenMethod::EaseInOut, "EaseInOut"},
                  {UITweenMethod::BounceIn, "BounceIn"}, {UITweenMethod::BounceOut, "BounceOut"})

// A tween plays while it is enabled; the first frame after it starts only shows the start value.
class UITweener : public engine::Behaviour {
public:
    void describe(engine::Fields& f) override;
    void Update() override;

    UITweenMethod method = UITweenMethod::Linear;
    UITweenStyle style = UITweenStyle::Once;
    // Applied after the easing method when it has keys (time and value in 0..1).
    engine::AnimationCurve animationCurve;
    bool ignoreTimeScale = true;
    float delay = 0;
    float duration = 1;
    bool steeperCurves = false;
    int tweenGroup = 0;
    // Run when a Once tween reaches its end (either end when played in reverse).
    std::vector<EventDelegate> onFinished;

    float tweenFactor() const { return factor_; }
    void SetTweenFactor(float f);
    // +1 forward, -1 in reverse.
    int direction() const { return amountPerDelta() < 0 ? -1 : 1; }
    float amountPerDelta() const;

    void Play(bool forward = true);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    // Plays towards the other end from where it stands.
    void Toggle();
    // Back to the start of the current direction (0 forward, 1 in reverse), shown at once.
    void ResetToBeginning();
    // Shows the value at a factor (eased) without changing the tween's state.
    void Sample(float factor, bool isFinished);
    // Evaluates the easing of a factor in 0..1.
    float Ease(float factor) const;

    uint64_t AddOnFinished(std::function<void()> fn, bool oneShot = false) {
        return EventDelegate::Add(onFinished, std::move(fn), oneShot);
    }
    uint64_t SetOnFinished(std::function<void()> fn) { return EventDelegate::Set(onFinished, std::move(fn)); }
    bool RemoveOnFinished(uint64_t id) { return EventDelegate::Remove(onFinished, id); }

    // The tween whose finish callbacks are running.
    static UITweener* current();

    // Sets the start (from) or end (to) value to what the target shows now.
    virtual void SetStartToCurrentValue() {}
    virtual void SetEndToCurrentValue() {}

    // The tween of type T on the object (added when missing), reset and enabled with the given duration.
    template <class T> static T* Begin(engine::GameObject* go, float duration, float delay = 0) {
        T* t = go->GetComponent<T>();
        if (!t) t = go->AddComponent<T>();
        t->started_ = false;
        t->duration = duration;
        t->delay = delay;
        t->factor_ = 0;
        t->amountPerDelta_ = std::fabs(t->amountPerDelta());
        t->style = UITweenStyle::Once;
        t->animationCurve = engine::AnimationCurve();
        t->SetEnabled(true);
        return t;
    }

protected:
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    // Begin helpers: a zero duration shows the end at once.
    void finishIfInstant();

private:
    float factor_ = 0;
    mutable float amountPerDelta_ = 1000;
    mutable float lastDuration_ = -1;
    bool started_ = false;
    float startTime_ = 0;
};

} // namespace widgets
