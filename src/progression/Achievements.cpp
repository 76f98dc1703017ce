/*
 * Loads the achievement table into two parallel static arrays, then combines it with live progress
 * to decide what can be listed and claimed. LoadFile reads the text and ParseText splits each
 * entry into a task and its reward info, stored under the same index. GetState joins that table
 * with the progress held by TasksManager and the claim flags held by PlayerInfo. ListOrder and
 * ClaimReward both rely on GetState, so the list and the payout follow the same rules.
 */
#include "progression/Achievements.h"

#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/PlayerInfo.h"
#include "progression/FreeRewardManager.h"
#include "progression/TasksManager.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

// Text that is not a JSON object gives the default info. A member of the wrong type makes value()
// throw instead, which ends the whole ParseText call.
AchievementInfo parseInfo(const std::string& text) {
    AchievementInfo info;
    const nlohmann::json o = nlohmann::json::parse(text, nullptr, false);
    if (!o.is_object()) return info;
    info.icon = o.value("icon", std::string());
    const int type = o.value("rewardType", static_cast<int>(RewardType::coins));
    // A number outside the enumeration leaves the reward type at coins.
    if (engine::IsEnumDefined(static_cast<RewardType>(type))) info.rewardType = static_cast<RewardType>(type);
    info.rewardAmount = o.value("rewardAmount", 0);
    return info;
}

} // namespace

// Throws on malformed JSON; LoadFile catches and logs that, while a direct caller must handle it.
void Achievements::ParseText(const std::string& text) {
    const nlohmann::json j = nlohmann::json::parse(text);
    if (!j.is_array()) {
        engine::Log::Error("Text/Task/Achievements: expected a list of achievements, found " +
                           std::string(j.type_name()));
        return;
    }
    if (j.empty()) {
        engine::Log::Error("Error, the file is empty.");
        return;
    }
    // Built in locals and moved into the static arrays only at the end, so a throw halfway leaves
    // the earlier table whole. Both start with all 20 slots at their defaults, which is what short
    // tables and entries that are not strings fall back to.
    std::vector<MissionTask> tasks(NUMBER_OF_ACHIEVEMENTS);
    std::vector<AchievementInfo> infos(NUMBER_OF_ACHIEVEMENTS);
    for (size_t i = 0; i < j.size() && i < static_cast<size_t>(NUMBER_OF_ACHIEVEMENTS); ++i) {
        if (!j[i].is_string()) continue;
        // "task-info": only the first two pieces count, so neither half may hold a "-".
        const std::string entry = j[i].get<std::string>();
        const size_t dash = entry.find('-');
        tasks[i] = MissionTask::Parse(entry.substr(0, dash));
        if (dash != std::string::npos) {
            // For "A-B-C" the dashes are at 1 and 3, so the info is the 3 - 1 - 1 = 1 character
            // "B" and "C" is dropped. An entry without a dash is all task and keeps the default
            // info.
            const size_t next = entry.find('-', dash + 1);
            infos[i] =
                parseInfo(entry.substr(dash + 1, next == std::string::npos ? std::string::npos : next - dash - 1));
        }
    }
    achievementArray = std::move(tasks);
    achievementInfos = std::move(infos);
}

void Achievements::LoadFile() {
    const std::string path = "Text/Task/Achievements";
    const std::optional<std::string> text =
        engine::Resources::Exists(path) ? engine::Resources::LoadText(path) : std::nullopt;
    if (!text) {
        engine::Log::Error("The file is not exist.");
        return;
    }
    try {
        ParseText(*text);
    } catch (const std::exception& e) {
        engine::Log::Error(path + ": " + e.what());
    }
}

// Writes all 20 slots even when no table is loaded, using default tasks and infos for the gaps.
// Each slot becomes one string inside the outer JSON array, the form ParseText reads.
std::string Achievements::ToText() {
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < NUMBER_OF_ACHIEVEMENTS; ++i) {
        const MissionTask t =
            achievementArray && i < static_cast<int>(achievementArray->size()) ? (*achievementArray)[i] : MissionTask();
        const AchievementInfo info = achievementInfos && i < static_cast<int>(achievementInfos->size())
                                         ? (*achievementInfos)[i]
                                         : AchievementInfo();
        const nlohmann::json o = {{"icon", info.icon},
                                  {"rewardType", static_cast<int>(info.rewardType)},
                                  {"rewardAmount", info.rewardAmount}};
        out.push_back(MissionTask::ToJson(t) + "-" + o.dump());
    }
    return out.dump();
}

bool Achievements::SaveFile(const std::string& dir) {
    std::ofstream f(dir + "/Achievements.txt", std::ios::binary | std::ios::trunc);
    f << ToText();
    return static_cast<bool>(f);
}

int Achievements::getAchievementIndexInArray(TaskType type) {
    if (!achievementArray) return -1;
    for (size_t i = 0; i < achievementArray->size(); ++i)
        if ((*achievementArray)[i].type == type) return static_cast<int>(i);
    return -1;
}

// Null before a table is loaded or for an index out of range. The pointer refers into the static
// array, so it must not be kept across another ParseText.
const AchievementInfo* Achievements::GetInfo(int index) {
    if (!achievementInfos || index < 0 || index >= static_cast<int>(achievementInfos->size())) return nullptr;
    return &(*achievementInfos)[index];
}

Achievements::State Achievements::GetState(int index) {
    if (index < 0 || index >= NUMBER_OF_ACHIEVEMENTS || !GetInfo(index)) return Missing;
    // Achievement tasks sit three places further on in TasksManager's numbering: index 0 here is
    // task 3 there.
    const TaskInfo info = TasksManager::Instance().GetTaskInfo(index + 3);
    if (info.task.type == TaskType::none) return Missing;
    // Checked before completion, so a paid achievement reads Claimed and cannot become Claimable
    // again while its flag is set.
    if (PlayerInfo::Instance().GetCurrentAchievementAward(index)) return Claimed;
    return info.complete ? Claimable : Unfinished;
}

std::vector<int> Achievements::ListOrder() {
    std::vector<int> out;
    // One pass per state gives the grouping, and the rising index gives the order within a group.
    // Missing entries match no pass and are left out.
    for (State s : {Claimable, Unfinished, Claimed})
        for (int i = 0; i < NUMBER_OF_ACHIEVEMENTS; ++i)
            if (GetState(i) == s) out.push_back(i);
    return out;
}

bool Achievements::ClaimReward(int index, std::function<void()> callback) {
    if (GetState(index) != Claimable) return false;
    // GetInfo cannot be null here, because GetState returns Missing when it is.
    const AchievementInfo& info = *GetInfo(index);
    // The claim is recorded before the reward is handed over, so a repeated call finds the entry
    // claimed and pays nothing.
    PlayerInfo::Instance().SetCurrentAchivementReward(index, true);
    // The screen treats keys as keys and every other kind as coins.
    FreeRewardManager::Instance().SetFreeRewardType(info.rewardType == RewardType::keys ? RewardType::keys
                                                                                        : RewardType::coins,
                                                    info.rewardAmount, std::move(callback));
    return true;
}
