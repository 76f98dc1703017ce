#include "run/RunAutostart.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "run/Boss.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Die.h"
#include "run/Game.h"
#include "run/Revive.h"
#include "run/Running.h"
#include "run/SaveMeAnimateClock.h"
#include "run/SaveMeButton.h"
#include "run/SaveMeCancelButton.h"
#include "run/SaveMePopup.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "world/BoundJump.h"
#include "world/FlagObject.h"
#include "world/Flypack.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TrackPiece.h"
#include "world/TraversingCity.h"
#include "world/WallWalking.h"

#include <iterator>
#include <memory>

ENGINE_REGISTER_COMPONENT(RunAutostart);

using engine::GameObject;
using engine::Vector3;

void RunAutostart::describe(engine::Fields& f) {
    f("startDelay", startDelay);
}

void RunAutostart::Update() {
    Game* game = Game::Instance();
    if (!game) return;

    // The revive offer from the keyboard.
    if (UIScreenController* screens = UIScreenController::Instance()) {
        auto* offer = dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
        if (offer && offer->isOpen()) {
            if (engine::Input::GetKeyDown(engine::KeyCode::Return) && offer->UseKeysBtn)
                if (auto* keys = offer->UseKeysBtn->GetComponent<SaveMeButton>()) keys->OnClick();
            if (engine::Input::backPressed() && offer->timeLeft < 9) SaveMeCancelButton::CloseSaveMe();
        }
    }

    if (game->IsInTopMenu.Value() && !game->IsInGame.Value()) {
        menuTime_ += engine::Time::unscaledDeltaTime();
        if (menuTime_ >= startDelay) {
            menuTime_ = 0;
            ++runsStarted;
            game->StartGame();
        }
    } else {
        menuTime_ = 0;
    }
}

namespace {
void AddBoxMesh(GameObject* go, std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> material) {
    go->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
}

void AddBoxMesh(GameObject* go, Vector3 size, engine::Color color) {
    AddBoxMesh(go, engine::Mesh::Box(size), engine::Material::Create("Lit", color));
}
} // namespace

