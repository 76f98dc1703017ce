// The runner: parses the command line, picks the backend and runs the game.

#include "Backend.h"
#include "CommandLine.h"
#include "CoreData.h"

#include "devtools/AutoPlaySession.h"
#include "devtools/DebugOverlays.h"
#include "engine/anim/AnimationSystem.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "run/GameScene.h"
#include "services/QuorvelSdk.h"
#include "ui/UIScreenController.h"
#include "widgets/UITemplates.h"
#include "world/PowerupDebugStart.h"
#include "world/TrackController.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "foundation/GlobalInit.h"
#include "foundation/Strings.h"
#include "progression/Achievements.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "progression/Upgrades.h"
#include "ui/UIBaseScreen.h"

#include <csignal>
#include <cstdio>
#include <string>

namespace {
// A screen or popup name stands for its template; anything else is a template path as it is.
std::string PreviewPath(const std::string& name) {
    for (const char* folder : {UIScreenController::ScreenFolder, UIScreenController::PopupFolder})
        if (engine::Resources::Exists(folder + name)) return folder + name;
    return name;
}

// Screen templates keep their root switched off until the controller shows them: the preview shows it.
bool RenderPreview(engine::Engine& eng, const std::string& name) {
    GlobalInit::LoadClipCatalogues();
    engine::GameObject* root = widgets::RenderTemplatePreview(eng, PreviewPath(name));
    if (!root) return false;
    // The game's tables are loaded before anything of the template wakes, as at start-up.
    Strings::SetLanguage(GlobalInit::English);
    TasksData::LoadFiles();
    Characters::LoadFile();
    DailyLandingAwards::LoadFile();
    Achievements::LoadFile();
    LevelExpManager::LoadFile();
    ChestsData::LoadFile();
    Upgrades::LoadFile();
    engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() != "Camera") t->GetChild(i)->gameObject()->SetActive(true);
    // A screen is set up and shown as the controller would, over the player's profile and the game's tables.
    if (UIBaseScreen* screen = root->GetComponentInChildren<UIBaseScreen>(false)) {
        screen->Init();
        screen->Show();
    }
    return true;
}
} // namespace

namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
} // namespace

int main(int argc, char** argv) {
    CommandLine cl = CommandLine::Parse(argc, argv);
    if (cl.help) {
        std::fputs(CommandLine::Usage(), stdout);
        return 0;
    }
    if (!cl.errors.empty()) {
        for (auto& e : cl.errors)
            std::fprintf(stderr, "runner: %s\n", e.c_str());
        std::fputs(CommandLine::Usage(), stderr);
        return 2;
    }
    engine::EngineOptions opt;
    opt.headless = cl.headless;
    opt.width = cl.width;
    opt.height = cl.height;
    opt.dataDir = cl.dataDir;
    if (cl.seed) {
        opt.seed = *cl.seed;
        opt.hasSeed = true;
    }
    auto platform = CreatePlatform(cl.headless, opt);
    bool headless = platform->headless();
    opt.headless = headless;
    engine::Engine eng(std::move(platform), opt);
    // Two instances on one data folder would overwrite each other's progress.
    const int dataLock = engine::Files::TryLockFolder(engine::Files::UserDataPath());
    if (dataLock < 0) {
        std::fprintf(stderr, "runner: the data folder %s is in use by another instance of the game; stopping\n",
                     engine::Files::UserDataPath().c_str());
        return 3;
    }
    // Saves go to a writer thread, so a slow disk never stalls a frame; the queue is flushed at quit.
    engine::Files::SetBackgroundWrites(true);
    // SIGTERM and SIGINT end the game as quitting does, so the last changes are saved.
    std::signal(SIGTERM, [](int) { g_stopSignal = 1; });
    std::signal(SIGINT, [](int) { g_stopSignal = 1; });
    auto stopOnSignal = eng.frameEnded.Subscribe([&] {
        if (g_stopSignal) eng.RequestQuit();
    });
    engine::Log::SetFile(engine::Files::UserDataPath());
    AttachDevices(eng, headless);
    // Bones are only posed where something is drawn.
    engine::AnimationSystem::SetPoseEvaluation(!headless);
    if (!cl.renderUi.empty() && !RenderPreview(eng, cl.renderUi)) return 1;
    if (!cl.screenshot.empty())
        ScheduleScreenshot(eng, cl.screenshot, cl.screenshotFrame >= 0 ? cl.screenshotFrame : 1);
    // A template preview stands alone: loading the first scene would remove it.
    if (!cl.city.empty()) TrackController::SetStartCityName(cl.city);
    if (cl.servicesDebug) Quorvel::QuorvelSdk::RequestDebugMode();
    if (cl.showFps) {
        engine::GameObject* fps = engine::GameObject::Create("FPS");
        engine::GameObject::DontDestroyOnLoad(fps);
        fps->AddComponent<FPS>();
    }
    if (cl.renderUi.empty()) {
        // Damaged core files would leave a loading screen or a run that never ends: stop here instead.
        const std::vector<std::string> problems = CoreData::Check(GlobalInit::FirstScene);
        for (const std::string& p : problems)
            std::fprintf(stderr, "runner: cannot start: %s\n", p.c_str());
        if (!problems.empty()) return 4;
        if (!GlobalInit::Boot()) {
            std::fprintf(stderr, "runner: cannot start: the first scene could not be loaded\n");
            return 4;
        }
    }
    // Once loading has finished the game scene is built: its menu stage shows the main menu with the play button.
    bool runPlaced = false;
    auto placeRun = eng.frameEnded.Subscribe([&] {
        if (runPlaced || !cl.renderUi.empty() || !LoadScene::finished) return;
        runPlaced = true;
        GameScene::BuildPlayable();
        // An unknown name is logged; the game goes on without the mode.
        if (!cl.powerup.empty()) (void)DebugStartPowerup(cl.powerup);
    });
    // --autoplay: the built-in player plays cl.runs whole runs (one line each on stdout), then the game quits.
    AutoPlaySession autoplay;
    if (cl.autoplay)
        autoplay.Follow(eng, cl.runs, cl.seed ? *cl.seed : static_cast<uint32_t>(engine::Random::Range(0, 1 << 30)),
                        [](const RunResult& r) {
                            std::printf("%s\n", r.ToLine().c_str());
                            std::fflush(stdout);
                        });
    int64_t frames = cl.frames >= 0 ? cl.frames : (opt.headless && !cl.autoplay ? 600 : -1);
    eng.Run(frames);
    eng.Shutdown();
    engine::Files::Flush();
    return engine::Log::ErrorCount() > 0 ? 1 : 0;
}
