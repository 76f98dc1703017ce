/*
 * Drives the background behind a celebration and builds rings of copied objects. Show sets the
 * starting rotation and the switches, and Update then keeps turning the root while shouldRotate is
 * set. CelebrationClone does its work once, in Awake, so its fields must be set before that.
 */
#include "ui/CelebrationBackground.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(CelebrationBackground);
ENGINE_REGISTER_COMPONENT(CelebrationClone);

void CelebrationBackground::describe(engine::Fields& f) {
    f("backgroundRoot", backgroundRoot)("celebrationCloner", celebrationCloner)(
        "_celebrationAnimationCurve", _celebrationAnimationCurve)("shouldRotate", shouldRotate);
}

// Looks at the object's own switch, so it can be true under an inactive parent.
bool CelebrationBackground::visible() const {
    return gameObject()->activeSelf();
}

void CelebrationBackground::Show(engine::Quaternion rotation, bool shouldAnimateStripes, bool shouldRotateBackground) {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (celebrationCloner) celebrationCloner->gameObject()->SetActive(shouldAnimateStripes);
    shouldRotate = shouldRotateBackground;
    if (backgroundRoot) backgroundRoot->SetRotation(rotation);
    // Each Show puts the particles back upright, so a caller that wants them inverted must ask
    // after Show.
    InvertParticlesDirection(false);
}

void CelebrationBackground::Hide() {
    gameObject()->SetActive(false);
}

void CelebrationBackground::InvertParticlesDirection(bool invert) {
    if (!celebrationCloner) return;
    celebrationCloner->SetLocalPosition(invert ? engine::Vector3(0, 100, 0) : engine::Vector3(0, -20, 0));
    celebrationCloner->SetLocalRotation(invert ? engine::Quaternion::Euler(0, 0, 180) : engine::Quaternion::identity());
}

void CelebrationBackground::SetParticleAnimationSpeed(float speed) {
    for (engine::ParticleSystem* ps : gameObject()->GetComponentsInChildren<engine::ParticleSystem>(false))
        ps->main.simulationSpeed = speed;
}

void CelebrationBackground::Update() {
    if (!shouldRotate || !backgroundRoot) return;
    // Scaled by the frame time, so the speed does not depend on the frame rate: at 60 frames a
    // second each step is 0.75 degrees, and a full turn takes 8 seconds.
    backgroundRoot->SetLocalRotation(engine::Quaternion::Euler(0, 0, DegreesPerSecond * engine::Time::deltaTime()) *
                                     backgroundRoot->localRotation());
}

void CelebrationClone::describe(engine::Fields& f) {
    f("_targetObject", _targetObject)("_copyCount", _copyCount)("_destroyOriginal", _destroyOriginal)(
        "_radius", _radius)("_axis", _axis)("_alignToCloner", _alignToCloner);
}

void CelebrationClone::Awake() {
    engine::GameObject* target = _targetObject.get();
    if (!target) return;
    const CalcCircularPoint calc(_copyCount, _axis, _radius);
    const engine::Vector3 centre = transform()->position();
    const engine::Vector3 up = transform()->up();
    for (int i = 0; i < _copyCount; ++i) {
        const engine::Vector3 at = centre + calc.CalcCenterOffset(i);
        // The direction from the copy's place to the centre makes it face inward; without
        // _alignToCloner it keeps the target's rotation.
        const engine::Quaternion rotation =
            _alignToCloner ? engine::Quaternion::LookRotation(centre - at, up) : target->transform()->rotation();
        engine::GameObject* copy = engine::Instantiate(target, at, rotation);
        if (!copy) continue;
        copy->transform()->SetParent(transform(), true);
        // Set after the parenting, which may change the local scale, so the copy ends with the
        // target's own local scale.
        copy->transform()->SetLocalScale(target->transform()->localScale());
    }
    // Must follow the loop, since each copy is made from the target. With a _copyCount of 0 no
    // copies are made, but the target still goes if the flag is set.
    if (_destroyOriginal) engine::Destroy(target);
}
