// The runner: parses the command line, picks the backend and runs the game.

#include "Backend.h"
#include "CommandLine.h"

#include "devtools/AutoPlaySession.h"
#include "engine/anim/AnimationSystem.h"
#include "foundation/GlobalInit.h"
#include "foundation/LoadScene.h"
#include "run/GameScene.h"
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
#include "progression/DailyLandingAwards.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "ui/UIBaseScreen.h"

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
    engine::GameObject* root = widgets::RenderTemplatePreview(eng, PreviewPath(name));
    if (!root) return false;
    engine::Transform* t = root->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (t->GetChild(i)->gameObject()->name() != "Camera") t->GetChild(i)->gameObject()->SetActive(true);
    // A screen is set up and shown as the controller would, over the player's profile and the game's tables.
    if (UIBaseScreen* screen = root->GetComponentInChildren<UIBaseScreen>(false)) {
        Strings::SetLanguage(GlobalInit::English);
        TasksData::LoadFiles();
        Characters::LoadFile();
        DailyLandingAwards::LoadFile();
        Achievements::LoadFile();
        LevelExpManager::LoadFile();
        screen->Init();
        screen->Show();
    }
    return true;
}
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
    engine::Log::SetFile(engine::Files::UserDataPath());
    AttachDevices(eng, headless);
    // Bones are only posed where something is drawn.
    engine::AnimationSystem::SetPoseEvaluation(!headless);
    if (!cl.renderUi.empty() && !RenderPreview(eng, cl.renderUi)) return 1;
    if (!cl.screenshot.empty())
        ScheduleScreenshot(eng, cl.screenshot, cl.screenshotFrame >= 0 ? cl.screenshotFrame : 1);
    // A template preview stands alone: loading the first scene would remove it.
    if (!cl.city.empty()) TrackController::SetStartCityName(cl.city);
    if (cl.renderUi.empty()) GlobalInit::Boot();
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
    return engine::Log::ErrorCount() > 0 ? 1 : 0;
}
