/*
 * Implements the steps a walker can take at a point, driven by PointsManager. OnInit registers
 * clips on the walker's channel, OnStart begins a step, and OnUpdate runs per frame, its result
 * telling the manager whether to apply this frame's movement. A node ends itself by calling
 * GoToNextPoint, directly or through Check, which runs its OnEnd and starts the next point before
 * returning. OnImility applies the outcome of a point that is skipped, and OnWholeEnd may remove
 * the clips when the walk stops.
 */
#include "run/PointNodes.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/AnimationClip.h"
#include "foundation/AnimatorAdapter.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "run/PointAnimationCtrl.h"
#include "run/PointsManager.h"
#include "ui/UIScreenController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Wait);
ENGINE_REGISTER_COMPONENT(WaitUntil);
ENGINE_REGISTER_COMPONENT(Idel);
ENGINE_REGISTER_COMPONENT(IdelLoopRandomAnimation);
ENGINE_REGISTER_COMPONENT(Sample);
ENGINE_REGISTER_COMPONENT(Create);
ENGINE_REGISTER_COMPONENT(CreateCharacter);
ENGINE_REGISTER_COMPONENT(MoveTo);
ENGINE_REGISTER_COMPONENT(Move);
ENGINE_REGISTER_COMPONENT(VariableMove);
ENGINE_REGISTER_COMPONENT(MoveAnimation);
ENGINE_REGISTER_COMPONENT(MoveRandomAnimation);

namespace {

float dt() {
    return engine::Time::deltaTime();
}

PointAnimationCtrl* channel(PointsManager& m) {
    return m.targetAnim.get();
}

void addClip(PointsManager& m, const PointClip& c) {
    if (PointAnimationCtrl* a = channel(m)) a->AddClip(c);
}

void removeClip(PointsManager& m, const PointClip& c, bool remove) {
    if (!remove) return;
    if (PointAnimationCtrl* a = channel(m)) a->RemoveClip(c);
}

// The state's length, or the clip's when there is no state (the walker has no animation).
float stateLength(PointsManager& m, const PointClip& c, float fallback) {
    if (!c) return fallback;
    // No channel, adapter or state leads to the fallback, so timed nodes still get a duration for
    // a walker that has no animation.
    if (PointAnimationCtrl* a = channel(m))
        if (auto* s = (*a)[c]) return s->length;
    return fallback;
}

// The walker's actor is put on the point.
void jumpOnto(PointsManager& m, Point& p) {
    m.SetTransformTo(p.transform());
}

} // namespace

// ---- waiting ----

void Wait::OnStart(PointsManager& m) {
    // This only raises the flag. A later SetWait(false) clears it and moves on to the next point.
    m.SetWait(true);
    if (PointAnimationCtrl* a = channel(m)) a->Stop();
}

void WaitUntil::OnStart(PointsManager&) {
    uiscreen = UIScreenController::Instance();
}

bool WaitUntil::OnUpdate(PointsManager& m) {
    // A null screen controller fails the test, so the walker stays on this point.
    if (uiscreen && uiscreen->GetTopScreenName() == "FrontUI" && uiscreen->IsPopupQueueEmpty()) m.GoToNextPoint();
    return false;
}

// ---- idles ----

void Idel::describe(engine::Fields& f) {
    Point::describe(f);
    f("idelClip", idelClip)("minInterval", minInterval)("maxInterval", maxInterval)("removeClipAtLast",
                                                                                    removeClipAtLast);
}

void Idel::OnInit(PointsManager& m) {
    addClip(m, idelClip);
}

void Idel::OnStart(PointsManager& m) {
    // The duration is drawn afresh on each entry, so a looped idle varies from pass to pass.
    time = engine::Random::Range(minInterval, maxInterval);
    if (PointAnimationCtrl* a = channel(m)) a->Play(idelClip);
}

bool Idel::OnUpdate(PointsManager& m) {
    time -= dt();
    if (time <= 0) m.GoToNextPoint();
    return false;
}

void Idel::OnWholeEnd(PointsManager& m) {
    removeClip(m, idelClip, removeClipAtLast);
}

void IdelLoopRandomAnimation::describe(engine::Fields& f) {
    Point::describe(f);
    f("randomClip", randomClip)("removeClipAtLast", removeClipAtLast);
}

