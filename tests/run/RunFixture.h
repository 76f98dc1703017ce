#pragma once
// A small run scene for the run controller's tests: a three-lane fixture track with box obstacles, the character,
// its camera, the chaser, every character state, the revive object, the screen controller with the in-run screen
// and the revive offer, and the neighbouring singletons put back to rest between tests.

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "progression/Characters.h"
#include "progression/InAppManager.h"
#include "progression/PurchaseHandler.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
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
#include "run/SaveMeManager.h"
#include "run/SaveMePopup.h"
#include "services/MySDKManager.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "world/BoundJump.h"
#include "world/CoinMagnet.h"
#include "world/DoubleScoreMultiplier.h"
#include "world/FlagObject.h"
#include "world/Flypack.h"
#include "world/Helmet.h"
#include "world/Raft.h"
#include "world/SpeedUp.h"
#include "world/SpringJump.h"
#include "world/SuperShoes.h"
#include "world/Track.h"
#include "world/TrackController.h"
#include "world/TrackPiece.h"
#include "world/TraversingCity.h"
#include "world/WallWalking.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace runtest {

// Every call the run makes to its neighbours that the tests assert, in arrival order.
struct CallLog {
    std::vector<std::string> calls;
    engine::Subscriptions subs;

    void Watch(Game& game) {
        subs += MySDKManager::OnTracked().Subscribe([this](const std::string& name, const KVItems& entries) {
            std::string s = "track " + name;
            for (const auto& [k, v] : entries)
                s += " " + k + "=" + v;
            calls.push_back(s);
        });
        subs +=
            MySDKManager::OnVibrated().Subscribe([this](const std::string& ms) { calls.push_back("vibrate " + ms); });
        subs += TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int m) {
            if (t == TaskTarget::TimeDeath) return; // one per second; asserted on its own
            calls.push_back("task " + std::string(engine::EnumToString(t)) + " " + std::to_string(m));
        });
        subs += game.OnIntroRun.Subscribe([this] { calls.push_back("OnIntroRun"); });
        subs += game.OnGameStarted.Subscribe([this] { calls.push_back("OnGameStarted"); });
        subs += game.OnGameEnded.Subscribe([this] { calls.push_back("OnGameEnded"); });
        subs += game.OnMenuScreenShown.Subscribe([this] { calls.push_back("OnMenuScreenShown"); });
        subs += game.OnStageMenuSequence.Subscribe([this] { calls.push_back("OnStageMenuSequence"); });
        if (Revive* r = Revive::Instance()) {
            subs += r->OnRevive.Subscribe([this] { calls.push_back("OnRevive"); });
            subs += r->OnSwitchToRunning.Subscribe([this] { calls.push_back("OnSwitchToRunning"); });
        }
    }
    bool Has(const std::string& call) const {
        for (const auto& c : calls)
            if (c == call) return true;
        return false;
    }
    int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls)
            n += c == call;
        return n;
    }
    // Index of the first call equal to call at or after from; -1 when there is none.
    int Find(const std::string& call, int from = 0) const {
        for (int i = from; i < static_cast<int>(calls.size()); ++i)
            if (calls[i] == call) return i;
        return -1;
    }
    void Clear() { calls.clear(); }
};

// The neighbouring singletons at rest.
inline void ResetRunSingletons() {
    GameStats::ResetInstance();
    Helmet::ResetInstance();
    SuperShoes::ResetInstance();
    CoinMagnet::ResetInstance();
    DoubleScoreMultiplier::ResetInstance();
    Raft::ResetInstance();
    SaveMeManager::_numberOfUsedKeysInCurrentRun = 2;
    SaveMeManager::IS_PURCHASE_MADE_FROM_INGAME = false;
    SaveMeManager::IS_PURCHASE_RUNNING_INGAME = false;
    UIScreenController::isGetBtnPressed = false;
    MySDKManager::SetVideoChannel(nullptr);
    TasksManager::Instance().SetInRun(false);
    TasksManager::Instance().SetCombinedEntries({}, {});
    Upgrades::upgrades.clear();
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
}