GameObject* RunAutostart::CreateRunScene() {
    GameObject* root = GameObject::Create("Run");
    engine::Transform* r = root->transform();

    GameObject* sun = GameObject::Create("Sun", r);
    sun->AddComponent<engine::Light>();
    sun->transform()->SetRotation(engine::Quaternion::Euler(50, -30, 0));

    // Ground and three lanes 20 apart, lane 1 at x = 0.
    constexpr float length = 40000;
    GameObject* ground = GameObject::Create("Ground", r);
    ground->SetTag("Ground");
    ground->transform()->SetPosition({0, -1, length / 2 - 100});
    ground->AddComponent<engine::BoxCollider>()->size = {80, 2, length};
    AddBoxMesh(ground, {80, 2, length}, engine::Color(0.45f, 0.42f, 0.38f, 1));
    for (int lane = 0; lane < 3; ++lane) {
        GameObject* rail = GameObject::Create("Rail", r);
        rail->transform()->SetPosition({-20.0f + 20.0f * static_cast<float>(lane), 0.05f, length / 2 - 100});
        AddBoxMesh(rail, engine::Mesh::Box({6, 0.1f, length}),
                   engine::Material::Create("Lit", engine::Color(0.3f, 0.25f, 0.2f, 1)));
    }
    GameObject::Create("TrackController", r)->AddComponent<TrackController>();
    // The start city's track with one long piece of boxes to dodge: one every 220 units from z = 600, on a lane
    // that follows a fixed pattern. It wakes as a whole once its fields are set.
    // A track is the root of its pieces.
    GameObject* trackGo = GameObject::Create("Track");
    trackGo->SetActive(false);
    GameObject* left = GameObject::Create("Left", trackGo->transform());
    left->transform()->SetPosition({-20, 0, 0});
    GameObject* right = GameObject::Create("Right", trackGo->transform());
    right->transform()->SetPosition({20, 0, 0});
    auto* track = trackGo->AddComponent<Track>();
    track->cityName = StartCity;
    track->trackLeft = left->transform();
    track->trackRight = right->transform();
    GameObject* pieceGo = GameObject::Create("Piece", trackGo->transform());
    auto* piece = pieceGo->AddComponent<TrackPiece>();
    piece->zSize = length;
    auto boxMesh = engine::Mesh::Box({16, 30, 20});
    auto boxMaterial = engine::Material::Create("Lit", engine::Color(0.75f, 0.2f, 0.15f, 1));
    static constexpr int pattern[] = {1, 0, 2, 2, 1, 0, 1, 2, 0, 0, 1, 2};
    int i = 0;
    for (float z = 600; z < length - 500; z += 220, ++i) {
        GameObject* box = GameObject::Create("train", pieceGo->transform());
        box->SetTag("HitTrain");
        box->SetLayer(3);
        const int lane = pattern[i % std::size(pattern)];
        box->transform()->SetPosition({-20.0f + 20.0f * static_cast<float>(lane), 15, z});
        box->AddComponent<engine::BoxCollider>()->size = {16, 30, 20};
        box->AddComponent<FlagObject>();
        AddBoxMesh(box, boxMesh, boxMaterial);
    }
    trackGo->SetActive(true);

    // The character: a capsule mover with a trigger body and a visible capsule.
    GameObject* characterGo = GameObject::Create("Character", r);
    characterGo->SetLayer(13);
    auto* mover = characterGo->AddComponent<engine::CharacterController>();
    mover->height = 10;
    mover->radius = 2;
    mover->center = {0, 5, 0};
    GameObject* body = GameObject::Create("Body", characterGo->transform());
    body->SetLayer(13);
    auto* bodyCollider = body->AddComponent<engine::CapsuleCollider>();
    bodyCollider->isTrigger = true;
    bodyCollider->height = 10;
    bodyCollider->radius = 3;
    bodyCollider->center = {0, 5, 0};
    GameObject* model = GameObject::Create("Model", characterGo->transform());
    model->transform()->SetLocalPosition({0, 5, 0});
    model->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Capsule(2.5f, 10));
    model->AddComponent<engine::MeshRenderer>()->SetMaterial(
        engine::Material::Create("Lit", engine::Color(0.2f, 0.5f, 0.9f, 1)));
    auto* character = characterGo->AddComponent<Character>();
    character->characterCollider = bodyCollider;

    GameObject* cameraGo = GameObject::Create("Camera", r);
    cameraGo->SetTag("MainCamera");
    cameraGo->AddComponent<engine::Camera>();
    cameraGo->AddComponent<CharacterCamera>();

    GameObject::Create("Boss", r)->AddComponent<Boss>();
    GameObject* states = GameObject::Create("States", r);
    states->AddComponent<Running>();
    states->AddComponent<Die>();
    states->AddComponent<Flypack>();
    states->AddComponent<SpringJump>();
    states->AddComponent<BoundJump>();
    states->AddComponent<SpeedUp>();
    states->AddComponent<TraversingCity>();
    states->AddComponent<WallWalking>();
    GameObject::Create("Revive", r)->AddComponent<Revive>();

    // The screens the run calls: the in-run screen and the revive offer with its buttons.
    GameObject* uiGo = GameObject::Create("UI", r);
    uiGo->AddComponent<UIScreenController>();
    GameObject* ingameGo = GameObject::Create("IngameUI", uiGo->transform());
    ingameGo->SetActive(false);
    auto* ingame = ingameGo->AddComponent<IngameScreen>();
    ingame->screenName = IngameScreen::ScreenName;
    GameObject* popupGo = GameObject::Create("SaveMePopup", uiGo->transform());
    popupGo->SetActive(false);
    auto* popup = popupGo->AddComponent<SaveMePopup>();
    popup->screenName = SaveMePopup::PopupName;
    popup->saveMeAnimateClock = popupGo->AddComponent<SaveMeAnimateClock>();
    GameObject* keysGo = GameObject::Create("Keys", popupGo->transform());
    keysGo->AddComponent<SaveMeButton>()->saveMePopup = popup;
    GameObject* freeGo = GameObject::Create("Free", popupGo->transform());
    freeGo->AddComponent<SaveMeButton>()->saveMePopup = popup;
    GameObject* videoGo = GameObject::Create("Video", popupGo->transform());
    popup->UseKeysBtn = keysGo;
    popup->FreeBtn = freeGo;
    popup->WatchVideoBtn = videoGo;
    GameObject::Create("Cancel", popupGo->transform())->AddComponent<SaveMeCancelButton>()->saveMePopup = popup;

    // The controller wakes last and takes every part.
    GameObject* gameGo = GameObject::Create("Game", r);
    gameGo->AddComponent<Game>();
    gameGo->AddComponent<RunAutostart>();
    return root;
}