void IdelLoopRandomAnimation::Awake() {
    randomClipName.clear();
    // A null clip gets an empty name, which keeps the names index for index with randomClip.
    for (const auto& c : randomClip)
        randomClipName.push_back(c ? c->name : std::string());
}

void IdelLoopRandomAnimation::OnInit(PointsManager& m) {
    for (const auto& c : randomClip)
        if (c) addClip(m, c);
}

void IdelLoopRandomAnimation::pick(PointsManager& m) {
    if (randomClip.empty()) {
        // With nothing to play, the timer is still set, so OnUpdate retries about once a second
        // instead of every frame.
        time = 1;
        return;
    }
    // Repeats are recognised by name. With three clips, drawing index 2 right after it was played
    // gives (2 + 1) % 3 = 0.
    size_t i = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(randomClip.size())));
    // Never the clip just played, when there is another.
    if (clip && randomClip[i] && randomClip[i]->name == clip->name) i = (i + 1) % randomClip.size();
    clip = randomClip[i];
    if (PointAnimationCtrl* a = channel(m)) a->Play(clip);
    time = stateLength(m, clip, 1);
}

void IdelLoopRandomAnimation::OnStart(PointsManager& m) {
    pick(m);
}

bool IdelLoopRandomAnimation::OnUpdate(PointsManager& m) {
    time -= dt();
    if (time <= 0) pick(m);
    return false;
}

void IdelLoopRandomAnimation::OnWholeEnd(PointsManager& m) {
    for (const auto& c : randomClip)
        removeClip(m, c, removeClipAtLast);
}

void Sample::describe(engine::Fields& f) {
    Point::describe(f);
    f("idelClip", idelClip)("frame", frame)("removeClipAtLast", removeClipAtLast);
}

void Sample::OnInit(PointsManager& m) {
    addClip(m, idelClip);
}

void Sample::OnStart(PointsManager& m) {
    if (PointAnimationCtrl* a = channel(m)) a->Sample(idelClip, frame);
}

bool Sample::OnUpdate(PointsManager& m) {
    // OnStart has already set the pose, so nothing is left to time and the first update moves on.
    m.GoToNextPoint();
    return false;
}

void Sample::OnWholeEnd(PointsManager& m) {
    removeClip(m, idelClip, removeClipAtLast);
}

// ---- spawning ----

void Create::describe(engine::Fields& f) {
    Point::describe(f);
    f("minInterval", minInterval)("maxInterval", maxInterval);
}

void Create::OnStart(PointsManager&) {
    time = engine::Random::Range(minInterval, maxInterval);
}

bool Create::OnUpdate(PointsManager& m) {
    time -= dt();
    if (time <= 0) {
        // The model must exist before the next point starts: InitializedModel binds its adapter
        // and runs every point's OnInit, so the next OnStart finds its clips registered.
        m.InitializedModel(engine::Vector3(), {0, 180, 0});
        m.GoToNextPoint();
    }
    return false;
}

void Create::OnImility(PointsManager& m) {
    // A skipped spawn still has to happen, without the delay, or the points after it would have no
    // new actor.
    m.InitializedModel(engine::Vector3(), {0, 180, 0});
}

void CreateCharacter::Spawn(PointsManager& m, Point* point) {
    CharacterDatabase* db = Characters::Database();
    const std::string current = PlayerInfo::Instance().currentCharacter();
    std::vector<const CharacterData*> candidates;
    // A missing database leaves the candidates empty and ends in the same warning as a fully used
    // catalogue.
    if (db)
        for (const CharacterData* c : db->ActiveCharacters()) {
            // A candidate needs a prefab, must not be the player's current character and must not
            // be listed as shown by any walker, since that list is static.
            if (!c->modelPrefab || c->characterID == current) continue;
            const auto& shown = PointsManager::hasShowedModels;
            if (std::find(shown.begin(), shown.end(), c->characterID) != shown.end()) continue;
            candidates.push_back(c);
        }
    if (candidates.empty()) {
        engine::Log::Warning("[CreateCharacter] 无可用 NPC 角色", point ? point->gameObject() : nullptr);
        // Nothing is spawned, but OnUpdate still goes on, so the walker runs through its remaining
        // points without a new actor.
        return;
    }
    const CharacterData* pick = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    m.InitializeCharacterModel(point, *pick);
}