// A temporary save folder, a fixed clock, a catalogue of one character and the board's upgrade entry.
class RunEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/run_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Clock::SetFixedUtc(engine::DateTime(2024, 3, 7, 18, 5, 9, 0, engine::DateTimeKind::Utc));
        ResetRunSingletons();
        SetFreeRevives(0);
        Upgrade board;
        board.durations = {10};
        Upgrades::upgrades[PropType::helmet] = board;
        Upgrade magnet;
        magnet.durations = {8};
        Upgrades::upgrades[PropType::coinmagnet] = magnet;
        Upgrade shoes;
        shoes.durations = {6};
        Upgrades::upgrades[PropType::supershoes] = shoes;
        Upgrade flypack;
        flypack.durations = {4};
        Upgrades::upgrades[PropType::flypack] = flypack;
        PlayerInfo::ResetInstance();
        PlayerInfo::Instance().SetCurrentCharacter("WoodMan");
    }
    // Built without the loading screen: the main menu comes up as after loading (a new engine clears the flag).
    static void AsAfterLoading() { LoadScene::finished = true; }
    void TearDown() override {
        LoadScene::finished = false;
        ResetRunSingletons();
        PlayerInfo::ResetInstance();
        Characters::SetDatabase(nullptr);
        engine::Clock::Reset();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    static void SetFreeRevives(int n) {
        auto db = std::make_shared<CharacterDatabase>();
        CharacterData c;
        c.characterID = "WoodMan";
        c.freeReviveCount = n;
        db->characters = {c};
        Characters::SetDatabase(db);
    }

    std::string dir;
};

// The run scene, built in code in an order that lets every part find the others when it wakes.
class RunScene : public RunEnvironment {
public:
    // Fixture obstacles: a box standing on the given lane at z (its near face at z - 10).
    struct Obstacle {
        int lane;
        float z;
    };

    void SetUp() override {
        RunEnvironment::SetUp();
        eng = std::make_unique<engine::Engine>();
        AsAfterLoading();
        script = std::make_shared<engine::ScriptedInput>();
        eng->GetSystem<engine::InputSystem>()->AddSource(script);
    }
    void TearDown() override {
        log.subs.Clear();
        eng.reset();
        RunEnvironment::TearDown();
    }

    void Build(const std::vector<Obstacle>& obstacles = {}) {
        using engine::GameObject;
        // Ground: solid, under the whole track.
        GameObject* ground = GameObject::Create("Ground");
        ground->SetTag("Ground");
        auto* groundBox = ground->AddComponent<engine::BoxCollider>();
        groundBox->size = {200, 2, 20000};
        groundBox->center = {0, -1, 9000};

        // The fixture track: three lanes 20 apart, lane 1 at x = 0, in the start city, with one long piece whose
        // boxes the track may hide after a revive. It wakes as a whole once its fields are set.
        GameObject* controllerGo = GameObject::Create("TrackController");
        trackController = controllerGo->AddComponent<TrackController>();
        GameObject* trackGo = GameObject::Create("Track");
        trackGo->SetActive(false);
        GameObject* left = GameObject::Create("Left", trackGo->transform());
        left->transform()->SetPosition({-20, 0, 0});
        GameObject* right = GameObject::Create("Right", trackGo->transform());
        right->transform()->SetPosition({20, 0, 0});
        track = trackGo->AddComponent<Track>();
        track->cityName = "Bangkok";
        track->trackLeft = left->transform();
        track->trackRight = right->transform();
        GameObject* pieceGo = GameObject::Create("Piece", trackGo->transform());
        piece = pieceGo->AddComponent<TrackPiece>();
        piece->zSize = 20000;
        for (const Obstacle& o : obstacles) {
            GameObject* box = GameObject::Create("train", pieceGo->transform());
            box->SetTag("HitTrain");
            box->SetLayer(3);
            box->transform()->SetPosition({-20.0f + 20.0f * static_cast<float>(o.lane), 15, o.z});
            auto* c = box->AddComponent<engine::BoxCollider>();
            c->size = {16, 30, 20};
            box->AddComponent<FlagObject>();
            boxes.push_back(box);
        }
        trackGo->SetActive(true);
        PlayerInfo::Instance().SetTutorialStep(1);

        // The character: a capsule mover with a trigger body.
        GameObject* characterGo = GameObject::Create("Character");
        characterGo->SetLayer(13);
        auto* mover = characterGo->AddComponent<engine::CharacterController>();
        mover->height = 10;
        mover->radius = 2;
        mover->center = {0, 5, 0};
        GameObject* body = GameObject::Create("Body", characterGo->transform());
        body->SetLayer(13);
        body->SetTag("Player");
        auto* bodyCollider = body->AddComponent<engine::CapsuleCollider>();
        bodyCollider->isTrigger = true;
        bodyCollider->height = 10;
        bodyCollider->radius = 3;
        bodyCollider->center = {0, 5, 0};
        character = characterGo->AddComponent<Character>();
        character->characterCollider = bodyCollider;

        GameObject* cameraGo = GameObject::Create("Camera");
        cameraGo->AddComponent<engine::Camera>();
        camera = cameraGo->AddComponent<CharacterCamera>();

        boss = GameObject::Create("Boss")->AddComponent<Boss>();
        GameObject* states = GameObject::Create("States");
        running = states->AddComponent<Running>();
        die = states->AddComponent<Die>();
        states->AddComponent<Flypack>();
        states->AddComponent<SpringJump>();
        states->AddComponent<BoundJump>();
        states->AddComponent<SpeedUp>();
        states->AddComponent<TraversingCity>();
        states->AddComponent<WallWalking>();
        revive = GameObject::Create("Revive")->AddComponent<Revive>();

        // The screens: the controller, the in-run screen and the revive offer with its buttons.
        GameObject* uiGo = GameObject::Create("UI");
        screens = uiGo->AddComponent<UIScreenController>();
        GameObject* ingameGo = GameObject::Create("IngameUI", uiGo->transform());
        ingameGo->SetActive(false);
        ingame = ingameGo->AddComponent<IngameScreen>();
        ingame->screenName = "IngameUI";
        GameObject* pause = GameObject::Create("Pause", ingameGo->transform());
        ingame->pauseButton = pause;

        GameObject* popupGo = GameObject::Create("SaveMePopup", uiGo->transform());
        popupGo->SetActive(false);
        popup = popupGo->AddComponent<SaveMePopup>();
        popup->screenName = SaveMePopup::PopupName;
        clock = popupGo->AddComponent<SaveMeAnimateClock>();
        popup->saveMeAnimateClock = clock;
        GameObject* keysGo = GameObject::Create("Keys", popupGo->transform());
        keysButton = keysGo->AddComponent<SaveMeButton>();
        keysButton->saveMePopup = popup;
        GameObject* freeGo = GameObject::Create("Free", popupGo->transform());
        freeButton = freeGo->AddComponent<SaveMeButton>();
        freeButton->saveMePopup = popup;
        GameObject* videoGo = GameObject::Create("Video", popupGo->transform());
        popup->UseKeysBtn = keysGo;
        popup->FreeBtn = freeGo;
        popup->WatchVideoBtn = videoGo;
        GameObject* cancelGo = GameObject::Create("Cancel", popupGo->transform());
        cancelButton = cancelGo->AddComponent<SaveMeCancelButton>();
        cancelButton->saveMePopup = popup;

        GameObject* currency = GameObject::Create("NotEnoughCurencyPopup", uiGo->transform());
        currency->SetActive(false);
        currencyPopup = currency->AddComponent<UIBaseScreen>();
        currencyPopup->screenName = "NotEnoughCurencyPopup";

        // The controller wakes last and takes every part.
        game = GameObject::Create("Game")->AddComponent<Game>();
        log.Watch(*game);
    }

