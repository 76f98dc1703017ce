#pragma once
// One fuzz input as every JSON table the start-up reads (missions, upgrades, characters, chests, outfits, daily
// rewards, achievements, levels) and as a city's data: each loader reports what it cannot use and goes on.

#include "FuzzSupport.h"
#include "engine/Assets.h"
#include "engine/Resources.h"
#include "progression/Achievements.h"
#include "progression/CharacterThemes.h"
#include "progression/Characters.h"
#include "progression/ChestsData.h"
#include "progression/DailyLandingAwards.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksData.h"
#include "progression/Upgrades.h"

#include <nlohmann/json.hpp>

namespace tables_fuzz {

inline constexpr const char* kTables[] = {"text/task/repeatableTasks.json",
                                          "text/task/storylineTasks.json",
                                          "text/task/taskTemplates.json",
                                          "text/task/Achievements.json",
                                          "text/Upgrades.json",
                                          "text/chest/chest.json",
                                          "text/chest/chestTemplate.json",
                                          "text/chest/prizeEntryTemplate.json",
                                          "text/CharacterThemes.json",
                                          "text/dailyLanding.json",
                                          "characters/levelExp.json",
                                          "CharacterDatabase.json",
                                          "City/Fuzz.json"};

// dir becomes the resource folder for the call.
inline void RunInput(const uint8_t* data, size_t size, const std::string& dir) {
    for (const char* table : kTables)
        engine::Files::WriteAtomic(dir + "/" + table, fuzzing::Text(data, size));
    engine::Resources::SetRoot(dir);
    engine::Assets::ClearCache();
    TasksData::LoadFiles();
    Upgrades::LoadFile();
    Characters::LoadFile();
    ChestsData::LoadFile();
    CharacterThemes::LoadFile();
    DailyLandingAwards::LoadFile();
    Achievements::LoadFile();
    LevelExpManager::LoadFile();
    engine::Assets::LoadData("City/Fuzz");
    const nlohmann::json j = nlohmann::json::parse(fuzzing::Text(data, size), nullptr, false);
    if (!j.is_discarded()) engine::Assets::DataFromJson(j, "fuzz");
    engine::Assets::ClearCache();
    Characters::SetDatabase(nullptr);
}

} // namespace tables_fuzz