void CreateCharacter::OnStart(PointsManager& m) {
    Spawn(m, this);
}

bool CreateCharacter::OnUpdate(PointsManager& m) {
    m.GoToNextPoint();
    return false;
}

void CreateCharacter::OnImility(PointsManager& m) {
    Spawn(m, this);
}

void MoveTo::OnStart(PointsManager& m) {
    // The target lies at height 0 and faces along the approach, so the actor ends in that pose.
    // OnImility uses the point's own position and rotation instead.
    m.SetTransformToTarget();
}

bool MoveTo::OnUpdate(PointsManager& m) {
    m.GoToNextPoint();
    return false;
}

void MoveTo::OnImility(PointsManager& m) {
    jumpOnto(m, *this);
}

// ---- moving ----

void Move::describe(engine::Fields& f) {
    Point::describe(f);
    f("animClip", animClip)("animSpeed", animSpeed)("moveSpeed", moveSpeed)("removeClipAtLast", removeClipAtLast);
    f("audioClip", audioClip)("onStop", onStop);
}

void Move::OnInit(PointsManager& m) {
    addClip(m, animClip);
    // SetPointStart puts the actor straight onto a point whose move flag is off. Setting it here
    // makes the actor travel there, whatever value was loaded.
    move = true;
}

void Move::OnStart(PointsManager& m) {
    // In intro mode the channel ignores both calls, while the movement in OnUpdate goes on.
    if (PointAnimationCtrl* a = channel(m)) {
        a->SetSpeed(animClip, animSpeed);
        a->Play(animClip);
    }
    m.PlaySound(&audioClip, false);
}

bool Move::OnUpdate(PointsManager& m) {
    m.RotatoToTarget();
    // The step is a distance for this frame: at moveSpeed 10 and a 0.02 s frame it is 0.2, or 0.4
    // with onStop set.
    m.Move(dt() * moveSpeed * (onStop ? 2.0f : 1.0f));
    // Check may already start the next point. The step was stored before that, so returning true
    // still applies it along the old heading.
    m.Check();
    return true;
}

void Move::OnEnd(PointsManager& m) {
    m.StopSound();
}

void Move::OnImility(PointsManager& m) {
    // A skipped walk ends where it would have led, and any sound still playing is cut.
    jumpOnto(m, *this);
    m.StopSound();
}

void Move::OnWholeEnd(PointsManager& m) {
    removeClip(m, animClip, removeClipAtLast);
}

void VariableMove::describe(engine::Fields& f) {
    Point::describe(f);
    f("animClip", animClip)("animSpeed", animSpeed)("audioClip", audioClip)("initialSpeed", initialSpeed)("acc", acc);
    f("maxSpeed", maxSpeed)("removeClipAtLast", removeClipAtLast);
}

void VariableMove::OnInit(PointsManager& m) {
    addClip(m, animClip);
    move = true;
}

void VariableMove::OnStart(PointsManager& m) {
    // Resetting here makes each pass through a loop ramp up from initialSpeed again.
    speed = initialSpeed;
    if (PointAnimationCtrl* a = channel(m)) {
        a->SetSpeed(animClip, animSpeed);
        a->Play(animClip);
    }
    m.PlaySound(&audioClip, true);
}

bool VariableMove::OnUpdate(PointsManager& m) {
    m.RotatoToTarget();
    // The ramp also drives the animation rate: with animSpeed 1 and initialSpeed 10, a speed of 20
    // plays the clip at 20 * 1 / 10 = 2.
    speed += acc * dt();
    if (std::fabs(speed - initialSpeed) > std::fabs(maxSpeed)) speed = maxSpeed;
    // Without a clip no animation speed is set; a zero start speed leaves the clip's speed alone.
    if (animClip && initialSpeed != 0)
        if (PointAnimationCtrl* a = channel(m)) a->SetSpeed(animClip, speed * animSpeed / initialSpeed);
    m.Move(speed * dt());
    m.Check();
    return true;
}

void VariableMove::OnImility(PointsManager& m) {
    m.SetTransformToTarget();
    m.StopSound();
}

void VariableMove::OnWholeEnd(PointsManager& m) {
    removeClip(m, animClip, removeClipAtLast);
}