    // Frames until pred holds (true) or the limit passes (false).
    template <class P> bool StepUntil(P pred, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (pred()) return true;
            eng->Step();
        }
        return pred();
    }
    void StepSeconds(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            eng->Step();
    }
    int64_t frame() const { return engine::Time::frameCount(); }
    int64_t next() const { return engine::Time::frameCount() + 1; }

    // The menu stage after start-up, then the main menu's start tap.
    void StartRun() {
        eng->Step();
        game->StartGame();
    }
    // Past the intro protection.
    void StartRunAndRun() {
        StartRun();
        ASSERT_TRUE(StepUntil([&] { return game->IsIntroEnd(); }, 200));
    }
    // A fatal hit the way the collision handling reports one.
    void Crash(const char* tag = "HitTrain") {
        character->lastHitTag = tag;
        character->NotifyCriticalHit();
    }
    // A box the track hid or switched off is out of the way.
    static bool Cleared(const engine::GameObject* box) {
        return !box->activeInHierarchy() || box->transform()->position().y < -500;
    }
    bool OfferOpen() const { return popup->isOpen() && screens->IsPopupActive(SaveMePopup::PopupName); }
    void CrashAndWaitForTheOffer() {
        Crash();
        ASSERT_TRUE(StepUntil([&] { return OfferOpen(); }, 400));
    }
    // A quick swipe of the first finger from the middle of the screen, starting next frame.
    void ScriptSwipe(engine::Vector2 delta, int64_t startFrame) {
        const engine::Vector2 from{270, 480};
        script->Swipe(from, {from.x + delta.x, from.y + delta.y}, startFrame, 3);
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::ScriptedInput> script;
    CallLog log;
    Track* track = nullptr;
    TrackController* trackController = nullptr;
    TrackPiece* piece = nullptr;
    std::vector<engine::GameObject*> boxes;
    Character* character = nullptr;
    CharacterCamera* camera = nullptr;
    Boss* boss = nullptr;
    Running* running = nullptr;
    Die* die = nullptr;
    Revive* revive = nullptr;
    UIScreenController* screens = nullptr;
    IngameScreen* ingame = nullptr;
    SaveMePopup* popup = nullptr;
    SaveMeAnimateClock* clock = nullptr;
    SaveMeButton* keysButton = nullptr;
    SaveMeButton* freeButton = nullptr;
    SaveMeCancelButton* cancelButton = nullptr;
    UIBaseScreen* currencyPopup = nullptr;
    Game* game = nullptr;
};

} // namespace runtest
