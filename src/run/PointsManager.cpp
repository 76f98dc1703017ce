/*
 * Drives one walker along its PointList. Play starts the first point, Update runs the current
 * point's OnUpdate, and the nodes call back into Move, which stores a step in velocity, and Check
 * or GoToNextPoint, which change the point. SetPointStart prepares target before each point's
 * OnStart, because nodes read it there. The actor moves through trans, while thing is a model
 * spawned under this object. OnStop cleans up and disables the component, which Play enables
 * again.
 */
#include "run/PointsManager.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/CharacterController.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/AudioClipInfo.h"
#include "progression/Characters.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Point.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointList.h"

#include <cmath>

using engine::Quaternion;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(PointsManager);

namespace {
Vector3 flat(Vector3 v) {
    return {v.x, 0, v.z};
}
} // namespace

void PointsManager::describe(engine::Fields& f) {
    f("list", list)("model", model)("target", target)("targetAnim", targetAnim)("audioSource", audioSource);
    f("characterController", characterController)("trans", trans)("pointToPointThreshold", pointToPointThreshold);
}

void PointsManager::Awake() {
    if (!target) target = engine::GameObject::Create("Points Target")->transform();
    // The list is static, so this clears it for all walkers at once.
    hasShowedModels.clear();
}

void PointsManager::Start() {
    if (!targetAnim) targetAnim = GetComponent<PointAnimationCtrl>();
    bindRunnerAnimation(false);
    _isApplicationPaused = false;
}

void PointsManager::OnApplicationPause(bool paused) {
    _isApplicationPaused = paused;
}

bool PointsManager::bindRunnerAnimation(bool requireNoThing) {
    // An adapter already bound is never replaced, so true comes back only once per binding and
    // callers can use it to run the points' OnInit.
    if (!targetAnim || targetAnim->anim || (requireNoThing && thing)) return false;
    Character* runner = Character::Instance();
    if (!runner || !runner->characterModel) return false;
    targetAnim->anim = runner->characterModel->GetAnimation();
    return static_cast<bool>(targetAnim->anim);
}

void PointsManager::initAll() {
    if (!list) return;
    for (auto& p : list->wayPoints)
        if (p) p->OnInit(*this);
}

void PointsManager::Play() {
    _isApplicationPaused = false;
    hasShowedModels.clear();
    if (model && thing) {
        engine::Destroy(thing->gameObject(), 0.1f);
        // Destruction is delayed by 0.1 s, so the reference is dropped now;
        // InitializeCharacterModel refuses to spawn while thing is set.
        thing = nullptr;
    }
    if (characterController) characterController->SetEnabled(true);
    SetEnabled(true);
    bindRunnerAnimation(true);
    if (targetAnim && targetAnim->anim) initAll();
    if (!list) return;
    list->CollectPoints();
    list->currentPointId = 0;
    SetPointStart();
}

void PointsManager::SetPointStart() {
    // The runner's model may not have been there earlier, so binding is retried at each point, and
    // the clips are registered as soon as it succeeds.
    if (bindRunnerAnimation(true)) initAll();
    Point* cp = list ? list->CurrentPoint() : nullptr;
    currentPoint = cp;
    if (!cp) return;
    const Vector3 p = cp->transform()->position();
    if (target) {
        target->SetPosition({p.x, 0, p.z});
        // The heading must be taken before the actor is moved below, or the difference would be
        // zero for points that place it directly.
        const Vector3 d = trans ? flat(p - trans->position()) : Vector3();
        // An actor already on the point gives no direction to look along, so the point's own
        // forward is used.
        if (d.magnitude() < 0.00001f)
            target->SetRotation(Quaternion::LookRotation(flat(cp->transform()->forward()).normalized()));
        else
            target->SetRotation(Quaternion::LookRotation(d.normalized()));
    }
    if (!cp->move && trans) trans->SetPositionAndRotation(p, cp->transform()->rotation());
    cp->OnStart(*this);
}

void PointsManager::GoToNextPoint() {
    if (Point* cp = currentPoint.get()) cp->OnEnd(*this);
    if (!list) return;
    list->currentPointId = list->CalcNext();
    if (list->currentPointId == -1)
        OnStop();
    else
        SetPointStart();
}

void PointsManager::BreakLoop() {
    if (Point* cp = currentPoint.get()) cp->OnEnd(*this);
    if (!list) return;
    list->OnBreak();
    if (list->currentPointId == -1)
        OnStop();
    else
        SetPointStart();
}

void PointsManager::StartIntroMovement() {
    _introModeActive = true;
    // The channel is muted before the break, so the break-out point's OnStart cannot start its
    // clip.
    if (targetAnim) targetAnim->introModeActive = true;
    BreakLoop();
}

void PointsManager::EndIntroMovement() {
    _introModeActive = false;
    if (targetAnim) targetAnim->introModeActive = false;
}

void PointsManager::OnStop() {
    // Points remove their clips through the channel, so this must run before the adapter is
    // dropped below.
    if (list)
        for (auto& p : list->wayPoints)
            if (p) p->OnWholeEnd(*this);
    onStop.Raise();
    if (transform()->childCount() > 0) {
        for (engine::Transform* c : transform()->children())
            engine::Destroy(c->gameObject(), 0.1f);
        thing = nullptr;
        refrence = nullptr;
        if (targetAnim) targetAnim->anim = nullptr;
    }
    if (!thing && characterController) characterController->SetEnabled(false);
    if (list) list->currentPointId = -1;
    currentPoint = nullptr;
    SetEnabled(false);
}

