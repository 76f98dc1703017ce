/*
 * Declares tweens of one common shape: a from and a to, value() to read the live property,
 * SetValue to write it, and an OnUpdate that writes the blend of the two ends. The static Begin
 * functions start a tween from the live value and pass duration and delay on to UITweener, which
 * later supplies the factor. The ends are public, so they can also be filled through describe or
 * captured from the object.
 */
#pragma once
// The tweens of the toolkit: alpha, colour, position, scale, rotation, width and height.

#include "engine/Math.h"
#include "widgets/UITweener.h"

namespace widgets {

class UIPanel;
class UIWidget;

// Alpha of the widget on the object, or of its panel when it has no widget.
class TweenAlpha : public UITweener {
public:
    void describe(engine::Fields& f) override;
    float from = 1, to = 1;
    float value() const;
    void SetValue(float a);
    // Virtual in the base, so code that holds a plain UITweener can capture an end without knowing
    // which property is tweened.
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static TweenAlpha* Begin(engine::GameObject* go, float duration, float alpha, float delay = 0);

protected:
    // The factor is used as given, without clamping. The overrides in Tweens.cpp ignore
    // isFinished.
    void OnUpdate(float factor, bool isFinished) override;
};

// Works on the colour of a widget; on an object without one it runs against a constant white and
// changes nothing.
class TweenColor : public UITweener {
public:
    void describe(engine::Fields& f) override;
    engine::Color from = engine::Color::white(), to = engine::Color::white();
    engine::Color value() const;
    void SetValue(const engine::Color& c);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static TweenColor* Begin(engine::GameObject* go, float duration, engine::Color color, float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// Both ends are read in the space that worldSpace selects, so flipping the flag gives the same
// numbers another meaning.
class TweenPosition : public UITweener {
public:
    void describe(engine::Fields& f) override;
    engine::Vector3 from, to;
    bool worldSpace = false;
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 p);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    // The flag is written on each call, so leaving the argument out puts a reused tween back into
    // local space.
    static TweenPosition* Begin(engine::GameObject* go, float duration, engine::Vector3 pos, bool worldSpace = false,
                                float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenScale : public UITweener {
public:
    void describe(engine::Fields& f) override;
    // With untouched ends the tween writes unit scale, whatever scale the object had before.
    engine::Vector3 from = engine::Vector3::one(), to = engine::Vector3::one();
    engine::Vector3 value() const;
    void SetValue(engine::Vector3 s);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static TweenScale* Begin(engine::GameObject* go, float duration, engine::Vector3 scale, float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// Local rotation between two sets of Euler angles (or a spherical blend of the two rotations).
class TweenRotation : public UITweener {
public:
    void describe(engine::Fields& f) override;
    // Angles are not wrapped: 0 to 720 on one axis makes two full turns while quaternionLerp is
    // false, and no visible turn with it set, as both ends are then the same orientation.
    engine::Vector3 from, to;
    bool quaternionLerp = false;
    engine::Quaternion value() const;
    void SetValue(engine::Quaternion q);
    void SetStartToCurrentValue() override;
    void SetEndToCurrentValue() override;
    static TweenRotation* Begin(engine::GameObject* go, float duration, engine::Quaternion rot, float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

class TweenWidth : public UITweener {
public:
    void describe(engine::Fields& f) override;
    // These defaults are real sizes: a tween whose ends were not set resizes its widget to 100.
    int from = 100, to = 100;
    int value() const;
    void SetValue(int w);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static TweenWidth* Begin(engine::GameObject* go, float duration, int width, float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

// Separate from TweenWidth so that both can sit on one object, each calling just its own setter.
class TweenHeight : public UITweener {
public:
    void describe(engine::Fields& f) override;
    int from = 100, to = 100;
    int value() const;
    void SetValue(int h);
    void SetStartToCurrentValue() override { from = value(); }
    void SetEndToCurrentValue() override { to = value(); }
    static TweenHeight* Begin(engine::GameObject* go, float duration, int height, float delay = 0);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};

} // namespace widgets
