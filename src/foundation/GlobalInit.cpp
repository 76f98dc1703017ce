#include "foundation/GlobalInit.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/ClipCache.h"
#include "foundation/Layers.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "progression/Achievements.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/InAppManager.h"
#include "progression/LevelExpManager.h"
#include "progression/TaskTarget.h"
#include "progression/TasksData.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "world/PickupModels.h"
#include "world/TrackModels.h"

#include <cstdlib>
#include <exception>

ENGINE_REGISTER_COMPONENT(GlobalInit);

namespace {

engine::Ref<GlobalInit>& instance() {
    static engine::Ref<GlobalInit> i;
    return i;
}

// The clip catalogues: every clip a scene file or the code names.
constexpr const char* kClipCatalogues[] = {"audio/sounds", "audio/music", "audio/loops"};

constexpr const char* kFistInstallDate = "FistInstallDate";
constexpr const char* kPlayerHasLevel = "PlayerHasLevel";

} // namespace

GlobalInit* GlobalInit::Instance() {
    return instance().get();
}

engine::Event<const std::string&>& GlobalInit::OnStep() {
    static engine::Event<const std::string&> e;
    return e;
}

bool GlobalInit::Boot(const std::string& firstScene) {
    // What scene files name must exist before the first scene: the clips and the world's models.
    LoadClipCatalogues();
    TrackModels::Register();
    PickupModels::Register();
    return engine::SceneManager::LoadScene(firstScene, engine::LoadSceneMode::Single) != nullptr;
}

void GlobalInit::LoadClipCatalogues() {
    // The clips stand at once; their samples are read or synthesised off the main thread.
    for (const char* catalogue : kClipCatalogues)
        ClipCache::LoadCatalogue(catalogue, ClipCache::Mode::InBackground);
}

void GlobalInit::describe(engine::Fields& f) {
    std::string format = documentFormat == Strings::DocumentFormat::CSV ? "CSV" : "TXT";
    f("debug", debug)("cityScenename", cityScenename)("citiesScenename", citiesScenename)("documentFormat", format);
    if (f.reading()) {
        if (format == "CSV")
            documentFormat = Strings::DocumentFormat::CSV;
        else if (format == "TXT")
            documentFormat = Strings::DocumentFormat::TXT;
        else
            f.context().Error("unknown document format \"" + format + "\"");
    }
}

void GlobalInit::Awake() {
    auto step = [](const char* name) { OnStep().Raise(name); };

    step("Instance");
    if (!instance()) instance() = this;

    step("SDKInitialize");
    MySDKManager::SDKInitialize();

    step("TargetFrameRate");
    if (engine::Engine::exists()) engine::Engine::current().targetFrameRate = 60;

    // The window is made portrait and never rotates, so portrait-only needs nothing more here.
    step("Orientation");

    step("DontDestroyOnLoad");
    engine::GameObject::DontDestroyOnLoad(gameObject());

    step("LoadStartTime");
    loadStartTime = engine::Time::realtimeSinceStartup();

    step("TrackLoadStart");
    MySDKManager::TrackLoadStart();

    step("RegisterErrorListener");
    MySDKManager::RegisterErrorListener();

    step("Language");
    try {
        Strings::SetLanguage(SelectLanguage());
    } catch (const std::exception& e) {
        // An incomplete language table ends the start-up here; the game goes on without what follows.
        engine::Log::Error(std::string("Start-up stopped: the language table could not be loaded: ") + e.what(),
                           gameObject());
        return;
    }

    step("TasksData");
    TasksData::LoadFiles();
    step("Upgrades");
    Upgrades::LoadFile();
    step("Characters");
    Characters::LoadFile();
    step("ChestsData");
    ChestsData::LoadFile();
    step("CharacterThemes");
    CharacterThemes::LoadFile();
    step("DailyLandingAwards");
    DailyLandingAwards::LoadFile();
    step("Achievements");
    Achievements::LoadFile();
    step("LevelExpManager");
    LevelExpManager::LoadFile();

    step("InAppManager");
    InAppManager::Init();

    step("Layers");
    Layers::Init();

    step("FirstInstall");
    settleFirstInstall();

    step("OutfitMigration");
    PlayerInfo& profile = PlayerInfo::Instance();
    if (profile.currentCharacter() == "10" && profile.currentThemeIndex() == 1) {
        profile.SetCurrentCharacter("WoodMan");
        profile.SetCurrentThemeIndex(0);
    }

    step("OpenGameAppAmount");
    profile.SetOpenGameAppAmount(profile.OpenGameAppAmount() + 1);

    step("DailyCounters");
    updateDailyCounters();
}

