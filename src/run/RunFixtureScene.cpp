/*
 * Builds a small run scene from plain colliders and optional meshes, and offers helpers for single
 * obstacles and trigger volumes. Build() puts ground, track controller, runner and camera under
 * one root, wires their references by hand, initialises the character last and returns handles to
 * the parts. The optional obstacle field then runs by itself: it follows the runner's z and reuses
 * a fixed pool of boxes, giving those left behind a new lane, shape and place ahead.
 */
#include "run/RunFixtureScene.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Layers.h"
#include "run/CameraCulling.h"
#include "run/CameraShakeController.h"
#include "run/CameraWobbleController.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/CharacterModels.h"
#include "run/GameScene.h"
#include "world/OnTriggerObject.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(RunFixtureObstacleField);

using engine::GameObject;
using engine::Vector3;

namespace {

// Lanes 0, 1 and 2 give x = -20, 0 and 20.
float LaneX(int lane) {
    return (static_cast<float>(lane) - 1) * RunFixtureScene::LaneSpacing;
}

// Adds looks without a collider, so visuals can be left out without changing what the runner hits.
void AddVisual(GameObject* go, std::shared_ptr<engine::Mesh> mesh, engine::Color color) {
    go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Lit", color));
}

} // namespace

GameObject* RunFixtureScene::AddObstacle(int lane, float z, Vector3 size, const char* tag, float bottom, int layer,
                                         bool visual) {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->SetLayer(layer);
    // Position is the box's centre while bottom and z name its lower and near faces. A 16 x 6 x 4
    // box at z = 100 with bottom 0 is centred at y = 3, z = 102 and spans z 100 to 104.
    go->transform()->SetPosition({LaneX(lane), bottom + size.y / 2, z + size.z / 2});
    go->AddComponent<engine::BoxCollider>()->size = size;
    if (visual) AddVisual(go, engine::Mesh::Box(size), engine::Color(0.75f, 0.2f, 0.15f));
    return go;
}

GameObject* RunFixtureScene::AddVolume(int lane, float z, Vector3 size, const char* tag, int layer) {
    GameObject* go = GameObject::Create(tag);
    go->SetTag(tag);
    go->SetLayer(layer);
    // There is no bottom argument here: the volume rests on y = 0, where the fixture's ground has
    // its top.
    go->transform()->SetPosition({LaneX(lane), size.y / 2, z + size.z / 2});
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    return go;
}

RunFixture RunFixtureScene::Build(const RunFixtureOptions& options) {
    RunFixture out;
    Layers& layers = Layers::Instance();
    GameObject* root = GameObject::Create("RunFixture");
    out.root = root;

    // Ground: solid, on "Default" (the runner's handler ignores solid colliders there).
    GameObject* ground = GameObject::Create("Ground", root->transform());
    ground->transform()->SetPosition({0, -5, 49000});
    ground->AddComponent<engine::BoxCollider>()->size = {200, 10, 100000};
    if (options.withVisuals) {
        GameObject* look = GameObject::Create("GroundLook", root->transform());
        // The visible slab shares its top with the collider, -0.5 + 0.5 = 0 against -5 + 5 = 0,
        // but covers just z 0 to 6000. Further on the runner stands on ground that is not drawn.
        look->transform()->SetPosition({0, -0.5f, 3000});
        AddVisual(look, engine::Mesh::Box({70, 1, 6000}), engine::Color(0.45f, 0.42f, 0.38f));
        GameObject* light = GameObject::Create("Sun", root->transform());
        light->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));
        light->AddComponent<engine::Light>();
    }

    // The track: without a city track the controller uses the default three lanes.
    GameObject* trackGo = GameObject::Create("TrackController", root->transform());
    out.track = trackGo->AddComponent<TrackController>();

    // The runner: controller and logic on the root, the body trigger and the model below it.
    GameObject* runner = GameObject::Create("Character", root->transform());
    runner->SetLayer(layers.Character);
    runner->transform()->SetPosition({0, 0.1f, 0});
    auto* cc = runner->AddComponent<engine::CharacterController>();
    cc->radius = 3;
    cc->height = 12;
    cc->center = {0, 6, 0};
    cc->stepOffset = 1;
    GameObject* body = GameObject::Create("CharacterCollider", runner->transform());
    body->SetLayer(layers.Character);
    body->SetTag("Player");
    auto* capsule = body->AddComponent<engine::CapsuleCollider>();
    capsule->isTrigger = true;
    // Wider and taller than the solid controller, radius 4 against 3 and height 14 against 12, so
    // the trigger touches things before the controller is stopped by them. Both shapes start at
    // the runner's feet: 7 - 14 / 2 = 0 and 6 - 12 / 2 = 0.
    capsule->radius = 4;
    capsule->height = 14;
    capsule->center = {0, 7, 0};
    body->AddComponent<OnTriggerObject>();
    GameObject* model = GameObject::Create("Model", runner->transform());
    // The board rides on this bone; the model looks for it when it wakes.
    GameObject::Create(CharacterRig::HelmetBone, model->transform())->transform()->SetLocalPosition({0, 0.5f, 0});
    auto* characterModel = model->AddComponent<CharacterModel>();
    if (options.withVisuals) {
        GameObject* look = GameObject::Create("Body", model->transform());
        look->transform()->SetLocalPosition({0, 6, 0});
        AddVisual(look, engine::Mesh::Capsule(3, 12), engine::Color(0.2f, 0.45f, 0.85f));
    }
    auto* character = runner->AddComponent<Character>();
    character->characterCollider = capsule;
    character->characterModel = characterModel;
    out.character = character;

    // The run camera under its rig.
    GameObject* rig = GameObject::Create("CameraRig", root->transform());
    GameObject* camGo = GameObject::Create("Main Camera", rig->transform());
    camGo->SetTag("MainCamera");
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->farClipPlane = 2500;
    camGo->AddComponent<CameraShakeController>();
    camGo->AddComponent<CameraWobbleController>();
    camGo->AddComponent<CameraCulling>();
    auto* runCamera = camGo->AddComponent<CharacterCamera>();
    // The presets go in before the reset, which then places the camera for the runner's start
    // position.
    GameScene::ApplyCameraPresets(*runCamera);
    runCamera->ResetCamera(runner->transform()->position(), engine::Quaternion::identity(), true);
    out.camera = runCamera;

    if (options.withObstacles) {
        GameObject* field = GameObject::Create("ObstacleField", root->transform());
        field->AddComponent<RunFixtureObstacleField>()->visual = options.withVisuals;
    }

    // Left until the collider and model are assigned and the track and camera exist, so that
    // initialising finds them in place.
    character->Initialize();
    return out;
}

