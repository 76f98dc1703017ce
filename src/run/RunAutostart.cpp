/*
 * Starts runs from the menu stage, answers the revive offer from keyboard or touch, and can build
 * a whole run scene in code. Update() deals with an open offer first, then counts real time on the
 * menu stage until the delay has passed or a tap is accepted, and asks the controller to start.
 * CreateRunScene() puts track, runner, chaser, states and screens under one root; the controller
 * comes near the end because it collects those parts, and an instance of this component goes
 * beside it.
 */
#include "run/RunAutostart.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "foundation/HighestScoreHelper.h"
#include "foundation/HighestScoreSystem.h"
#include "foundation/PlayerInfo.h"
#include "run/Boss.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Die.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/Revive.h"
#include "run/Running.h"
#include "run/SaveMeAnimateClock.h"
#include "run/SaveMeButton.h"
#include "run/SaveMeCancelButton.h"
#include "run/SaveMePopup.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "widgets/UITemplates.h"
#include "world/BoundJump.h"
#include "world/Flypack.h"
#include "world/PowerupDebugStart.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TraversingCity.h"
#include "world/WallWalking.h"

#include <algorithm>
#include <string>

ENGINE_REGISTER_COMPONENT(RunAutostart);

using engine::GameObject;
using engine::Vector3;

void RunAutostart::describe(engine::Fields& f) {
    f("startByItself", startByItself)("skipTutorial", skipTutorial)("startDelay", startDelay)("tapDelay", tapDelay);
}

bool RunAutostart::TapBegan() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Space)) return true;
    const auto& touches = engine::Input::touches();
    // The keyboard's virtual finger also produces touches, so it is told apart by its id; without
    // that test an arrow swipe would read as a tap.
    return std::any_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Began && t.fingerId != engine::Input::virtualFingerId;
    });
}

void RunAutostart::Update() {
    Game* game = Game::Instance();
    if (!game) return;

    // The revive offer: Return pays with keys; the back key or a tap declines, from one second on.
    if (UIScreenController* screens = UIScreenController::Instance()) {
        // The cast gives null when no such popup is cached, which skips the whole block.
        auto* offer = dynamic_cast<SaveMePopup*>(screens->GetScreenFromCache(SaveMePopup::PopupName));
        if (offer && offer->isOpen()) {
            // Paying is tested first, so Return wins over a decline in the same frame. The limit
            // on timeLeft keeps a tap made just as the offer opens from closing it at once.
            if (engine::Input::GetKeyDown(engine::KeyCode::Return) && offer->UseKeysBtn) {
                if (auto* keys = offer->UseKeysBtn->GetComponent<SaveMeButton>()) keys->OnClick();
            } else if ((engine::Input::backPressed() || TapBegan()) && offer->timeLeft < 9) {
                SaveMeCancelButton::CloseSaveMe();
            }
        }
    }

    // Leaving the menu stage clears the clock, so the next visit waits its full delay again.
    if (!game->IsInTopMenu.Value() || game->IsInGame.Value()) {
        menuTime_ = 0;
        return;
    }
    menuTime_ += engine::Time::unscaledDeltaTime();
    // With the default delays a self-start comes after 1 s. In tap mode a tap at 0.2 s is lost,
    // because taps are not remembered, while one at 0.4 s starts the run.
    const bool start = startByItself ? menuTime_ >= startDelay : menuTime_ >= tapDelay && TapBegan();
    if (!start) return;
    // Cleared before the start call, so if the controller still reports the menu in the next
    // frame, a full delay has to pass before another start.
    menuTime_ = 0;
    ++runsStarted;
    engine::Log::Info("Run " + std::to_string(runsStarted) + " starts");
    // Written before StartGame(), so the run about to begin already sees the new step. Profiles at
    // a step other than 0 are left alone.
    if (skipTutorial && PlayerInfo::Instance().tutorialStep() == 0) PlayerInfo::Instance().SetTutorialStep(2);
    game->StartGame();
}