void PointsManager::SetWait(bool value) {
    if (value) {
        wait = true;
        return;
    }
    // Clearing the flag has three outcomes: stop when there is no current point, skip past the
    // next Wait when not waiting, or leave the current Wait.
    if (!list || list->currentPointId == -1) {
        wait = false;
        OnStop();
    } else if (!wait) {
        // With points idle, move, wait, move and the index at 0, the first three get OnImility and
        // index 3 is started.
        list->WaitNext(*this);
        SetPointStart();
    } else {
        // Cleared before moving on, because the next point may be a Wait too and set it again in
        // its OnStart.
        wait = false;
        GoToNextPoint();
    }
}

void PointsManager::Update() {
    if (_isApplicationPaused || !currentPoint) return;
    if (currentPoint->OnUpdate(*this)) {
        // velocity is already this frame's distance, so only the downward part is scaled: a 0.02 s
        // frame gives -10 * 0.02 = -0.2.
        const float dt = engine::Time::deltaTime();
        if (characterController && characterController->enabled())
            characterController->Move({velocity.x, -10 * dt, velocity.z});
        else if (trans)
            trans->SetPosition(trans->position() + Vector3(velocity.x, 0, velocity.z));
    }
    // Cleared even when it was not applied, so a step never carries over into a later frame.
    velocity = Vector3();
}

void PointsManager::Move(float delta) {
    // The step follows the target's heading, not the actor's, so the path stays straight while the
    // actor is still turning.
    if (target) velocity = target->forward() * delta;
}

void PointsManager::Check() {
    if (!trans || !target) return;
    const Vector3 h = flat(target->position() - trans->position());
    // The dot product catches overshoot. With threshold 2, heading +z and the target at z 10, an
    // actor at 8.5 is within 1.5; one that jumped to 12.5 is 2.5 away, but the product is
    // negative.
    if (h.magnitude() < pointToPointThreshold || Vector3::Dot(h, target->forward()) < 0) GoToNextPoint();
}

void PointsManager::RotatoToTarget() {
    if (!trans || !target) return;
    // Each 0.02 s frame closes 10 * 0.02 = a fifth of the remaining turn, so the rotation eases
    // out.
    trans->SetRotation(Quaternion::Lerp(trans->rotation(), target->rotation(), 10 * engine::Time::deltaTime()));
}

void PointsManager::RotatoToPoint() {
    if (!trans || !currentPoint) return;
    trans->SetRotation(
        Quaternion::Lerp(trans->rotation(), currentPoint->transform()->rotation(), 10 * engine::Time::deltaTime()));
}

float PointsManager::GetDistanceToTarget() const {
    // Zero here gives MoveAnimation a moveSpeed of 0.
    if (!trans || !target) return 0;
    return (target->position() - trans->position()).magnitude();
}

void PointsManager::SetTransformToTarget() {
    SetTransformTo(target.get());
}

void PointsManager::SetTransformTo(engine::Transform* t) {
    if (trans && t) trans->SetPositionAndRotation(t->position(), t->rotation());
}

void PointsManager::SetTranformPQ(engine::Transform* t, engine::Transform* to) {
    if (t && to) t->SetPositionAndRotation(to->position(), to->rotation());
}

void PointsManager::SetPositionAccordingRefrence(Vector3 pos) {
    if (!trans || !refrence) return;
    // The joint's local offset is added along world axes, without the actor's rotation.
    trans->SetPosition(pos + refrence->localPosition());
    refrence->SetRotation(trans->rotation());
}

void PointsManager::PlaySound(const AudioClipInfo* clip, bool loop) {
    if (!clip || !audioSource || !clip->Clip) return;
    audioSource->SetClip(clip->Clip);
    audioSource->loop = loop;
    // Volume and pitch are drawn for each playback, so repeats can differ within the clip's
    // ranges.
    audioSource->volume = engine::Random::Range(clip->minVolume, clip->maxVolume);
    audioSource->pitch = engine::Random::Range(clip->minPitch, clip->maxPitch);
    audioSource->rolloffMode = clip->Rollof;
    audioSource->Play();
}

void PointsManager::StopSound() {
    if (audioSource) audioSource->Stop();
}

void PointsManager::InitializeCharacterModel(Point*, const CharacterData& charData) {
    // An existing actor blocks a second one.
    if (thing || !charData.modelPrefab) return;
    engine::GameObject* go = engine::Instantiate(charData.modelPrefab, transform());
    if (!go) return;
    go->transform()->SetLocalPosition(Vector3());
    go->transform()->SetLocalRotation(Quaternion::identity());
    // If the character has no adapter this becomes null, and thing then keeps SetPointStart from
    // binding the runner's instead.
    if (targetAnim) targetAnim->anim = go->GetComponentInChildren<Framework::AnimationProxy::AnimatorAdapter>(true);
    thing = go->transform();
    if (auto* m = go->GetComponent<CharacterModel>()) refrence = m->headJoint;
    // Recorded so that no walker's CreateCharacter picks this character again until the list is
    // cleared.
    hasShowedModels.push_back(charData.characterID);
    initAll();
}

void PointsManager::InitializedModel(Vector3 localPos, Vector3 localRotation) {
    if (!model) return;
    engine::GameObject* go = engine::Instantiate(model, transform());
    if (!go) return;
    go->transform()->SetLocalPosition(localPos);
    go->transform()->SetLocalRotation(Quaternion::Euler(localRotation));
    thing = go->transform();
    // The spawned actor animates through its own adapter when it has one.
    if (targetAnim)
        if (auto* a = go->GetComponentInChildren<Framework::AnimationProxy::AnimatorAdapter>(true))
            targetAnim->anim = a;
    // The adapter may be new, so every point registers its clips again.
    initAll();
}