// ---------------------------------------------------------------- obstacle field

namespace {

// Place() picks a kind by number, so a new enumerator also needs a wider draw there and a case in
// ShapeAs().
enum class FixtureKind { Train, JumpBarrier, RollBarrier };

// Changes tag, collider, height and mesh together, so a pooled box can turn from a barrier into a
// train. The z it is given stays the centre: a train at z = 1000 spans 950 to 1050.
void ShapeAs(GameObject* go, FixtureKind kind) {
    auto* box = go->GetComponent<engine::BoxCollider>();
    Vector3 size;
    float bottom = 0;
    switch (kind) {
    case FixtureKind::Train:
        size = {16, 30, 100};
        go->SetTag("HitTrain");
        break;
    case FixtureKind::JumpBarrier:
        size = {16, 6, 4};
        go->SetTag("HitBarrier");
        break;
    case FixtureKind::RollBarrier:
        size = {16, 8, 4};
        // The barrier hangs from y = 12 to 20, so the fixture's 14 high body trigger reaches it
        // when upright and clears it when low enough.
        bottom = 12;
        go->SetTag("HitBarrier");
        break;
    }
    if (box) box->size = size;
    Vector3 p = go->transform()->position();
    go->transform()->SetPosition({p.x, bottom + size.y / 2, p.z});
    go->transform()->SetLocalScale(Vector3::one());
    if (auto* filter = go->GetComponent<engine::MeshFilter>()) filter->sharedMesh = engine::Mesh::Box(size);
}

} // namespace

void RunFixtureObstacleField::Start() {
    // Size, lane and tag are provisional; Place() below replaces them. With the defaults the boxes
    // go to z = 400, 560 and so on up to 400 + 11 * 160 = 2160, leaving nextZ_ at 2320.
    for (int i = 0; i < count; ++i)
        obstacles_.emplace_back(
            RunFixtureScene::AddObstacle(1, 0, {16, 6, 4}, "HitBarrier", 0, RunFixtureScene::ObstacleLayer, visual));
    nextZ_ = firstZ;
    for (auto& o : obstacles_) {
        Place(o.get(), nextZ_);
        nextZ_ += spacing;
    }
}

void RunFixtureObstacleField::Place(GameObject* obstacle, float z) {
    if (!obstacle) return;
    const int lane = engine::Random::Range(0, 3);
    const auto kind = static_cast<FixtureKind>(engine::Random::Range(0, 3));
    // The height of 0 is temporary: ShapeAs() keeps x and z and lifts the box by half its new
    // height.
    obstacle->transform()->SetPosition({LaneX(lane), 0, z});
    ShapeAs(obstacle, kind);
}

void RunFixtureObstacleField::Update() {
    Character* character = Character::Instance();
    if (!character) return;
    const float z = character->transform()->position().z;
    // A drop of more than 100 since the last frame means a restart, while smaller steps back are
    // ignored. Going from z = 800 to 0 lays the field again from 400.
    if (z + 100 < lastRunnerZ_) {
        // A new run from the start: lay the field again.
        nextZ_ = z + firstZ;
        for (auto& o : obstacles_) {
            Place(o.get(), nextZ_);
            nextZ_ += spacing;
        }
    }
    lastRunnerZ_ = z;
    for (auto& o : obstacles_) {
        // A box is moved once it is 150 or more behind: the one at z = 400 goes when the runner
        // reaches 550, and takes the next free slot, 2320 in a fresh field.
        if (!o || o->transform()->position().z > z - 150) continue;
        Place(o.get(), nextZ_);
        nextZ_ += spacing;
    }
}
