#include "run/GameScene.h"

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/LayerMask.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/HighestScoreHelper.h"
#include "foundation/HighestScoreSystem.h"
#include "run/CameraCulling.h"
#include "run/CameraShakeController.h"
#include "run/CameraWobbleController.h"
#include "run/CharacterCamera.h"
#include "run/Die.h"
#include "run/FollowZ.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/Revive.h"
#include "ui/UIModelController.h"
#include "ui/UIScreenController.h"
#include "widgets/UIBatchBackend.h"
#include "widgets/UIRoot.h"
#include "widgets/UITemplates.h"
#include "world/CoinPool.h"
#include "world/PowerupDebugStart.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TrackModels.h"

#include <algorithm>
#include <string>

using engine::GameObject;
using engine::Vector3;

namespace {

bool AnyCityLoaded() {
    for (Track* t : engine::FindObjectsOfType<Track>(true))
        if (t->GetCity()) return true;
    return false;
}

GameObject* Spawn(const char* path, engine::Transform* parent) {
    GameObject* go = engine::Instantiate(engine::Assets::LoadTemplate(path), parent);
    if (!go) engine::Log::Error(std::string("The run scene's template ") + path + " could not be made.");
    return go;
}

// The run camera: the shared scene's (its rig and presets come from the camera template), else one from the
// template; a plain main camera of an older scene gets the component.
GameObject* RunCamera(engine::Transform* parent) {
    if (CharacterCamera* existing = engine::FindObjectOfType<CharacterCamera>(true)) return existing->gameObject();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (go->GetComponent<engine::Camera>()) {
            go->AddComponent<CharacterCamera>();
            return go;
        }
    if (GameObject* rig = Spawn(GameScene::CameraTemplate, parent))
        if (auto* camera = rig->GetComponentInChildren<CharacterCamera>(true)) return camera->gameObject();
    GameObject* go = GameObject::Create("Main Camera", parent);
    go->SetTag("MainCamera");
    go->AddComponent<engine::Camera>();
    go->AddComponent<engine::AudioListener>();
    go->AddComponent<CharacterCamera>();
    return go;
}

engine::Transform* Anchor(const char* name, engine::Transform* root) {
    GameObject* go = GameObject::Create(name, root);
    go->SetLayer(root->gameObject()->layer());
    return go->transform();
}

// The menu model viewer: its anchors stand in the interface, drawn by a camera of their own over the widgets and
// by no other camera.
void AddModelViewer(engine::Transform* uiRoot, GameObject* mainCamera) {
    const int layer = engine::LayerMask::NameToLayer("3DGUI");
    if (layer < 0) return;
    GameObject* go = GameObject::Create("ModelViewer", uiRoot);
    go->SetLayer(layer);
    GameObject* camGo = GameObject::Create("Camera", go->transform());
    camGo->SetLayer(layer);
    // Five world units in front of the models (the root's scale is 2 / 1280), as a near plane must be ahead.
    camGo->transform()->SetLocalPosition({0, 0, -3200});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 1;
    cam->nearClipPlane = 0.1f;
    cam->farClipPlane = 10;
    cam->clearFlags = engine::CameraClearFlags::Depth;
    cam->cullingMask = 1u << layer;
    cam->depth = widgets::UIBatchBackend::kLayerDepth + 1;
    auto* viewer = go->AddComponent<UIModelController>();
    auto anchor = [&](const char* name, Vector3 at) {
        GameObject* a = GameObject::Create(name, go->transform());
        a->SetLayer(layer);
        a->transform()->SetLocalPosition(at);
        return a;
    };
    viewer->CharacterAnchor = anchor("CharacterAnchor", {0, 60, 0});
    // Between a screen's title and its buttons, a little larger than the stored placement.
    viewer->CharacterAnchor->transform()->SetLocalScale({1.4f, 1.4f, 1.4f});
    viewer->GameOverAnchor = anchor("GameOverAnchor", {0, 0, 0});
    viewer->CelebrationPopupAnchor = anchor("CelebrationPopupAnchor", {0, 0, 0});
    viewer->TutorialPopupAnchor = anchor("TutorialPopupAnchor", {0, 0, 0});
    viewer->PauseScreenAnchor = anchor("PauseScreenAnchor", {0, 0, 0});
    if (auto* main = mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr)
        main->cullingMask &= ~(1u << layer);
}

CameraConfig MakeConfig(Vector3 position, Vector3 lookAt, float fov) {
    CameraConfig c;
    c.PositionOffset = position;
    c.LookAtOffset = lookAt;
    c.cameraFOV = fov;
    c.CameraClamp = {-20, 20};
    return c;
}

} // namespace

