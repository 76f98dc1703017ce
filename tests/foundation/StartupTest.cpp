// The headless start-up: the creation steps in order, first start and migration, the daily counters, the
// loading screen over the city scenes, and an incomplete language table.

#include "foundation/GlobalInit.h"

#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/AudioPlayer.h"
#include "foundation/Layers.h"
#include "foundation/LoadScene.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Achievements.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/InAppManager.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "services/MySDKManager.h"
#include "widgets/UILabel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

engine::DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Utc);
}

// The fixed "now" for every test until it sets another clock. Expected dates are compared with
// this exact value, time of day included, so a start-up that stored the date alone would fail
// them.
const engine::DateTime kNow = utc(2024, 3, 7, 18, 5, 9);

// Each test starts from an empty data directory, empty preferences, a fixed clock and a fresh
// profile. SetUp subscribes recorders that collect start-up steps, reports, tracked events and
// logged errors into the vectors below, which the tests then compare. Much of the state under test
// is static, so whatever a test changes there has to be put back in TearDown or by the next SetUp.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the generated name over the X characters, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/startup_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Clock::SetFixedUtc(kNow);
        // With a zero offset the local date equals the UTC date, so the day changes in the tests
        // do not depend on the machine's time zone.
        engine::Clock::SetLocalOffsetOverride(engine::TimeSpan::Zero());
        engine::Log::SetConsole(false);
        Strings::Reset();
        PlayerInfo::ResetInstance();
        TasksManager::Instance().SetCombinedEntries({}, {});
        steps.clear();
        stepSub = GlobalInit::OnStep().Subscribe([this](const std::string& s) { steps.push_back(s); });
        // Other task targets are dropped here, so the vector holds just the amounts reported for
        // HaveCharacters, in order.
        reportSub = TasksManager::Instance().OnPlayerDidThis.Subscribe([this](TaskTarget t, int amount) {
            if (t == TaskTarget::HaveCharacters) reports.push_back(amount);
        });
        trackSub = MySDKManager::OnTracked().Subscribe([this](const std::string& name, const KVItems& entries) {
            tracked.push_back({name, entries});
        });
        errorSub = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
        });
    }
    void TearDown() override {
        // The engine goes first, while the profile, the character database and the data path are
        // still in place for the objects it destroys.
        eng.reset();
        // The log subscription is a plain id and must be ended by hand; the other three end when
        // their objects are overwritten. All four callbacks capture this fixture, so none may
        // outlive it.
        engine::Log::Unsubscribe(errorSub);
        stepSub = {};
        reportSub = {};
        trackSub = {};
        PlayerInfo::ResetInstance();
        Characters::SetDatabase(nullptr);
        Strings::Reset();
        engine::Resources::SetRoot("");
        engine::AudioClipLibrary::Clear();
        engine::Clock::Reset();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        engine::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }

    // One launch of the application with a start-up object made by code (no loading screen); the profile stays
    // in memory between launches, as the save moments of the run would keep it.
    void launch(int frames = 10) {
        // The reset is needed although the next line assigns: make_unique would build the new
        // engine before the assignment destroyed the old one, and two would exist at once.
        eng.reset();
        eng = std::make_unique<engine::Engine>();
        // Adding the component already runs the creation steps, before any frame. Run then gives
        // the launch its play time, which the daily counter test relies on.
        engine::GameObject::Create("GlobalInit")->AddComponent<GlobalInit>();
        eng->Run(frames);
    }
    // Looks the instance up on each call, because ResetInstance replaces it; a reference kept
    // across a reset would be stale.
    PlayerInfo& profile() { return PlayerInfo::Instance(); }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    std::vector<std::string> steps;
    std::vector<int> reports;
    std::vector<std::pair<std::string, KVItems>> tracked;
    std::vector<std::string> errors;
    engine::Subscription stepSub;
    engine::Subscription reportSub;
    engine::Subscription trackSub;
    int errorSub = 0;
};

} // namespace

