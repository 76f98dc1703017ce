#include "world/MovementModeLooks.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "world/BoundJump.h"
#include "world/Flypack.h"
#include "world/JetPackCloud.h"
#include "world/MovementModels.h"
#include "world/SpeedStripes.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"
#include "world/Wall.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(MovementModeLooks);

using engine::GameObject;
using engine::Vector3;

namespace {
// The position is local to the parent, and the material may be null, as it is for the speed
// stripes, whose component is handed its material separately.
GameObject* MeshObject(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                       std::shared_ptr<engine::Material> material, Vector3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}
} // namespace

MovementModeLooks* MovementModeLooks::Ensure(engine::Transform* parent) {
    // An existing instance wins and parent is then ignored, so repeated calls do not stack up a
    // second set of looks.
    if (auto* looks = engine::FindObjectOfType<MovementModeLooks>(true)) return looks;
    return GameObject::Create("MovementModeLooks", parent)->AddComponent<MovementModeLooks>();
}

void MovementModeLooks::describe(engine::Fields& f) {
    f("cloudDepth", cloudDepth)("cloudAhead", cloudAhead);
}

bool MovementModeLooks::ModelHasJetpack() const {
    const Character* c = Character::Instance();
    // With no character or model this is false, so the built-in jetpack look is used.
    return c && c->characterModel && !c->characterModel->meshFlypack.empty();
}

void MovementModeLooks::Build() {
    if (built_) return;
    Character* character = Character::Instance();
    if (!character) return;
    // Set only once a character has been found: earlier calls leave no trace and can be repeated,
    // later ones return at once and subscribe nothing twice.
    built_ = true;
    MovementModels::Register();
    TrackModels::Register();
    engine::Transform* body = character->transform();
    const auto solid = TrackModels::WorldMaterial();
    const auto glow = MovementModels::GlowMaterial();

    GameObject* pack = MeshObject("JetpackLook", body, MovementModels::Jetpack(), solid, {0, 6.5f, -3.0f});
    pack->transform()->SetLocalScale(Vector3::one() * 0.9f);
    for (float x : {-1.25f, 1.25f}) {
        // The flames sit in the pack's own space, under its tanks at x = ±1.25. The nozzle cones
        // are centred at -2.9 and 1 long, so they end at -3.4, where the flames begin.
        GameObject* flame = MeshObject("Flame", pack->transform(), MovementModels::Flame(), glow, {x, -3.4f, -1.3f});
        flame->transform()->SetLocalScale({1.2f, 3, 1.2f});
        flames_.emplace_back(flame->transform());
    }
    pack->SetActive(false);
    jetpackLook = pack;

    // Pegs under the feet, the handle at the hands.
    GameObject* pogo = MeshObject("PogoLook", body, MovementModels::Pogo(), solid, {0, -1.3f, 2.6f});
    // At this scale the pegs, modelled at height 2, come to 1.3, which the offset of -1.3 brings
    // level with the runner's origin. The handle at 13.2 ends up at about 7.3.
    pogo->transform()->SetLocalScale(Vector3::one() * 0.65f);
    pogo->SetActive(false);
    pogoLook = pogo;

    GameObject* dash = MeshObject("DashTrailLook", body, MovementModels::DashTrail(), glow, {0, 0, -1});
    dash->SetActive(false);
    dashLook = dash;

    // The cloud layer under the flight, tiled three times over its size.
    auto plane = engine::Mesh::Plane({700, 1000}, 1);
    for (auto& uv : plane->uv)
        uv = uv * 3.0f;
    // The uvs were edited in place, so the mesh has to be told that its data changed.
    plane->MarkChanged();
    GameObject* clouds = MeshObject("JetpackClouds", transform(), plane, MovementModels::CloudMaterial(), {});
    clouds->AddComponent<JetPackCloud>()->scrollSpeed = 0.05f;
    clouds->SetActive(false);
    cloudLayer = clouds;

    engine::Camera* cam = engine::Camera::main();
    if (!cam) cam = engine::FindObjectOfType<engine::Camera>();
    if (cam) {
        engine::Transform* eye = cam->transform();
        if (!engine::FindObjectOfType<SpeedStripes>(true)) {
            // Just covering the view at its depth (the run's field of view stays near the one of now).
            const float depth = std::max(cam->nearClipPlane * 2, 1.0f);
            // The visible height at a given depth is 2 * depth * tan(fov / 2); 2.2 adds a tenth as
            // margin. At depth 1 and 60 degrees that is 1.27 against 1.15 in view. The depth is at
            // least twice the near plane, so the quad is not clipped, and the floor on the aspect
            // keeps its width above zero.
            const float height = 2.2f * depth * std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad);
            const float width = height * std::max(cam->aspect(), 0.1f);
            GameObject* quad =
                MeshObject("SpeedStripes", eye, engine::Mesh::Quad({width, height}), nullptr, {0, 0, depth});
            auto* s = quad->AddComponent<SpeedStripes>();
            s->_renderer = quad->GetComponent<engine::MeshRenderer>();
            s->_OriginalMaterial = MovementModels::StripesMaterial();
            stripes = s;
        }
        // The name is the key: an arrow already under the camera is left as it is, and the arrow
        // field then stays empty.
        if (!eye->Find(Wall::ArrowName)) {
            auto material = engine::Material::Create("Unlit", engine::Color::white());
            GameObject* a = MeshObject(Wall::ArrowName, eye, MovementModels::Arrow(), material, {0, 0, 20});
            a->SetActive(false);
            arrow = a;
        }
    }

    // The states must exist by the time Build runs, because a missing one is skipped and built_
    // prevents another attempt.
    if (Flypack* flypack = Flypack::Instance()) {
        subscriptions_ += flypack->OnStart.Subscribe([this](bool) {
            // Only the pack depends on the runner's model; the clouds appear in flight either way.
            if (jetpackLook && !ModelHasJetpack()) jetpackLook->SetActive(true);
            if (cloudLayer) cloudLayer->SetActive(true);
        });
        subscriptions_ += flypack->OnStop.Subscribe([this] {
            if (jetpackLook) jetpackLook->SetActive(false);
            if (cloudLayer) cloudLayer->SetActive(false);
        });
    }
    // Spring and bound jumps share one pogo stick, so the same two handlers serve both.
    auto pogoOn = [this] {
        if (pogoLook) pogoLook->SetActive(true);
    };
    auto pogoOff = [this] {
        if (pogoLook) pogoLook->SetActive(false);
    };
    if (SpringJump* spring = SpringJump::Instance()) {
        subscriptions_ += spring->OnStart.Subscribe(pogoOn);
        subscriptions_ += spring->OnStop.Subscribe(pogoOff);
    }
    if (BoundJump* bound = BoundJump::Instance()) {
        subscriptions_ += bound->OnStart.Subscribe(pogoOn);
        subscriptions_ += bound->OnStop.Subscribe(pogoOff);
    }
    if (SpeedUp* speedUp = SpeedUp::Instance()) {
        subscriptions_ += speedUp->OnStart.Subscribe([this] {
            if (dashLook) dashLook->SetActive(true);
        });
        subscriptions_ += speedUp->OnStop.Subscribe([this] {
            if (dashLook) dashLook->SetActive(false);
        });
    }
    // The menu sequence hides everything, whichever mode was running and whether or not its stop
    // event came.
    if (Game* game = Game::Instance()) subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { HideAll(); });
}

