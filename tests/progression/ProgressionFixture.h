/*
 * Builds and tears down the process-wide state that the progression tests share. SetUp points file
 * storage at a new directory, pins time and chance, fills the static tables and then resets the
 * PlayerInfo and TasksManager singletons, so a test starts from the tables written here. Tests act
 * through those singletons, while Reports and Problems listen to the mission event and the log for
 * as long as they are in scope. A derived fixture runs the base SetUp before its own additions and
 * the base TearDown after its own clean-up.
 */
#pragma once
// A small world for the progression rules: a temporary profile, a fixed clock, a seeded random source, a few
// characters and mission tables written here, and (on demand) a screen controller with named popups.

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Random.h"
#include "foundation/PlayerInfo.h"
#include "foundation/Strings.h"
#include "progression/Achievements.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/FreeRewardManager.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "progression/TasksManager.h"
#include "progression/Upgrades.h"
#include "ui/UIBaseScreen.h"
#include "ui/UIScreenController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace progtest {

// The default hour is noon, so a date given alone lies twelve hours from either midnight and a
// small local offset does not change the day.
inline engine::DateTime utc(int y, int mo, int d, int h = 12) {
    return engine::DateTime(y, mo, d, h, 0, 0, 0, engine::DateTimeKind::Utc);
}

// The three flags say how progress is judged: within one run, by staying below the aim, or by
// hitting it exactly. The description key is the same for every template built here.
inline TaskTemplate tmpl(TaskTarget target, bool singleRun = false, bool less = false, bool equal = false) {
    TaskTemplate t;
    t.taskTarget = target;
    t.singleRun = singleRun;
    t.completeIfLess = less;
    t.completeIfEqual = equal;
    t.ultraShortDescription = LanguageKey::TASK_JUMP_ULTRASHORT_DESCRIPTION;
    return t;
}

inline CharacterData character(std::string id, Characters::UnlockType type, int price) {
    CharacterData c;
    c.characterID = std::move(id);
    c.unlockType = type;
    c.price = price;
    return c;
}

// Reports to the missions, in order.
struct Reports {
    // One entry for each report, so two reports of the same target stay apart here and are added
    // up only in Sum.
    std::vector<std::pair<TaskTarget, int>> seen;
    // Declared after the list, so it is destroyed before the list its callback writes to. The
    // callback holds this object's address, so a Reports must not be copied or moved while it
    // listens.
    engine::Subscription sub;
    // It listens to the TasksManager instance that exists at this moment. Create it after any
    // ResetInstance call, as the purchase tests do.
    Reports() {
        sub = TasksManager::Instance().OnPlayerDidThis.Subscribe(
            [this](TaskTarget t, int n) { seen.emplace_back(t, n); });
    }
    // Gives 0 both for a target that was not reported and for reports that add up to 0. A test
    // that needs silence checks that seen is empty.
    int Sum(TaskTarget t) const {
        int s = 0;
        for (auto& [target, n] : seen)
            if (target == t) s += n;
        return s;
    }
};