TEST_F(StartupTest, TheCreationStepRunsItsStepsInOrderAndLoadsEveryTableWithoutErrors) {
    eng = std::make_unique<engine::Engine>();
    // Boot needs a live engine. Unlike launch(), it also brings up the loading screen, so the
    // later frames go through the whole load.
    ASSERT_TRUE(GlobalInit::Boot());
    // The whole list is compared, so a missing, extra, repeated or moved step fails. Some of the
    // order matters to other tests: Language comes before the tables, and the tables come before
    // FirstInstall and OutfitMigration, which work on the profile.
    const std::vector<std::string> expected = {"Instance",
                                               "SDKInitialize",
                                               "TargetFrameRate",
                                               "Orientation",
                                               "DontDestroyOnLoad",
                                               "LoadStartTime",
                                               "TrackLoadStart",
                                               "RegisterErrorListener",
                                               "Language",
                                               "TasksData",
                                               "Upgrades",
                                               "Characters",
                                               "ChestsData",
                                               "CharacterThemes",
                                               "DailyLandingAwards",
                                               "Achievements",
                                               "LevelExpManager",
                                               "InAppManager",
                                               "Layers",
                                               "FirstInstall",
                                               "OutfitMigration",
                                               "OpenGameAppAmount",
                                               "DailyCounters"};
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(eng->targetFrameRate, 60);
    EXPECT_EQ(Strings::Language(), "english");
    EXPECT_FALSE(Strings::Get(LanguageKey::START_APP_LOADING).empty());
    ASSERT_TRUE(GlobalInit::Instance());
    EXPECT_TRUE(GlobalInit::Instance()->gameObject()->scene()->persistent());
    // The assertion guards the index below. The load start has to be the first event sent, ahead
    // of anything the later steps track.
    ASSERT_FALSE(tracked.empty());
    EXPECT_EQ(tracked[0].first, "Load");
    EXPECT_EQ(tracked[0].second.at("load_start"), "1");

    // Every table of the start-up is there.
    EXPECT_FALSE(TasksData::singleuseTasks.empty());
    EXPECT_FALSE(TasksData::repeatableTasks.empty());
    EXPECT_TRUE(TasksData::hasTemplates);
    for (PropType t : {PropType::doubleMultiplier, PropType::flypack, PropType::supershoes, PropType::coinmagnet,
                       PropType::gem, PropType::helmet})
        EXPECT_TRUE(Upgrades::upgrades.count(t)) << engine::EnumToString(t);
    // at() throws on a missing key, where operator[] would insert an empty entry and change the
    // shared table.
    EXPECT_EQ(Upgrades::upgrades.at(PropType::flypack).durations.size(), 6u);
    ASSERT_TRUE(Characters::Database());
    EXPECT_TRUE(Characters::Database()->GetCharacterData("WoodMan"));
    EXPECT_TRUE(ChestsData::GetChest(ChestType::Gold));
    EXPECT_TRUE(CharacterThemes::TryGetCustomThemesForChar("Girl"));
    EXPECT_FALSE(DailyLandingAwards::awards.empty());
    ASSERT_TRUE(Achievements::achievementArray.has_value());
    EXPECT_EQ(Achievements::achievementArray->size(), 20u);
    EXPECT_FALSE(LevelExpManager::levelExpDatas.empty());
    ASSERT_TRUE(InAppManager::Instance());
    EXPECT_TRUE(InAppManager::Instance()->gameObject()->scene()->persistent());
    EXPECT_EQ(Layers::Instance().LoadScreenLayer, 14);

    // Started up, loaded and run for 600 frames without a single error.
    eng->Run(600);
    EXPECT_TRUE(LoadScene::finished);
    ASSERT_TRUE(AudioPlayer::Instance());
    EXPECT_EQ(AudioPlayer::Instance()->currentMusic, "Start_station_bg");
    // The streamed message is evaluated only when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(StartupTest, FirstStartAndMigrationAsATable) {
    // The first fields describe what the player had before the launch, the expected ones what the
    // start-up must leave. expectedHasLevel is the stored number and not a flag: 2 marks a level
    // derived from the mission set, 1 the other cases.
    struct Case {
        const char* name;
        bool installed, hasLevel;
        int levelBefore;
        int expectedLevel, expectedHasLevel;
        bool firstStart;
        bool saved = false; // the profile comes from its save file
    };
    // A first start needs both the install key and a save file to be absent. That is why "level
    // key only" keeps level 7 yet counts as a first start, while "preferences lost" has no keys
    // either but is not one, since its profile was loaded from disk.
    const Case cases[] = {
        {"fresh install", false, false, 0, 1, 1, true},
        {"from before the player level", true, false, 0, 5, 2, false}, // mission set 4 + 1
        {"both keys", true, true, 7, 7, 1, false},
        {"level key only", false, true, 7, 7, 1, true},
        // Lost or corrupt preferences beside a readable save file: the progress is kept.
        {"preferences lost", false, false, 7, 7, 1, false, true},
        {"preferences lost, level key kept", false, true, 7, 7, 1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng.reset(); // the last launch ends before this one's profile is made
        engine::Preferences::DeleteAll();
        PlayerInfo::ResetInstance();
        reports.clear();
        if (c.installed) engine::Preferences::SetInt("FistInstallDate", 1);
        if (c.hasLevel) engine::Preferences::SetInt("PlayerHasLevel", 1);
        // Mission set 4 is what the migration row turns into level 5. The other rows have the same
        // set, so a level wrongly derived from it would show there as well.
        profile().InitCurrentTaskSet(4, 3, true);
        // A levelBefore of 0 means the level is left as a new profile has it.
        if (c.levelBefore) profile().SetAmountOfLevel(c.levelBefore);
        profile().SetTutorialCompleted(true);
        // Step 1 with a completed tutorial is a state the start-up changes on a later start, to 3,
        // and leaves alone on a first start, so the two paths can be told apart below.
        profile().SetTutorialStep(1);
        profile().SetOpenAppInNewDayStartDateTime(utc(2024, 3, 1));
        // Set to the opposite of what a first start must produce, so the check below cannot pass
        // on an untouched value. The old install date serves the same purpose.
        profile().SetIsNewPlayer(false);
        profile().SetFirstInstallDate(utc(2023, 1, 2));
        // Saving and then dropping the instance forces the next profile() call to read the file.
        // The assertion makes sure the row really tests a loaded profile and not a new one.
        if (c.saved) {
            profile().Save();
            PlayerInfo::ResetInstance();
            ASSERT_TRUE(profile().loadedFromSave());
            // Wiped after the save, so the launch finds the file but no preferences. The row with
            // the level key skips this and keeps PlayerHasLevel.
            if (!c.hasLevel) engine::Preferences::DeleteAll();
        }
        launch(1);
        EXPECT_EQ(profile().amountOfLevel(), c.expectedLevel);
        // The default of -1 matches no expected value, so a key that was never written fails
        // instead of passing by chance.
        EXPECT_EQ(engine::Preferences::GetInt("PlayerHasLevel", -1), c.expectedHasLevel);
        EXPECT_EQ(engine::Preferences::GetInt("FistInstallDate", -1), 1);
        EXPECT_EQ(profile().isNewPlayer(), c.firstStart);
        // A first start reports one owned character exactly once; a later start must report none,
        // or the task would count it again.
        EXPECT_EQ(reports, c.firstStart ? std::vector<int>{1} : std::vector<int>{});
        if (!c.firstStart) EXPECT_EQ(profile().firstInstallDate(), utc(2023, 1, 2));
        if (c.firstStart) {
            EXPECT_EQ(profile().firstInstallDate(), kNow);
            EXPECT_EQ(profile().tutorialStep(), 1) << "the tutorial step is untouched on a first start";
            EXPECT_EQ(profile().openAppInNewDayStartDateTime(), utc(2024, 3, 1)) << "no online-day check";
        } else {
            EXPECT_EQ(profile().tutorialStep(), 3);
            EXPECT_EQ(profile().openAppInNewDayStartDateTime(), kNow);
        }
    }
}

TEST_F(StartupTest, OnlyCharacterTenWithOutfitOneMovesToTheNewCharacter) {
    // Both ids are needed: "10" is the character being moved and "WoodMan" is the one it moves to.
    auto db = std::make_shared<CharacterDatabase>();
    for (const char* id : {"WoodMan", "10"}) {
        CharacterData d;
        d.characterID = id;
        db->characters.push_back(d);
    }
    struct Case {
        int outfit;
        const char* character;
        int expectedOutfit;
    };
    const std::vector<CharacterTheme> outfits(2);
    // Only the first case matches both conditions: outfit 1 of "10" becomes WoodMan with outfit 0.
    // Outfits 0 and 2 must stay as they are, which shows that the character alone does not trigger
    // the move.
    for (const Case& c : {Case{1, "WoodMan", 0}, Case{0, "10", 0}, Case{2, "10", 2}}) {
        eng.reset();
        PlayerInfo::ResetInstance();
        Characters::SetDatabase(db);
        CharacterThemes::characterCustomThemes["10"] = outfits;
        profile().SetCurrentCharacter("10");
        profile().SetCurrentThemeIndex(c.outfit);
        eng = std::make_unique<engine::Engine>();
        // The tables loaded by the start-up do not know "10"; keep the test's own.
        engine::GameObject* go = engine::GameObject::Create("GlobalInit");
        // The InAppManager step lies after the Characters and CharacterThemes steps and before
        // OutfitMigration, so data put back here survives the loading and is seen by the
        // migration. Moving those steps would break this hook.
        auto sub = GlobalInit::OnStep().Subscribe([&](const std::string& s) {
            if (s != "InAppManager") return;
            Characters::SetDatabase(db);
            CharacterThemes::characterCustomThemes["10"] = outfits;
        });
        // The steps run inside this call, so the result can be checked without running a frame.
        // The subscription has to exist before it.
        go->AddComponent<GlobalInit>();
        EXPECT_EQ(profile().currentCharacter(), c.character) << c.outfit;
        EXPECT_EQ(profile().currentThemeIndex(), c.expectedOutfit) << c.outfit;
    }
}

TEST_F(StartupTest, DailyCountersOverThreeDays) {
    profile().SetLastPlayDate(utc(2024, 3, 5, 9));
    // A leftover play time that must not carry over: the last play was on 5 March and the clock
    // says 7 March, so the first launch sets it to 0.
    profile().SetPlayDailyTimes(5000);
    struct Day {
        engine::DateTime clock;
        int openings;
        std::vector<int> counts;
    };
    // Day one is two days after the last play; then the next day; then the clock goes back a day.
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 1);
    EXPECT_EQ(profile().lastPlayDate(), kNow);
    EXPECT_EQ(profile().playDailyTimes(), 0);
    // A frame lasts 1/60 s, about 16.67 ms, and the fraction is cut off each time: 10 frames give
    // 10 * 16 = 160, not 166.
    EXPECT_EQ(profile().playOnceTimes(), 160) << "16 whole milliseconds per frame";
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 2);
    EXPECT_EQ(profile().playDailyTimes(), 160) << "the previous launch's play time";
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 3);
    // These launches have no loading screen, so nothing restarts playOnceTimes: it stands at 320
    // after the second launch. The third launch adds that to the 160 already counted, giving 480.
    EXPECT_EQ(profile().playDailyTimes(), 160 + 320);

    // Less than six hours after kNow but on the next calendar day, so the reset has to follow the
    // date and not a span of 24 hours.
    engine::Clock::SetFixedUtc(utc(2024, 3, 8, 0, 0, 1));
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 3) << "the first opening of the next day leaves the count";
    EXPECT_EQ(profile().playDailyTimes(), 0);
    EXPECT_EQ(profile().lastPlayDate(), utc(2024, 3, 8, 0, 0, 1));
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 4);

    // The stored last play date is now 8 March, one day ahead of the clock.
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 12));
    launch(10);
    EXPECT_EQ(profile().openAppCountDaily(), 1) << "a clock that went back starts the count again";
    // The total ignores the day changes: three launches on the first day, two on the next and one
    // after the clock went back.
    EXPECT_EQ(profile().OpenGameAppAmount(), 6);
}