namespace {

bool AnyCityLoaded() {
    // A track without a city does not count, so loose tracks do not prevent the fallback ground.
    for (Track* t : engine::FindObjectsOfType<Track>(true))
        if (t->GetCity()) return true;
    return false;
}

GameObject* Spawn(const char* path, engine::Transform* parent) {
    GameObject* go = engine::Instantiate(engine::Assets::LoadTemplate(path), parent);
    // A failed template is logged and null returned. The callers here ignore the result, so the
    // rest of the scene is still built without that part.
    if (!go) engine::Log::Error(std::string("The run scene's template ") + path + " could not be made.");
    return go;
}

// The scene's main camera (the shared scene has one, with the listener) becomes the run camera.
GameObject* RunCamera(engine::Transform* parent) {
    // A tagged camera that already has the run component is passed over, so it does not get a
    // second one. A reused camera keeps its place in the hierarchy; a new one goes under parent.
    for (GameObject* go : GameObject::FindGameObjectsWithTag("MainCamera"))
        if (go->GetComponent<engine::Camera>() && !go->GetComponent<CharacterCamera>()) {
            go->AddComponent<CharacterCamera>();
            return go;
        }
    GameObject* go = GameObject::Create("Main Camera", parent);
    go->SetTag("MainCamera");
    go->AddComponent<engine::Camera>();
    go->AddComponent<engine::AudioListener>();
    go->AddComponent<CharacterCamera>();
    return go;
}

} // namespace

GameObject* RunAutostart::CreateRunScene() {
    GameObject* root = GameObject::Create("Run");
    engine::Transform* r = root->transform();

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
        // The box is 10 high and centred at y = -5, so its top lies at y = 0. Along z it reaches
        // from 49000 - 50000 = -1000 to 99000, which leaves ground behind the start as well.
        ground->transform()->SetPosition({0, -5, 49000});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 10, 100000};
    }

    Spawn(RunnerTemplate, r);
    RunCamera(r);
    Spawn(ChaserTemplate, r);
    Spawn(MenuStageTemplate, r);
    Spawn(CoinPoolTemplate, r);

    GameObject* states = GameObject::Create("States", r);
    // Running looks for the controller and the character again in Start() and Begin(), so it can
    // be created before the controller exists.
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
    // The in-run screen is an interface root of its own, shown while a run is on; it carries the high-score chase.
    GameObject* ingameGo = widgets::CreateUIRoot(IngameScreen::ScreenName);
    // Switched off before the component goes on, so the screen is not showing while its parent and
    // name are still being set.
    ingameGo->SetActive(false);
    ingameGo->transform()->SetParent(uiGo->transform(), false);
    auto* ingame = ingameGo->AddComponent<IngameScreen>();
    ingame->screenName = IngameScreen::ScreenName;
    if (!engine::FindObjectOfType<HighestScoreSystem>(true)) Spawn(HighestScoreHelper::SystemTemplatePath, r);
    // The controller is created further down, so the chase receives functions that look it up when
    // called, not a pointer taken now. They return null as long as there is no controller.
    HighestScoreHelper::Create(ingameGo->transform(), {[] { return GameStats::Instance().score(); },
                                                       []() -> engine::Event<>* {
                                                           Game* game = Game::Instance();
                                                           return game ? &game->OnGameStarted : nullptr;
                                                       },
                                                       // Hides the chase once the run is over; a revive goes on.
                                                       []() -> engine::Event<>* {
                                                           Game* game = Game::Instance();
                                                           return game ? &game->OnStageMenuSequence : nullptr;
                                                       }});
    GameObject* popupGo = GameObject::Create("SaveMePopup", uiGo->transform());
    // Off while the clock, the buttons and the name are wired below, so the popup is complete
    // before it is opened.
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

    // The movement modes' helpers, pickups and looks, where the scene has none of its own.
    PowerupDebugStart::EnsureContent(r);

    // The controller wakes last and takes every part.
    GameObject* gameGo = GameObject::Create("Game", r);
    gameGo->AddComponent<Game>();
    gameGo->AddComponent<RunAutostart>();
    return root;
}