// Warnings and errors logged while it lives.
struct Problems {
    std::vector<std::string> lines;
    int id;
    Problems() {
        id = engine::Log::Subscribe([this](const engine::LogEntry& e) {
            if (e.level != engine::LogLevel::Info) lines.push_back(e.message);
        });
    }
    // The log callback holds this object's address, so a message logged after its end would write
    // into a destroyed list.
    ~Problems() { engine::Log::Unsubscribe(id); }
    // Looks for a part of the message, case-sensitively, so a test can quote the fixed words and
    // leave out the variable ones.
    bool Mentions(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

class ProgressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/progression_test_XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the pattern is a writable array
        // and is copied to dir only afterwards.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        // With a zero local offset the local day and the UTC day are the same until a test
        // overrides the offset.
        engine::Clock::SetFixedUtc(utc(2024, 3, 7));
        engine::Clock::SetLocalOffsetOverride(engine::TimeSpan::Zero());
        engine::Random::InitState(7);
        Strings::Load("english");
        auto db = std::make_shared<CharacterDatabase>();
        using U = Characters::UnlockType;
        // One character for each way of unlocking: free, tokens, coins and keys. The tests rely on
        // these names and prices.
        db->characters = {character("WoodMan", U::free, 0), character("Girl", U::symbols, 50),
                          character("BananaMonkey", U::coins, 1000), character("Tina", U::keys, 20)};
        // Index 2 is BananaMonkey. Getting it also reports Jetpack, which the purchase test
        // expects, so reordering the list above would give the target to another character.
        db->characters[2].taskTargetKey = TaskTarget::Jetpack;
        Characters::SetDatabase(db);
        CharacterThemes::characterCustomThemes.clear();
        CharacterTheme coat;
        coat.price = 300;
        coat.unlockType = U::coins;
        // WoodMan has this one outfit, which the purchase tests address as theme 1.
        CharacterThemes::characterCustomThemes["WoodMan"] = {coat};
        // Two storyline sets, then two repeatable ones.
        TasksData::singleuseTasks = {Set(TaskType::Jump, TaskType::Roll, TaskType::EarnCoin),
                                     Set(TaskType::Jump, TaskType::Roll, TaskType::EarnCoin)};
        TasksData::repeatableTasks = {Set(TaskType::Jump, TaskType::Roll, TaskType::EarnCoin),
                                      Set(TaskType::Jump, TaskType::Roll, TaskType::EarnCoin)};
        // Jump and JumpSingleRun share a target and differ only in the single-run flag. TimeDeath
        // is the one that completes by staying below its aim.
        TasksData::taskTemplates = {{TaskType::Jump, tmpl(TaskTarget::Jump)},
                                    {TaskType::Roll, tmpl(TaskTarget::Roll)},
                                    {TaskType::EarnCoin, tmpl(TaskTarget::EarnCoin)},
                                    {TaskType::JumpSingleRun, tmpl(TaskTarget::Jump, true)},
                                    {TaskType::TimeDeath, tmpl(TaskTarget::TimeDeath, true, true)}};
        TasksData::hasTemplates = true;
        // Both arrays get their full length, but only the first two entries are filled: ten jumps
        // for 250 coins and two rolls for 3 keys. The rest stay default-constructed.
        Achievements::achievementArray = std::vector<MissionTask>(Achievements::NUMBER_OF_ACHIEVEMENTS);
        Achievements::achievementInfos = std::vector<AchievementInfo>(Achievements::NUMBER_OF_ACHIEVEMENTS);
        (*Achievements::achievementArray)[0] = MissionTask(TaskType::Jump, 10);
        (*Achievements::achievementInfos)[0] = AchievementInfo{"icon_jump", RewardType::coins, 250};
        (*Achievements::achievementArray)[1] = MissionTask(TaskType::Roll, 2);
        (*Achievements::achievementInfos)[1] = AchievementInfo{"icon_roll", RewardType::keys, 3};
        LevelExpManager::InitlevelExpFile();
        Upgrades::upgrades.clear();
        ChestsData::chests.clear();
        ChestsData::prizeEntryTemplates.clear();
        DailyLandingAwards::awards.clear();
        // The popup data belongs to a singleton, so it is overwritten here to drop what an earlier
        // test left in it.
        FreeRewardManager::Instance().GetRewardPopupData() = FreeRewardPopupData();
        PlayerInfo::ResetInstance();
        TasksManager::ResetInstance();
        profile().SetAmountOfLevel(1);
    }
    void TearDown() override {
        // The engine goes first, while the singletons and tables that its components may use are
        // still there.
        eng.reset();
        TasksManager::ResetInstance();
        PlayerInfo::ResetInstance();
        Characters::SetDatabase(nullptr);
        TasksData::singleuseTasks.clear();
        TasksData::repeatableTasks.clear();
        TasksData::taskTemplates.clear();
        TasksData::hasTemplates = false;
        Achievements::achievementArray.reset();
        Achievements::achievementInfos.reset();
        engine::Clock::Reset();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        std::error_code ec;
        // The overload with an error code does not throw when the directory cannot be removed, so
        // clean-up cannot fail the test.
        std::filesystem::remove_all(dir, ec);
    }

    static TaskSet Set(TaskType a, TaskType b, TaskType c, int aim = 3) {
        return {MissionTask(a, aim), MissionTask(b, aim), MissionTask(c, aim)};
    }
    // The three missions of the current set, replaced.
    void Missions(std::vector<std::pair<TaskTemplate, int>> entries) {
        // The achievements stay behind them.
        std::vector<MissionTask> tasks = TasksManager::Instance().combinedArray();
        // Both lists are copied, changed from the front and handed back together, because entry i
        // of one describes entry i of the other. There must be no more new entries than the lists
        // already hold.
        std::vector<TaskTemplate> templates = TasksManager::Instance().templates();
        for (size_t i = 0; i < entries.size(); ++i) {
            // The task type is Jump whatever the mission is. The template at the same index
            // carries the real target and flags.
            tasks[i] = MissionTask(TaskType::Jump, entries[i].second);
            templates[i] = entries[i].first;
        }
        TasksManager::Instance().SetCombinedEntries(tasks, templates);
    }
    // A headless engine with a screen controller whose popups with these names show when asked for.
    UIScreenController* Screens(const std::vector<std::string>& popups) {
        // Comes before any game object is created, and replaces the engine of an earlier call.
        eng = std::make_unique<engine::Engine>();
        engine::GameObject* root = engine::GameObject::Create("UIRoot");
        auto* screens = root->AddComponent<UIScreenController>();
        for (const std::string& name : popups) {
            engine::GameObject* go = engine::GameObject::Create(name, root->transform());
            go->AddComponent<UIBaseScreen>()->screenName = name;
            // Popups start hidden, so one that is active later was asked for.
            go->SetActive(false);
        }
        eng->Step();
        return screens;
    }

    static PlayerInfo& profile() { return PlayerInfo::Instance(); }
    static TasksManager& tasks() { return TasksManager::Instance(); }
    // Reads the progress kept in the profile, not the one held by the TasksManager.
    static int Stored(int i) { return profile().GetCurrentTaskProgress(i); }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
};

} // namespace progtest