TEST_F(StartupTest, TheLoadingBarFillsOverThreeHeldCityScenes) {
    eng = std::make_unique<engine::Engine>();
    // 30 frames at 60 per second make the 0.5 s expected as the load start below.
    eng->Run(30); // the load time is measured from the creation step, not from application start
    ASSERT_TRUE(GlobalInit::Boot());
    const float loadStart = GlobalInit::Instance()->loadStartTime;
    EXPECT_NEAR(loadStart, 0.5f, 1e-3f);
    LoadScene* screen = engine::FindObjectOfType<LoadScene>();
    ASSERT_TRUE(screen);
    // The screen destroys itself during the loop, which would leave the raw pointer dangling. This
    // reference turns false then and is tested before the pointer is used.
    engine::Ref<engine::GameObject> screenObject(screen->gameObject());
    EXPECT_EQ(screen->progress(), 0.0f);
    EXPECT_EQ(screen->loadingLbl->text(), Strings::Get(LanguageKey::START_APP_LOADING));

    struct Frame {
        float progress;
        int cities;
        bool finished, screenAlive;
    };
    std::vector<Frame> frames;
    // The limit of 30 frames keeps a screen that never goes from hanging the test; the assertion
    // after the loop reports that case.
    for (int i = 0; i < 30 && screenObject; ++i) {
        eng->Step();
        int cities = 0;
        for (const char* c : {"Bangkok", "NewYork", "Paris"})
            cities += engine::SceneManager::GetSceneByName(c) != nullptr;
        // A progress of -1 stands for a frame in which the screen was already gone. The finished
        // flag is static and can still be read then.
        frames.push_back({screenObject ? screen->progress() : -1, cities, LoadScene::finished, bool(screenObject)});
    }
    ASSERT_FALSE(screenObject) << "the loading screen removes itself";
    // Protects the index last - 2 used further down.
    ASSERT_GE(frames.size(), 4u);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Merge"));
    EXPECT_FLOAT_EQ(frames[0].progress, 0.25f);
    // The bar may pause but never move back. The frame without a screen is skipped, because its -1
    // would look like a drop.
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].screenAlive) {
            EXPECT_GE(frames[i].progress, frames[i - 1].progress);
        }
    for (const Frame& f : frames) {
        if (!f.screenAlive) continue;
        if (f.progress >= 1.0f) {
            EXPECT_EQ(f.cities, 3) << "full only once the third city has activated";
        } else {
            // start + remain * (progress of load i + i) / n, with a load's progress 0 or 0.9 (held).
            bool matches = false;
            // Tries the six values a bar short of full may show. With the second load (i = 1) held
            // at 0.9 it is 0.25 + 0.75 * 1.9 / 3 = 0.725; with the third held it is 0.975, so it
            // cannot reach 1 before the last activation.
            for (int i = 0; i < 3; ++i)
                for (float p : {0.0f, 0.9f})
                    matches |= std::abs(f.progress - (0.25f + 0.75f * (p + i) / 3)) < 1e-5f;
            EXPECT_TRUE(matches) << f.progress;
            EXPECT_LT(f.cities, 3);
        }
    }
    // Finished one frame before the screen goes.
    const size_t last = frames.size() - 1;
    EXPECT_FALSE(frames[last].screenAlive);
    EXPECT_TRUE(frames[last - 1].finished);
    EXPECT_TRUE(frames[last - 1].screenAlive);
    EXPECT_FALSE(frames[last - 2].finished);

    // The start-up object reports the load time from its creation step and restarts the launch's play time.
    eng->Step();
    // The first "Load" event carries load_start, so the name alone is not enough to find the
    // closing one.
    auto loadEnd = std::find_if(tracked.begin(), tracked.end(),
                                [](const auto& t) { return t.first == "Load" && t.second.count("load_end"); });
    ASSERT_NE(loadEnd, tracked.end());
    const int ms = std::stoi(loadEnd->second.at("load_time"));
    EXPECT_GT(ms, 0);
    // The 30 frames run before Boot already take 500 ms, so a time counted from application start
    // could not stay below this.
    EXPECT_LT(ms, 500) << "measured from the creation step, not from application start";
    EXPECT_TRUE(std::any_of(tracked.begin(), tracked.end(), [](const auto& t) { return t.first == "FirstFrame"; }));
    // The play time was restarted when loading ended, so at most two frames of 16 ms can have been
    // added since. Without the restart all the loading frames would be in it.
    EXPECT_LE(profile().playOnceTimes(), 2 * 16);
}

