/*
 * Plays whole runs and gathers their results through watcher_. There are two ways to use it: Boot
 * loads the game and Play steps the engine itself, or Follow hooks into the frames of an engine
 * that is run elsewhere and asks it to quit at the end. Boot attaches only the watcher, so for
 * Play the input has to come from elsewhere, such as AttachPlayer or Replay.
 */
#include "devtools/AutoPlaySession.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/headless/ScriptedInput.h"
#include "engine/input/InputSystem.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "run/Game.h"
#include "run/GameScene.h"
#include "ui/UIScreenController.h"
#include "world/SpawnUpgradeManager.h"

#include <utility>

void AutoPlaySession::SeedRandomSources(uint32_t seed) {
    seed_ = seed;
    engine::Random::InitState(seed);
    // The spawns draw from a generator of their own, seeded from the clock unless told otherwise.
    SpawnUpgradeManager::Instance().SetSeed(seed);
}

bool AutoPlaySession::OnMenuStage() {
    Game* game = Game::Instance();
    if (!game || !game->IsInTopMenu.Value() || game->IsInGame.Value()) return false;
    // Back on the main menu, past the game-over screen.
    UIScreenController* screens = UIScreenController::Instance();
    // Without a screen controller the Game flags alone decide.
    return !screens || (screens->GetTopScreenName() == "FrontUI" && screens->IsPopupQueueEmpty());
}

bool AutoPlaySession::Boot(uint32_t seed, int64_t maxFrames) {
    if (!engine::Engine::exists()) {
        engine::Log::Error("AutoPlaySession: no engine");
        return false;
    }
    engine::Engine& eng = engine::Engine::current();
    // The flag may still be true from an earlier load, and the loop below would then end without a
    // single step.
    LoadScene::finished = false;
    GlobalInit::Boot();
    int64_t frames = 0;
    while (!LoadScene::finished && frames < maxFrames) {
        eng.Step();
        ++frames;
    }
    if (!LoadScene::finished) {
        engine::Log::Error("AutoPlaySession: loading did not finish in " + std::to_string(maxFrames) + " frames");
        return false;
    }
    if (!GameScene::BuildPlayable()) {
        engine::Log::Error("AutoPlaySession: the run scene could not be built");
        return false;
    }
    SeedRandomSources(seed);
    // The scene's components wake and bind in the next frame.
    eng.Step();
    if (!AttachWatcher()) {
        engine::Log::Error("AutoPlaySession: the run scene has no run controller");
        return false;
    }
    return true;
}

bool AutoPlaySession::AttachWatcher() {
    return watcher_.Attach();
}

AutoPlayer* AutoPlaySession::AttachPlayer() {
    // The player is made and seeded once, and later calls return the same one. If attaching fails
    // the result is null, and the next call tries again.
    if (!player_) {
        player_ = AutoPlayer::Attach();
        if (player_) player_->Seed(seed_);
    }
    return player_.get();
}

std::vector<RunResult> AutoPlaySession::Play(int runs, int64_t maxFrames) {
    std::vector<RunResult> ended;
    if (!engine::Engine::exists()) return ended;
    engine::Engine& eng = engine::Engine::current();
    const size_t first = watcher_.results().size();
    // Results of earlier calls stay in the watcher, so counting starts behind them: with 2 there
    // and 3 runs asked for, wanted is 5 and the returned list begins at index 2.
    const size_t wanted = first + static_cast<size_t>(runs > 0 ? runs : 0);
    for (int64_t frame = 0; maxFrames < 0 || frame < maxFrames; ++frame) {
        // Enough results alone do not end the loop; it goes on until the main menu is back, so
        // that a next call starts from there. A negative maxFrames sets no limit.
        if (watcher_.results().size() >= wanted && OnMenuStage()) break;
        eng.Step();
        watcher_.Poll();
        if (eng.quitRequested()) break;
    }
    const auto& all = watcher_.results();
    for (size_t i = first; i < all.size(); ++i)
        ended.push_back(all[i]);
    return ended;
}

void AutoPlaySession::StartRecording() {
    recorder_.Clear();
    // The next frame becomes frame 0 of the recording: started at frame 100, an event of frame 105
    // is written as 4.
    recordStart_ = engine::Time::frameCount() + 1;
    recorder_.Start();
}

std::string AutoPlaySession::RecordedInput() const {
    std::vector<engine::ScriptedEvent> events = recorder_.events();
    // Shifts a copy, so the recorder's own events keep their absolute frames.
    for (auto& e : events)
        e.frame -= recordStart_;
    return engine::FormatInputScript(events);
}

void AutoPlaySession::Replay(std::shared_ptr<engine::ScriptedInput> script) {
    engine::InputSystem* input = engine::InputSystem::current();
    if (!input || !script) {
        engine::Log::Error("AutoPlaySession: nothing to replay, or no input system");
        return;
    }
    // Counts from the next frame, as StartRecording does, so that recorded frame numbers line up.
    script->SetFrameOffset(engine::Time::frameCount() + 1);
    input->AddSource(std::move(script));
}

void AutoPlaySession::Follow(engine::Engine& eng, int runs, uint32_t seed,
                             std::function<void(const RunResult&)> onRun) {
    // The handler uses this session and eng by reference, so both must outlive the subscription.
    follow_ = eng.frameEnded.Subscribe([this, &eng, runs, seed] {
        // Follow may be called before the run scene exists; attaching is tried again at each
        // frame's end until it succeeds.
        if (!watcher_.attached()) {
            if (!Game::Instance() || !AttachWatcher()) return;
            SpawnUpgradeManager::Instance().SetSeed(seed);
            AttachPlayer();
        }
        watcher_.Poll();
        if (static_cast<int>(watcher_.results().size()) >= runs && OnMenuStage()) eng.RequestQuit();
    });
    onRun_ = watcher_.runEnded.Subscribe([onRun = std::move(onRun)](const RunResult& r) {
        if (onRun) onRun(r);
    });
}
