#pragma once
// The pieces behind a celebration: the turning background with its cloned particle ring, and the cloner that
// copies an object around a circle.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "foundation/CalcCircularPoint.h"

#include <optional>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

// The celebration's background: shown turned to a rotation, its particle ring on or off, turning while asked.
class CelebrationBackground : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> backgroundRoot;
    engine::Ref<engine::Transform> celebrationCloner;
    engine::AnimationCurve _celebrationAnimationCurve;
    bool shouldRotate = false;

    void describe(engine::Fields& f) override;
    void Update() override;

    bool visible() const;
    void Show(engine::Quaternion rotation, bool shouldAnimateStripes, bool shouldRotateBackground);
    void Hide();
    // Upside down above the background (true) or upright below it (false).
    void InvertParticlesDirection(bool invert);
    void SetParticleAnimationSpeed(float speed);
    float GetCelebrationAnimationCurveValue(float pos) const { return _celebrationAnimationCurve.Evaluate(pos); }

    static constexpr float DegreesPerSecond = 45;
};

// Copies its target object around a circle when it is made, optionally facing the centre.
class CelebrationClone : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> _targetObject;
    int _copyCount = 4;
    bool _destroyOriginal = true;
    float _radius = 1;
    CalcCircularPoint::Axis _axis = CalcCircularPoint::Axis::Z;
    bool _alignToCloner = true;

    void describe(engine::Fields& f) override;
    void Awake() override;
};