TEST_F(StartupTest, DebugLoadingLoadsOnlyItsCityAndStartsTheBarHigher) {
    eng = std::make_unique<engine::Engine>();
    ASSERT_TRUE(GlobalInit::Boot());
    // Boot has already run the creation steps, but the scene loading begins with the first frame,
    // so the fields must be set before Step.
    GlobalInit::Instance()->debug = true;
    GlobalInit::Instance()->cityScenename = "Paris";
    LoadScene* screen = engine::FindObjectOfType<LoadScene>();
    eng->Step();
    // Debug loading starts at 0.35 where the normal load starts at 0.25.
    EXPECT_FLOAT_EQ(screen->progress(), 0.35f);
    eng->Run(10);
    EXPECT_TRUE(LoadScene::finished);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Paris"));
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Bangkok"));
}

TEST_F(StartupTest, WithoutCityScenesTheScreenFinishesAfterTheSharedScene) {
    eng = std::make_unique<engine::Engine>();
    ASSERT_TRUE(GlobalInit::Boot());
    // With no city to wait for, finishing must not depend on a city scene activating. The list is
    // emptied before the first frame, when the loading has not yet used it.
    GlobalInit::Instance()->citiesScenename.clear();
    eng->Run(4);
    EXPECT_TRUE(LoadScene::finished);
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("Merge"));
    EXPECT_FALSE(engine::FindObjectOfType<LoadScene>());
}

