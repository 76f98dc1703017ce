#include "run/Tutorial.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/Layers.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "run/Character.h"
#include "run/DesignerValues.h"
#include "run/Game.h"
#include "ui/UIScreenController.h"
#include "ui/UISliderInController.h"
#include "ui/myTween.h"
#include "world/Helmet.h"
#include "world/TrackController.h"

#include <exception>
#include <functional>

ENGINE_REGISTER_COMPONENT(Tutorial);

using engine::Quaternion;
using engine::Vector3;

namespace {
int TutorialStep() {
    return PlayerInfo::Instance().tutorialStep();
}
} // namespace

void Tutorial::describe(engine::Fields& f) {
    f("displayText", displayText)("text", text)("displayMesh", displayMesh)("meshDir", meshDir)("time", time);
    f("allowHelmet", allowHelmet)("endTutorial", endTutorial);
}

void Tutorial::Awake() {
    // The arrow's tween divides by its length.
    EnsurePositive(time, 0.01f, "Tutorial.time", gameObject());
}

void Tutorial::Start() {
    game = Game::Instance();
    helmet = &Helmet::Instance();
    if (game && !hasInited) {
        character = game->character ? game->character.get() : Character::Instance();
        trackController = game->trackController ? game->trackController.get() : TrackController::Instance();
        hasInited = true;
    }
    if (TutorialStep() > 0) SetEnabled(false);
}

void Tutorial::Update() {
    if (TutorialStep() > 0) {
        SetEnabled(false);
        return;
    }
    // A flight passes high over the end volume without touching it; the tutorial still ends there, or the run
    // would keep its rules (frozen clock, returns to checkpoints) after its piece is gone.
    if (!endTutorial) return;
    auto* own = GetComponent<engine::Collider>();
    if (!own || !own->enabled()) return;
    if (!hasInited) Start();
    if (character && character->rolePosZ > own->bounds().max().z) EndTutorial();
}

void Tutorial::EndTutorial() {
    engine::Preferences::SetInt("IsNewPlayerStatus", 1);
    engine::Preferences::SetInt("NewPlayerFirstSaveStatus", 1);
    if (trackController) trackController->SetIsRunningOnTutorialTrack(false);
    PlayerInfo::Instance().SetTutorialStep(2);
    if (game) game->show20sAd = false;
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

void Tutorial::OnTriggerExit(engine::Collider& other) {
    // The city scenes' volumes start before the run scene exists: without this the end of the tutorial would never
    // reach the track, and the first run would stay on the tutorial's rules (frozen clock, no death) for good.
    if (!hasInited) Start();
    if (TutorialStep() <= 0) {
        // The volume stays armed for a later pass.
        if (character && character->stopColliding) return;
        if (other.gameObject()->layer() != Layers::Instance().Character) return;
        if (displayText) {
            try {
                if (auto* slider = UISliderInController::Instance()) slider->QueueMessage(Strings::Get(text));
            } catch (const std::exception& e) {
                engine::Log::Warning(std::string("Tutorial hint \"") + text + "\" has no text: " + e.what(),
                                     gameObject());
            }
        }
        if (displayMesh) StartRoutine(ShowMesh());
        if (helmet) helmet->isAllowed = allowHelmet;
        if (endTutorial) EndTutorial();
    }
    if (auto* own = GetComponent<engine::Collider>()) own->SetEnabled(false);
}

engine::GameObject* Tutorial::Mesh() {
    if (!_mesh)
        if (engine::Camera* camera = engine::Camera::main())
            if (engine::Transform* arrow = camera->transform()->Find("Arrow")) _mesh = arrow->gameObject();
    return _mesh.get();
}

engine::Routine Tutorial::ShowMesh() {
    // The finger of the tutorial panel points the same way on the screen while the hint lasts.
    if (UIScreenController* screens = UIScreenController::Instance()) {
        screens->ReadyTutorial();
        screens->ShowTutorial(nullptr, {0, -160, 0}, meshDir);
    }
    engine::GameObject* arrow = Mesh();
    if (!arrow) {
        co_await engine::WaitForSeconds(time);
        if (UIScreenController* after = UIScreenController::Instance()) after->HideTutorial();
        co_return;
    }
    engine::Ref<engine::GameObject> arrowRef(arrow);
    engine::Ref<Game> runGame = game;
    arrow->transform()->SetLocalRotation(Quaternion::AngleAxis(meshDir, Vector3::forward()) *
                                         Quaternion::AngleAxis(180, Vector3::up()));
    arrow->SetActive(true);
    const Vector3 base{0, 0, 20};
    std::function<void(float)> step = [arrowRef, runGame, base](float t) {
        engine::GameObject* a = arrowRef.get();
        if (!a) return;
        const Vector3 up = a->transform()->localRotation() * Vector3::up();
        a->transform()->SetLocalPosition(Vector3::LerpUnclamped(base - up * 5, base + up * 5, t));
        if (auto* r = a->GetComponent<engine::MeshRenderer>())
            if (auto m = r->material()) m->SetVector("_MainTex_Offset", {0, -0.035f * t, 0, 0});
        if (!runGame || !runGame->IsInGame.Value()) a->transform()->SetLocalPosition({1000, 1000, 0});
    };
    // Made before it is awaited: temporaries inside a co_await expression are not safe here.
    engine::Routine tween = myTween::To(time, std::move(step));
    co_await std::move(tween);
    if (arrowRef) arrowRef->SetActive(false);
    if (UIScreenController* after = UIScreenController::Instance()) after->HideTutorial();
}