void MovementModeLooks::Start() {
    Build();
}

void MovementModeLooks::OnDestroy() {
    // The handlers capture this object, so they must not outlive it.
    subscriptions_.Clear();
}

void MovementModeLooks::HideAll() {
    // The stripes and the arrow are left alone here.
    for (GameObject* go : {jetpackLook.get(), pogoLook.get(), dashLook.get(), cloudLayer.get()})
        if (go) go->SetActive(false);
}

void MovementModeLooks::Update() {
    if (!built_) Build();
    if (jetpackLook && jetpackLook->activeSelf())
        for (const auto& flame : flames_)
            if (flame) {
                // One factor for x and z keeps the flame round, while its length flickers
                // separately between 2.4 and 3.75.
                const float s = engine::Random::Range(0.85f, 1.15f);
                flame->SetLocalScale({1.2f * s, 3 * engine::Random::Range(0.8f, 1.25f), 1.2f * s});
            }
    if (cloudLayer && cloudLayer->activeSelf())
        if (const Character* c = Character::Instance()) {
            const Flypack* flypack = Flypack::Instance();
            // With the fallback height of 95 and the default depth of 38, the layer lies at 57.
            const float height = (flypack ? flypack->flyHeight : 95.0f) - cloudDepth;
            const float z = c->transform()->position().z + cloudAhead;
            TrackController* track = TrackController::Instance();
            // The track is asked for its x at the layer's z, not the runner's, so the layer is
            // centred on the stretch ahead. Without a track controller it stays at 0.
            const float x = track ? track->GetPosition(track->GetTrackX(1), z).x : 0.0f;
            cloudLayer->transform()->SetPosition({x, height, z});
        }
}