TEST_F(StartupTest, ALanguageFileWithAKeyMissingEndsTheStartUpWithALoggedError) {
    // An asset root whose language file lacks every key but one.
    const std::string root = dir + "/assets";
    std::filesystem::create_directories(root + "/text");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // the start-up reads it.
    std::ofstream(root + "/text/english_locale.txt") << "[START_APP_LOADING]\nLoading...\n";
    engine::Resources::SetRoot(root);
    eng = std::make_unique<engine::Engine>();
    engine::GameObject* go = engine::GameObject::Create("GlobalInit");
    go->AddComponent<GlobalInit>();
    // Guards back() on the next line, which is undefined for an empty vector.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back(), "Language") << "nothing after the language step runs";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("language table"), std::string::npos);
    EXPECT_NE(errors[0].find("String not set for"), std::string::npos);
    // Later steps must leave no trace: no purchase manager was made and the install key was not
    // written.
    EXPECT_FALSE(InAppManager::Instance());
    EXPECT_FALSE(engine::Preferences::HasKey("FistInstallDate"));
    // The game goes on.
    eng->Run(30);
    EXPECT_TRUE(go->alive());
}

TEST_F(StartupTest, WithoutItsTablesTheStartUpLogsEachAndGoesOnWithDefaults) {
    // An asset root with the language file only.
    const std::string root = dir + "/assets";
    std::filesystem::create_directories(root + "/text");
    // The real language table is copied because an incomplete one would end the start-up at the
    // Language step, before the missing tables were tried.
    std::filesystem::copy_file(std::string(RUNNER_SOURCE_DIR) + "/assets/text/english_locale.txt",
                               root + "/text/english_locale.txt");
    engine::Resources::SetRoot(root);
    // Assets cached by earlier tests in the same process could otherwise stand in for the missing
    // files. The upgrades are static too and a failed load does not fill them, so they are cleared
    // by hand.
    engine::Assets::ClearCache();
    Upgrades::upgrades.clear();
    eng = std::make_unique<engine::Engine>();
    engine::GameObject::Create("GlobalInit")->AddComponent<GlobalInit>();
    EXPECT_EQ(steps.back(), "DailyCounters") << "missing tables do not stop the start-up";
    // Counts messages equal to the whole text, not those that merely contain it, so the wording is
    // part of the check.
    auto logged = [&](const std::string& text) { return std::count(errors.begin(), errors.end(), text); };
    EXPECT_EQ(logged("The file is not exist."), 5) << "three mission tables, the upgrades and the achievements";
    EXPECT_EQ(logged("Failed to load CharacterDatabase from Resources."), 1);
    EXPECT_EQ(logged("The chest file is not exist at /chest."), 1);
    EXPECT_EQ(logged("The chestTemplate file is not exist at /chestTemplate."), 1);
    EXPECT_EQ(logged("The chest file is not exist at /prizeEntryTemplate."), 1);
    EXPECT_TRUE(TasksData::singleuseTasks.empty());
    EXPECT_TRUE(Upgrades::upgrades.empty());
    // Chests 0 to 5 with three empty pools each, and the default level bands.
    ASSERT_TRUE(ChestsData::GetChest(ChestType::Game));
    EXPECT_EQ(ChestsData::GetChest(ChestType::Game)->PrizeEntryses.size(), 3u);
    EXPECT_FALSE(ChestsData::GetChest(ChestType::None));
    ASSERT_EQ(LevelExpManager::levelExpDatas.size(), 2u);
    EXPECT_EQ(LevelExpManager::levelExpDatas.at(0).expCoefficient, 29);
    EXPECT_FALSE(CharacterThemes::LoadFile());
    EXPECT_FALSE(DailyLandingAwards::LoadFile());
}

