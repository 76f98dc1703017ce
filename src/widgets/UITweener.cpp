/*
 * Moves a factor between 0 and 1 each frame, eases it and hands it to the derived tween's
 * OnUpdate. The sign of amountPerDelta_ is the direction; Play, Toggle and ping-pong turn the
 * tween by flipping that sign. started_ marks whether the delay has been set up, so clearing it
 * makes the next Update count the delay afresh.
 */
#include "widgets/UITweener.h"

#include "engine/Fields.h"
#include "engine/Time.h"

#include <cmath>

namespace widgets {

namespace {
UITweener* g_current = nullptr;

// Four parabolic arcs, the later ones dipping to 0.75, 0.9375 and 0.984375. At v = 1 the last
// gives 7.5625 * 0.0454546² + 0.984375, which is 1.
float bounce(float v) {
    if (v < 0.363636f) return 7.5685f * v * v;
    if (v < 0.727272f) {
        v -= 0.545454f;
        return 7.5625f * v * v + 0.75f;
    }
    if (v < 0.90909f) {
        v -= 0.818181f;
        return 7.5625f * v * v + 0.9375f;
    }
    v -= 0.9545454f;
    return 7.5625f * v * v + 0.984375f;
}
} // namespace

UITweener* UITweener::current() {
    return g_current;
}

void UITweener::describe(engine::Fields& f) {
    f("method", method)("style", style)("curve", animationCurve)("ignoreTimeScale", ignoreTimeScale);
    f("delay", delay)("duration", duration)("steeperCurves", steeperCurves)("tweenGroup", tweenGroup);
    f("onFinished", onFinished);
}

float UITweener::amountPerDelta() const {
    if (duration <= 0) return amountPerDelta_ < 0 ? -1000.0f : 1000.0f;
    // The speed is worked out again only when duration has changed, keeping the sign: 2 seconds in
    // reverse gives -0.5.
    if (lastDuration_ != duration) {
        lastDuration_ = duration;
        amountPerDelta_ = (amountPerDelta_ < 0 ? -1.0f : 1.0f) / duration;
    }
    return amountPerDelta_;
}

void UITweener::SetTweenFactor(float f) {
    factor_ = engine::Mathf::Clamp01(f);
}

float UITweener::Ease(float val) const {
    val = engine::Mathf::Clamp01(val);
    const float pi = engine::Mathf::PI;
    switch (method) {
    case UITweenMethod::EaseIn:
        val = 1.0f - std::sin(0.5f * pi * (1.0f - val));
        if (steeperCurves) val *= val;
        break;
    case UITweenMethod::EaseOut:
        val = std::sin(0.5f * pi * val);
        if (steeperCurves) {
            val = 1.0f - val;
            val = 1.0f - val * val;
        }
        break;
    case UITweenMethod::EaseInOut:
        // At 0.25 this gives 0.25 - 1 / (2 pi), about 0.091; the steeper form mirrors each half
        // about 0.5 and brings that down to about 0.017.
        val = val - std::sin(2.0f * pi * val) / (2.0f * pi);
        if (steeperCurves) {
            val = val * 2.0f - 1.0f;
            float sign = val < 0 ? -1.0f : 1.0f;
            val = 1.0f - std::fabs(val);
            val = 1.0f - val * val;
            val = sign * val * 0.5f + 0.5f;
        }
        break;
    case UITweenMethod::BounceIn:
        val = 1.0f - bounce(1.0f - val);
        break;
    case UITweenMethod::BounceOut:
        val = bounce(val);
        break;
    default:
        break;
    }
    // The curve gets the eased value, and its result is not clamped again, so a curve may
    // overshoot 0..1.
    if (animationCurve.length() > 0) val = animationCurve.Evaluate(val);
    return val;
}

void UITweener::Sample(float factor, bool isFinished) {
    OnUpdate(Ease(factor), isFinished);
}

void UITweener::Update() {
    float delta = ignoreTimeScale ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
    float time = ignoreTimeScale ? engine::Time::unscaledTime() : engine::Time::time();
    if (!started_) {
        delta = 0;
        started_ = true;
        startTime_ = time + delay;
    }
    if (time < startTime_) return;
    // The frame a delay runs out only counts the time since it ran out.
    delta = std::min(delta, time - startTime_);
    float apd = amountPerDelta();
    // With no duration a step of 2 passes the end from anywhere in 0..1, even on the first frame,
    // when delta is 0.
    factor_ += duration <= 0 ? (apd < 0 ? -1.0f : 1.0f) * 2.0f : apd * delta;
    if (style == UITweenStyle::Loop) {
        // Wraps either way: 1.25 becomes 0.25, and -0.25 becomes 0.75.
        if (factor_ > 1)
            factor_ -= std::floor(factor_);
        else if (factor_ < 0)
            factor_ -= std::floor(factor_);
    } else if (style == UITweenStyle::PingPong) {
        // Reflects at the ends and turns round: 1.25 becomes 0.75 in reverse, -0.25 becomes 0.25
        // forward.
        if (factor_ > 1) {
            factor_ = 1 - (factor_ - std::floor(factor_));
            amountPerDelta_ = -amountPerDelta_;
        } else if (factor_ < 0) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountPerDelta_ = -amountPerDelta_;
        }
    }
    // The end counts as reached within rounding (60 frames of 1/60 s make one second).
    const float eps = 1e-5f;
    if (style == UITweenStyle::Once &&
        (duration <= 0 || (factor_ >= 1 - eps && apd > 0) || (factor_ <= eps && apd < 0))) {
        factor_ = engine::Mathf::Clamp01(factor_);
        Sample(factor_, true);
        // Disabled before the callbacks, so one that calls Play leaves the tween running. The
        // check on g_current keeps a finish inside its own callbacks from running them again.
        SetEnabled(false);
        if (g_current != this) {
            UITweener* before = g_current;
            g_current = this;
            EventDelegate::Execute(onFinished, gameObject());
            g_current = before;
        }
    } else {
        Sample(factor_, false);
    }
}

void UITweener::Play(bool forward) {
    float apd = std::fabs(amountPerDelta());
    amountPerDelta_ = forward ? apd : -apd;
    // A running tween only turns round from where it stands; one that was disabled waits for its
    // delay again.
    if (!enabled()) {
        started_ = false;
        SetEnabled(true);
    }
    Sample(factor_, false);
}

void UITweener::Toggle() {
    float apd = std::fabs(amountPerDelta());
    // Any factor above 0 heads back to 0, whichever way it was moving.
    amountPerDelta_ = factor_ > 0 ? -apd : apd;
    if (!enabled()) {
        started_ = false;
        SetEnabled(true);
    }
}

void UITweener::ResetToBeginning() {
    started_ = false;
    factor_ = amountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void UITweener::finishIfInstant() {
    if (duration <= 0) {
        // Shows the end without moving factor_ or running onFinished.
        Sample(1, true);
        SetEnabled(false);
    }
}

} // namespace widgets
