/*
 * Holds the data of a wall the runner can run along and drives its one-time hint. OnTrigger arms
 * the hint when the city's tutorial still allows it and the runner is bound for the wall's lane.
 * Update then shows the text and the arrow, or drops the hint as soon as CanSwipe fails. The
 * component disables itself when the hint is over, and OnActivate enables it again with fresh
 * flags.
 */
#include "world/Wall.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "run/Character.h"
#include "run/Game.h"
#include "ui/UISliderInController.h"
#include "ui/myTween.h"
#include "world/Track.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Wall);

using engine::Vector3;

void Wall::describe(engine::Fields& f) {
    f("trackIndex", trackIndex)("displayText", displayText)("text", text)("displayMesh", displayMesh);
    f("meshDir", meshDir)("time", time)("maxDistance", maxDistance)("swipeDir", swipeDir)("bCollider", bCollider);
    f("height", height);
}

void Wall::Awake() {
    BaseO::Awake();
    game = Game::Instance();
    character = Character::Instance();
    // The track is looked for on the root first, then among the parents; with neither, cityName
    // stays as it was.
    const Track* track = transform()->root()->GetComponent<Track>();
    if (!track) track = GetComponentInParent<Track>();
    if (track) cityName = track->cityName;
}

void Wall::OnActivate() {
    if (bCollider) {
        bCollider->SetEnabled(true);
        // OnTrigger and OnDeactivate may switch the collider off, so the box is stored while it is
        // on and Bounds() keeps answering with it.
        bounds_ = bCollider->bounds();
        hasBounds_ = true;
    }
    willShowMesh = hasShowMesh = false;
    SetEnabled(true);
}

void Wall::OnDeactivate() {
    if (bCollider) bCollider->SetEnabled(false);
}

engine::Bounds Wall::Bounds() const {
    if (hasBounds_) return bounds_;
    return bCollider ? bCollider->bounds() : engine::Bounds{};
}

engine::GameObject* Wall::Mesh() {
    if (!_mesh)
        if (engine::Camera* cam = engine::Camera::main())
            if (engine::Transform* arrow = cam->transform()->Find(ArrowName)) _mesh = arrow->gameObject();
    return _mesh.get();
}

bool Wall::CanSwipe() const {
    if (!character) return false;
    const auto* controller = character->characterController.get();
    return controller && controller->isGrounded() && character->trackIndexTarget == trackIndex;
}

void Wall::OnTrigger() {
    ++touchCount;
    if (!character) character = Character::Instance();
    // After the tutorial one touch is enough: the runner keeps the wall until its wall reset switches this back on.
    if (PlayerInfo::Instance().tutorialStep() > 0 && bCollider) bCollider->SetEnabled(false);
    if (!PlayerInfo::Instance().CheckWallWalkingTutorial(cityName) || willShowMesh) return;
    if (!character || character->trackIndexTarget != trackIndex) return;
    // Negative while the runner is still before the wall: runner z 480 and wall z 500 give -20,
    // which passes. Only a runner too far beyond the wall is refused.
    distance = character->rolePosZ - transform()->position().z;
    if (distance > maxDistance) return;
    willShowMesh = true;
}

void Wall::Update() {
    if (!willShowMesh) return;
    // This check and the one below run in the same update, so an armed hint does not wait for an
    // airborne runner to land: it is given up at once.
    if (!hasShowMesh && CanSwipe()) {
        if (displayText)
            if (UISliderInController* slider = UISliderInController::Instance())
                slider->QueueMessage(Strings::Get(text));
        if (displayMesh) StartRoutine(ShowArrow());
        // Counted only when the hint is really shown, so a hint that was armed and dropped does
        // not use up one of the city's showings.
        PlayerInfo::Instance().AddWallWalkingTutorial(cityName);
        hasShowMesh = true;
    }
    if (!CanSwipe()) {
        // Stopping the routine skips its own clean-up at the end, so the arrow has to be hidden
        // here.
        StopAllRoutines();
        HideArrow();
        SetEnabled(false);
    }
}

void Wall::HideArrow() {
    if (engine::GameObject* arrow = Mesh()) arrow->SetActive(false);
}

engine::Routine Wall::ShowArrow() {
    engine::GameObject* arrow = Mesh();
    if (!arrow) co_return;
    engine::Transform* t = arrow->transform();
    t->SetLocalRotation(engine::Quaternion::Euler(0, 180, 0) * engine::Quaternion::Euler(0, 0, meshDir));
    arrow->SetActive(true);
    const Vector3 anchor{0, 0, 20};
    // The arrow travels along its own up direction, so meshDir sets both where it points and where
    // it moves: 10 units, centred 20 in front of the camera.
    const Vector3 up = t->localRotation() * Vector3::up();
    const Vector3 from = anchor - up * 5;
    const Vector3 to = anchor + up * 5;
    const float speed = game ? game->NormalizedGameSpeed() : 1.0f;
    // The animation shortens as the game speeds up: time 1 at a normalised speed of 2 lasts 0.5
    // seconds. A speed of zero falls back to the plain time.
    const float duration = speed > 0 ? time / speed : time;
    // The tween calls back over many frames, so it holds references and tests them on each call
    // instead of relying on pointers taken now.
    engine::Ref<engine::GameObject> arrowRef(arrow);
    engine::Ref<Game> gameRef = game;
    // Built before awaiting: GCC 12 destroys temporaries of a co_await expression twice.
    engine::Routine tween = myTween::ToCallable(duration, [arrowRef, gameRef, from, to](float v) {
        engine::GameObject* a = arrowRef.get();
        if (!a) return;
        if (!gameRef || !gameRef->IsInGame.Value()) {
            a->transform()->SetLocalPosition({1000, 1000, 0}); // out of sight while no run is on
            return;
        }
        const float k = std::clamp(v, 0.0f, 1.0f);
        a->transform()->SetLocalPosition(from + (to - from) * k);
        if (auto* r = a->GetComponent<engine::MeshRenderer>(); r && r->sharedMaterial())
            r->material()->SetVector("_MainTexOffset", {0, -0.035f * k, 0, 0});
    });
    co_await std::move(tween);
    HideArrow();
    // With the arrow finished there is nothing left to watch, so Update stops until the next
    // activation.
    SetEnabled(false);
}