void MoveAnimation::describe(engine::Fields& f) {
    Point::describe(f);
    f("clip", clip)("speed", speed)("animationDrive", animationDrive)("front", front)("frame", frame);
    f("removeClipAtLast", removeClipAtLast);
}

void MoveAnimation::OnInit(PointsManager& m) {
    addClip(m, clip);
    move = true;
}

void MoveAnimation::OnStart(PointsManager& m) {
    PointAnimationCtrl* a = channel(m);
    if (a && clip) {
        a->SetSpeed(clip, speed);
        a->Play(clip);
    }
    // Without a clip the length is 0, so the first update leaves at once and OnEnd puts the actor
    // on the point.
    const float length = stateLength(m, clip, clip ? clip->length() : 0.0f);
    const float s = speed != 0 ? speed : 1.0f;
    const float rate = clip && clip->frameRate > 0 ? clip->frameRate : 60.0f;
    time = length / s;
    // With front set, a 2 s clip at speed 1, frame 30 and rate 60 gives 2 - 0.5 = 1.5. The actor
    // stands for 0.5 s, then moves for 1.5 s; a distance of 3 needs moveSpeed 2.
    moveTime = front ? length / s - (frame / rate) / s : (frame / rate) / s;
    moveSpeed = moveTime > 0 ? m.GetDistanceToTarget() / moveTime : 0.0f;
}

bool MoveAnimation::OnUpdate(PointsManager& m) {
    // The test comes before the countdown, so the frame that uses up the time still runs in full
    // and the next one leaves.
    if (time <= 0) {
        m.GoToNextPoint();
        return false;
    }
    time -= dt();
    // Returning false keeps the manager from adding any step of its own while the clip plays;
    // OnEnd still places the actor on the point.
    if (animationDrive) return false;
    if (front ? time < moveTime : time > moveTime) {
        // The actor turns to the point's own rotation while Move follows the target's heading, so
        // it can reach its final facing on the way.
        m.RotatoToPoint();
        m.Move(moveSpeed * dt());
    }
    // Outside the moving part velocity is zero, so true adds no horizontal step, only the
    // controller's downward one.
    return true;
}

void MoveAnimation::OnEnd(PointsManager& m) {
    // Frame times rarely add up to moveTime exactly; this removes the distance left over.
    jumpOnto(m, *this);
}

void MoveAnimation::OnImility(PointsManager& m) {
    jumpOnto(m, *this);
}

void MoveAnimation::OnWholeEnd(PointsManager& m) {
    removeClip(m, clip, removeClipAtLast);
}

void MoveRandomAnimation::describe(engine::Fields& f) {
    Point::describe(f);
    f("clipNames", clipNames)("removeClipAtLast", removeClipAtLast);
}

void MoveRandomAnimation::OnInit(PointsManager& m) {
    for (const auto& c : clipNames)
        if (c) addClip(m, c);
    move = true;
}

void MoveRandomAnimation::OnStart(PointsManager& m) {
    // The sway is added to the manager's own position as it was at the start, not to the actor's
    // last one, so offsets do not pile up.
    initPos = m.transform()->position();
    clip = clipNames.empty() ? nullptr : clipNames[engine::Random::Range(0, static_cast<int>(clipNames.size()))];
    PointAnimationCtrl* a = channel(m);
    if (a && clip) a->CrossFade(clip, 0.2f);
    // Without an adapter the step lasts one second.
    time = a && a->anim ? stateLength(m, clip, 1) : 1.0f;
}

bool MoveRandomAnimation::OnUpdate(PointsManager& m) {
    // This runs every frame because the joint's local position, which supplies the offset, changes
    // as the clip plays.
    m.SetPositionAccordingRefrence(initPos);
    m.RotatoToPoint();
    time -= dt();
    if (time <= 0) m.GoToNextPoint();
    return true;
}

void MoveRandomAnimation::OnEnd(PointsManager& m) {
    // Clears the offset the clip left on the joint, so that it does not carry over into the next
    // point.
    if (m.refrence) m.refrence->SetLocalPosition(engine::Vector3());
}

void MoveRandomAnimation::OnImility(PointsManager& m) {
    if (m.refrence) m.refrence->SetLocalPosition(engine::Vector3());
}

void MoveRandomAnimation::OnWholeEnd(PointsManager& m) {
    for (const auto& c : clipNames)
        removeClip(m, c, removeClipAtLast);
}