std::string GlobalInit::SelectLanguage() {
    const char* lang = std::getenv("LANG");
    engine::Log::Info(std::string("System language: ") + (lang && *lang ? lang : "unknown"));
    Strings::SetDocumentFormat(documentFormat);
    // The widget toolkit has no texts of its own to localise.
    return English;
}

void GlobalInit::settleFirstInstall() {
    // Both keys are read before either is written.
    const bool installedBefore = engine::Preferences::HasKey(kFistInstallDate);
    const bool hasLevel = engine::Preferences::HasKey(kPlayerHasLevel);
    PlayerInfo& profile = PlayerInfo::Instance();
    if (!installedBefore && profile.loadedFromSave()) {
        // The preferences were lost but the save file was read: no first install, and the level stays.
        engine::Log::Warning("The preferences had no install record; the saved profile's progress is kept");
        engine::Preferences::SetInt(kFistInstallDate, 1);
        if (!hasLevel) engine::Preferences::SetInt(kPlayerHasLevel, 1);
        profile.CheckOnlineNewDayOpen();
        if (profile.tutorialCompleted()) profile.SetTutorialStep(3);
    } else if (installedBefore) {
        if (!hasLevel) {
            // An install from before the player level existed.
            profile.SetAmountOfLevel(profile.currentTaskSet() + 1);
            engine::Preferences::SetInt(kPlayerHasLevel, 2);
        }
        profile.CheckOnlineNewDayOpen();
        if (profile.tutorialCompleted()) profile.SetTutorialStep(3);
    } else {
        if (!hasLevel) {
            profile.SetAmountOfLevel(1);
            engine::Preferences::SetInt(kPlayerHasLevel, 1);
        }
        engine::Preferences::SetInt(kFistInstallDate, 1);
        profile.SetFirstInstallDate(engine::Clock::UtcNow());
        profile.SetIsNewPlayer(true);
        TasksManager::Instance().PlayerDidThis(TaskTarget::HaveCharacters, 1, -1);
    }
}

void GlobalInit::updateDailyCounters() {
    PlayerInfo& profile = PlayerInfo::Instance();
    const engine::DateTime now = engine::Clock::UtcNow();
    // Calendar days from the last play to today; negative when the clock went back.
    const int64_t d = (now.Date().ticks - profile.lastPlayDate().Date().ticks) / engine::TimeSpan::TicksPerDay;
    if (d == 0) {
        profile.SetPlayDailyTimes(profile.playDailyTimes() + profile.playOnceTimes());
        profile.SetOpenAppCountDaily(profile.openAppCountDaily() + 1);
    } else if (d == 1) {
        profile.SetLastPlayDate(now);
        profile.SetPlayDailyTimes(0);
    } else {
        profile.SetLastPlayDate(now);
        profile.SetPlayDailyTimes(0);
        profile.SetOpenAppCountDaily(1);
    }
}

void GlobalInit::Start() {
    MySDKManager::TrackFirstFrame();
    StartRoutine(WaitForLoadingCompleteAndReport());
}

engine::Routine GlobalInit::WaitForLoadingCompleteAndReport() {
    while (!LoadScene::finished)
        co_await engine::NextFrame{};
    MySDKManager::TrackLoadEnd(engine::Time::realtimeSinceStartup() - loadStartTime);
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.UpdateGameOverDoubleCoinsShowCount();
    // The launch's play time counts from the end of loading.
    profile.SetPlayOnceTimes(0);
}

void GlobalInit::Update() {
    ClipCache::ReportFailures();
    // Each frame's milliseconds are truncated on their own.
    const int ms = static_cast<int>(engine::Time::deltaTime() * 1000.0f);
    if (ms != 0) {
        PlayerInfo& profile = PlayerInfo::Instance();
        profile.SetPlayOnceTimes(profile.playOnceTimes() + ms);
    }
}

void GlobalInit::OnDisable() {
    if (PlayerInfo::HasInstance()) PlayerInfo::Instance().CalcOnlineTotalSeconds();
}

void GlobalInit::OnDestroy() {
    // The clip cache is written to the end before the game goes (or the next start would synthesise again).
    ClipCache::Finish();
}