GameObject* GameScene::CreateRunScene() {
    GameObject* root = GameObject::Create("Run");
    engine::Transform* r = root->transform();
    // The horizon and the props the templates name are made by code.
    TrackModels::Register();

    if (!engine::FindObjectOfType<engine::Light>(true)) {
        GameObject* sun = GameObject::Create("Sun", r);
        sun->AddComponent<engine::Light>();
        sun->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));
    }
    // The tracks of the loaded cities register with the controller when it wakes.
    GameObject::Create("TrackController", r)->AddComponent<TrackController>();
    if (!AnyCityLoaded()) {
        // Without a city nothing is laid: a bare ground on "Default" keeps the runner up.
        GameObject* ground = GameObject::Create("Ground", r);
        ground->SetTag("Ground");
        ground->transform()->SetPosition({0, -5, 49000});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 10, 100000};
    }

    GameObject* runner = Spawn(RunnerTemplate, r);
    GameObject* camera = RunCamera(r);
    Spawn(ChaserTemplate, r);
    GameObject* stage = Spawn(MenuStageTemplate, r);
    if (!CoinPool::Instance()) Spawn(CoinPoolTemplate, r);
    Spawn(StatesTemplate, r);
    auto* revive = GameObject::Create("Revive", r)->AddComponent<Revive>();
    if (runner)
        if (engine::Transform* burst = runner->transform()->Find("ReviveParticle"))
            revive->reviveParticle = burst->gameObject()->GetComponent<engine::ParticleSystem>();
    // The horizon keeps level with the runner while a run lasts (the run controller switches it).
    if (GameObject* backdrop = Spawn(BackdropTemplate, r))
        if (auto* follow = backdrop->GetComponent<FollowZ>()) follow->target = runner ? runner->transform() : nullptr;
    if (!engine::FindObjectOfType<HighestScoreSystem>(true)) Spawn(HighestScoreHelper::SystemTemplatePath, r);

    // The screens: an interface root with the controller and its anchors, back to front.
    GameObject* uiRoot = widgets::CreateUIRoot("UI Root");
    uiRoot->transform()->SetParent(r, false);
    auto* screens = uiRoot->AddComponent<UIScreenController>();
    screens->backgroundAnchor = Anchor("Background", uiRoot->transform());
    screens->screenAnchor = Anchor("Screens", uiRoot->transform());
    screens->popupAnchor = Anchor("Popups", uiRoot->transform());
    screens->superPopupAnchor = Anchor("SuperPopups", uiRoot->transform());
    screens->root = uiRoot->GetComponent<widgets::UIRoot>();
    screens->MenuElements3D = stage;
    screens->mainCamera = camera ? camera->GetComponent<engine::Camera>() : nullptr;
    if (!engine::FindObjectOfType<UIModelController>(true)) AddModelViewer(uiRoot->transform(), camera);
    // The high-score chase slides in when a run begins and out when it is over.
    HighestScoreHelper* chase =
        HighestScoreHelper::Create(screens->screenAnchor.get(), {[] { return GameStats::Instance().score(); },
                                                                 []() -> engine::Event<>* {
                                                                     Game* game = Game::Instance();
                                                                     return game ? &game->OnGameStarted : nullptr;
                                                                 },
                                                                 []() -> engine::Event<>* {
                                                                     Game* game = Game::Instance();
                                                                     return game ? &game->OnStageMenuSequence : nullptr;
                                                                 }});
    // Made with the menu rather than with a run: it waits off screen until a run begins.
    if (chase) chase->GameOver();
    // The slide-in notices and hints stand over every screen.
    widgets::InstantiateUI("Prefabs/SlideInNotices", uiRoot->transform());

    // The movement modes' models and looks, where the scene has none of its own.
    PowerupDebugStart::EnsureContent(r);

    // The controller wakes last and takes every part; the menu stage it starts shows the main menu.
    GameObject::Create("Game", r)->AddComponent<Game>();
    return root;
}

GameObject* GameScene::BuildPlayable() {
    GameObject* root = CreateRunScene();
    if (!root) return nullptr;
    if (auto* runCamera = root->GetComponentInChildren<CharacterCamera>(true))
        AddCameraParts(*runCamera);
    else if (auto* sceneCamera = CharacterCamera::Instance())
        AddCameraParts(*sceneCamera);
    // The scenes' pieces are built: their templates go, unless something holds one to make more.
    engine::Assets::ForgetUnheldTemplates();
    return root;
}

void GameScene::AddCameraParts(CharacterCamera& runCamera) {
    GameObject* camGo = runCamera.gameObject();
    if (!runCamera.CameraShakeController)
        runCamera.CameraShakeController = camGo->GetComponent<CameraShakeController>()
                                              ? camGo->GetComponent<CameraShakeController>()
                                              : camGo->AddComponent<CameraShakeController>();
    if (!runCamera.CameraWobbleController)
        runCamera.CameraWobbleController = camGo->GetComponent<CameraWobbleController>()
                                               ? camGo->GetComponent<CameraWobbleController>()
                                               : camGo->AddComponent<CameraWobbleController>();
    if (!camGo->GetComponent<CameraCulling>()) camGo->AddComponent<CameraCulling>();
    if (auto* cam = runCamera.Camera()) cam->farClipPlane = std::max(cam->farClipPlane, 2500.0f);
    // A camera of the template has its presets; a bare one gets the same numbers.
    if (runCamera.currentCameraFollowPlayerConfig.NormalConfig.cameraFOV <= 0) ApplyCameraPresets(runCamera);
}

void GameScene::ApplyCameraPresets(CharacterCamera& camera) {
    CameraFollowPlayerConfig& presets = camera.currentCameraFollowPlayerConfig;
    presets.NormalConfig = MakeConfig({0, 28, -42}, {0, 8, 40}, 27);
    presets.FlyingConfig = MakeConfig({0, 36, -50}, {0, 4, 40}, 29);
    presets.SpringConfig = MakeConfig({0, 40, -55}, {0, 0, 40}, 30);
    presets.OverdriveConfig = MakeConfig({0, 24, -48}, {0, 8, 50}, 31);
    presets.TunnelCenterConfig = MakeConfig({0, 18, -36}, {0, 10, 40}, 27);
    presets.WallConfig = MakeConfig({0, 30, -45}, {0, 8, 40}, 28);
    presets.BoundConfig = presets.SpringConfig;
    camera.FOVBlendSpeed = 5;
    camera.SetCameraToNormal();
}