TEST_F(StartupTest, TablesOfTheWrongKindAreReportedByNameAndNotTaken) {
    const std::string root = dir + "/assets";
    for (const char* table : {"/text/task", "/characters"})
        std::filesystem::create_directories(root + table);
    // "42" is valid JSON but a number, so parsing succeeds and the check of the value's kind has
    // to refuse it.
    for (const char* table : {"/text/task/Achievements.json", "/text/dailyLanding.json", "/characters/levelExp.json"})
        std::ofstream(root + table) << "42";
    engine::Resources::SetRoot(root);
    // A recognisable entry is put in first, so the comparison at the end shows that a refused file
    // leaves the old table in place.
    Achievements::achievementArray = std::vector<MissionTask>{MissionTask(TaskType::Jump, 7)};
    DailyLandingAwards::awards.clear();
    // The three loaders are called directly, without an engine. Their order decides which error is
    // errors[0] below.
    Achievements::LoadFile();
    EXPECT_FALSE(DailyLandingAwards::LoadFile());
    EXPECT_FALSE(LevelExpManager::LoadFile());
    ASSERT_EQ(errors.size(), 3u);
    for (const std::string& e : errors) {
        EXPECT_NE(e.find("expected a"), std::string::npos) << e;
        EXPECT_NE(e.find("found number"), std::string::npos) << e;
    }
    EXPECT_NE(errors[0].find("Text/Task/Achievements"), std::string::npos);
    EXPECT_EQ(Achievements::achievementArray, std::vector<MissionTask>{MissionTask(TaskType::Jump, 7)});
    EXPECT_TRUE(DailyLandingAwards::awards.empty());
}

TEST_F(StartupTest, TheErrorListenerForwardsAtMostTenErrorsInAnyFiveSeconds) {
    eng = std::make_unique<engine::Engine>();
    std::vector<std::string> forwarded;
    // Declared after the vector its callback refers to, so it is destroyed first and cannot write
    // into a vector that is gone.
    auto sub = MySDKManager::OnErrorReported().Subscribe([&](const std::string& m) { forwarded.push_back(m); });
    MySDKManager::RegisterErrorListener();
    MySDKManager::RegisterErrorListener(); // later calls do nothing
    EXPECT_EQ(engine::Preferences::GetString("JsErr_LastCleanupVersion"), MySDKManager::ApplicationVersion);
    // No frame runs between these calls, so all twelve fall at the same moment: 0 to 9 are
    // forwarded, 10 and 11 are dropped.
    for (int i = 0; i < 12; ++i)
        engine::Log::Error("broken " + std::to_string(i));
    engine::Log::Warning("not an error");
    EXPECT_EQ(forwarded.size(), 10u);
    // Just past the five seconds, so the ten earlier errors no longer count against the limit.
    eng->RunSeconds(5.1);
    engine::Log::Error("later");
    // Eleven in total shows two things: the dropped errors are not sent afterwards, and the second
    // registration added no second listener, which would have forwarded "later" twice.
    ASSERT_EQ(forwarded.size(), 11u);
    EXPECT_EQ(forwarded.back(), "later");
}
